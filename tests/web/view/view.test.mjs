// The browser edition's view in headless Chromium: the play surface scaled
// with its aspect kept and sharp on high-DPI screens, bold that renders bold,
// the input box passing only committed text with one hint on the input
// method, and the menus from the keyboard. VELMO_SITE names the built site.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {caption, centreOf, compose, fallingWords, nextFrames, openGame, shown} from
  '../browser/game.mjs';
import {launchChromium, serve, waitFor} from '../browser/harness.mjs';

const kSite = process.env.VELMO_SITE;
let chrome;
let site;

before(async () => {
  assert.ok(kSite, 'VELMO_SITE names the built site');
  chrome = await launchChromium();
  site = await serve(kSite);
});

after(async () => {
  await site?.close();
  await chrome?.stop();
});

async function withGame(options, body) {
  const context = await chrome.browser.newContext(options);
  try {
    await body(await openGame(context, site.url));
  } finally {
    await context.close();
  }
}

function geometry(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const frame = box('stage-frame');
    const stage = box('stage');
    return {frame: {width: frame.width, height: frame.height},
      stage: {width: stage.width, height: stage.height},
      dpr: window.devicePixelRatio};
  });
}

test('the surface fills the window with its aspect kept, at every size and pixel ratio', async () => {
  const sizes = [
    {width: 800, height: 700, deviceScaleFactor: 1},
    {width: 1600, height: 900, deviceScaleFactor: 2},
    {width: 500, height: 1000, deviceScaleFactor: 1.5},
    {width: 2560, height: 1440, deviceScaleFactor: 1},
  ];
  for (const {width, height, deviceScaleFactor} of sizes) {
    await withGame({viewport: {width, height}, deviceScaleFactor}, async (game) => {
      const where = `${width}x${height}@${deviceScaleFactor}`;
      const {frame, stage, dpr} = await geometry(game.page);
      assert.equal(dpr, deviceScaleFactor, where);
      assert.ok(Math.abs(stage.width / stage.height - 732 / 620) < 0.005, `${where}: aspect`);
      assert.ok(stage.width <= frame.width + 0.5 && stage.height <= frame.height + 0.5,
          `${where}: inside the window`);
      assert.ok(Math.abs(stage.width - frame.width) < 1 || Math.abs(stage.height - frame.height) < 1,
          `${where}: as large as fits`);
      // The canvas has one pixel per device pixel, and the captions are
      // drawn at that scale, never a bitmap scaled up: the title's ink
      // grows with the surface.
      const painted = await game.page.evaluate(async () => {
        const surface = velmoPage.testHook.surfaceOf();
        const corner = document.querySelector('#stage-box > canvas').getBoundingClientRect();
        surface.corner = [corner.left * devicePixelRatio, corner.top * devicePixelRatio];
        const shot = await velmoPage.testHook.snapshot();
        const [left, top, right, bottom] = shot.drawn.title;
        let first = -1;
        let last = -1;
        for (let row = Math.max(0, top); row < Math.min(shot.height, bottom); ++row) {
          for (let x = Math.max(0, left); x < Math.min(shot.width, right); ++x) {
            const at = (row * shot.width + x) * 4;
            if (shot.pixels[at] + shot.pixels[at + 1] + shot.pixels[at + 2] > 0) {
              first = first < 0 ? row : first;
              last = row;
              break;
            }
          }
        }
        return {surface, shot: {width: shot.width, height: shot.height}, ink: last - first + 1};
      });
      const {surface, shot, ink} = painted;
      assert.ok(Math.abs(surface.width - surface.cssWidth * dpr) <= 1, `${where}: device pixels`);
      assert.deepEqual([shot.width, shot.height], [surface.width, surface.height], where);
      for (const value of surface.corner) {
        assert.ok(Math.abs(value - Math.round(value)) < 0.05, `${where}: the canvas at ${value}`);
      }
      assert.ok(ink > 50 * stage.width / 732 * dpr, `${where}: the title's ink, ${ink} rows`);
    });
  }
});

