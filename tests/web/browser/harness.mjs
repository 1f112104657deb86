// What the browser tests share: a static server for a built site on
// 127.0.0.1 with a port the system chooses, and Debian's Chromium started
// headless with a profile of its own, driven through playwright-core over the
// DevTools protocol. Each test stops exactly the browser it started, by the
// id of the process group it was started in.

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {once} from 'node:events';
import fs from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';

import {chromium} from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.mid': 'audio/midi',
  '.sf2': 'application/octet-stream',
};

// Serves the files under `root`. `requests` lists every path asked for,
// so that a test can tell what the page fetched.
export async function serve(folder) {
  const root = path.resolve(folder);
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith('/')) {
      relative += 'index.html';
    }
    const file = path.join(root, path.normalize(relative));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    origin: `http://127.0.0.1:${port}`,
    requests,
    // Closes the connections still open as well: the browser keeps idle ones
    // and opens some ahead of any request, and the server would otherwise
    // wait for its own timeouts on them (a minute and more) before closing.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Waits until `condition` returns a true value (polled every `stepMs`), and
// returns it; fails after `timeoutMs`.
export async function waitFor(condition, what, timeoutMs = 30000, stepMs = 20) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await new Promise((resolve) => setTimeout(resolve, stepMs));
  }
}

// Starts Chromium with a new profile, headless unless `headless` is false
// (then in a window on the X server that DISPLAY names). Returns the
// playwright browser, its default context, the process id and stop().
export async function launchChromium(extraArgs = [], {headless = true} = {}) {
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'velmo-chromium-'));
  const child = spawn(process.env.VELMO_CHROMIUM || 'chromium', [
    ...(headless ? ['--headless=new'] : []),
    '--no-sandbox',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    ...extraArgs,
    'about:blank',
  ], {detached: true, stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  const endpoint = new Promise((resolve, reject) => {
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(log);
      if (found) {
        resolve(found[1]);
      }
    });
    child.once('exit', (code) => reject(new Error(`chromium ended (${code}): ${log}`)));
  });
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = once(child, 'exit');
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {
        // already gone
      }
      const timer = setTimeout(() => {
        try {
          process.kill(-child.pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }, 5000);
      await exited;
      clearTimeout(timer);
    }
    await fs.rm(profile, {recursive: true, force: true});
  };
  try {
    const browser = await chromium.connectOverCDP(await endpoint);
    const context = browser.contexts()[0];
    return {browser, context, pid: child.pid, profile, stop: async () => {
      await browser.close().catch(() => {});
      await stop();
    }};
  } catch (error) {
    await stop();
    throw error;
  }
}

// The bytes stored for the game's file `name` in the page's storage, as a
// Buffer, or null when none are stored.
export async function storedBytes(page, name) {
  const values = await page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('velmo', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('files').objectStore('files').get(file);
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        open.result.close();
        resolve(request.result === undefined ? null : Array.from(new Uint8Array(request.result)));
      };
    };
  }), name);
  return values === null ? null : Buffer.from(values);
}

// The CP932 bytes of a text of kana, kanji, full-width forms and ASCII,
// through the browser's own decoder run backwards: every character the
// record line holds has one code.
export async function cp932(page, text) {
  const values = await page.evaluate((wanted) => {
    const decoder = new TextDecoder('shift_jis');
    const table = new Map();
    for (let i = 0; i < 0x80; ++i) {
      table.set(String.fromCharCode(i), [i]);
    }
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
      if (lead >= 0xa0 && lead <= 0xdf) {
        table.set(decoder.decode(new Uint8Array([lead])), [lead]);
        continue;
      }
      for (let trail = 0x40; trail <= 0xfc; ++trail) {
        const ch = decoder.decode(new Uint8Array([lead, trail]));
        if (ch.length === 1 && ch !== '\ufffd' && !table.has(ch)) {
          table.set(ch, [lead, trail]);
        }
      }
    }
    const bytes = [];
    for (const ch of wanted) {
      const code = table.get(ch);
      if (!code) {
        throw new Error(`no CP932 code for ${ch}`);
      }
      bytes.push(...code);
    }
    return bytes;
  }, text);
  return Buffer.from(values);
}

// Makes the page's storage full: lowers the origin's quota, then stores
// filler files, smaller and smaller, until even a small one is refused.
// Chromium counts each write against the quota it had when the origin
// first wrote, so this is best done on an origin that has not written yet;
// `release` gives the quota back.
export async function fillStorage(context, page, origin, quotaSize = 256 * 1024) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize});
  const refused = await page.evaluate(async () => {
    let filler = 0;
    for (let size = 1 << 20; size >= 16; size = Math.floor(size / 4)) {
      for (let tries = 0; tries < 100; ++tries) {
        const code = await VelmoServices.replaceFile(`filler-${filler++}`, new Uint8Array(size));
        if (code !== 0) {
          break;
        }
      }
    }
    return filler;
  });
  return {
    refused,
    release: async () => {
      await cdp.send('Storage.overrideQuotaForOrigin', {origin});
      await cdp.detach();
    },
  };
}

// One Chromium for a test file (launched with `launchOptions`, as
// launchChromium takes them), and the folder that the environment variable
// `variable` names served on 127.0.0.1: started before the file's tests,
// stopped after them. `chrome`, `site` and `folder` are set once
// started; withOwnSite(body, contextOptions) runs body(site, context) with
// the folder served on an origin of its own, in a browser context of its
// own, so that its storage starts empty and its quota counts from its first
// write.
export function chromiumSuite(variable, launchOptions = {}) {
  const suite = {folder: process.env[variable], chrome: null, site: null};
  before(async () => {
    assert.ok(suite.folder, `${variable} names the built folder`);
    suite.site = await serve(suite.folder);
    suite.chrome = await launchChromium([], launchOptions);
  });
  after(async () => {
    await suite.chrome?.stop();
    await suite.site?.close();
  });
  suite.withOwnSite = async (body, contextOptions = {}) => {
    const site = await serve(suite.folder);
    const context = await suite.chrome.browser.newContext(contextOptions);
    try {
      await body(site, context);
    } finally {
      await context.close();
      await site.close();
    }
  };
  return suite;
}
