// The browser edition beside a bare page, each in a headless Chromium of its
// own, at the same time: the game's ticks per second of its own time against
// the wall clock, its frame times, the CPU of each page's renderer process
// (every thread: the page, which paints the play surface, its audio threads,
// the compositor), of each whole browser, and of each page's main thread alone
// (the game's as ratios to the bare page's), the game page's memory and
// each browser's renderer memory. The
// game plays
// Normal levels, typing a word once it has fallen below the middle, so that
// each level runs for a while; the bare page moves one element every 10 ms.
// Then the page is loaded again, as on a player's later visit, and plays
// more levels.
//   usage: node bench/web/bench.mjs SITE_FOLDER [levels [later-visit levels]]
// The game's own time is read from its music poll, which it sends once a
// second of game time (100 ticks of its 10 ms timers).

import fs from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {caption, chooseMenu, compose, kSlots, openGame, shown} from
  '../../tests/web/browser/game.mjs';
import {launchChromium, serve, waitFor} from '../../tests/web/browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const levels = Number(process.argv[3] || 3);
const laterLevels = Number(process.argv[4] || 1);
if (!site) {
  console.error('usage: node bench/web/bench.mjs SITE_FOLDER [levels [later-visit levels]]');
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

// Clock ticks a second of the CPU times in /proc (USER_HZ, 100 on Linux).
const kClockTicks = 100;

// The ids of `root` and of every process below it.
async function processTree(root) {
  const parents = new Map();
  for (const name of await fs.readdir('/proc')) {
    if (/^[0-9]+$/.test(name)) {
      const fields = await statFields(`/proc/${name}/stat`);
      if (fields) {
        parents.set(Number(name), Number(fields[1]));
      }
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) {
    for (const [pid, parent] of parents) {
      if (parent === tree[i]) {
        tree.push(pid);
      }
    }
  }
  return tree;
}

// The fields of a /proc stat line after the command's name (state first),
// or null when the process or thread has gone.
async function statFields(file) {
  try {
    const line = await fs.readFile(file, 'utf8');
    return line.slice(line.lastIndexOf(')') + 2).trim().split(/\s+/);
  } catch {
    return null;
  }
}

// CPU seconds (user and system) of every process below a browser, with
// whether it is a renderer, by process id.
async function browserCpu(root) {
  const cpu = new Map();
  for (const pid of await processTree(root)) {
    const fields = await statFields(`/proc/${pid}/stat`);
    let command = '';
    try {
      command = await fs.readFile(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (fields) {
      const renderer = command.includes('--type=renderer');
      cpu.set(pid, {
        seconds: (Number(fields[11]) + Number(fields[12])) / kClockTicks,
        renderer,
        threads: renderer ? await threadCpu(pid) : new Map(),
      });
    }
  }
  return cpu;
}

// The resident memory (MiB) of a browser's renderer processes.
async function rendererMemory(root) {
  let kib = 0;
  for (const pid of await processTree(root)) {
    try {
      const command = await fs.readFile(`/proc/${pid}/cmdline`, 'utf8');
      if (command.includes('--type=renderer')) {
        const status = await fs.readFile(`/proc/${pid}/status`, 'utf8');
        kib += Number(/^VmRSS:\s*([0-9]+)/m.exec(status)?.[1] ?? 0);
      }
    } catch {
      // Gone meanwhile.
    }
  }
  return kib / 1024;
}

// CPU seconds of a process's threads, by thread id: [name, seconds].
async function threadCpu(pid) {
  const threads = new Map();
  let tids = [];
  try {
    tids = await fs.readdir(`/proc/${pid}/task`);
  } catch {
    return threads;
  }
  for (const tid of tids) {
    const file = `/proc/${pid}/task/${tid}/stat`;
    let line = '';
    try {
      line = await fs.readFile(file, 'utf8');
    } catch {
      continue;
    }
    const name = line.slice(line.indexOf('(') + 1, line.lastIndexOf(')')).replace(/[0-9]+$/, '');
    const fields = line.slice(line.lastIndexOf(')') + 2).trim().split(/\s+/);
    threads.set(tid, [name, (Number(fields[11]) + Number(fields[12])) / kClockTicks]);
  }
  return threads;
}

// CPU seconds of the renderers' threads between two readings, by thread
// name, the largest first.
function threadsBetween(before, after) {
  const byName = new Map();
  for (const [pid, {threads}] of after) {
    for (const [tid, [name, seconds]] of threads) {
      const earlier = before.get(pid)?.threads.get(tid)?.[1] ?? 0;
      byName.set(name, (byName.get(name) ?? 0) + seconds - earlier);
    }
  }
  return [...byName].filter(([, seconds]) => seconds > 0).sort((a, b) => b[1] - a[1]);
}

// CPU seconds spent between two browserCpu() readings: [renderers, all]. A
// process started in between counts from nothing.
function cpuBetween(before, after) {
  let renderers = 0;
  let all = 0;
  for (const [pid, {seconds, renderer}] of after) {
    const spent = seconds - (before.get(pid)?.seconds ?? 0);
    all += spent;
    if (renderer) {
      renderers += spent;
    }
  }
  return [renderers, all];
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
const bareChrome = await launchChromium();
try {
  // Another browser, so that the bare page's processes are its own.
  const bare = await bareChrome.context.newPage();
  await bare.goto(bareSite.url.replace('127.0.0.1', 'localhost') + 'bare.html');
  const bareCdp = await bareChrome.context.newCDPSession(bare);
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
  const threadRows = [];  // the renderers' busiest threads, per level
  const measureLevel = async (name) => {
    const gameBefore = await metrics(game.cdp);
    const bareBefore = await metrics(bareCdp);
    const bareMovesBefore = await bare.evaluate(() => window.moves);
    const gameProcessesBefore = await browserCpu(chrome.pid);
    const bareProcessesBefore = await browserCpu(bareChrome.pid);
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
    const gameProcessesAfter = await browserCpu(chrome.pid);
    const bareProcessesAfter = await browserCpu(bareChrome.pid);
    const [gameRenderer, gameBrowser] = cpuBetween(gameProcessesBefore, gameProcessesAfter);
    const [bareRenderer, bareBrowser] = cpuBetween(bareProcessesBefore, bareProcessesAfter);
    // The music's synthesis runs in the game renderer's audio threads; the
    // bare page plays none, so the renderer is also compared without them.
    const gameAudio = threadsBetween(gameProcessesBefore, gameProcessesAfter)
        .filter(([name]) => /audio/i.test(name)).reduce((sum, [, seconds]) => sum + seconds, 0);
    const share = (threads) => threads.slice(0, 6).map(([name, seconds]) =>
      `${name} ${(seconds / wallSeconds * 100).toFixed(1)}%`).join(', ');
    threadRows.push(`level ${name}, game: ` +
      share(threadsBetween(gameProcessesBefore, gameProcessesAfter)) + '; bare: ' +
      share(threadsBetween(bareProcessesBefore, bareProcessesAfter)));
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
    const rendererMiB = await rendererMemory(chrome.pid);
    const bareRendererMiB = await rendererMemory(bareChrome.pid);
    rows.push({
      level: name,
      result: await caption(game.page, 'gameover'),
      seconds: wallSeconds,
      gameSeconds: polls.length - 1,
      ticksPerSecond,
      bareMovesPerSecond: bareMoves / wallSeconds,
      frameMean, frame95, bareMean, bare95,
      gameCpu: gameTask / wallSeconds,
      bareCpu: bareTask / wallSeconds,
      cpuRatio: gameTask / bareTask,
      rendererCpu: gameRenderer / wallSeconds,
      bareRendererCpu: bareRenderer / wallSeconds,
      rendererRatio: gameRenderer / bareRenderer,
      silentRendererRatio: (gameRenderer - gameAudio) / bareRenderer,
      browserCpu: gameBrowser / wallSeconds,
      bareBrowserCpu: bareBrowser / wallSeconds,
      browserRatio: gameBrowser / bareBrowser,
      jsHeapMiB: gameAfter.JSHeapUsedSize / 1048576,
      wasmMiB: wasm / 1048576,
      rendererMiB, bareRendererMiB,
    });
  };
  for (let level = 1; level <= levels; ++level) {
    await measureLevel(String(level));
  }
  // A later visit: the page loaded again, the soundfont in the site's
  // offline copy, and the game's tune rendered behind the title, as when a
  // player reads it for a moment before choosing a level.
  if (laterLevels > 0) {
    await game.page.reload();
    await game.page.waitForSelector('html[data-velmo-state="running"]', {timeout: 60000});
    await game.page.evaluate(recordFrames);
    const titleShown = Date.now();
    await waitFor(() => game.page.evaluate(() => VelmoServices.music.prepared()),
        'the tune to be rendered behind the title', 60000, 20);
    console.log(`later visit: the tune rendered ${Date.now() - titleShown} ms after the title showed`);
    for (let level = 1; level <= laterLevels; ++level) {
      await measureLevel(`later ${level}`);
    }
  }

  // A page that drew no frame in the level has no frame times.
  const fmt = (value, digits = 2) => value === undefined ? 'n/a' : value.toFixed(digits);
  console.log('level  wall s  game s  ticks/s  bare moves/s  frame ms (mean/p95)  bare frame ms' +
    '  renderer CPU game/bare  ratio  browser CPU game/bare  ratio' +
    '  main-thread CPU game/bare  ratio  JS heap MiB  wasm MiB  renderer RSS MiB game/bare');
  for (const row of rows) {
    console.log([row.level, fmt(row.seconds, 1), row.gameSeconds, fmt(row.ticksPerSecond),
      fmt(row.bareMovesPerSecond, 1), `${fmt(row.frameMean)}/${fmt(row.frame95)}`,
      `${fmt(row.bareMean)}/${fmt(row.bare95)}`,
      `${fmt(row.rendererCpu * 100, 1)}%/${fmt(row.bareRendererCpu * 100, 1)}%`,
      fmt(row.rendererRatio),
      `${fmt(row.browserCpu * 100, 1)}%/${fmt(row.bareBrowserCpu * 100, 1)}%`,
      fmt(row.browserRatio), `${fmt(row.gameCpu * 100, 1)}%/` +
      `${fmt(row.bareCpu * 100, 1)}%`, fmt(row.cpuRatio), fmt(row.jsHeapMiB, 1),
      fmt(row.wasmMiB, 1), `${fmt(row.rendererMiB, 0)}/${fmt(row.bareRendererMiB, 0)}`].join('  '));
  }
  const spread = (key, list = rows) => {
    const values = list.map((row) => row[key]);
    return `${fmt(Math.min(...values))}/${fmt(median(values))}/${fmt(Math.max(...values))}`;
  };
  console.log('renderer threads, CPU share of the wall clock:');
  threadRows.forEach((row) => console.log(`  ${row}`));
  console.log(`ticks/s (min/median/max) ${spread('ticksPerSecond')}`);
  if (rows.length > 1) {
    console.log(`renderer process CPU, ratio to the bare page: the first visit's first level ` +
      `${fmt(rows[0].rendererRatio)}, every later level (min/median/max) ` +
      spread('rendererRatio', rows.slice(1)));
  }
  console.log('ratios to the bare page (min/median/max): renderer process CPU ' +
    `${spread('rendererRatio')} (without its audio threads ` +
    `${spread('silentRendererRatio')}), whole browser CPU ${spread('browserRatio')}, ` +
    `main-thread CPU ${spread('cpuRatio')}`);
} finally {
  await chrome.stop();
  await bareChrome.stop();
  await gameSite.close();
  await bareSite.close();
}
