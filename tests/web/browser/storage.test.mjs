// The browser's file system seam in Chromium: a page built from the seam
// alone (StorageCheck.cpp) saves the way the game does, lock, read, replace.
// VELMO_STORAGE_CHECK names the folder that holds the built page.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {chromiumSuite, cp932, fillStorage, serve, storedBytes, waitFor} from './harness.mjs';

const suite = chromiumSuite('VELMO_STORAGE_CHECK');

async function openCheck() {
  const page = await suite.chrome.context.newPage();
  await page.goto(suite.site.url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
  return page;
}

function prepend(page, name, line) {
  return page.evaluate(([file, text]) =>
    Module.ccall('prependLine', 'number', ['string', 'string'], [file, text], {async: true}),
  [name, line]);
}

// Stores `bytes` as the whole of `name` through the seam.
function replace(page, name, bytes) {
  return page.evaluate(([file, values]) => Module.ccall('replaceBytes', 'number',
      ['string', 'array', 'number'], [file, new Uint8Array(values), values.length], {async: true}),
  [name, Array.from(bytes)]);
}

test('a replace stores the bytes exactly and a save puts its line first', async () => {
  const page = await openCheck();
  const every = Buffer.from(Array.from({length: 256}, (_, i) => i));
  assert.equal(await replace(page, 'bytes.bin', every), 0);
  assert.deepEqual(await storedBytes(page, 'bytes.bin'), every);
  assert.equal(await page.evaluate(() =>
    Module.ccall('readBytes', 'number', ['string'], ['bytes.bin'], {async: true})), 256);

  // A missing file reads as not found, and a save into it starts it.
  assert.equal(await page.evaluate(() =>
    Module.ccall('readBytes', 'number', ['string'], ['missing.txt'], {async: true})), -2);
  // The record bytes stand as stored, and a save puts its line before them;
  // a path names the file by its last name.
  const old = await cp932(page, 'レベル＝ Normal　タイム＝ 41秒　パス＝ ｱｲ\r\n');
  assert.equal(await replace(page, 'kiroku.txt', old), 0);
  assert.equal(await prepend(page, '/game\\kiroku.txt', 'new\r\n'), 0);
  assert.equal(await prepend(page, 'C:\\kiroku.txt', 'newer\r\n'), 0);
  assert.deepEqual(await storedBytes(page, 'kiroku.txt'),
      Buffer.concat([Buffer.from('newer\r\nnew\r\n'), old]));
  await page.close();
});

test('a save that the storage cannot hold keeps the old records and reports it', async () => {
  // An origin of its own, so that its quota counts from its first write.
  const own = await serve(suite.folder);
  const page = await suite.chrome.context.newPage();
  try {
    await page.goto(own.url);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
    const cdp = await suite.chrome.context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', {origin: own.origin, quotaSize: 256 * 1024});
    const old = Buffer.from('old line 2\r\nold line 1\r\n');
    assert.equal(await replace(page, 'kiroku.txt', old), 0);
    const full = await fillStorage(suite.chrome.context, page, own.origin);
    // The replace fails as a write to a full disk does: 300 + I/O error.
    assert.equal(await prepend(page, 'kiroku.txt', 'new line\r\n'), 305);
    assert.deepEqual(await storedBytes(page, 'kiroku.txt'), old);
    await full.release();
    assert.equal(await prepend(page, 'kiroku.txt', 'new line\r\n'), 0);
    assert.deepEqual(await storedBytes(page, 'kiroku.txt'),
        Buffer.concat([Buffer.from('new line\r\n'), old]));
  } finally {
    await page.close();
    await own.close();
  }
});

test('two tabs saving at once keep every line', async () => {
  const tabs = [await openCheck(), await openCheck()];
  const kSaves = 30;
  await Promise.all(tabs.map((page, tab) => page.evaluate(async ([count, which]) => {
    const results = [];
    for (let i = 0; i < count; ++i) {
      results.push(Module.ccall('prependLine', 'number', ['string', 'string'],
          ['race.txt', `tab ${which} save ${i}\r\n`], {async: true}));
      await results[results.length - 1];
    }
    return Promise.all(results);
  }, [kSaves, tab]).then((codes) => assert.deepEqual(codes, new Array(kSaves).fill(0)))));
  const lines = (await storedBytes(tabs[0], 'race.txt')).toString('latin1').split('\r\n');
  assert.equal(lines.pop(), '');
  const expected = [];
  for (let tab = 0; tab < 2; ++tab) {
    for (let i = 0; i < kSaves; ++i) {
      expected.push(`tab ${tab} save ${i}`);
    }
  }
  assert.deepEqual([...lines].sort(), [...expected].sort());
  // Each tab's lines stand newest first.
  for (let tab = 0; tab < 2; ++tab) {
    const own = lines.filter((line) => line.startsWith(`tab ${tab} `));
    assert.deepEqual(own, expected.filter((line) => line.startsWith(`tab ${tab} `)).reverse());
  }
  await Promise.all(tabs.map((page) => page.close()));
});

test('a held lock makes a save wait and fail; a closed tab releases it', async () => {
  const holder = await openCheck();
  const saver = await openCheck();
  assert.ok(await holder.evaluate(() => VelmoServices.acquireLock('held.txt', 1000)) > 0);
  // The save waits its five seconds, then fails as a busy file does.
  assert.equal(await prepend(saver, 'held.txt', 'late\r\n'), 105);
  assert.equal(await storedBytes(saver, 'held.txt'), null);
  await holder.close();
  await waitFor(async () => await prepend(saver, 'held.txt', 'now\r\n') === 0,
      'the save after the holder closed', 30000, 50);
  assert.deepEqual(await storedBytes(saver, 'held.txt'), Buffer.from('now\r\n'));
  await saver.close();
});

test('settings keep their text across visits, and a missing one reads as its fallback', async () => {
  const get = (page, section, key, fallback) => page.evaluate((args) =>
    Module.ccall('getSetting', 'string', ['string', 'string', 'string'], args),
  [section, key, fallback]);
  const save = (page, section, key, value) => page.evaluate((args) =>
    Module.ccall('saveSetting', null, ['string', 'string', 'string'], args), [section, key, value]);
  const page = await openCheck();
  assert.equal(await get(page, 'music', 'soundfont', 'なし'), 'なし');
  const cases = [['music', 'soundfont', '/音楽/ＧＭ 音色.sf2'], ['windowsposition', 'left', '-1440'],
    ['windowsposition', 'top', ''], ['music', 'soundfont', 'second']];
  for (const [section, key, value] of cases) {
    await save(page, section, key, value);
    assert.equal(await get(page, section, key, 'fallback'), value, `${section}/${key}`);
  }
  // Sections keep their keys apart.
  assert.equal(await get(page, 'music', 'left', 'fallback'), 'fallback');
  await page.reload();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
  assert.equal(await get(page, 'music', 'soundfont', ''), 'second');
  assert.equal(await get(page, 'windowsposition', 'left', '0'), '-1440');
  assert.equal(await page.evaluate(() => localStorage.getItem('Velmo/Velmo/windowsposition/left')),
      '-1440');
  await page.close();
});
