// Plays the browser build in headless Chromium at a phone's size (390 x 844 at pixel ratio 3, touch):
// the menu appears filling the page in portrait and in landscape (no black bars), a tap on PLAY starts the battle, a touch drag captures a node, the level a win gives
// and the coins a scenario adds are still there after a reload, a damaged store gets the desktop's
// recovery, the game starts offline once loaded, Arabic letters join and a script's font comes only
// when its text first shows (an English menu fetches none), an address gives only a player's options, a battle
// recorded in the browser comes as a download (with its frame statistics) and replays natively, a
// native replay the player picks plays in the browser, and a scenario played in the browser leaves the
// same store files as the native binary.
//   node tests/web/browser-test.mjs SITE NATIVE_BINARY OUTDIR
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve, SITE_FILES } from '../../web/serve.mjs';

const [site, nativeBinary, outdir] = process.argv.slice(2).map((p) => resolve(p));
const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, '..', '..', 'assets');
mkdirSync(outdir, { recursive: true });

const VIEW = { width: 390, height: 844, ratio: 3 };

let passed = 0;
let failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (err) {
    failed++;
    console.log(`FAIL  ${name}: ${err && err.stack ? err.stack : err}`);
  }
}
function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// The game fills the viewport: its area is the whole page, in CSS pixels.
function gameArea() {
  return { x: 0, y: 0, width: VIEW.width, height: VIEW.height };
}

// The battle camera's framing for the page, as the game last logged it ("Battle framed for WxH: camera
// at X Y, size S").
function framing(lines) {
  for (let i = lines.length - 1; i >= 0; i--) {
    const m = /Battle framed for (\d+)x(\d+): camera at (-?[\d.]+) (-?[\d.]+), size ([\d.]+)/.exec(lines[i]);
    if (m) {
      return { x: Number(m[3]), y: Number(m[4]), size: Number(m[5]) };
    }
  }
  throw new Error('the battle logged no framing');
}

// A point of the stage's world under the battle camera (after the opening zoom), in CSS pixels.
let framed = null;
function stagePoint(stage, wx, wy) {
  const a = gameArea();
  const ppu = a.height / (2 * framed.size);
  return { x: a.x + a.width / 2 + (wx - framed.x) * ppu, y: a.y + a.height / 2 - (wy - framed.y) * ppu };
}
function nodePoint(stage, name) {
  const r = stage.regions.find((g) => g.name === name);
  return stagePoint(stage, r.node[0] * stage.mapScale[0], r.node[1] * stage.mapScale[1]);
}
// Halfway between the region's node and its outline point farthest from it: clear of the ball.
function regionPoint(stage, name) {
  const r = stage.regions.find((g) => g.name === name);
  const [nx, ny] = r.node;
  let far = r.outline[0][0];
  for (const ring of r.outline) {
    for (const p of ring) {
      if ((p[0] - nx) ** 2 + (p[1] - ny) ** 2 > (far[0] - nx) ** 2 + (far[1] - ny) ** 2) {
        far = p;
      }
    }
  }
  return stagePoint(stage, (nx + far[0]) / 2 * stage.mapScale[0], (ny + far[1]) / 2 * stage.mapScale[1]);
}
const colour = (file, key) => JSON.parse(readFileSync(join(assets, file)))[key].slice(0, 3).map((v) => Math.round(v * 255));
const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 14);

// Pixels of a screenshot, decoded by the browser itself.
async function pixels(page, png, points) {
  return page.evaluate(async ({ data, points, ratio }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * ratio), Math.round(p.y * ratio), 1, 1).data.slice(0, 3)));
  }, { data: png.toString('base64'), points, ratio: VIEW.ratio });
}

// A screenshot of the whole page has game content in every row and column band (tests/window/no_bars.py).
async function expectNoBars(page, name) {
  const file = join(outdir, `${name}.png`);
  await page.screenshot({ path: file, scale: 'css' });
  const run = spawnSync('python3', [join(here, '..', 'window', 'no_bars.py'), file], { encoding: 'utf8' });
  expect(run.status === 0, (run.stderr || run.stdout || 'no_bars.py did not run').trim());
}

