// The browser build in Debian's chromium, headless, on an emulated phone (390x844 CSS pixels, touch,
// device scale 3), driven over the DevTools protocol. One case per run:
//   node web_test.mjs CASE SITE_DIR [SHOTS_DIR]
// Exits 77 (skipped) when the web build or chromium is absent.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { countColours } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [caseName, siteArg, shotsArg] = process.argv.slice(2);
const site = path.resolve(siteArg || path.join(here, '../../build/web'));
const shots = shotsArg ? path.resolve(shotsArg) : null;
const chromium = process.env.DUNKAVOR_CHROMIUM || '/usr/bin/chromium';
const SKIP = 77;

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}
if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(path.join(site, 'dunkavor.wasm')))
  skip(`no web build in ${site} (run scripts/web.sh --build-only)`);
if (!fs.existsSync(chromium)) skip(`no chromium at ${chromium} (apt-get install chromium)`);
let playwright;
try {
  playwright = await import('playwright-core');
} catch {
  skip('playwright-core is not installed (cd tests/web && npm ci)');
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// ---- the page's server ---------------------------------------------------------------------------
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../app/web/serve.py'), '--port', '0', site],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (chunk) => resolve({ server, url: chunk.toString().trim() }));
    server.once('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// ---- the game through its console and real touches -----------------------------------------------
class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  static async open(context, url) {
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    const game = new Game(page, await context.newCDPSession(page));
    await game.load(() => page.goto(url));
    return game;
  }
  async load(navigate) {
    await navigate();
    await this.page.waitForFunction(() => window.dkReady, null, { timeout: 90000 });
  }
  console(lines) {
    return this.page.evaluate((l) => Module.ccall('dk_web_console', 'string', ['string'], [l]), lines);
  }
  async value(line, key) {
    const out = await this.console(line);
    const m = new RegExp(`${key}=([^\\s]*)`).exec(out);
    if (!m) throw new Error(`"${line}" printed no ${key}: ${out}`);
    return m[1];
  }
  async waitFor(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const result = await test();
      if (result) return result;
      if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await this.page.waitForTimeout(200);
    }
  }
  // Where an object is on the screen, in CSS pixels of the page (the console gives drawable pixels
  // from the bottom-left).
  async cssOf(name) {
    const out = await this.console(`where ${name}`);
    const m = /screen=(-?[\d.]+),(-?[\d.]+)/.exec(out);
    if (!m) throw new Error(`no screen position for ${name}: ${out}`);
    return this.toCss(Number(m[1]), Number(m[2]));
  }
  async toCss(px, py) {
    const size = await this.page.evaluate(() => [Module.canvas.width, Module.canvas.height,
                                                 Module.canvas.clientWidth, Module.canvas.clientHeight]);
    return { x: (px * size[2]) / size[0], y: ((size[1] - py) * size[3]) / size[1], cssHeight: size[3] };
  }
  // A person's flick: the finger goes down on the ball and rests while the game picks it up (two
  // display frames), then sweeps to `to` in `ms` milliseconds with a move every 16 ms, a phone's
  // touch rate, and lifts there. The moves are sent on the clock, not on the page's frames: a slow
  // page (software-drawn) sees several of them in one frame, as a slow phone would.
  async flick(from, to, ms) {
    const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    const touch = (type, touchPoints) => this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const nextFrame = () => this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    await this.page.evaluate(() => window.dkTouchLog.start());
    await touch('touchStart', point(from));
    await nextFrame();
    await nextFrame();
    // Each event is sent without waiting for the page's answer (which comes a few frames later), so
    // the moves leave at the finger's pace; the protocol keeps their order.
    const sent = [];
    const steps = Math.max(1, Math.round(ms / 16));
    const start = Date.now();
    for (let i = 1; i <= steps; ++i) {
      const wait = start + (i * ms) / steps - Date.now();
      if (wait > 0) await new Promise((r) => setTimeout(r, wait));
      const f = i / steps;
      sent.push(touch('touchMove', point({ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f })));
    }
    sent.push(touch('touchEnd', []));
    await Promise.all(sent);
    await nextFrame();
    return this.page.evaluate(() => window.dkTouchLog.stop());
  }
  // Records the page's touch events and display frames from start() to stop(): the lines of a flick
  // as the game met them (frame number and time in ms since the touch start, the finger's CSS y).
  async installTouchLog() {
    await this.page.evaluate(() => {
      const log = { events: [], frames: 0, on: false, t0: 0 };
      const stamp = () => (performance.now() - log.t0).toFixed(0);
      const tick = () => {
        if (!log.on) return;
        ++log.frames;
        log.events.push(`frame ${log.frames} at ${stamp()} ms`);
        requestAnimationFrame(tick);
      };
      for (const type of ['touchstart', 'touchmove', 'touchend'])
        Module.canvas.addEventListener(type, (e) => {
          if (!log.on) return;
          if (type === 'touchstart') log.t0 = performance.now();
          const t = e.changedTouches[0];
          log.events.push(`  ${type} at ${stamp()} ms y=${t ? t.clientY.toFixed(0) : '?'}`);
        }, { capture: true, passive: true });
      window.dkTouchLog = {
        start() { log.events = []; log.frames = 0; log.on = true; log.t0 = performance.now(); requestAnimationFrame(tick); },
        stop() { log.on = false; return log.events.join('\n'); },
      };
    });
  }
  async screenshot(name) {
    const png = await this.page.screenshot();
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      fs.writeFileSync(path.join(shots, `${name}.png`), png);
    }
    return countColours(png);
  }
  // Stage 1 level 1 as the menu starts it, then the in-game scene.
  async startLevelOne() {
    await this.console('set iStageKind 1\nset iStageLevel 1\nset iPurposeScore 30\nset fLeftTime 40\nset iSaveScore 0\nscene 4');
    await this.page.waitForTimeout(3000);
  }
  // Flicks the middle ball at the hoop until the score moves (a throw can rim out); the score text.
  async scoreAGoal() {
    await this.installTouchLog();
    const rack = await this.cssOf('Ball_4');
    for (let attempt = 0; attempt < 4; ++attempt) {
      // A missed ball bounces for a while: the next flick waits for it at rest near the rack.
      let last = null;
      const ball = await this.waitFor('the ball at rest near the rack', async () => {
        const at = await this.cssOf('Ball_4');
        const still = last && Math.hypot(at.x - last.x, at.y - last.y) < 0.5;
        last = at;
        return still && Math.hypot(at.x - rack.x, at.y - rack.y) < 20 ? at : null;
      }, 15);
      const hoop = await this.cssOf('RimCenter');
      // A 100 ms sweep to the hoop's height, straight under the hoop.
      const log = await this.flick(ball, { x: hoop.x, y: hoop.y }, 100);
      await this.page.waitForTimeout(2500);
      const score = await this.value('text ScoreText', 'text');
      if (score !== '000') return score;
      const where = `ball ${ball.x.toFixed(0)},${ball.y.toFixed(0)}, hoop ${hoop.x.toFixed(0)},${hoop.y.toFixed(0)}`;
      console.log(`flick ${attempt + 1} (${where}) scored nothing; its touches and frames:\n${log}`);
    }
    throw new Error('four flicks at the hoop scored nothing');
  }
}