test('the input method hint and the records bar cover nothing of the game, at every size', async () => {
  const sizes = [
    {width: 800, height: 700}, {width: 1600, height: 900}, {width: 500, height: 1000},
    {width: 2560, height: 1440}, {width: 900, height: 760},
  ];
  for (const viewport of sizes) {
    await withGame({viewport}, async (game) => {
      const where = `${viewport.width}x${viewport.height}`;
      const {page} = game;
      await page.keyboard.press('Control+R');  // the practice level: the input box shows
      await waitFor(() => shown(page, 'jiki'), 'the level to start');
      await page.focus('#jiki');
      await page.keyboard.type('ab');
      await waitFor(() => shown(page, 'ime-hint'), 'the hint');
      await nextFrames(page);
      const layout = await page.evaluate(() => {
        const rect = (id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
        };
        // Whether a click at the middle of each control reaches it.
        const reachable = ['jiki', 'hozon', 'velmo-records-download', 'velmo-records-load',
          'velmo-music-choose']
            .map((id) => document.getElementById(id))
            .filter((element) => element && element.checkVisibility())
            .map((element) => {
              const box = element.getBoundingClientRect();
              const hit = document.elementFromPoint((box.left + box.right) / 2,
                  (box.top + box.bottom) / 2);
              return [element.id, hit !== null && element.contains(hit)];
            });
        return {stage: rect('stage'), hint: rect('ime-hint'), bar: rect('velmo-files'),
          reachable, width: innerWidth, height: innerHeight};
      });
      const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
          a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
      assert.ok(apart(layout.hint, layout.stage), `${where}: the hint beside the surface`);
      assert.ok(apart(layout.bar, layout.stage), `${where}: the bar beside the surface`);
      assert.ok(apart(layout.hint, layout.bar), `${where}: the hint apart from the bar`);
      for (const box of [layout.hint, layout.bar, layout.stage]) {
        assert.ok(box.bottom <= layout.height + 0.5 && box.right <= layout.width + 0.5,
            `${where}: within the window`);
      }
      assert.ok(layout.reachable.length >= 4, `${where}: the controls show`);
      for (const [id, reached] of layout.reachable) {
        assert.ok(reached, `${where}: a click on ${id} reaches it`);
      }
    });
  }
});

test('bold and italic captions render in a bold and slanted face', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    // The ink of the bold label as the canvas shows it, and of its caption
    // drawn in the same face without the weight: a real or a synthetic
    // bold both put down more ink. A slant moves the top of the ink right.
    const ink = await game.page.evaluate(async () => {
      function inkOf(pixels) {
        let total = 0;
        let topRow = -1;
        let topX = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          const value = Math.max(pixels[i], pixels[i + 1], pixels[i + 2], 255 - pixels[i + 3]);
          if (value > 0) {
            total += value;
            const row = Math.floor((i >> 2) / this.width);
            if (topRow < 0 || row === topRow) {
              topRow = row;
              topX = Math.max(topX, (i >> 2) % this.width);
            }
          }
        }
        return {total, topX};
      }
      function draw(font, text) {
        const canvas = document.createElement('canvas');
        canvas.width = 600;
        canvas.height = 160;
        const context = canvas.getContext('2d', {alpha: false});
        context.fillStyle = '#000';
        context.fillRect(0, 0, 600, 160);
        context.fillStyle = '#fff';
        context.font = font;
        context.fillText(text, 20, 120);
        return inkOf.call(canvas, context.getImageData(0, 0, 600, 160).data);
      }
      const fontOf = (id) => {
        const style = getComputedStyle(document.getElementById(id));
        return {weight: style.fontWeight, style: style.fontStyle, size: parseFloat(style.fontSize),
          family: style.fontFamily};
      };
      const bold = fontOf('norstart');
      const slanted = fontOf('gameover');
      const {k} = velmoPage.testHook.surfaceOf();
      const shot = await velmoPage.testHook.snapshot();
      const [left, top, right, bottom] = shot.drawn.norstart;
      const region = [];
      for (let row = top; row < bottom; ++row) {
        region.push(...shot.pixels.subarray((row * shot.width + left) * 4,
            (row * shot.width + right) * 4));
      }
      const shown = inkOf.call({width: right - left}, region);
      // The label's green at full strength counts as white's ink does.
      return {
        weight: bold.weight,
        slant: slanted.style,
        bold: shown.total,
        regular: draw(`400 ${bold.size * k}px ${bold.family}`, 'Normal').total,
        italic: draw(`italic 400 64px ${slanted.family}`, 'I').topX,
        upright: draw(`400 64px ${slanted.family}`, 'I').topX,
      };
    });
    assert.equal(ink.weight, '700');
    assert.equal(ink.slant, 'italic');
    assert.ok(ink.bold > ink.regular * 1.1, `bold ink ${ink.bold}, regular ${ink.regular}`);
    assert.ok(ink.italic > ink.upright + 3, `italic top ${ink.italic}, upright ${ink.upright}`);
  });
});