// A page of the game with its log lines collected; waitLog resolves when a line containing the text
// has appeared (counting from the given mark).
function watch(page) {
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
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  return {
    lines,
    mark: () => lines.length,
    waitLog(text, seconds, from = 0) {
      if (lines.slice(from).some((l) => l.includes(text))) {
        return Promise.resolve();
      }
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no log line "${text}" within ${seconds} s; last lines:\n  ` +
                                                        lines.slice(-8).join('\n  '))), seconds * 1000);
        waiters.push((l) => {
          if (l.includes(text)) {
            clearTimeout(timer);
            resolve();
            return true;
          }
          return false;
        });
      });
    },
  };
}

// A finger put down, moved in steps and lifted, at a finger's pace (a tap is a drag of no steps).
async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
  await touch('touchStart', from);
  await page.waitForTimeout(60);
  for (let i = 1; i <= steps; i++) {
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    await page.waitForTimeout(16);
  }
  await touch('touchEnd', to);
  await cdp.detach();
}

const tap = (page, p) => touchDrag(page, p, p, 0);

// The middle of the lowest button of the look's colour crossing a column of the game area (by default
// one left of the centre line, clear of a centred label), found in a screenshot; the tap goes to tapAt.
async function findButton(page, name, look = 'buttonGreen', column = 0.35, tapAt = 0.5) {
  const a = gameArea();
  const x = a.x + a.width * column;
  const want = colour('scene_look.json', look);
  const ys = [];
  for (let y = Math.ceil(a.y); y < a.y + a.height; y += 2) {
    ys.push(y);
  }
  const shot = await page.screenshot({ path: join(outdir, `web_${name}.png`) });
  const line = await pixels(page, shot, ys.map((y) => ({ x, y })));
  const hits = ys.filter((y, i) => near(line[i], want));
  expect(hits.length > 5, `no ${name} button on the screen`);
  let top = hits.length - 1;
  while (top > 0 && hits[top - 1] >= hits[top] - 6) {
    top--;
  }
  return { x: a.x + a.width * tapAt, y: (hits[top] + hits[hits.length - 1]) / 2 };
}

const readStore = (page, file) => page.evaluate((f) => {
  try {
    return new TextDecoder().decode(Module.FS.readFile('/data/' + f));
  } catch {
    return null;
  }
}, file);
const settled = (page) => page.evaluate(() => Module.flagballSavesSettled());
const storedInt = (text, key) => {
  const entry = text ? JSON.parse(text)[key] : undefined;
  return entry ? entry.value : undefined;
};

// The server's list of the site's files is the list of what the build wrote (besides the compressed
// copies of them it sends in their place).
{
  const written = readdirSync(site, { recursive: true }).filter((f) => statSync(join(site, f)).isFile())
    .filter((f) => !/\.(br|gz)$/.test(f) || !SITE_FILES.has(f.replace(/\.(br|gz)$/, ''))).sort();
  const listed = [...SITE_FILES].sort();
  if (JSON.stringify(written) !== JSON.stringify(listed)) {
    console.log(`FAIL  the build wrote ${written.join(' ')}; web/serve.mjs lists ${listed.join(' ')}`);
    failed++;
  }
}
const server = await serve(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  // Headless Chromium draws WebGL only through SwiftShader.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
const phone = { viewport: { width: VIEW.width, height: VIEW.height }, deviceScaleFactor: VIEW.ratio, isMobile: true, hasTouch: true };

try {
  const context = await browser.newContext(phone);
  // The first load only: a scenario accepts the terms of use, adds 25 coins on the menu and then leaves
  // the game to the touches.
  await context.addInitScript(() => {
    if (!sessionStorage.getItem('flagball-coins')) {
      sessionStorage.setItem('flagball-coins', '1');
      window.FlagballOptions = { arguments: ['--script', '/tmp/coins.scn'],
                                 files: { '/tmp/coins.scn': 'wait 0.5\ntap TermsAcceptButton\nwait-scene Menu 30\nexec money 25\nwait 3600\n' } };
    }
  });
  const page = await context.newPage();
  const log = watch(page);
  const stage = JSON.parse(readFileSync(join(assets, 'stages', '000.json')));
  const player = colour('Skins/Bodes/000_br.json', 'fractionColor');
  const neutral = colour('scene_look.json', 'neutralRegion');
  let before = {};

  // What the first load fetched, by file: how it came (content encoding) and whether it came at all;
  // and what came before the menu showed.
  const fetched = new Map();
  const beforeMenu = new Set();
  page.on('response', (r) => {
    const name = new URL(r.url()).pathname.replace(/^\//, '') || 'index.html';
    fetched.set(name, r.headers()['content-encoding'] || '');
    if (!log.lines.some((l) => l.includes('Scene loaded: Menu'))) {
      beforeMenu.add(name);
    }
  });

  await check('the menu appears', async () => {
    const started = Date.now();
    await page.goto(url + '?seed=7');
    await log.waitLog('Scene loaded: Menu', 60);
    console.log(`      menu after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    await page.waitForTimeout(1000);
    // The menu fills the phone's screen: no black bars above or below it.
    await expectNoBars(page, 'web_menu');
    // A CSS pixel of a touch screen is a phone's dp: 160 dpi a pixel ratio's worth.
    await log.waitLog(`Screen density: ${160 * VIEW.ratio} dpi`, 5);
    // The server compresses what shrinks: the game's code and its packaged assets.
    for (const f of ['flagball.wasm', 'flagball.data', 'flagball.js', 'index.html']) {
      expect(['br', 'gzip'].includes(fetched.get(f)), `${f} came as "${fetched.get(f)}", not compressed`);
    }
    // Before the menu only the page, the game and its start-up assets come; the packs (the stages, the
    // sounds, the skins not worn) come after it, in the background, and the flag styles not worn not
    // at all.
    const start = ['index.html', 'options.js', 'flagball.js', 'flagball.wasm', 'flagball.data'];
    const early = [...beforeMenu].filter((f) => !start.includes(f) && !f.startsWith('icons/') && f !== 'sw.js' &&
                                               f !== 'manifest.webmanifest');
    expect(early.length === 0, `fetched before the menu: ${early}`);
    await log.waitLog('Asset pack loaded: Flags/ball/', 30);
    const later = ['packs/stages.data', 'packs/Sounds.data', 'packs/Faces.data', 'packs/Hats.data',
                   'packs/Flags-ball.data'];
    expect(later.every((f) => fetched.has(f)), `of the packs that come after the menu, only ` +
           `${later.filter((f) => fetched.has(f))} came`);
    const styles = [...fetched.keys()].filter((f) => f.startsWith('packs/Flags-pixel') || f.startsWith('packs/Flags-vintage'));
    expect(styles.length === 0, `styles not worn were fetched: ${styles}`);
    // Nor are the fonts of other scripts than Latin's.
    const fonts = [...fetched.keys()].filter((f) => f.startsWith('fonts/'));
    expect(fonts.length === 0, `fonts of other scripts were fetched for an English menu: ${fonts}`);
  });

  await check('the canvas follows a rotation at the pixel ratio, the game filling it either way', async () => {
    const size = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const from = log.mark();
    await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
    await log.waitLog(`Window resized to ${VIEW.height}x${VIEW.width}`, 10, from);
    await page.waitForTimeout(500);
    const [w, h] = await size();
    expect(w === VIEW.height * VIEW.ratio && h === VIEW.width * VIEW.ratio, `landscape canvas is ${w} x ${h}`);
    // Landscape: the menu is laid out again for the wide screen, edge to edge.
    await expectNoBars(page, 'web_landscape');
    await page.setViewportSize({ width: VIEW.width, height: VIEW.height });
    await page.waitForTimeout(800);
    const [pw, ph] = await size();
    expect(pw === VIEW.width * VIEW.ratio && ph === VIEW.height * VIEW.ratio, `portrait canvas is ${pw} x ${ph}`);
  });

  await check('the first touch starts the sound, and a tap on PLAY starts the battle', async () => {
    // A first start asks for consent; its ACCEPT button (right of DECLINE) is then the only bright green
    // button, as PLAY is once the panel is gone.
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    const silent = await audio();
    await tap(page, await findButton(page, 'accept', 'buttonGreen', 0.68, 0.68));
    await page.waitForTimeout(600);
    // The browser lets sound start only from a touch; the first one starts it.
    const sounding = await audio();
    expect(silent === 'suspended' && sounding === 'running', `audio before the first touch: ${silent}, after: ${sounding}`);
    expect(storedInt(await readStore(page, 'settings.json'), 'GDRP') === 1, 'the consent was not stored');
    const from = log.mark();
    await tap(page, await findButton(page, 'play'));
    await log.waitLog('Scene loaded: Gameplay', 20, from);
    // Every picture and sound of the menu and the battle decodes in the browser's build of the libraries.
    const undecoded = log.lines.filter((l) => /Sprite not loaded|Sound not loaded|Sound cannot be decoded/.test(l));
    expect(undecoded.length === 0, `assets that did not decode: ${undecoded.slice(0, 3).join(' | ')}`);
  });

  await check('a touch drag captures a node', async () => {
    // After the opening zoom Colorado shows the neutral grey; New Mexico then grows enough units to
    // take it (the window test waits as long).
    await page.waitForTimeout(3000);
    framed = framing(log.lines);
    await expectNoBars(page, 'web_battle_bands');
    const target = regionPoint(stage, 'Colorado');
    const [start] = await pixels(page, await page.screenshot({ path: join(outdir, 'web_battle.png') }), [target]);
    expect(near(start, neutral), `Colorado is not neutral before the drag: ${start}`);
    await page.waitForTimeout(12000);
    await touchDrag(page, nodePoint(stage, 'New Mexico'), nodePoint(stage, 'Colorado'));
    let now = start;
    for (let i = 0; i < 20 && !near(now, player); i++) {
      await page.waitForTimeout(1000);
      [now] = await pixels(page, await page.screenshot({ path: join(outdir, 'web_capture.png') }), [target]);
    }
    expect(near(now, player), `Colorado shows ${now}, not the player's ${player}`);
  });

  await check('a win is saved and survives a reload', async () => {
    const from = log.mark();
    await page.keyboard.press('F1');
    await log.waitLog('Win!', 30, from);
    await page.waitForTimeout(1500);
    // The win screen's way out shows a moment after its reward offer; its NEXT starts the next stage.
    await page.waitForTimeout(3000);
    await page.screenshot({ path: join(outdir, 'web_win.png') });
    await settled(page);
    const settings = await readStore(page, 'settings.json');
    before = { level: storedInt(settings, 'Level'), money: storedInt(settings, 'Money') };
    expect(before.level === 1 && before.money === 125, `after the win and the coins: ${JSON.stringify(before)}`);
    const mark = log.mark();
    await page.reload();
    await log.waitLog('Scene loaded: Menu', 60, mark);
    const again = await readStore(page, 'settings.json');
    const after = { level: storedInt(again, 'Level'), money: storedInt(again, 'Money') };
    expect(after.level === before.level && after.money === before.money,
           `after the reload: ${JSON.stringify(after)}, before: ${JSON.stringify(before)}`);
    await page.waitForTimeout(800);
    await page.screenshot({ path: join(outdir, 'web_menu_after_reload.png') });
  });

  await check('a damaged store in the browser storage is moved aside and the game carries on', async () => {
    await page.evaluate(() => {
      Module.FS.writeFile('/data/SaveFile.es3', '{"RANDOM_SEED": {"type": "int", "value": ');
      Module.flagballSyncSaves();
    });
    await settled(page);
    const mark = log.mark();
    await page.reload();
    await log.waitLog('Scene loaded: Menu', 60, mark);
    const damaged = log.lines.slice(mark).find((l) => l.includes('SaveFile.es3') && l.includes('damaged'));
    expect(damaged, 'no warning about the damaged save file');
    const moved = await page.evaluate(() => Module.FS.readdir('/data').filter((f) => f.startsWith('SaveFile.es3.damaged')));
    expect(moved.length === 1, `damaged copies kept: ${moved}`);
    expect(storedInt(await readStore(page, 'settings.json'), 'Level') === before.level, 'the level went with it');
  });

  await check('the game starts offline once it has been loaded', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    const mark = log.mark();
    await page.reload();
    await log.waitLog('Scene loaded: Menu', 60, mark);
    await context.setOffline(false);
  });
  await context.close();

  await check('a page in Arabic joins its letters, and a script\'s font comes when its text first shows', async () => {
    // The shop's search field, typed into: an Arabic word, then a Hindi one, each in a picture the game
    // takes of itself (the Devanagari face is fetched when the Hindi word first shows, and the word
    // drawn again once it has come).
    const script = ['wait 0.3', 'tap TermsAcceptButton', 'wait-scene Menu 60', 'wait 0.5', 'tap ConsentAcceptButton',
                    'wait 0.5', 'tap ShopButton', 'wait 1', 'tap ShopFilter', 'type مصر', 'wait 0.5',
                    'screenshot /tmp/arabic.png', 'key Backspace', 'key Backspace', 'key Backspace', 'type नेपाल',
                    'wait-log "Font arrived: Fonts/NotoSansDevanagari-Regular.ttf" 30', 'wait 0.5',
                    'screenshot /tmp/hindi.png', 'wait 3600'].join('\n') + '\n';
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript((text) => {
      window.FlagballOptions = { arguments: ['--script', '/tmp/fonts.scn'], files: { '/tmp/fonts.scn': text },
                                 noServiceWorker: true };
    }, script);
    const p = await ctx.newPage();
    const l = watch(p);
    const came = new Set();
    p.on('response', (r) => came.add(new URL(r.url()).pathname.replace(/^\//, '')));
    await p.goto(url + '?language=ar');
    const have = (f) => p.evaluate((f) => { try { FS.stat(f); return true; } catch { return false; } }, f);
    for (let i = 0; i < 180 && !(await have('/tmp/hindi.png')); i++) {
      await p.waitForTimeout(500);
    }
    expect(await have('/tmp/hindi.png'), `no pictures of the typed words; last lines:\n  ${l.lines.slice(-8).join('\n  ')}`);
    // The word in the field: its pieces of ink wider than the caret, left to right. Joined, the Arabic word
    // is one piece (three apart when its letters stand alone); the Hindi word hangs from one headline
    // (five boxes without its font).
    const pieces = async (file) => p.evaluate(async (file) => {
      const img = new Image();
      img.src = URL.createObjectURL(new Blob([FS.readFile(file)], { type: 'image/png' }));
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const at = (x, y) => d[(y * c.width + x) * 4] + d[(y * c.width + x) * 4 + 1] + d[(y * c.width + x) * 4 + 2];
      // The field: the rows with the longest run of white.
      let best = { len: 0 };
      const rows = [];
      for (let y = 0; y < c.height; y++) {
        let run = 0;
        for (let x = 0; x < c.width; x++) {
          run = at(x, y) > 690 ? run + 1 : 0;
          if (run > best.len) {
            best = { len: run, y, right: x };
          }
        }
        rows.push(run);
      }
      let top = best.y;
      let bottom = best.y;
      const white = (y) => at(best.right - best.len + 2, y) > 690 && at(best.right - 2, y) > 690;
      while (top > 0 && white(top - 1)) {
        top--;
      }
      while (bottom < c.height - 1 && white(bottom + 1)) {
        bottom++;
      }
      const inked = [];
      for (let x = best.right - best.len + 1; x <= best.right; x++) {
        let ink = false;
        for (let y = top; y <= bottom && !ink; y++) {
          ink = at(x, y) < 300;
        }
        inked.push(ink);
      }
      const widths = [];
      let w = 0;
      for (const ink of inked.concat([false])) {
        if (ink) {
          w++;
        } else if (w > 0) {
          widths.push(w);
          w = 0;
        }
      }
      return widths.filter((v) => v > 10);
    }, file);
    const arabic = await pieces('/tmp/arabic.png');
    const hindi = await pieces('/tmp/hindi.png');
    expect(arabic.length === 1, `the Arabic word is drawn in ${arabic.length} pieces (${arabic}), not joined`);
    expect(hindi.length === 1, `the Hindi word is drawn in ${hindi.length} pieces (${hindi}), not shaped with its font`);
    // An Arabic reader's page fetches the Arabic face; the Hindi word then fetches the Devanagari one,
    // and nothing else comes (no CJK face).
    const fonts = [...came].filter((f) => f.startsWith('fonts/')).sort();
    expect(fonts.some((f) => f.startsWith('fonts/NotoSansArabic')) &&
             fonts.some((f) => f.startsWith('fonts/NotoSansDevanagari')) &&
             fonts.every((f) => f.startsWith('fonts/NotoSansArabic') || f.startsWith('fonts/NotoSansDevanagari')),
           `fonts fetched: ${fonts}`);
    expect(!l.lines.some((x) => x.includes('page error')), 'the page failed');
    await ctx.close();
  });

  await check('an address gives the game only the options a player may choose', async () => {
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript(() => {
      window.FlagballOptions = { noServiceWorker: true };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    await p.goto(url + '?console&record=/data/link.replay&seed=7&scene=Gameplay');
    await l.waitLog('Scene loaded: Gameplay', 60);
    const args = (await p.evaluate(() => Module.arguments)).join(' ');
    expect(args === '--data-dir /data --seed 7 --scene Gameplay', `the game was started with ${args}`);
    expect(l.lines.some((x) => x.includes('ignored: console, record')), 'the ignored options are not said');
    await ctx.close();
  });

  await check('a flag style comes when it is worn, and only that one', async () => {
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript(() => {
      window.FlagballOptions = { arguments: ['--data-dir', '/tmp/style'], noServiceWorker: true,
                                 files: { '/tmp/style/settings.json': '{"SkinsVariant": {"type": "int", "value": 1}, ' +
                                   '"UserAcceptTerms": {"type": "int", "value": 1}, "GDRP": {"type": "int", "value": 1}}' } };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    const came = new Set();
    p.on('response', (r) => came.add(new URL(r.url()).pathname.replace(/^\//, '')));
    await p.goto(url);
    await l.waitLog('Scene loaded: Menu', 60);
    await l.waitLog('Asset pack loaded: Flags/pixel/', 60);
    expect(came.has('packs/Flags-pixel.data') && !came.has('packs/Flags-vintage.data'),
           `fetched: ${[...came].filter((f) => f.startsWith('packs/'))}`);
    await p.waitForTimeout(500);
    await p.screenshot({ path: join(outdir, 'web_menu_pixel_style.png') });
    await ctx.close();
  });

  await check('a rewarded ad plays to its end and pays, and the page lives on', async () => {
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript(() => {
      window.FlagballOptions = { arguments: ['--seed', '3', '--scene', '__ads_check', '--script', '/tmp/ad.scn'],
                                 files: { '/tmp/ad.scn': 'wait 3\ntap RewardedButton\nwait 8\nkey Escape\nwait 3600\n' },
                                 noServiceWorker: true };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    await p.goto(url);
    await l.waitLog('Showing rewarded ad', 60);
    await l.waitLog('Ad check: reward paid', 30);
    await p.waitForTimeout(500);
    const errors = l.lines.filter((x) => x.startsWith('page error'));
    expect(errors.length === 0, errors.join(' | '));
    await ctx.close();
  });

  // A native replay of the file: its log, and whether it ended where the recording did.
  const nativeReplay = (file) => {
    const run = spawnSync(nativeBinary, ['--headless', '--replay', file], { encoding: 'utf8' });
    const log = (run.stdout + run.stderr).trim();
    return { matched: run.status === 0 && log.includes('Replay matched'), log };
  };

  // The files a run wrote for the player, as the browser downloaded them into the output folder.
  const downloadsOf = (p) => {
    const saved = {};
    p.on('download', async (d) => {
      const file = join(outdir, 'web_' + d.suggestedFilename());
      await d.saveAs(file);
      saved[d.suggestedFilename()] = file;
    });
    return saved;
  };
  const until = async (condition, seconds, what) => {
    for (let i = 0; i < seconds * 10 && !condition(); i++) {
      await new Promise((r) => setTimeout(r, 100));
    }
    expect(condition(), `${what} within ${seconds} s`);
  };

  await check('a battle recorded in the browser is offered as a download and replays natively', async () => {
    const ctx = await browser.newContext({ ...phone, acceptDownloads: true });
    // Eight seconds of fixed frames: past the bot's first drag, whatever the frame rate of the machine.
    await ctx.addInitScript(() => {
      window.FlagballOptions = { arguments: ['--scene', 'Gameplay', '--seed', '5', '--bot', 'greedy', '--frames', '480',
                                             '--record', '/tmp/browser.replay', '--stats', '/tmp/frames.csv'],
                                 noServiceWorker: true };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    const saved = downloadsOf(p);
    await p.goto(url);
    await l.waitLog('Offered for download: frames.csv', 120);
    await until(() => saved['browser.replay'] && saved['frames.csv'], 10, 'the replay and the statistics downloaded');
    const replay = readFileSync(saved['browser.replay'], 'utf8');
    const screen = /^screen (\d+) (\d+)/m.exec(replay);
    expect(screen && screen[1] === String(VIEW.width * VIEW.ratio), `the replay's surface is ${screen && screen[0]}`);
    expect(/^command \d+ send /m.test(replay), 'the replay holds no battle command');
    const stats = readFileSync(saved['frames.csv'], 'utf8').trim().split('\n');
    expect(stats[0].startsWith('second,frames,') && stats.length >= 3, `frame statistics: ${stats.length} lines`);
    const native = nativeReplay(saved['browser.replay']);
    expect(native.matched, `the native replay: ${native.log.split('\n').slice(-3).join(' | ')}`);
    await ctx.close();
  });

  await check('the stop button ends a recording run and offers what it wrote', async () => {
    const ctx = await browser.newContext({ ...phone, acceptDownloads: true });
    await ctx.addInitScript(() => {
      window.FlagballOptions = { arguments: ['--seed', '3', '--record', '/tmp/menu.replay'], noServiceWorker: true };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    const saved = downloadsOf(p);
    await p.goto(url);
    // A fresh browser storage: the start-up waits on the terms of use, a run all the same.
    await l.waitLog('Scene loaded: Startup', 60);
    await p.click('#stop');
    await l.waitLog('Game stopped with exit code 0', 30);
    await until(() => saved['menu.replay'], 10, 'the replay downloaded');
    expect(readFileSync(saved['menu.replay'], 'utf8').startsWith('flagball-replay 2\n'), 'not a replay');
    await ctx.close();
  });

  await check('a native replay the player picks plays in the browser', async () => {
    const data = mkdtempSync(join(tmpdir(), 'flagball-web-replay-'));
    const file = join(outdir, 'native.replay');
    try {
      execFileSync(nativeBinary, ['--headless', '--data-dir', data, '--scene', 'Gameplay', '--seed', '5', '--bot',
                                  'greedy', '--seconds', '8', '--record', file], { stdio: 'ignore' });
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
    const ctx = await browser.newContext(phone);
    await ctx.addInitScript(() => {
      window.FlagballOptions = { noServiceWorker: true };
    });
    const p = await ctx.newPage();
    const l = watch(p);
    await p.goto(url + '?replay');
    await p.setInputFiles('#replay-file', file);
    await l.waitLog('Game stopped with exit code', 90);
    expect(l.lines.some((x) => x.includes('Replay matched')), `the replay in the browser: ${l.lines.slice(-3).join(' | ')}`);
    await ctx.close();
  });

  await check('a scenario leaves the same store files in the browser as in the native build', async () => {
    const scenario = readFileSync(join(here, 'stores.scn'), 'utf8');
    // The steps it calls, at the path its call names from /tmp.
    const steps = readFileSync(join(here, '..', 'scenarios', 'steps', 'accept_terms.steps'), 'utf8');
    const args = scenario.split('\n')[0].replace(/^# args: */, '').split(/ +/).filter(Boolean);
    const data = mkdtempSync(join(tmpdir(), 'flagball-web-stores-'));
    try {
      execFileSync(nativeBinary, ['--headless', '--data-dir', data, ...args, '--script', join(here, 'stores.scn')],
                   { cwd: outdir, stdio: 'ignore' });
      const ctx = await browser.newContext(phone);
      await ctx.addInitScript(({ args, scenario, steps }) => {
        window.FlagballOptions = { arguments: ['--headless', ...args, '--script', '/tmp/stores.scn'],
                                   files: { '/tmp/stores.scn': scenario, '/scenarios/steps/accept_terms.steps': steps },
                                   noServiceWorker: true };
      }, { args, scenario, steps });
      const p = await ctx.newPage();
      const l = watch(p);
      await p.goto(url);
      await l.waitLog('Game stopped with exit code 0', 120);
      await p.waitForFunction(() => Module.calledRun);
      await settled(p);
      // Every file the game keeps in its data folder (the log lives elsewhere in the browser).
      const files = readdirSync(data, { recursive: true })
        .filter((f) => f !== 'flagball.log' && statSync(join(data, f)).isFile()).sort();
      const webFiles = await p.evaluate(() => {
        const list = [];
        const walk = (dir, prefix) => {
          for (const f of Module.FS.readdir(dir)) {
            if (f === '.' || f === '..') continue;
            const path = dir + '/' + f;
            if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, prefix + f + '/');
            else list.push(prefix + f);
          }
        };
        walk('/data', '');
        return list.sort();
      });
      expect(JSON.stringify(webFiles) === JSON.stringify(files), `the browser kept ${webFiles}, the native build ${files}`);
      expect(files.includes('settings.json') && files.includes('SaveFile.es3'), `no stores among ${files}`);
      for (const f of files) {
        const native = readFileSync(join(data, f), 'utf8');
        const web = await readStore(p, f);
        if (web !== native) {
          writeFileSync(join(outdir, 'native_' + f.replaceAll('/', '_')), native);
          writeFileSync(join(outdir, 'web_' + f.replaceAll('/', '_')), web ?? '');
        }
        expect(web === native, `${f} differs from the native build's (both written to ${outdir})`);
      }
      await ctx.close();
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  });
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
