// The browser edition in Debian's Firefox ESR, headless, driven over
// WebDriver BiDi by puppeteer-core: it loads, a Normal level plays to a
// clear, and the save stores its line. Firefox has no input method commands
// over BiDi, so the words arrive as committed characters, one at a time.
// VELMO_SITE names the built site's folder.

import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import {clickLabel, kSlots} from './game.mjs';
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