test('captions measure as the page lays them out, in every face and script', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    // Labels in a bold, a slanted and a plain face; captions of Latin
    // letters, digits, kanji and kana, half-width katakana, two lines.
    const labels = ['norstart', 'gameover', 'nokori2'];
    const captions = ['Normal', '00:59.99', '残り時間', 'ｶﾀｶﾅﾃｽﾄ', 'あいう\nABC', 'W', ''];
    const sizes = [12, 16, 31.5];
    const rows = await game.page.evaluate(([names, texts, pixels]) => {
      const out = [];
      for (const name of names) {
        const {view, index} = velmoPage.elementOf(name);
        const element = document.getElementById(name);
        const style = getComputedStyle(element);
        for (const text of texts) {
          for (const px of pixels) {
            const probe = document.createElement('div');
            probe.className = 'velmo-measure';
            Object.assign(probe.style, {fontFamily: style.fontFamily,
              fontWeight: style.fontWeight, fontStyle: style.fontStyle,
              paddingRight: element.style.paddingRight, fontSize: px + 'px'});
            probe.textContent = text;
            document.body.append(probe);
            const box = probe.getBoundingClientRect();
            probe.remove();
            out.push({name, text, px, measured: velmoPage.measureCaption(view, index, text, px),
              laidOut: [text ? Math.ceil(box.width) : 0, Math.ceil(box.height)]});
          }
        }
      }
      return out;
    }, [labels, captions, sizes]);
    for (const {name, text, px, measured, laidOut} of rows) {
      const where = `${name} "${text}" at ${px}px: ${measured} against ${laidOut}`;
      assert.ok(Math.abs(measured[0] - laidOut[0]) <= 1, where);
      assert.equal(measured[1], laidOut[1], where);
    }
  });
});

test('only committed text reaches the game, and the input method hint shows once', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    await game.page.keyboard.press('Control+R');  // the practice level
    await waitFor(() => shown(game.page, 'jiki'), 'the level to start');
    const [{slot, word}] = await waitFor(async () => {
      const words = await fallingWords(game.page);
      return words.length > 0 ? words : null;
    }, 'a falling word');
    const left = await caption(game.page, 'nokori2');

    // A preedit equal to the word, held over several frames, clears nothing.
    await compose(game, word, false);
    await nextFrames(game.page);
    await nextFrames(game.page);
    assert.equal(await caption(game.page, slot), word);
    assert.equal(await caption(game.page, 'nokori2'), left);
    assert.equal(await shown(game.page, 'ime-hint'), false);

    // The commit does.
    await game.cdp.send('Input.insertText', {text: word});
    await waitFor(async () => await caption(game.page, 'nokori2') !== left, 'the count to drop');
    assert.equal(await game.page.inputValue('#jiki'), '');

    // Letters typed without an input method bring the hint, once.
    await game.page.focus('#jiki');
    await game.page.keyboard.type('ab');
    await waitFor(() => shown(game.page, 'ime-hint'), 'the hint');
    await game.page.evaluate(() => {
      document.getElementById('ime-hint').hidden = true;
    });
    await game.page.keyboard.type('cd');
    await nextFrames(game.page);
    assert.equal(await shown(game.page, 'ime-hint'), false);
    assert.equal(await game.page.inputValue('#jiki'), 'abcd');
  });
});

