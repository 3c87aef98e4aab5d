// Figures of the browser build for docs/PERFORMANCE.md, printed as JSON:
//   node measure.mjs [SITE_DIR]
// - the bytes downloaded before the first frame and the time to the first drawn frame, on a fresh
//   profile without the offline copy, on a link throttled to 20 Mbit/s with 100 ms latency;
// - logic + physics per frame of a running level (120 000 console frames of 1/60 s, no drawing);
// - the autoplay bot (2 challenge runs of stage 1, seed 1) in the page and, when built, in the native
//   headless game (build/default/app/dunkavor): wall time per game frame and whether the lines match.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const server = spawn('python3', [path.join(here, '../../app/web/serve.py'), '--port', '0', site],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.once('data', (c) => resolve(c.toString().trim())));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dunkavor-measure-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.DUNKAVOR_CHROMIUM || '/usr/bin/chromium', headless: true,
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  serviceWorkers: 'block',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
});
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Network.enable');
await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
await cdp.send('Network.emulateNetworkConditions', {
  offline: false, latency: 100, downloadThroughput: (20e6 / 8), uploadThroughput: (20e6 / 8) });
let bytes = 0;
cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
const start = Date.now();
await page.goto(url);
await page.waitForFunction(() => window.dkReady, null, { timeout: 120000 });
const firstFrameMs = Date.now() - start;
const bytesBeforeFirstFrame = bytes;
await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
const run = (lines) => page.evaluate((l) => Module.ccall('dk_web_console', 'string', ['string'], [l]), lines);
await run('set iStageKind 1\nset iStageLevel 1\nset iPurposeScore 30\nset fLeftTime 400\nscene 4\nframes 60');
const logicMs = await page.evaluate(() => {
  const t = performance.now();
  Module.ccall('dk_web_console', 'string', ['string'], ['frames 120000']);
  return (performance.now() - t) / 120000;
});
const autoplayArgs = ['challenge', 1, 2, 1];
const autoplayStart = Date.now();
const wasmLines = await page.evaluate((a) => Module.ccall('dk_web_autoplay', 'string',
  ['string', 'number', 'number', 'number'], a), autoplayArgs);
const wasmAutoplayMs = Date.now() - autoplayStart;
const gameSeconds = (text) => Number((/game_seconds=([\d.]+)/.exec(text) || [])[1]);
const autoplay = { wasmMsPerGameFrame: wasmAutoplayMs / (gameSeconds(wasmLines) * 60), wasmLines };
const native = path.join(here, '../../build/default/app/dunkavor');
if (fs.existsSync(native)) {
  const nativeStart = Date.now();
  const run = spawnSync(native, ['--headless', '--autoplay', 'challenge', '--stage', '1', '--runs', '2', '--seed', '1']);
  const nativeLines = run.stdout.toString();
  autoplay.nativeMsPerGameFrame = (Date.now() - nativeStart) / (gameSeconds(nativeLines) * 60);
  autoplay.nativeLines = nativeLines;
  autoplay.linesMatch = wasmLines.replace(/status=\d+\n$/, '') === nativeLines;
}
const sizes = Object.fromEntries(['dunkavor.wasm', 'dunkavor.js', 'dunkavor.data', 'index.html']
  .map((f) => [f, fs.statSync(path.join(site, f)).size]));
console.log(JSON.stringify({ firstFrameMs, bytesBeforeFirstFrame, logicMsPerFrame: logicMs, autoplay, sizes }, null, 1));
await context.close();
server.kill();
fs.rmSync(profile, { recursive: true, force: true });
