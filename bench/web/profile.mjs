// Where the game page's time goes while a Normal level plays: a trace of
// the renderer's threads (the time of each kind of task and event, by
// thread) and a sampling profile of its JavaScript and WebAssembly (self
// time by function), over SECONDS of play.
//   usage: node bench/web/profile.mjs SITE_FOLDER [seconds]

import {chooseMenu, openGame, shown} from '../../tests/web/browser/game.mjs';
import {launchChromium, serve, waitFor} from '../../tests/web/browser/harness.mjs';

const site = process.argv[2];
const seconds = Number(process.argv[3] || 15);
if (!site) {
  console.error('usage: node bench/web/profile.mjs SITE_FOLDER [seconds]');
  process.exit(2);
}

const server = await serve(site);
const chrome = await launchChromium();
try {
  const game = await openGame(chrome.context, server.url);
  const {cdp} = game;
  await chooseMenu(game.page, ['menu', 'startg', 'normal']);
  await waitFor(() => shown(game.page, 'jiki'), 'the level to start');

  const events = [];
  cdp.on('Tracing.dataCollected', ({value}) => events.push(...value));
  const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', {interval: 200});
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: {includedCategories: ['toplevel', 'devtools.timeline', 'blink', 'cc',
      'viz', 'gpu', 'v8', 'disabled-by-default-devtools.timeline']},
  });
  await cdp.send('Profiler.start');
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const {profile} = await cdp.send('Profiler.stop');
  await cdp.send('Tracing.end');
  await traced;

  // Trace: thread names, then the complete events' own time (less their
  // children's) by thread and name.
  const threadNames = new Map();
  for (const event of events) {
    if (event.ph === 'M' && event.name === 'thread_name') {
      threadNames.set(`${event.pid}:${event.tid}`, event.args.name);
    }
  }
  const byThread = new Map();
  for (const event of events) {
    if (event.ph !== 'X' || event.dur === undefined) {
      continue;
    }
    const key = `${event.pid}:${event.tid}`;
    if (!byThread.has(key)) {
      byThread.set(key, []);
    }
    byThread.get(key).push(event);
  }
  const wall = seconds * 1e6;
  for (const [key, list] of byThread) {
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const self = new Map();
    const stack = [];
    let top = 0;
    for (const event of list) {
      while (stack.length > 0 && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= event.ts) {
        stack.pop();
      }
      const parent = stack[stack.length - 1];
      if (parent) {
        self.set(parent.name, (self.get(parent.name) ?? 0) - event.dur);
      } else {
        top += event.dur;
      }
      self.set(event.name, (self.get(event.name) ?? 0) + event.dur);
      stack.push(event);
    }
    if (top / wall < 0.002) {
      continue;
    }
    console.log(`${threadNames.get(key) ?? key}: top-level events ${(top / wall * 100).toFixed(2)}% of the wall clock`);
    [...self].sort((a, b) => b[1] - a[1]).slice(0, 14).forEach(([name, us]) =>
      console.log(`  ${(us / wall * 100).toFixed(2)}%  ${name}`));
  }

  // Sampling profile: self time by function.
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const hits = new Map();
  const gaps = profile.timeDeltas;
  profile.samples.forEach((id, at) => {
    const {callFrame} = nodes.get(id);
    const name = `${callFrame.functionName || '(anonymous)'} ${callFrame.url.split('/').pop()}:${callFrame.lineNumber}`;
    hits.set(name, (hits.get(name) ?? 0) + (gaps[at + 1] ?? 0));
  });
  const span = profile.endTime - profile.startTime;
  console.log('JavaScript self time, share of the wall clock:');
  [...hits].filter(([name]) => !name.startsWith('(idle)')).sort((a, b) => b[1] - a[1])
      .slice(0, 30).forEach(([name, us]) => console.log(`  ${(us / span * 100).toFixed(2)}%  ${name}`));
} finally {
  await chrome.stop();
  await server.close();
}
