// The whole browser edition in headless Chromium: levels played through the
// input method commands of the DevTools protocol, the record file in the
// page's storage, the word file through the file chooser, the music.
// VELMO_SITE names the built site's folder.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {caption, chooseMenu, clickLabel, compose, fallingWords, kSlots, nextFrames, openGame,
  playLevel, shown, startNormal} from './game.mjs';
import {chromiumSuite, cp932, fillStorage, storedBytes, waitFor} from './harness.mjs';

const kUnwritable = '記録ファイル kiroku.txt に書き込めませんでした。記録は保存されていません。';
const suite = chromiumSuite('VELMO_SITE');
const withSite = (body) => suite.withOwnSite(body, {acceptDownloads: true});

function decode(page, bytes) {
  return page.evaluate((values) => new TextDecoder('shift_jis').decode(new Uint8Array(values)),
      Array.from(bytes));
}

// The record line a save writes for the results on the screen, up to its date.
async function recordStart(game) {
  const time = await caption(game.page, 'kekkaT');
  const password = await caption(game.page, 'kekkaP');
  return `レベル＝ Normal　タイム＝ ${time}秒　パス＝ ${password}　プレイ時刻＝ `;
}

test('a Normal level played through the input method, its results, the save and the download',
    async () => withSite(async (site, context) => {
      const game = await openGame(context, site.url);
      const cdp = await context.newCDPSession(game.page);
      await cdp.send('Storage.overrideQuotaForOrigin', {origin: site.origin, quotaSize: 8 * 1024 * 1024});
      // Records of earlier runs, with half-width katakana: kept byte for byte.
      const old = await cp932(game.page,
          'レベル＝ HeLL　タイム＝ 97秒　パス＝ ｱｲｳ　プレイ時刻＝ 2026/01/02 3:04:05\r\n' +
          'レベル＝ Normal　タイム＝ 41秒　パス＝ ABC　プレイ時刻＝ 2025/12/31\r\n');
      assert.equal(await game.page.evaluate((values) =>
        VelmoServices.replaceFile('kiroku.txt', new Uint8Array(values)), Array.from(old)), 0);

      await startNormal(game);
      assert.equal(await caption(game.page, 'nokori2'), '30');
      // A preedit that equals a falling word leaves it falling; the commit clears it.
      const [first] = await waitFor(async () => {
        const words = await fallingWords(game.page);
        return words.length > 0 ? words : null;
      }, 'a falling word');
      await compose(game, first.word, false);
      await nextFrames(game.page);
      await nextFrames(game.page);
      assert.equal(await caption(game.page, first.slot), first.word);
      assert.equal(await caption(game.page, 'nokori2'), '30');
      await game.cdp.send('Input.insertText', {text: first.word});
      await waitFor(async () => await caption(game.page, 'nokori2') === '29', 'the commit to clear');
      assert.equal(await game.page.inputValue('#jiki'), '');

      assert.equal(await playLevel(game), 'Normalレベルクリアー！');
      for (const slot of kSlots) {
        assert.equal(await shown(game.page, slot), false, slot);
      }
      assert.match(await caption(game.page, 'kekkaT'), /^[0-9]+$/);
      assert.match(await caption(game.page, 'kekkaP'), /^[!-~]+$/);
      assert.equal(await shown(game.page, 'kekkaP'), true);
      assert.equal(await caption(game.page, 'hozon'), '保存する');

      // With the storage full the save fails, says so, keeps the old records
      // and leaves the button for another try.
      const full = await fillStorage(context, game.page, site.origin);
      await game.page.click('#hozon');
      await waitFor(() => game.messages.length > 0, 'the message');
      assert.deepEqual(game.messages, [kUnwritable]);
      assert.deepEqual(await storedBytes(game.page, 'kiroku.txt'), old);
      assert.equal(await caption(game.page, 'hozon'), '保存する');
      assert.equal(await game.page.isEnabled('#hozon'), true);
      await full.release();

      await game.page.click('#hozon');
      await waitFor(async () => await caption(game.page, 'hozon') === '保存完了！', 'the save');
      assert.equal(await game.page.isEnabled('#hozon'), false);
      assert.equal(game.messages.length, 1);
      const stored = await storedBytes(game.page, 'kiroku.txt');
      const lineEnd = stored.indexOf('\r\n');
      const line = stored.subarray(0, lineEnd);
      const start = await cp932(game.page, await recordStart(game));
      assert.deepEqual(line.subarray(0, start.length), start);
      // The date and time of the save in the browser's locale, as ASCII.
      assert.match(line.subarray(start.length).toString('latin1'), /^[0-9][ -~]*[0-9APM]$/);
      assert.deepEqual(stored.subarray(lineEnd), Buffer.concat([Buffer.from('\r\n'), old]));
      assert.ok((await decode(game.page, stored)).startsWith(await recordStart(game)));

      // The download is the stored file, byte for byte.
      const [download] = await Promise.all([
        game.page.waitForEvent('download'),
        game.page.click('#velmo-records-download'),
      ]);
      assert.equal(download.suggestedFilename(), 'kiroku.txt');
      const fs = await import('node:fs/promises');
      assert.deepEqual(await fs.readFile(await download.path()), stored);

      // A record file loaded back replaces the stored one.
      const loaded = await cp932(game.page, 'レベル＝ Extreme　タイム＝ 300秒　パス＝ ﾊﾟｽ　プレイ時刻＝ 2026/5/5\r\n');
      const [chooser] = await Promise.all([
        game.page.waitForEvent('filechooser'),
        game.page.click('#velmo-records-load'),
      ]);
      await chooser.setFiles({name: 'kiroku.txt', mimeType: 'text/plain', buffer: loaded});
      await waitFor(async () => (await storedBytes(game.page, 'kiroku.txt')).equals(loaded),
          'the loaded records');
      await game.page.close();
    }));

