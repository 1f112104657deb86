// The music in headless Chromium: the synthesizer's output, read through an
// analyser node on the page, sounds after the player's first click and comes
// back after the song's end, as the game's poll restarts it; once the song
// has been rendered, it plays from its samples and still comes back only
// when the game's poll starts it again.
// VELMO_SITE names the built site's folder.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {caption, heldNote, openGame, startNormal} from './game.mjs';
import {chromiumSuite, waitFor} from './harness.mjs';

const suite = chromiumSuite('VELMO_SITE');

function level(page) {
  return page.evaluate(() => VelmoServices.music.level());
}

// Chooses the MIDI file `bytes` as the player's own music, named `name`.
async function chooseMusic(page, name, bytes) {
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.click('#velmo-music-choose'),
  ]);
  await chooser.setFiles({name, mimeType: 'audio/midi', buffer: bytes});
  await waitFor(async () => await caption(page, 'velmo-music-status') === `音楽: ${name}`,
      'the chosen music');
}

// Watches the output on the page itself, every few milliseconds, through the
// song's next end and start: the page's time the sound came back, and the
// latest poll of the game before it.
function nextStart(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const music = VelmoServices.music;
    let silent = false;
    const timer = setInterval(() => {
      const now = performance.now();
      const value = music.level();
      if (!silent) {
        silent = value < 0.001;
      } else if (value > 0.01) {
        clearInterval(timer);
        resolve({at: now, poll: music.polls.filter((time) => time <= now).pop()});
      }
    }, 2);
    setTimeout(() => {
      clearInterval(timer);
      reject(new Error('the song did not end and start again'));
    }, 6000);
  }));
}

test('the chosen music sounds after the first click and plays again after its end', async () => {
  const {chrome, site} = suite;
  const game = await openGame(chrome.context, site.url);
  // The soundfont is not fetched with the page.
  assert.equal(site.requests.includes('/music/TimGM6mb.sf2'), false);

  await chooseMusic(game.page, 'short.mid', heldNote(1.5));

  await startNormal(game);
  // Time stands still for ten seconds: the level goes on while the song
  // plays, ends and is played again.
  await game.page.keyboard.press('F2');
  await waitFor(async () => await level(game.page) > 0.01, 'the music to sound', 60000);
  assert.ok(site.requests.includes('/music/TimGM6mb.sf2'));
  await waitFor(async () => await level(game.page) < 0.001, 'the song to end', 5000, 10);
  await waitFor(async () => await level(game.page) > 0.01, 'the song to play again', 3000, 10);
  // Rendered once, the song plays from its samples from a later start on,
  // and still loops on the game's clock: a start comes straight after a
  // poll. The page's main thread, and with it the game's clock, then stands
  // still for longer than the samples last: they end and do not start again
  // by themselves, and the song (ended by then) comes back only
  // at the game's next poll, a second of its time after the last one.
  await waitFor(() => game.page.evaluate(() => VelmoServices.music.rendered() > 0),
      'the song to play from its samples', 10000, 20);
  const first = await nextStart(game.page);
  assert.ok(first.at - first.poll < 400, `a start ${first.at - first.poll} ms after the poll`);
  const stall = await game.page.evaluate(() => {
    const until = performance.now() + VelmoServices.music.rendered() * 1000 + 500;
    while (performance.now() < until) {
      // The game's clock moves with the page's animation frames only.
    }
    return {level: VelmoServices.music.level(), end: performance.now()};
  });
  assert.ok(stall.level < 0.001, `the samples still sound (${stall.level}) after their end`);
  const second = await nextStart(game.page);
  assert.ok(second.at - second.poll < 400, `a start ${second.at - second.poll} ms after the poll`);
  assert.ok(second.at - stall.end > 500,
      `a start ${second.at - stall.end} ms after the game's clock moved again`);
  assert.ok(await game.page.evaluate(() => VelmoServices.music.rendered() > 0));
  assert.equal(await caption(game.page, 'gameover') === 'ゲームオーバー' &&
      await game.page.isVisible('#gameover'), false);
  await game.page.close();
});