function expect(ok, message) {
  if (!ok) throw new Error(message);
}

// ---- the cases ------------------------------------------------------------------------------------
const cases = {
  // The page loads, the intro runs into the main menu, the menu is a real picture, the first touch
  // starts the sound.
  async menu(context, url) {
    const game = await Game.open(context, url);
    const bar = await game.page.evaluate(() => document.getElementById('fill').style.width);
    expect(parseFloat(bar) === 100, `the loading bar ended at ${bar || 'nothing'}`);
    await game.waitFor('the main menu (scene 3)', async () => (await game.value('scene', 'scene')) === '3', 40);
    await game.page.waitForTimeout(1500);
    const colours = await game.screenshot('web_menu');
    expect(colours > 100, `the menu shows only ${colours} colours`);
    const noScroll = await game.page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight + 1);
    expect(noScroll, 'the page scrolls');
    // Sound starts with the first touch, as browsers allow: the audio context runs and clips decode.
    await game.page.touchscreen.tap(4, 600);
    await game.waitFor('running sound', () => game.page.evaluate(() => Module.dkAudio &&
      Module.dkAudio.context.state === 'running' && Object.keys(Module.dkAudio.clips).length > 0), 10);
    console.log(`menu reached, ${colours} colours, sound running`);
  },
  // A level played with real touch flicks scores.
  async level(context, url) {
    const game = await Game.open(context, url);
    await game.startLevelOne();
    const score = await game.scoreAGoal();
    const colours = await game.screenshot('web_ingame');
    expect(colours > 100, `the level shows only ${colours} colours`);
    console.log(`scored: ${score}, ${colours} colours`);
  },
  // Coins live in IndexedDB: a reload (a new page on the same storage) keeps them.
  async coins(context, url) {
    const game = await Game.open(context, url);
    const before = Number(await game.value('get iCoin', 'iCoin'));
    const wanted = before + 1234;
    await game.console(`set iCoin ${wanted}\ncall hDataManager SaveData`);
    await game.waitFor('the save written to IndexedDB', () => game.page.evaluate(() => window.dkLastSync), 10);
    await game.page.close();
    const again = await Game.open(context, url);
    const after = Number(await again.value('get iCoin', 'iCoin'));
    expect(after === wanted, `the coins were ${wanted} before the reload, ${after} after`);
    console.log(`coins kept over a reload: ${after}`);
  },
  // Installed once, the game starts and plays with the network gone (the server is stopped too).
  async offline(context, url, server) {
    const game = await Game.open(context, url);
    await game.waitFor('the offline copy', () => game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (const name of await caches.keys())
        if (name.startsWith('dunkavor-') && (await (await caches.open(name)).match('dunkavor.data'))) return true;
      return false;
    }), 60);
    server.kill();
    await context.setOffline(true);
    await game.load(() => game.page.reload());
    await game.waitFor('the main menu (scene 3)', async () => (await game.value('scene', 'scene')) === '3', 40);
    await game.startLevelOne();
    // The level runs offline: the throw of the desktop's level test scores here too.
    const ball = await game.value('where Ball_4', 'screen');
    const [x, y] = ball.split(',').map(Number);
    const height = await game.page.evaluate(() => Module.canvas.height);
    await game.console(`flick ${x} ${y} ${x} ${(440 / 1280) * height} 3\nseconds 2`);
    const score = await game.value('text ScoreText', 'text');
    expect(score !== '000', 'the level does not score offline');
    const colours = await game.screenshot('web_ingame');
    expect(colours > 100, `the level shows only ${colours} colours`);
    console.log(`offline reload plays: scored ${score}, ${colours} colours`);
  },
  // The browser's Back is the back key: in a level it opens the pause.
  async back(context, url) {
    const game = await Game.open(context, url);
    await game.startLevelOne();
    expect(Number(await game.value('time', 'timeScale')) !== 0, 'the level starts paused');
    await game.page.touchscreen.tap(20, 840); // a player's first touch (browsers want a gesture for history)
    await game.page.waitForTimeout(300);
    await game.page.evaluate(() => history.back()); // what the phone's Back does to the page
    await game.waitFor('the pause (time scale 0)', async () => Number(await game.value('time', 'timeScale')) === 0, 5);
    expect(game.page.url().startsWith(url), `Back left the game for ${game.page.url()}`);
    console.log('Back opened the pause');
  },
};

if (!cases[caseName]) {
  console.error(`usage: node web_test.mjs ${Object.keys(cases).join('|')} SITE_DIR [SHOTS_DIR]`);
  process.exit(2);
}
const { server, url } = await startServer();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dunkavor-web-'));
let context;
let status = 0;
try {
  context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromium, headless: true, ...PHONE,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
  });
  await cases[caseName](context, url, server);
} catch (error) {
  console.error(`FAILED ${caseName}: ${error.message}`);
  status = 1;
} finally {
  if (context) await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
