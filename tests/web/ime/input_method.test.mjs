// The browser edition played through a real Japanese input method: Debian's
// Chromium, then Firefox ESR, in a window on the test's X server, with
// fcitx5 and Mozc reached through GTK 3's input method module. The words are
// typed as X key events (xdotool): romaji keys compose kana, Return commits
// them. The page is only read (the labels through velmoPage.elementOf, the
// input box itself, and a recorder of its events and of its calls into the
// game) and its file chooser answered. Chromium is driven by playwright-core
// over the DevTools protocol, Firefox by puppeteer-core over WebDriver BiDi.
// Run by input_method_test.sh, which starts the X server, the window
// manager, the bus and fcitx5; VELMO_SITE names the built site.

import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {promisify} from 'node:util';

import puppeteer from 'puppeteer-core';

import {kSlots, nextFrames, openGame} from '../browser/game.mjs';
import {chromiumSuite, cp932, waitFor} from '../browser/harness.mjs';

const run = promisify(execFile);

// The player's words, with their romaji; distinct, because a typed word
// clears the lowest-numbered slot that holds it.
const kRomaji = new Map([['うさぎ', 'usagi'], ['ねこ', 'neko'], ['いぬ', 'inu'],
  ['さくら', 'sakura'], ['すし', 'sushi'], ['やま', 'yama']]);
const kNames = [...kSlots, 'jiki', 'nokori2', 'gameover', 'kekkaT', 'kekkaP', 'hozon'];

const suite = chromiumSuite('VELMO_SITE', {headless: false});

function xdotool(...args) {
  return run('xdotool', args);
}

// Types `keys` into the window that has the X input focus.
function typeKeys(keys) {
  return xdotool('type', '--delay', '40', '--', keys);
}

function pressKey(key) {
  return xdotool('key', '--clearmodifiers', key);
}

// The state of fcitx5's focused input context: 1 off, 2 on.
async function imeState() {
  const {stdout} = await run('dbus-send', ['--session', '--print-reply',
    '--dest=org.fcitx.Fcitx5', '/controller', 'org.fcitx.Fcitx.Controller1.State']);
  return Number(/int32 (\d+)/.exec(stdout)?.[1]);
}

// What the game shows: each element by name, through the page's hook
// ({visible, text, top}; the input box's text and focus from the box
// itself), and the falling words (slots showing a word), lowest first.
async function readGame(page) {
  const elements = await page.evaluate((names) => {
    const box = document.getElementById('jiki');
    return Object.fromEntries(names.map((name) => {
      const {visible, caption, top} = velmoPage.elementOf(name);
      const shown = {visible: visible === true, text: caption || '', top};
      return [name, name !== 'jiki' ? shown :
        {...shown, text: box.value, focused: document.activeElement === box}];
    }));
  }, kNames);
  const words = kSlots.map((slot) => ({slot, ...elements[slot]}))
      .filter((slot) => slot.visible && slot.text !== '')
      .sort((a, b) => b.top - a.top);
  return {...elements, words};
}

// Records, from now on, every key, composition and input event the page
// sees and every call the page makes into the game, in order.
function startRecording(page) {
  return page.evaluate(() => {
    window.imeRecord = [];
    if (window.imeRecording) {
      return;
    }
    window.imeRecording = true;
    for (const type of ['keydown', 'keyup', 'compositionstart', 'compositionupdate',
      'compositionend', 'beforeinput', 'input']) {
      window.addEventListener(type, (event) => window.imeRecord.push({type,
        key: event.key ?? null, keyCode: event.keyCode ?? null,
        isComposing: event.isComposing ?? null, data: event.data ?? null,
        inputType: event.inputType ?? null, value: event.target.value ?? null}), true);
    }
    // Last of all, whether the page took the key from the browser.
    window.addEventListener('keydown', (event) => window.imeRecord.push({type: 'keydown taken',
      key: event.key, keyCode: event.keyCode, prevented: event.defaultPrevented}));
    const ccall = Module.ccall;
    Module.ccall = function(name, result, types, args, options) {
      window.imeRecord.push({type: 'call', name, args: Array.from(args)});
      return ccall.call(this, name, result, types, args, options);
    };
  });
}