function focused(page) {
  return page.evaluate(() => document.activeElement && document.activeElement.id);
}

test('F10, Alt and the arrows work the menus; Escape gives the focus back', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    const {page} = game;
    assert.equal(await caption(page, 'menu-normal'), 'NormalCtrl+B');
    await page.keyboard.press('Control+R');
    await waitFor(() => shown(page, 'jiki'), 'the practice level');
    await waitFor(async () => await focused(page) === 'jiki', 'the input box to have the focus');

    await page.keyboard.press('F10');
    assert.equal(await focused(page), 'menu-startg');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(page), 'menu-practice');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'menu-normal');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'menu-startg');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'jiki');
    assert.equal(await shown(page, 'menu-practice'), false);

    await page.keyboard.press('Alt+H');
    assert.equal(await focused(page), 'menu-readhelp');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'menu-jouhou');
    await page.keyboard.press('Enter');
    await waitFor(() => shown(page, 'version'), 'the about box');
    await page.keyboard.press('Escape');
    await waitFor(async () => !await shown(page, 'version'), 'the about box to close');

    // Ctrl+B is Normal: 30 words to clear.
    await page.focus('#jiki');
    await page.keyboard.press('Control+B');
    await waitFor(async () => await caption(page, 'nokori2') === '30', 'Normal to start');
  });
});

test('a page that missed its frames (a hidden tab, a stall) does not replay the time', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    const {page} = game;
    await page.keyboard.press('Control+R');  // the practice level: slot 1 falls
    await waitFor(() => shown(page, 'teki'), 'slot 1 to fall');
    const top = () => page.evaluate(() => velmoPage.elementOf('teki').top);
    // How far the word falls in a second of frames.
    const start = await top();
    await page.waitForTimeout(1000);
    const perSecond = await top() - start;
    assert.ok(perSecond > 10, `the word falls (${perSecond} px in a second)`);
    // Three seconds without a frame, then two frames.
    const before = await top();
    await page.evaluate(() => {
      const from = performance.now();
      while (performance.now() - from < 3000) {
        // the page's one thread is busy: no frame runs
      }
    });
    await nextFrames(page);
    const replayed = await top() - before;
    assert.ok(replayed < perSecond / 2,
        `${replayed} px after the stall, ${perSecond} px in a second of play`);
  });
});

test('a disabled input box shows its text grey on its own background', async () => {
  await withGame({viewport: {width: 900, height: 760}}, async (game) => {
    const {page} = game;
    await page.keyboard.press('Control+R');
    await waitFor(() => shown(page, 'jiki'), 'the practice level');
    const look = () => page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('jiki'));
      return {colour: style.webkitTextFillColor, background: style.backgroundColor};
    });
    const enabled = await look();
    assert.equal(enabled.colour, 'rgb(255, 255, 255)');
    // Wait for the game to end the level: a word reaching the box disables it.
    await waitFor(() => shown(page, 'gameover'), 'the game over', 60000, 50);
    assert.equal(await page.isDisabled('#jiki'), true);
    const disabled = await look();
    assert.equal(disabled.colour, 'rgb(128, 128, 128)');
    assert.equal(disabled.background, enabled.background);
  });
});

