// The browser edition beside a bare page, in one run of headless Chromium:
// the game's ticks per second of its own time against the wall clock, its
// frame times, the main-thread task time of each page's renderer (the game's
// as a ratio to the bare page's) and the game page's memory. The game plays
// Normal levels, typing a word once it has fallen below the middle, so that
// each level runs for a while; the bare page moves one element every 10 ms.
//   usage: node bench/web/bench.mjs SITE_FOLDER [levels]
// The game's own time is read from its music poll, which it sends once a
// second of game time (100 ticks of its 10 ms timers).

import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {caption, chooseMenu, compose, kSlots, openGame, shown} from
  '../../tests/web/browser/game.mjs';
import {launchChromium, serve, waitFor} from '../../tests/web/browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const levels = Number(process.argv[3] || 3);
if (!site) {
  console.error('usage: node bench/web/bench.mjs SITE_FOLDER [levels]');
  process.exit(2);
}

const recordFrames = () => {
  window.benchFrames = [];
  const loop = (time) => {
    window.benchFrames.push(time);
    requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
};

async function metrics(cdp) {
  const {metrics: list} = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({name, value}) => [name, value]));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Frame intervals between two page times: [mean, 95th percentile], ms.
async function frameTimes(page, from, to) {
  const frames = await page.evaluate(([a, b]) =>
    window.benchFrames.filter((time) => time >= a && time <= b), [from, to]);
  const gaps = frames.slice(1).map((time, i) => time - frames[i]);
  const sorted = [...gaps].sort((a, b) => a - b);
  return [gaps.reduce((a, b) => a + b, 0) / gaps.length, sorted[Math.floor(sorted.length * 0.95)]];
}

const gameSite = await serve(site);
const bareSite = await serve(here);
const chrome = await launchChromium();
try {
  // Another host name, so that the bare page has a renderer of its own.
  const bare = await chrome.context.newPage();
  await bare.goto(bareSite.url.replace('127.0.0.1', 'localhost') + 'bare.html');
  const bareCdp = await chrome.context.newCDPSession(bare);
  await bareCdp.send('Performance.enable');
  await bare.evaluate(recordFrames);

  const game = await openGame(chrome.context, gameSite.url);
  await game.cdp.send('Performance.enable');
  await game.page.evaluate(recordFrames);
  const stage = await game.page.evaluate(() => {
    const box = document.getElementById('stage').getBoundingClientRect();
    return {top: box.top, height: box.height};
  });

  const rows = [];
  for (let level = 0; level < levels; ++level) {
    const gameBefore = await metrics(game.cdp);
    const bareBefore = await metrics(bareCdp);
    const bareMovesBefore = await bare.evaluate(() => window.moves);
    const wallBefore = Date.now();
    await chooseMenu(game.page, ['menu', 'startg', 'normal']);
    await waitFor(() => shown(game.page, 'jiki'), 'the level to start');
    const pollsBefore = await game.page.evaluate(() => VelmoServices.music.polls.length);
    // The page itself waits, one animation frame at a time and reading only
    // the positions the game wrote, so that the watching costs little.
    for (;;) {
      const next = await game.page.evaluate((slots) => new Promise((resolve) => {
        const over = document.getElementById('gameover');
        const check = () => {
          if (!over.hidden) {
            resolve(null);
            return;
          }
          const low = slots.map((id) => document.getElementById(id)).find((element) =>
            !element.hidden && element.textContent !== '' && velmoPage.elementOf(element.id).top > 310);
          if (low) {
            resolve({word: low.textContent, left: document.getElementById('nokori2').textContent});
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      }), kSlots);
      if (next === null) {
        break;
      }
      await compose(game, next.word);
      await game.page.evaluate((left) => new Promise((resolve) => {
        const check = () => {
          if (document.getElementById('nokori2').textContent !== left ||
              !document.getElementById('gameover').hidden) {
            resolve();
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      }), next.left);
    }
    const wallSeconds = (Date.now() - wallBefore) / 1000;
    const gameAfter = await metrics(game.cdp);
    const bareAfter = await metrics(bareCdp);
    const bareMoves = (await bare.evaluate(() => window.moves)) - bareMovesBefore;
    const polls = (await game.page.evaluate(() => VelmoServices.music.polls)).slice(pollsBefore);
    const pollSpan = (polls[polls.length - 1] - polls[0]) / 1000;
    const ticksPerSecond = (polls.length - 1) * 100 / pollSpan;
    const [frameMean, frame95] = await frameTimes(game.page, polls[0], polls[polls.length - 1]);
    const [bareMean, bare95] = await frameTimes(bare,
        await bare.evaluate(() => performance.now()) - wallSeconds * 1000,
        await bare.evaluate(() => performance.now()));
    const gameTask = gameAfter.TaskDuration - gameBefore.TaskDuration;
    const bareTask = bareAfter.TaskDuration - bareBefore.TaskDuration;
    const wasm = await game.page.evaluate(() => Module.HEAPU8.length);
    rows.push({
      level: level + 1,
      result: await caption(game.page, 'gameover'),
      seconds: wallSeconds,
      gameSeconds: polls.length - 1,
      ticksPerSecond,
      bareMovesPerSecond: bareMoves / wallSeconds,
      frameMean, frame95, bareMean, bare95,
      gameCpu: gameTask / wallSeconds,
      bareCpu: bareTask / wallSeconds,
      cpuRatio: gameTask / bareTask,
      jsHeapMiB: gameAfter.JSHeapUsedSize / 1048576,
      wasmMiB: wasm / 1048576,
    });
  }

  // A page that drew no frame in the level has no frame times.
  const fmt = (value, digits = 2) => value === undefined ? 'n/a' : value.toFixed(digits);
  console.log('level  wall s  game s  ticks/s  bare moves/s  frame ms (mean/p95)  bare frame ms' +
    '  main-thread CPU game/bare  ratio  JS heap MiB  wasm MiB');
  for (const row of rows) {
    console.log([row.level, fmt(row.seconds, 1), row.gameSeconds, fmt(row.ticksPerSecond),
      fmt(row.bareMovesPerSecond, 1), `${fmt(row.frameMean)}/${fmt(row.frame95)}`,
      `${fmt(row.bareMean)}/${fmt(row.bare95)}`, `${fmt(row.gameCpu * 100, 1)}%/` +
      `${fmt(row.bareCpu * 100, 1)}%`, fmt(row.cpuRatio), fmt(row.jsHeapMiB, 1),
      fmt(row.wasmMiB, 1)].join('  '));
  }
  console.log(`median ticks/s ${fmt(median(rows.map((r) => r.ticksPerSecond)))}, ` +
    `median CPU ratio to the bare page ${fmt(median(rows.map((r) => r.cpuRatio)))}`);
} finally {
  await chrome.stop();
  await gameSite.close();
  await bareSite.close();
}