test('two tabs saving at once keep both lines', async () => withSite(async (site, context) => {
  const games = [await openGame(context, site.url), await openGame(context, site.url)];
  const old = Buffer.from('old\r\n');
  assert.equal(await games[0].page.evaluate((values) =>
    VelmoServices.replaceFile('kiroku.txt', new Uint8Array(values)), Array.from(old)), 0);
  await Promise.all(games.map(async (game) => {
    await startNormal(game);
    assert.equal(await playLevel(game), 'Normalレベルクリアー！');
  }));
  await Promise.all(games.map((game) => game.page.click('#hozon')));
  for (const game of games) {
    await waitFor(async () => await caption(game.page, 'hozon') === '保存完了！', 'the save');
    assert.deepEqual(game.messages, []);
  }
  const text = await decode(games[0].page, await storedBytes(games[0].page, 'kiroku.txt'));
  const lines = text.split('\r\n');
  assert.deepEqual(lines.slice(2), ['old', '']);
  const starts = await Promise.all(games.map(recordStart));
  for (const start of starts) {
    assert.equal(lines.slice(0, 2).filter((line) => line.startsWith(start)).length,
        starts.filter((other) => other === start).length, start);
  }
  await Promise.all(games.map((game) => game.page.close()));
}));

test('the game plays on while the word file chooser is open, and a closed one does nothing',
    async () => withSite(async (site, context) => {
      const game = await openGame(context, site.url);
      const [chooser] = await Promise.all([
        game.page.waitForEvent('filechooser'),
        chooseMenu(game.page, ['menu', 'user']),
      ]);
      // The game takes the player's clicks and runs its level meanwhile.
      await clickLabel(game.page, 'norstart');
      await waitFor(() => shown(game.page, 'jiki'), 'the level to start');
      const top = () => game.page.evaluate(
          (slots) => Math.max(...slots.map((slot) => velmoPage.elementOf(slot).top || 0)), kSlots);
      const before = await top();
      await waitFor(async () => await top() > before, 'a word to fall');
      // Closed without a file: no load, no message.
      await chooser.element().evaluate((input) => input.dispatchEvent(new Event('cancel')));
      await nextFrames(game.page);
      await nextFrames(game.page);
      assert.deepEqual(game.messages, []);
      assert.equal(await game.page.$('#velmo-word-file'), null);
    }));

test('the word file through the file chooser and by a drop', async () => withSite(async (site, context) => {
  const game = await openGame(context, site.url);
  const chooseWordFile = async (bytes) => {
    const [chooser] = await Promise.all([
      game.page.waitForEvent('filechooser'),
      chooseMenu(game.page, ['menu', 'user']),
    ]);
    await chooser.setFiles({name: 'tsuser.txt', mimeType: 'text/plain', buffer: bytes});
  };

  // UTF-16 is refused with its message, and the list stays.
  await chooseWordFile(Buffer.from('\ufeffネコ\r\n', 'utf16le'));
  await waitFor(() => game.messages.length > 0, 'the message');
  assert.deepEqual(game.messages, ['tsuser.txt は UTF-16 で保存されています。Shift-JIS か UTF-8 ' +
    'で保存し直してください。単語リストは変わっていません。']);

  // A dropped file loads as the chooser's would (here a refused one: its
  // message shows that it went through the game's load).
  await game.page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array([0x41, 0x00, 0x42])], 'tsuser.txt'));
    window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
  });
  await waitFor(() => game.messages.length > 1, 'the dropped file\'s message');
  assert.match(game.messages[1], /^tsuser\.txt は文字のファイルではありません/);

  // CP932 with half-width katakana: the level's words are the file's.
  const words = ['ﾃｽﾄ', 'ｶﾀｶﾅ', '半角ｶﾅ', 'ﾀｲﾌﾟ', 'ｹﾞｰﾑ', '全角カナ'];
  await chooseWordFile(await cp932(game.page, words.join('\r\n') + '\r\n'));
  await nextFrames(game.page);
  assert.equal(game.messages.length, 2);
  // Every word of the level is one of the file's (the game picks them at
  // random, so which of them come is left open).
  await startNormal(game);
  const typed = [];
  assert.equal(await playLevel(game, {typed}), 'Normalレベルクリアー！');
  assert.ok(typed.length > 0);
  for (const word of typed) {
    assert.ok(words.includes(word), word);
  }
  // Cleared with the user's words: the time, no password, no save.
  assert.equal(await shown(game.page, 'kekkaT'), true);
  assert.equal(await shown(game.page, 'kekkaP'), false);
  assert.equal(await shown(game.page, 'hozon'), false);
  await game.page.close();
}));
