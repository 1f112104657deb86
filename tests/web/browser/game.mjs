// Playing the built game in a Chromium page, as a player would: through the
// page's own elements (every control of the game has its model's name as its
// id, every menu item "menu-" and its name; every label and picture, painted
// on the canvas, has an element of that id in the page's accessible mirror,
// which holds its caption and whether it shows), the mouse on the canvas
// and the DevTools protocol's input method commands for typing.

import {waitFor} from './harness.mjs';

export const kSlots = ['teki', 'teki2', 'teki3', 'teki4', 'teki5', 'teki6', 'teki7', 'teki8', 'teki9'];

// Opens the game in a new page of `context` and waits for its title screen.
// Message boxes are answered and kept in `messages`.
export async function openGame(context, url) {
  const page = await context.newPage();
  const messages = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    dialog.accept().catch(() => {});
  });
  await page.goto(url);
  await page.waitForSelector('html[data-velmo-state="running"]', {timeout: 60000});
  const cdp = await context.newCDPSession(page);
  return {page, cdp, messages};
}

// The words standing in the visible slots: [{slot, word, top}], lowest
// first; `top` in design pixels, where the game last painted the word.
export function fallingWords(page) {
  return page.evaluate((slots) => slots
      .map((slot) => document.getElementById(slot))
      .filter((element) => element && !element.hidden && element.textContent !== '' &&
          element.checkVisibility())
      .map((element) => ({slot: element.id, word: element.textContent,
        top: velmoPage.elementOf(element.id).top}))
      .sort((a, b) => b.top - a.top), kSlots);
}

// Where the middle of a painted label or picture stands on the screen, in
// CSS pixels of the page: {x, y}.
export function centreOf(page, id) {
  return page.evaluate((which) => {
    const shown = velmoPage.elementOf(which);
    const box = document.querySelector('#stage-box > canvas').getBoundingClientRect();
    const factor = box.width / 732;
    return {x: box.left + (shown.left + shown.width / 2) * factor,
      y: box.top + (shown.top + shown.height / 2) * factor};
  }, id);
}

// Clicks a painted label with the mouse, as the player does: once it
// shows on the surface and stands still (a title label slides in first).
export async function clickLabel(page, id) {
  await page.evaluate((which) => new Promise((resolve) => {
    let last = null;
    const check = () => {
      const shown = velmoPage.elementOf(which);
      const place = `${shown.left},${shown.top}`;
      if (shown.visible && shown.left >= 0 && shown.left + shown.width <= 732 &&
          place === last) {
        resolve();
      } else {
        last = place;
        requestAnimationFrame(check);
      }
    };
    check();
  }), id);
  const {x, y} = await centreOf(page, id);
  await page.mouse.click(x, y);
}

export function caption(page, id) {
  return page.evaluate((which) => {
    const element = document.getElementById(which);
    return element === null ? null : element.textContent;
  }, id);
}

export function shown(page, id) {
  return page.evaluate((which) => {
    const element = document.getElementById(which);
    return element !== null && !element.hidden && element.checkVisibility();
  }, id);
}

// Two animation frames: whatever the last input changed has been drawn.
export function nextFrames(page) {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Composes `word` in the input box as an input method does, one more
// character of preedit at a time; commits it unless `commit` is false.
export async function compose(game, word, commit = true) {
  await game.page.focus('#jiki');
  const characters = Array.from(word);
  for (let i = 1; i <= characters.length; ++i) {
    const preedit = characters.slice(0, i).join('');
    await game.cdp.send('Input.imeSetComposition',
        {text: preedit, selectionStart: preedit.length, selectionEnd: preedit.length});
  }
  if (commit) {
    await game.cdp.send('Input.insertText', {text: word});
  }
}

// Clicks the menu item `name` through its menus, as the mouse does.
export async function chooseMenu(page, path) {
  for (const name of path) {
    await page.click(`#menu-${name}`);
  }
}

// Plays the running level to its end by typing the lowest word each time,
// each one also put in `typed` when given. Returns the caption of
// `gameover` once it shows.
export async function playLevel(game, {typed = [], timeoutMs = 120000} = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await shown(game.page, 'gameover')) {
      return caption(game.page, 'gameover');
    }
    if (Date.now() > deadline) {
      throw new Error('the level did not end');
    }
    const words = await fallingWords(game.page);
    if (words.length === 0) {
      await nextFrames(game.page);
      continue;
    }
    const left = await caption(game.page, 'nokori2');
    typed.push(words[0].word);
    await compose(game, words[0].word);
    // The count goes down, or the level ends.
    await waitFor(async () => await caption(game.page, 'nokori2') !== left ||
        await shown(game.page, 'gameover'), 'the word to be cleared', 10000, 5);
  }
}

export async function startNormal(game) {
  await clickLabel(game.page, 'norstart');
  await waitFor(() => shown(game.page, 'jiki'), 'the level to start');
}

// A Standard MIDI File of one held organ note of `seconds` (120 beats a
// minute, 480 ticks a beat), then its end.
export function heldNote(seconds) {
  const ticks = Math.round(seconds * 960);
  const delta = [];
  for (let rest = ticks, first = true; first || rest > 0; first = false, rest >>= 7) {
    delta.unshift((rest & 0x7f) | (first ? 0 : 0x80));
  }
  const events = Buffer.from([0x00, 0xc0, 19, 0x00, 0x90, 60, 110, ...delta, 0x80, 60, 0,
    0x00, 0xff, 0x2f, 0x00]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(events.length);
  return Buffer.concat([Buffer.from('MThd'), Buffer.from([0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0]),
    Buffer.from('MTrk'), length, events]);
}