// Records every buffer source's start and stop on the page (the audio
// clock's time, the offset into its buffer and the buffer's length) and
// every audio worklet module loaded.
function recordSources() {
  window.velmoSources = [];
  window.velmoWorklets = [];
  const addModule = AudioWorklet.prototype.addModule;
  AudioWorklet.prototype.addModule = function(url, ...rest) {
    window.velmoWorklets.push(String(url));
    return addModule.call(this, url, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.start = function(when = 0, offset = 0, ...rest) {
    window.velmoSources.push({node: this, when, offset, frames: this.buffer.length,
      rate: this.buffer.sampleRate, stop: null});
    return start.call(this, when, offset, ...rest);
  };
  AudioBufferSourceNode.prototype.stop = function(when = 0) {
    const entry = window.velmoSources.find((source) => source.node === this);
    if (entry) {
      entry.stop = when;
    }
    return stop.call(this, when);
  };
}

function sources(page) {
  return page.evaluate(() => window.velmoSources.map(({when, offset, frames, rate, stop}) =>
    ({when, offset, frames, rate, stop})));
}

test('the game\'s tune plays from samples from its first note, and a later visit renders it ' +
    'behind the title', async () => {
  await suite.withOwnSite(async (site, context) => {
    await context.addInitScript(recordSources);
    const first = await openGame(context, site.url);
    await startNormal(first);
    await waitFor(async () => await level(first.page) > 0.01, 'the music to sound', 60000);
    await waitFor(() => first.page.evaluate(() => VelmoServices.music.rendered() > 0),
        'the whole song in memory', 20000, 20);
    // No live synthesizer: its worklet is never loaded.
    assert.deepEqual(await first.page.evaluate(() => window.velmoWorklets), []);

    // The pieces play back to back on the song's time, from the first piece's
    // start, each to the frame; the whole song then takes over at the song
    // time it stands at, as the pieces still to come stop.
    const started = await sources(first.page);
    const whole = started.pop();
    assert.ok(started.length >= 2, `${started.length} pieces before the whole song`);
    const rate = whole.rate;
    const origin = started[0].when - started[0].offset;
    let frame = 0;
    for (const piece of started) {
      const songTime = frame / rate + piece.offset;
      assert.ok(Math.abs(piece.when - origin - songTime) < 1.5 / rate,
          `the piece at frame ${frame} starts ${(piece.when - origin - songTime) * rate} frames off`);
      // Stopped at the change unless it had ended by itself before.
      const end = piece.when + piece.frames / rate - piece.offset;
      assert.equal(piece.stop, end > whole.when ? whole.when : null);
      frame += piece.frames;
    }
    assert.ok(Math.abs(whole.when - origin - whole.offset) < 1.5 / rate,
        `the whole song starts ${(whole.when - origin - whole.offset) * rate} frames off`);
    assert.ok(whole.frames >= frame, `${whole.frames} frames, ${frame} in the pieces`);
    await first.page.close();

    // The next visit: the soundfont comes from the site's offline copy, and
    // the tune is rendered before any gesture, so the level starts it from
    // the whole song at once.
    const fetched = site.requests.filter((request) => request.endsWith('.sf2')).length;
    const later = await openGame(context, site.url);
    await waitFor(() => later.page.evaluate(() => VelmoServices.music.prepared()),
        'the tune to be rendered behind the title', 20000, 20);
    assert.equal(site.requests.filter((request) => request.endsWith('.sf2')).length, fetched);
    await startNormal(later);
    await waitFor(async () => await level(later.page) > 0.01, 'the music to sound', 20000);
    const [only, ...more] = await sources(later.page);
    assert.deepEqual(more, []);
    assert.equal(only.offset, 0);
    assert.ok(only.frames > 40 * only.rate, `${only.frames / only.rate} s of samples`);
    assert.ok(await later.page.evaluate(() => VelmoServices.music.rendered() > 0));
    await later.page.close();
  });
});

test('a song longer than three minutes plays on the live synthesizer', async () => {
  await suite.withOwnSite(async (site, context) => {
    await context.addInitScript(recordSources);
    const game = await openGame(context, site.url);
    await chooseMusic(game.page, 'long.mid', heldNote(200));
    await startNormal(game);
    await waitFor(async () => await level(game.page) > 0.01, 'the music to sound', 60000);
    assert.ok((await game.page.evaluate(() => window.velmoWorklets))
        .some((url) => url.endsWith('js-synthesizer.worklet.min.js')));
    assert.equal(await game.page.evaluate(() => VelmoServices.music.prepared()), false);
    await game.page.close();
  });
});
