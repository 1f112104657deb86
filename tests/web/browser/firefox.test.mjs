// The browser edition in Debian's Firefox ESR, headless, driven over
// WebDriver BiDi by puppeteer-core: it loads, a Normal level plays to a
// clear, and the save stores its line; the music's worker renders a song. Firefox has no input method commands
// over BiDi, so the words arrive as committed characters, one at a time.
// VELMO_SITE names the built site's folder.

import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import {clickLabel, heldNote, kSlots} from './game.mjs';
import {cp932, serve} from './harness.mjs';

const kSite = process.env.VELMO_SITE;
const kFirefox = process.env.VELMO_FIREFOX || '/usr/bin/firefox-esr';
let site;
let profile;
let browser;
let pid;

before(async () => {
  assert.ok(kSite, 'VELMO_SITE names the built site');
  site = await serve(kSite);
  profile = await fs.mkdtemp(path.join(os.tmpdir(), 'velmo-firefox-'));
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: kFirefox, headless: true, userDataDir: profile,
    args: ['--no-remote'], env: {...process.env, HOME: profile},
  });
  pid = browser.process().pid;
});

after(async () => {
  await browser?.close().catch(() => {});
  try {
    process.kill(pid, 'SIGKILL');  // only if it outlived close()
  } catch {
    // ended
  }
  await fs.rm(profile, {recursive: true, force: true});
  await site?.close();
});

function text(page, id) {
  return page.evaluate((which) => document.getElementById(which).textContent, id);
}

function visible(page, id) {
  return page.evaluate((which) => !document.getElementById(which).hidden, id);
}

test('Firefox loads the game, plays a Normal level to a clear and saves it', async () => {
  const page = await browser.newPage();
  const messages = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    dialog.accept();
  });
  await page.goto(site.url);
  await page.waitForSelector('html[data-velmo-state="running"]', {timeout: 60000});
  await clickLabel(page, 'norstart');
  await page.waitForFunction(() => !document.getElementById('jiki').hidden);
  const deadline = Date.now() + 120000;
  while (!(await visible(page, 'gameover'))) {
    assert.ok(Date.now() < deadline, 'the level ends');
    const word = await page.evaluate((slots) => {
      const lowest = slots.map((id) => document.getElementById(id))
          .filter((element) => !element.hidden && element.textContent !== '')
          .sort((a, b) => velmoPage.elementOf(b.id).top - velmoPage.elementOf(a.id).top)[0];
      return lowest ? lowest.textContent : null;
    }, kSlots);
    if (word === null) {
      continue;
    }
    const left = await text(page, 'nokori2');
    await page.focus('#jiki');
    for (const character of word) {
      await page.keyboard.sendCharacter(character);
    }
    await page.waitForFunction((count) =>
      document.getElementById('nokori2').textContent !== count ||
      !document.getElementById('gameover').hidden, {timeout: 10000}, left);
  }
  assert.equal(await text(page, 'gameover'), 'Normalレベルクリアー！');
  const start = `レベル＝ Normal　タイム＝ ${await text(page, 'kekkaT')}秒　パス＝ ` +
    `${await text(page, 'kekkaP')}　プレイ時刻＝ `;
  // The page's hint on the input method may stand over the button after
  // keys that came without one: click the button itself.
  await page.$eval('#hozon', (button) => button.click());
  await page.waitForFunction(() => document.getElementById('hozon').textContent === '保存完了！');
  assert.deepEqual(messages, []);
  const stored = Buffer.from(await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('velmo', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('files').objectStore('files').get('kiroku.txt');
      request.onsuccess = () => resolve(Array.from(new Uint8Array(request.result)));
      request.onerror = () => reject(request.error);
    };
  })));
  const expected = await cp932InAPage(start);
  assert.deepEqual(stored.subarray(0, expected.length), expected);
  assert.equal(stored.subarray(stored.length - 2).toString('latin1'), '\r\n');
  await page.close();
});

// The CP932 bytes of `start`, from a table made by Firefox's own decoder.
async function cp932InAPage(start) {
  const page = await browser.newPage();
  try {
    return await cp932(page, start);
  } finally {
    await page.close();
  }
}

// Headless Firefox has no sound device, so its audio never runs; the worker
// that renders a song into samples does, with the synthesizer the page uses.
test('Firefox renders a song into samples in the music worker', async () => {
  const page = await browser.newPage();
  await page.goto(site.url);
  const rendered = await page.evaluate(async (song) => {
    const worker = new Worker('music/song-render.worker.js');
    // The pieces, joined in the order of their frames, until the end.
    const samples = await new Promise((resolve, reject) => {
      const pieces = [];
      worker.onmessage = (event) => {
        const message = event.data;
        if (message.left !== undefined) {
          pieces.push(message);
          return;
        }
        if (message.error !== undefined) {
          resolve(message);
          return;
        }
        const left = new Float32Array(message.frames);
        const right = new Float32Array(message.frames);
        let next = 0;
        for (const piece of pieces) {
          if (piece.frame !== next) {
            resolve({error: `a piece at frame ${piece.frame}, ${next} expected`});
            return;
          }
          left.set(piece.left, piece.frame);
          right.set(piece.right, piece.frame);
          next += piece.left.length;
        }
        resolve(next === message.frames ? {left, right} :
          {error: `${next} frames in pieces of ${message.frames}`});
      };
      worker.onerror = (event) => reject(new Error(event.message));
      worker.postMessage({song: new Uint8Array(song).buffer, seconds: 1.5, sampleRate: 48000,
        gain: 0.6, soundfont: 'TimGM6mb.sf2'});
    });
    worker.terminate();
    if (samples.error !== undefined) {
      return {error: samples.error};
    }
    const level = (from, to) => {
      let sum = 0;
      for (let i = from; i < to; ++i) {
        sum += samples.left[i] * samples.left[i] + samples.right[i] * samples.right[i];
      }
      return Math.sqrt(sum / (2 * (to - from)));
    };
    const frames = samples.left.length;
    return {frames, note: level(4800, 67200), end: level(frames - 4800, frames)};
  }, [...heldNote(1.5)]);
  assert.equal(rendered.error, undefined);
  // The note's second and a half, then its release, cut at most four
  // seconds after the song's end.
  assert.ok(rendered.frames > 1.5 * 48000 && rendered.frames <= 5.5 * 48000, `${rendered.frames}`);
  assert.ok(rendered.note > 0.01, `the note at ${rendered.note}`);
  assert.ok(rendered.end < 0.001, `the end at ${rendered.end}`);
  await page.close();
});