function recorded(page) {
  return page.evaluate(() => window.imeRecord);
}

const callsOf = (record, name) => record.filter((entry) => entry.type === 'call' &&
    entry.name === name).map((entry) => entry.args);
// The texts the game was given, and the keys (their codes) it was given.
const textsGiven = (record) => callsOf(record, 'velmoWebEnterText').map((args) => args[2]);
const keysGiven = (record) => callsOf(record, 'velmoWebKeyDown').map((args) => args[1]);

function describe(record) {
  return record.map((entry) => entry.type === 'call' ? `${entry.name}(${entry.args.join(', ')})` :
    entry.type === 'keydown taken' ? `${entry.key}/${entry.keyCode} taken=${entry.prevented}` :
    `${entry.type} ${entry.key ?? ''}/${entry.keyCode ?? ''} composing=${entry.isComposing} ` +
    `data=${JSON.stringify(entry.data)} ${entry.inputType ?? ''} ` +
    `value=${JSON.stringify(entry.value)}`)
      .join('\n');
}

// Gives the browser's window (the first whose name matches `name`) the X
// input focus and the page the keyboard.
async function focusBrowser(page, name) {
  const {stdout} = await xdotool('search', '--sync', '--onlyvisible', '--name', name);
  await xdotool('windowactivate', '--sync', stdout.trim().split('\n')[0]);
  await page.bringToFront();
}

// Switches the input method on for the focused input box, as the player
// does with its key (Ctrl+Space), and waits until fcitx5 says it is on.
async function switchInputMethodOn() {
  await pressKey('ctrl+space');
  await waitFor(async () => await imeState() === 2, 'the input method to be on', 10000, 50);
}

// Plays the running level to its end, typing the lowest falling word's
// romaji and Return each time. Returns the caption of `gameover`.
async function playLevel(page, timeoutMs = 240000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const game = await readGame(page);
    if (game.gameover.visible) {
      return game.gameover.text;
    }
    assert.ok(Date.now() < deadline, 'the level did not end in time');
    if (!game.jiki.visible || game.words.length === 0) {
      await nextFrames(page);
      continue;
    }
    assert.equal(game.jiki.focused, true, 'the input box has the focus');
    const [lowest] = game.words;
    assert.ok(kRomaji.has(lowest.text), `only the player's words fall, not ${lowest.text}`);
    if (game.jiki.text !== '') {
      // Keys that went astray: the player empties the box.
      for (const _ of game.jiki.text) {
        await pressKey('BackSpace');
      }
    }
    await typeKeys(kRomaji.get(lowest.text));
    await pressKey('Return');
    await waitFor(async () => {
      const now = await readGame(page);
      return now.nokori2.text !== game.nokori2.text || now.gameover.visible ||
          (now.jiki.text !== '' && now.jiki.text !== lowest.text);
    }, `${lowest.text} to be cleared`, 15000, 10);
  }
}

