// Screenshots of the browser build in the languages whose scripts need shaping or fonts of their own,
// for looking at by hand (letters joined and in order, no boxes): the menu, the shop and the settings at
// 390 x 844 (or the VIEWPORT given, e.g. VIEWPORT=844x390 for a phone on its side), each language opened
// from the page's address (?language=).
//   node tests/web/language-shots.mjs SITE OUTDIR [LANGUAGE...]      (default: ar hi ja ru)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const [siteArg, outArg, ...asked] = process.argv.slice(2);
const site = resolve(siteArg || 'build/web');
const outdir = resolve(outArg || 'build/web-shots');
const languages = asked.length ? asked : ['ar', 'hi', 'ja', 'ru'];
const [width, height] = (process.env.VIEWPORT || '390x844').split('x').map(Number);
mkdirSync(outdir, { recursive: true });

// The game takes its own pictures (the scenario's screenshot step) of each screen once it has settled.
const SCRIPT = ['wait 0.3', 'tap TermsAcceptButton', 'wait-scene Menu 60', 'wait 1', 'tap ConsentAcceptButton',
                'wait 2', 'screenshot /tmp/menu.png', 'tap ShopButton', 'wait 2', 'screenshot /tmp/shop.png',
                'tap ShopPanelCloseButton', 'wait 1', 'tap SettingsButton', 'wait 2', 'screenshot /tmp/settings.png',
                'wait 3600'].join('\n') + '\n';

const server = await serve(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  for (const language of languages) {
    const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true,
                                           hasTouch: true });
    await ctx.addInitScript((script) => {
      window.FlagballOptions = { arguments: ['--script', '/tmp/shots.scn'], files: { '/tmp/shots.scn': script },
                                 noServiceWorker: true };
    }, SCRIPT);
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${url}?language=${language}`);
    const deadline = Date.now() + 120000;
    const have = async (f) => page.evaluate((f) => { try { FS.stat(f); return true; } catch { return false; } }, f);
    while (!(await have('/tmp/settings.png')) && Date.now() < deadline) {
      await page.waitForTimeout(500);
    }
    for (const name of ['menu', 'shop', 'settings']) {
      if (await have(`/tmp/${name}.png`)) {
        const bytes = await page.evaluate((f) => Array.from(FS.readFile(f)), `/tmp/${name}.png`);
        writeFileSync(join(outdir, `${language}_${name}.png`), Buffer.from(bytes));
      } else {
        console.log(`${language}: no ${name} picture; last lines:\n  ${lines.slice(-6).join('\n  ')}`);
      }
    }
    // And the page as the browser shows it, on the settings screen.
    await page.screenshot({ path: join(outdir, `${language}_page.png`) });
    const fonts = lines.filter((l) => l.includes('Font arrived')).map((l) => l.replace(/.*Font arrived: /, ''));
    console.log(`${language}: fonts fetched: ${fonts.join(', ') || 'none'}`);
    await ctx.close();
  }
} finally {
  await browser.close();
  server.close();
}
