// The browser figures of scripts/bench.sh, measured in one headless Chromium at a phone's size (390 x 844
// at pixel ratio 3): the battle's frames per second beside a page that only clears a WebGL canvas of the
// same size (taking turns, so both see the same machine), and what a first visit downloads and how long
// it waits for the menu on a throttled link (1.6 Mbit/s down, 150 ms), by kind of file, and all it
// downloads once the packs that come after the menu are in. Prints one JSON object.
//   node tests/web/browser-bench.mjs SITE [--seconds S] [--rounds N] [--no-download] [--no-fps]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const flag = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? (args.splice(i, 1), true) : false;
};
const seconds = Number(option('--seconds', '8'));
const rounds = Number(option('--rounds', '2'));
const noDownload = flag('--no-download');
const noFps = flag('--no-fps');
const shots = option('--shots', '');
const site = resolve(args[0] || join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web'));

const VIEW = { width: 390, height: 844, ratio: 3 };
const phone = { viewport: { width: VIEW.width, height: VIEW.height }, deviceScaleFactor: VIEW.ratio,
                isMobile: true, hasTouch: true };
// The link a phone has on a poor mobile network.
const LINK = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

// Counts the page's animation frames from the moment it is asked to, for the given seconds.
const countFrames = (page, s) => page.evaluate((ms) => new Promise((done) => {
  let frames = 0;
  let first = 0;
  const tick = (t) => {
    if (!first) {
      first = t;
    } else {
      frames++;
    }
    if (t - first < ms) {
      requestAnimationFrame(tick);
    } else {
      done(frames / ((t - first) / 1000));
    }
  };
  requestAnimationFrame(tick);
}), s * 1000);

// A page that clears a WebGL canvas filling the viewport at the pixel ratio, every frame: what a frame
// costs the browser when the game draws nothing.
const CLEAR_PAGE = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}
canvas{position:fixed;left:0;top:0;width:100vw;height:100vh;display:block}</style></head>
<body><canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const gl = c.getContext('webgl2') || c.getContext('webgl');
let n = 0;
(function frame() {
  n++;
  gl.clearColor((n % 64) / 64, 0.3, 0.5, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(frame);
})();
</script></body></html>`;

function watchLog(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    lines.push(m.text());
    for (const w of waiters.splice(0)) {
      if (!w(m.text())) {
        waiters.push(w);
      }
    }
  });
  return (text, s) => new Promise((done, fail) => {
    if (lines.some((l) => l.includes(text))) {
      done();
      return;
    }
    const timer = setTimeout(() => fail(new Error(`no "${text}" within ${s} s: ${lines.slice(-5).join(' | ')}`)), s * 1000);
    waiters.push((l) => {
      if (l.includes(text)) {
        clearTimeout(timer);
        done();
        return true;
      }
      return false;
    });
  });
}

const server = await serve(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
const result = {};
try {
  if (!noFps) {
    const clear = [];
    const battle = [];
    for (let round = 0; round < rounds; round++) {
      {
        const ctx = await browser.newContext(phone);
        const page = await ctx.newPage();
        await page.setContent(CLEAR_PAGE);
        await page.waitForTimeout(1000);
        clear.push(await countFrames(page, seconds));
        await ctx.close();
      }
      {
        const ctx = await browser.newContext(phone);
        // A battle on the biggest stage against a bot that fights, as a player's would.
        await ctx.addInitScript(() => {
          window.FlagballOptions = { arguments: ['--scene', 'Gameplay', '--level', '30', '--seed', '5', '--bot',
                                                 'greedy'], noServiceWorker: true };
        });
        const page = await ctx.newPage();
        const waitLog = watchLog(page);
        await page.goto(url);
        await waitLog('Scene loaded: Gameplay', 120);
        // Past the opening zoom, into the fighting.
        await page.waitForTimeout(4000);
        battle.push(await countFrames(page, seconds));
        if (shots && round === 0) {
          await page.screenshot({ path: join(shots, 'battle.png') });
        }
        await ctx.close();
      }
    }
    const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
    result.fps = { clear: mean(clear), battle: mean(battle), ratio: mean(battle) / mean(clear), rounds: { clear, battle } };
  }

  if (!noDownload) {
    // A first visit: a fresh browser profile, the service worker on as for a player. The terms and the
    // consent count as answered, so the wait ends at the menu rather than at the first start's cards
    // (what comes over the wire is the same).
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript(() => {
      window.FlagballOptions = {
        arguments: ['--data-dir', '/tmp/first-visit'],
        files: { '/tmp/first-visit/settings.json': '{"UserAcceptTerms": {"type": "int", "value": 1}, ' +
                 '"GDRP": {"type": "int", "value": 1}}' },
      };
    });
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...LINK });
    const requests = new Map();
    cdp.on('Network.responseReceived', (e) => {
      requests.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] ||
                                  e.response.headers['Content-Encoding'] || '' });
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) {
        r.bytes = e.encodedDataLength;
      }
    });
    const waitLog = watchLog(page);
    const started = Date.now();
    await page.goto(url);
    await waitLog('Scene loaded: Menu', 300);
    const menuSeconds = (Date.now() - started) / 1000;
    // What came over the wire, by file, until the menu showed.
    const byFile = {};
    let total = 0;
    for (const r of requests.values()) {
      const name = new URL(r.url).pathname.replace(/^\//, '') || 'index.html';
      byFile[name] = { bytes: (byFile[name]?.bytes || 0) + (r.bytes || 0), encoding: r.encoding };
      total += r.bytes || 0;
    }
    result.download = { menuSeconds, bytes: total, files: byFile };
    if (shots) {
      await page.waitForTimeout(1000);
      await page.screenshot({ path: join(shots, 'menu.png') });
    }
    await ctx.close();

    // Everything a first visit downloads, the packs that come in the background after the menu too
    // (without the service worker, whose own requests the page's figures would not show; the bytes are
    // the same with it), unthrottled: the last of them is the flags'.
    const all = await browser.newContext(phone);
    await all.addInitScript(() => {
      window.FlagballOptions = {
        arguments: ['--data-dir', '/tmp/first-visit'], noServiceWorker: true,
        files: { '/tmp/first-visit/settings.json': '{"UserAcceptTerms": {"type": "int", "value": 1}, ' +
                 '"GDRP": {"type": "int", "value": 1}}' },
      };
    });
    const allPage = await all.newPage();
    const allBytes = new Map();
    const allCdp = await all.newCDPSession(allPage);
    await allCdp.send('Network.enable');
    const urls = new Map();
    allCdp.on('Network.responseReceived', (e) => urls.set(e.requestId, new URL(e.response.url).pathname.replace(/^\//, '') || 'index.html'));
    allCdp.on('Network.loadingFinished', (e) => {
      const name = urls.get(e.requestId);
      if (name) {
        allBytes.set(name, (allBytes.get(name) || 0) + e.encodedDataLength);
      }
    });
    const allLog = watchLog(allPage);
    await allPage.goto(url);
    await allLog('Asset pack loaded: Flags/ball/', 300);
    await allPage.waitForTimeout(500);
    result.download.allBytes = [...allBytes.values()].reduce((a, b) => a + b, 0);
    result.download.allFiles = Object.fromEntries(allBytes);
    await all.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify(result, null, 1));
