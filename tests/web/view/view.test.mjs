// The browser edition's view in headless Chromium: the play surface scaled
// with its aspect kept and sharp on high-DPI screens, bold that renders bold,
// the input box passing only committed text with one hint on the input
// method, and the menus from the keyboard. VELMO_SITE names the built site.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {caption, compose, fallingWords, nextFrames, openGame, shown} from '../browser/game.mjs';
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
      // Text is laid out as text at the final scale (no bitmap scaled up):
      // the title's glyphs grow with the surface.
      const title = await game.page.evaluate(() =>
        document.getElementById('title').getBoundingClientRect().height);
      assert.ok(title > 100 * stage.width / 732, `${where}: the title scales with the surface`);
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
    // The ink of a caption drawn in a label's font, and in the same font
    // with the weight or the slant taken away: a real or a synthetic bold
    // both put down more ink; a slant moves the top of the ink right.
    const ink = await game.page.evaluate(() => {
      function draw(font, text) {
        const canvas = document.createElement('canvas');
        canvas.width = 600;
        canvas.height = 160;
        const context = canvas.getContext('2d');
        context.font = font;
        context.fillText(text, 20, 120);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let total = 0;
        let topRow = -1;
        let topX = 0;
        for (let i = 3; i < pixels.length; i += 4) {
          if (pixels[i] > 0) {
            total += pixels[i];
            const row = Math.floor((i >> 2) / canvas.width);
            if (topRow < 0 || row === topRow) {
              topRow = row;
              topX = Math.max(topX, (i >> 2) % canvas.width);
            }
          }
        }
        return {total, topX};
      }
      const fontOf = (id) => {
        const style = getComputedStyle(document.getElementById(id));
        return {weight: style.fontWeight, style: style.fontStyle, size: style.fontSize,
          family: style.fontFamily};
      };
      const bold = fontOf('norstart');
      const slanted = fontOf('gameover');
      return {
        weight: bold.weight,
        slant: slanted.style,
        bold: draw(`${bold.weight} ${bold.size} ${bold.family}`, 'Normal').total,
        regular: draw(`400 ${bold.size} ${bold.family}`, 'Normal').total,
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