// On the practice level with 30 words to clear and the input method on:
// the preedit of the lowest word, its commit by Return, a conversion by
// Space committed by Return, and Escape during a composition.
async function checkCompositions(page) {
  // While the lowest word is composed, it stays; the game is given nothing.
  const before = await readGame(page);
  const [word] = before.words;
  assert.ok(kRomaji.has(word.text), word.text);
  await startRecording(page);
  await typeKeys(kRomaji.get(word.text));
  await waitFor(async () => (await recorded(page)).some((entry) =>
    entry.type === 'compositionupdate' && entry.data === word.text), 'the preedit');
  await nextFrames(page);
  await nextFrames(page);
  const composing = await readGame(page);
  assert.equal(composing.jiki.text, word.text);
  assert.equal(composing[word.slot].text, word.text, 'the composed word still falls');
  assert.equal(composing.nokori2.text, '30');
  const typed = await recorded(page);
  assert.deepEqual(textsGiven(typed), [], describe(typed));
  assert.deepEqual(keysGiven(typed), [], describe(typed));

  // Return commits it: the game is given the word once and the key not at all.
  await startRecording(page);
  await pressKey('Return');
  await waitFor(async () => (await readGame(page)).nokori2.text === '29', 'the commit to clear');
  await nextFrames(page);
  const committed = await recorded(page);
  assert.deepEqual(textsGiven(committed).filter((text) => text !== ''), [word.text],
      describe(committed));
  assert.deepEqual(keysGiven(committed), [], describe(committed));
  assert.equal((await readGame(page)).jiki.text, '');

  // Space converts the composition and Return commits the conversion: the
  // game is given the converted text once, and neither key.
  await typeKeys('kame');
  await waitFor(async () => (await readGame(page)).jiki.text === 'かめ', 'the preedit かめ');
  await startRecording(page);
  await pressKey('space');
  await waitFor(async () => (await recorded(page)).some((entry) =>
    entry.type === 'compositionupdate'), 'the conversion');
  await pressKey('Return');
  await waitFor(async () => (await recorded(page)).some((entry) =>
    entry.type === 'compositionend'), 'the conversion to be committed');
  await nextFrames(page);
  const converted = await recorded(page);
  const kame = (await readGame(page)).jiki.text;
  assert.ok(kame !== '' && kame !== 'かめ', `かめ converted: ${kame}`);
  assert.deepEqual(textsGiven(converted), [kame], describe(converted));
  assert.deepEqual(keysGiven(converted), [], describe(converted));

  // Escape during a composition cancels only the composition: the box keeps
  // its committed text, and the game is given neither the key nor a text.
  await startRecording(page);
  await typeKeys('ne');
  await waitFor(async () => (await readGame(page)).jiki.text === `${kame}ね`, 'the preedit ね');
  await pressKey('Escape');
  await waitFor(async () => (await recorded(page)).some((entry) =>
    entry.type === 'compositionend'), 'the composition to end');
  await nextFrames(page);
  await nextFrames(page);
  const cancelled = await recorded(page);
  const after = await readGame(page);
  assert.equal(after.jiki.text, kame, describe(cancelled));
  assert.deepEqual(textsGiven(cancelled).filter((text) => text !== kame), [], describe(cancelled));
  assert.deepEqual(keysGiven(cancelled), [], describe(cancelled));
  assert.equal(after.nokori2.text, '29');
  assert.equal(after.jiki.visible && !after.gameover.visible, true, 'the level goes on');
  assert.equal(await imeState(), 2, 'the input method stays on');
}

// Normal, started by its key in the browser during the level with the
// input method on, and played to its clear, every word through the input
// method: the time, and no password or save, since the words are the
// player's.
async function playNormal(page) {
  await pressKey('ctrl+b');
  await waitFor(async () => {
    const game = await readGame(page);
    return game.nokori2.text === '30' && game.jiki.focused;
  }, 'Normal to start');
  assert.equal(await playLevel(page), 'Normalレベルクリアー！');
  const results = await readGame(page);
  assert.equal(results.kekkaT.visible, true);
  assert.match(results.kekkaT.text, /^[0-9]+$/);
  assert.equal(results.kekkaP.visible, false);
  assert.equal(results.hozon.visible, false);
  for (const slot of kSlots) {
    assert.equal(results[slot].visible, false, slot);
  }
}

