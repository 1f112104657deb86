// The rest of the browser edition in headless Chromium: the title screen,
// the menus and the about box; Extreme by the chord, the power-ups F1 to
// F3, a restart during a level; offline play after one visit, with no
// request leaving the page's origin. VELMO_SITE names the built site.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {caption, chooseMenu, clickLabel, compose, fallingWords, nextFrames, openGame, shown,
  startNormal} from './game.mjs';
import {chromiumSuite, waitFor} from './harness.mjs';

const suite = chromiumSuite('VELMO_SITE');
const withSite = (body) => suite.withOwnSite(body);

test('the title screen, the menus and the about box', async () => withSite(async (site, context) => {
  const game = await openGame(context, site.url);
  const titles = [['title', 'Ｖｅｌｍｏ'], ['norstart', 'Normal'], ['marestart', 'NightMare'],
    ['hellstart', 'HeLL']];
  for (const [id, text] of titles) {
    await waitFor(() => shown(game.page, id), id);
    assert.equal(await caption(game.page, id), text);
  }
  assert.equal(await shown(game.page, 'exstart'), false);
  assert.equal(await shown(game.page, 'jiki'), false);

  await game.page.click('#menu-menu');
  for (const [id, text] of [['startg', '新規ゲーム'], ['user', 'ユーザー単語の読み込み'],
    ['endg', '終了']]) {
    assert.ok((await game.page.textContent(`#menu-${id}`)).startsWith(text), id);
  }
  await game.page.keyboard.press('Escape');
  await chooseMenu(game.page, ['help', 'jouhou']);
  await waitFor(() => game.page.isVisible('#version'), 'the about box');
  const about = await game.page.textContent('#version');
  for (const text of ['Version :', 'Created by', 'Velmo Project', 'Velmo の説明書']) {
    assert.ok(about.includes(text), text);
  }
  await game.page.click('#version-close');
  await waitFor(async () => !(await game.page.isVisible('#version')), 'the about box to close');
  assert.deepEqual(game.messages, []);
  await game.page.close();
}));

test('a browser that cannot run the game says so instead of a blank page',
    async () => withSite(async (site, context) => {
      const cases = [
        ['no canvas that draws off the page', 'このブラウザでは Velmo を動かせません。',
          (page) => page.addInitScript(() => {
            delete window.OffscreenCanvas;
          })],
        ['the game\'s code does not arrive', 'Velmo が止まりました。',
          (page) => page.route('**/velmo.wasm', (route) => route.abort())],
      ];
      for (const [what, text, prepare] of cases) {
        const page = await context.newPage();
        await prepare(page);
        await page.goto(site.url);
        await waitFor(() => page.isVisible('#stopped'), `the message: ${what}`);
        assert.ok((await page.textContent('#stopped-text')).startsWith(text), what);
        assert.notEqual(await page.evaluate(() => document.documentElement.dataset.velmoState),
            'running', what);
        await page.close();
      }
    }));

test('Extreme by the chord, the power-ups and a restart during a level',
    async () => withSite(async (site, context) => {
      const game = await openGame(context, site.url);
      // Every beep is a Web Audio oscillator; the music is not.
      await game.page.evaluate(() => {
        window.beeps = 0;
        const make = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function() {
          window.beeps += 1;
          return make.call(this);
        };
      });
      const {keyboard} = game.page;
      await keyboard.down('Control');
      await keyboard.down('Shift');
      await keyboard.down('Alt');
      await keyboard.up('Alt');
      await keyboard.up('Shift');
      await keyboard.up('Control');
      await waitFor(() => shown(game.page, 'exstart'), 'the Extreme start');
      assert.equal(await game.page.evaluate(() => window.beeps), 1);
      await clickLabel(game.page, 'exstart');
      await waitFor(() => shown(game.page, 'jiki'), 'the level to start');
      assert.equal(await caption(game.page, 'nokori2'), '90');
      for (const id of ['bomb', 'time', 'kigouka']) {
        assert.equal(await shown(game.page, id), true, id);
      }

      // F2: time stands still.
      await waitFor(async () => (await fallingWords(game.page)).length >= 3, 'words');
      await game.page.keyboard.press('F2');
      await nextFrames(game.page);
      const stopped = await fallingWords(game.page);
      // Thirty frames later, about as many ticks as a word needs to move.
      for (let i = 0; i < 15; ++i) {
        await nextFrames(game.page);
      }
      assert.deepEqual(await fallingWords(game.page), stopped);

      // F3: every word becomes a symbol of one character.
      await game.page.keyboard.press('F3');
      await nextFrames(game.page);
      assert.equal(await shown(game.page, 'kigouka'), false);
      const symbols = await fallingWords(game.page);
      assert.ok(symbols.length > 0);
      for (const {word} of symbols) {
        assert.equal(Array.from(word).length, 1, word);
      }

      // F1: the screen is wiped and turns white; new words start at the top.
      // The seconds clock turns it black again within a second, which may be
      // within the same animation frame on a busy machine: the canvas's
      // corner is read each time the stage's colour is painted, not once a
      // frame.
      await game.page.evaluate(() => {
        window.stageColours = [];
        const paintBackground = velmoPainter.background;
        velmoPainter.background = function(view, colour) {
          paintBackground.call(this, view, colour);
          const [red, green, blue] = velmoPainter.snapshot(view).pixels;
          window.stageColours.push(`rgb(${red}, ${green}, ${blue})`);
        };
      });
      const before = await fallingWords(game.page);
      await game.page.keyboard.press('F1');
      await waitFor(() => game.page.evaluate(() =>
        window.stageColours.includes('rgb(255, 255, 255)')), 'the white screen', 5000);
      await waitFor(() => game.page.evaluate(() =>
        window.stageColours.at(-1) === 'rgb(0, 0, 0)'), 'the black screen again', 5000);
      await nextFrames(game.page);
      assert.equal(await shown(game.page, 'bomb'), false);
      const after = await fallingWords(game.page);
      assert.ok(after.every(({word}) => !before.some((old) => old.word === word) ||
          Array.from(word).length > 1), 'the symbols are gone');

      // A level started from the menu during a level starts afresh.
      await chooseMenu(game.page, ['menu', 'startg', 'normal']);
      await waitFor(async () => await caption(game.page, 'nokori2') === '30', 'Normal to start');
      for (const id of ['bomb', 'time', 'kigouka', 'jiki']) {
        assert.equal(await shown(game.page, id), true, id);
      }
      await game.page.close();
    }));

test('after one visit the game loads and plays with the network cut; nothing leaves the origin',
    async () => withSite(async (site, context) => {
      const requests = [];
      context.on('request', (request) => requests.push(request.url()));
      const first = await openGame(context, site.url);
      await first.page.evaluate(() => navigator.serviceWorker.ready);
      await first.page.close();

      await context.setOffline(true);
      const game = await openGame(context, site.url);
      assert.equal(await game.page.evaluate(() => navigator.onLine), false);
      await startNormal(game);
      const [lowest] = await waitFor(async () => {
        const words = await fallingWords(game.page);
        return words.length > 0 ? words : null;
      }, 'a falling word');
      await compose(game, lowest.word);
      await waitFor(async () => await caption(game.page, 'nokori2') === '29', 'the word to clear');
      await context.setOffline(false);
      await game.page.close();

      const foreign = requests.filter((url) => !url.startsWith(site.origin) &&
          !url.startsWith('blob:') && !url.startsWith('data:'));
      assert.deepEqual(foreign, []);
    }));