test('the canvas paints only what changed: a moved label at its new place with no trail, a new caption afresh; the mirror reads the same', async () => {
  await withGame({viewport: {width: 900, height: 760}, deviceScaleFactor: 1.5}, async (game) => {
    const {page} = game;
    // The title labels at rest: nothing moves, nothing is sent to the
    // painter and nothing is painted.
    await waitFor(() => page.evaluate(() => velmoPage.elementOf('hellstart').left === 260),
        'the title labels to rest');
    const still = await page.evaluate(async () => {
      velmoPage.testHook.recordDrawing();
      await velmoPage.testHook.snapshot();
      for (let frame = 0; frame < 10; ++frame) {
        await new Promise(requestAnimationFrame);
      }
      const {calls, updates} = await velmoPage.testHook.snapshot();
      return {calls: calls.length, updates};
    });
    assert.deepEqual(still, {calls: 0, updates: 0}, 'drawing calls and updates while nothing moves');

    // The design's pointer over a title label, found by the label's model
    // rectangle; none beside it.
    const cursor = () => page.evaluate(() =>
      document.querySelector('#stage-box > canvas').style.cursor);
    const {x, y} = await centreOf(page, 'norstart');
    await page.mouse.move(x, y);
    assert.match(await cursor(), /pointer\.png/);
    const corner = await page.evaluate(() =>
      document.querySelector('#stage-box > canvas').getBoundingClientRect().toJSON());
    await page.mouse.move(corner.left + 3, corner.top + 3);
    assert.equal(await cursor(), '');

    await page.keyboard.press('Control+R');  // the practice level: slot 1 falls
    await waitFor(() => shown(page, 'teki'), 'slot 1 to fall');
    // The canvas as painted, again and again, until the word has moved
    // down: what the paints since the last look did.
    const move = await page.evaluate(async () => {
      const hook = velmoPage.testHook;
      let before = (await hook.snapshot()).drawn.teki;
      for (let looks = 0; looks < 600; ++looks) {
        const shot = await hook.snapshot();
        const now = shot.drawn.teki;
        if (before && now && now[1] > before[1]) {
          const others = Object.entries(shot.drawn)
              .filter(([name, rect]) => name !== 'teki' && rect).map(([, rect]) => rect);
          // The old place above the new one, less what others paint there,
          // shows only the background.
          let trail = 0;
          for (let y = Math.max(0, before[1]); y < Math.min(now[1], before[3]); ++y) {
            for (let x = Math.max(0, before[0]); x < Math.min(shot.width, before[2]); ++x) {
              const at = (y * shot.width + x) * 4;
              const covered = others.some((r) => x >= r[0] && x < r[2] && y >= r[1] && y < r[3]);
              if (!covered && shot.pixels[at] + shot.pixels[at + 1] + shot.pixels[at + 2] > 0) {
                trail += 1;
              }
            }
          }
          let ink = 0;
          for (let y = Math.max(0, now[1]); y < Math.min(shot.height, now[3]); ++y) {
            for (let x = Math.max(0, now[0]); x < Math.min(shot.width, now[2]); ++x) {
              const at = (y * shot.width + x) * 4;
              ink += shot.pixels[at] + shot.pixels[at + 1] + shot.pixels[at + 2] > 0 ? 1 : 0;
            }
          }
          return {before, now, trail, ink, calls: shot.calls,
            surface: {width: shot.width, height: shot.height}};
        }
        before = now;
        hook.recordDrawing();  // afresh: only the calls of the paints to come
        await new Promise(requestAnimationFrame);
      }
      throw new Error('the word did not move');
    });
    assert.equal(move.trail, 0, `pixels left behind above ${move.now}, from ${move.before}`);
    assert.ok(move.ink > 20, `the word's ink at its new place: ${move.ink} pixels`);
    // The old and the new place, within the canvas, are painted afresh
    // (the two merged into one where they meet); little else is.
    const fills = move.calls.filter((call) => call.name === 'fillRect').map((call) => call.args);
    for (const rect of [move.before, move.now]) {
      const [left, top] = [Math.max(0, rect[0]), Math.max(0, rect[1])];
      const [right, bottom] = [Math.min(move.surface.width, rect[2]),
        Math.min(move.surface.height, rect[3])];
      assert.ok(fills.some(([x, y, w, h]) => x <= left && y <= top && x + w >= right &&
          y + h >= bottom), `the rectangle ${rect} painted afresh: ${JSON.stringify(fills)}`);
    }
    const area = fills.reduce((sum, fill) => sum + fill[2] * fill[3], 0);
    assert.ok(area < move.surface.width * move.surface.height / 8,
        `${area} device pixels painted of ${move.surface.width * move.surface.height}`);
    const copies = move.calls.filter((call) => call.name === 'drawImage');
    assert.ok(copies.length >= 1);
    for (const {args} of copies) {
      // Copied unscaled, within what was painted afresh.
      assert.equal(args.length, 3, JSON.stringify(args));
      const [, x, y] = args;
      const {width, height} = args[0];
      assert.ok(fills.some(([left, top, w, h]) => x < left + w && left < x + width &&
          y < top + h && top < y + height), `a copy at ${x},${y} outside the painted rectangles`);
    }

    // The mirror: every painted label's caption and visibility at once, in
    // the page's order; a move only a while later, never in every frame.
    const mirror = await page.evaluate(() => new Promise((resolve) => {
      const items = [...document.querySelectorAll('.velmo-mirror-item')];
      const wrong = items.filter((element) => {
        const shown = velmoPage.elementOf(element.id);
        return element.hidden === shown.visible ||
            (shown.caption !== null && element.textContent !== shown.caption);
      }).map((element) => element.id);
      let batches = 0;
      const observer = new MutationObserver(() => {
        batches += 1;
      });
      observer.observe(items[0].parentElement, {attributes: true, subtree: true});
      const from = velmoPage.elementOf('teki').top;
      setTimeout(() => {
        observer.disconnect();
        const box = document.querySelector('#stage-box > canvas').getBoundingClientRect();
        const factor = box.width / 732;
        const top = (document.getElementById('teki').getBoundingClientRect().top - box.top) /
            factor;
        resolve({wrong, batches, from, top, now: velmoPage.elementOf('teki').top});
      }, 1000);
    }));
    assert.deepEqual(mirror.wrong, []);
    assert.ok(mirror.batches <= 8, `${mirror.batches} changes of the mirror in a second`);
    assert.ok(mirror.top > mirror.from && mirror.top <= mirror.now + 0.5,
        `the mirror at ${mirror.top}, the word from ${mirror.from} to ${mirror.now}`);

    // A cleared word leaves nothing where it stood; a new caption is drawn
    // afresh: the count after the word is cleared.
    const leftovers = (rect) => page.evaluate(async (place) => {
      const shot = await velmoPage.testHook.snapshot();
      const others = Object.values(shot.drawn).filter((drawn) => drawn);
      let ink = 0;
      for (let y = Math.max(0, place[1]); y < Math.min(shot.height, place[3]); ++y) {
        for (let x = Math.max(0, place[0]); x < Math.min(shot.width, place[2]); ++x) {
          const at = (y * shot.width + x) * 4;
          const covered = others.some((r) => x >= r[0] && x < r[2] && y >= r[1] && y < r[3]);
          if (!covered && shot.pixels[at] + shot.pixels[at + 1] + shot.pixels[at + 2] > 0) {
            ink += 1;
          }
        }
      }
      return ink;
    }, rect);
    const countPixels = () => page.evaluate(async () => {
      const shot = await velmoPage.testHook.snapshot();
      const [left, top, right, bottom] = shot.drawn.nokori2;
      const rows = [];
      for (let y = top; y < bottom; ++y) {
        rows.push(shot.pixels.subarray((y * shot.width + left) * 4,
            (y * shot.width + right) * 4).join(','));
      }
      return rows.join(';');
    });
    const [{slot, word}] = await fallingWords(page);
    const left = await caption(page, 'nokori2');
    const before = await countPixels();
    const stood = await page.evaluate(async (name) =>
      (await velmoPage.testHook.snapshot()).drawn[name], slot);
    await compose(game, word);
    await waitFor(async () => await caption(page, 'nokori2') !== left, 'the count to drop');
    await nextFrames(page);
    assert.notEqual(await countPixels(), before, `the count ${left} painted again`);
    assert.equal(await leftovers(stood), 0, `${word} cleared from ${stood}`);
  });
});