test('words typed through fcitx5 and Mozc: the preedit, the commit, a conversion, Escape, a ' +
    'level played to its clear; the level keys taken from the browser', async () => {
  // The browser's own context, which keeps a history (a new context keeps
  // none, and has no history page to open).
  const {site, chrome: {context}} = suite;
  const {page, messages} = await openGame(context, site.url);
  await focusBrowser(page, '^Velmo - Chromium');
  // The player's word file, through the file chooser that Ctrl+U opens.
  // The chooser is taken over once the browser has heard that it is wanted.
  const chosen = page.waitForEvent('filechooser');
  await page.evaluate(() => 0);
  await pressKey('ctrl+u');
  const chooser = await chosen;
  await chooser.setFiles({name: 'tsuser.txt', mimeType: 'text/plain',
    buffer: await cp932(page, [...kRomaji.keys()].join('\r\n') + '\r\n')});
  await nextFrames(page);
  assert.deepEqual(messages, []);

  // The practice level, whose words fall slowly enough for the checks
  // below, by its key; the input box takes the keyboard.
  await pressKey('ctrl+r');
  await waitFor(async () => (await readGame(page)).jiki.focused, 'the input box to have the focus');
  assert.equal((await readGame(page)).nokori2.text, '30');
  await startRecording(page);

  // Letters typed with the input method off reach the game as they are, and
  // the hint says how to switch it on.
  await typeKeys('x');
  await waitFor(async () => textsGiven(await recorded(page)).includes('x'), 'the letter');
  assert.equal(await page.isVisible('#ime-hint'), true);
  await pressKey('BackSpace');
  await waitFor(async () => (await readGame(page)).jiki.text === '', 'the box to be empty');

  await switchInputMethodOn();

  await checkCompositions(page);
  assert.deepEqual(messages, []);

  await playNormal(page);
  assert.deepEqual(messages, []);

  // The other levels' keys reach the game and are taken from the browser
  // (Ctrl+H is its history): real keys meet the browser's own shortcuts,
  // which keys sent over the DevTools protocol never do.
  const pages = context.pages();
  for (const [key, count] of [['ctrl+m', '50'], ['ctrl+h', '77']]) {
    await startRecording(page);
    await pressKey(key);
    await waitFor(async () => (await readGame(page)).nokori2.text === count, `${key} to start`);
    const keys = await recorded(page);
    const letter = key.toUpperCase().charCodeAt(key.length - 1);
    assert.deepEqual(keys.filter((entry) => entry.type === 'keydown taken' &&
        entry.keyCode === letter).map((entry) => entry.prevented), [true], describe(keys));
  }
  assert.deepEqual(context.pages(), pages);
  assert.equal(page.url(), site.url);
  await page.close();
});

// Firefox takes its input method through GTK 3 as Chromium does, but orders
// its events otherwise (an input event follows compositionend).
test('Firefox: the same compositions, and Normal played to its clear', async () => {
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'velmo-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.VELMO_FIREFOX || '/usr/bin/firefox-esr',
    headless: false, userDataDir: profile, args: ['--no-remote'],
    // Focus as the window system has it, which the input method follows.
    extraPrefsFirefox: {'focusmanager.testmode': false},
    env: {...process.env, HOME: profile},
  });
  const pid = browser.process().pid;
  try {
    const page = await browser.newPage();
    const messages = [];
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      dialog.accept();
    });
    await page.goto(suite.site.url);
    await page.waitForSelector('html[data-velmo-state="running"]', {timeout: 60000});
    await focusBrowser(page, '^Velmo .*Firefox');
    // The player's word file, dropped on the page.
    const bytes = await cp932(page, [...kRomaji.keys()].join('\r\n') + '\r\n');
    await page.evaluate((values) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(values)], 'tsuser.txt'));
      window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
    }, Array.from(bytes));
    await nextFrames(page);

    await pressKey('ctrl+r');
    await waitFor(async () => (await readGame(page)).jiki.focused, 'the box to have the focus');
    await waitFor(async () => {
      const {words} = await readGame(page);
      return words.length > 0 && words.every((word) => kRomaji.has(word.text));
    }, 'the words of the file');
    await switchInputMethodOn();
    await checkCompositions(page);
    await playNormal(page);
    assert.deepEqual(messages, []);
    await page.close();
  } finally {
    await browser.close().catch(() => {});
    try {
      process.kill(pid, 'SIGKILL');  // only if it outlived close()
    } catch {
      // ended
    }
    await fs.rm(profile, {recursive: true, force: true});
  }
});
