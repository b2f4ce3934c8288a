// Pictures of every screen of the browser build as the page shows it, for looking at by hand: the loader,
// the terms and the data consent, the menu, the settings, the shop, the offers, a gift, the battle and its
// HUD, the pause, the win card with its bonus ad and the count-up after it, rate-us, the lose card, the
// ad-loading card of a slow network, an interstitial, and the welcome-back pop-up of a start hours after
// the last one; each at a phone held upright (390 x 844) and on its side (844 x 390), three pixels a point.
//   node tests/web/screen-shots.mjs SITE OUTDIR [WIDTHxHEIGHT...]
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const [siteArg, outArg, ...asked] = process.argv.slice(2);
const site = resolve(siteArg || 'build/web');
const outdir = resolve(outArg || 'build/web-screens');
const sizes = (asked.length ? asked : ['390x844', '844x390']).map((s) => s.split('x').map(Number));
mkdirSync(outdir, { recursive: true });

// A step `shot NAME` leaves a mark in the page's files and gives the page time to be photographed.
const script = (lines) => lines.flatMap((l) => (l.startsWith('shot ') ? [`screenshot /tmp/mark_${l.slice(5)}.png`, 'wait 1.5'] : [l]))
  .join('\n') + '\nwait 3600\n';

const SESSION = script([
  'wait 0.4', 'shot terms', 'tap TermsAcceptButton', 'wait 0.05', 'shot loader',
  'wait-scene Menu 60', 'wait 1', 'shot consent', 'tap ConsentAcceptButton',
  'wait-log "Banner ad loaded" 20', 'wait 3.5', 'exec money 1234567', 'wait 0.5', 'shot menu',
  'tap SettingsButton', 'wait 0.6', 'shot settings', 'key Escape', 'wait 0.4',
  'tap ShopButton', 'wait 1.5', 'shot shop', 'tap FlagsTab', 'wait 3', 'shot shop_flags', 'tap ShopPanelCloseButton', 'wait 0.4',
  'tap OffersButton', 'wait 0.6', 'shot offer_pack', 'tap SkinPackOfferCloseButton', 'wait 0.3',
  'tap OffersButton', 'wait 0.6', 'shot offer_flags', 'tap FlagSetOfferCloseButton', 'wait 0.3',
  'tap OffersButton', 'wait 0.6', 'shot offer_money', 'tap ExtraMoneyOfferCloseButton', 'wait 0.3',
  'exec Gift', 'wait 0.6', 'shot gift', 'tap HatGiftCloseButton', 'wait 0.3',
  'tap PlayButton', 'wait-scene Gameplay 30', 'wait 0.15', 'shot battle_zoom', 'wait 2.5', 'shot battle',
  'tap PauseButton', 'wait 0.6', 'shot pause', 'key Escape', 'wait 0.3',
  'exec win', 'wait-log "Win!" 20', 'wait 4', 'shot win', 'tap NextButton', 'wait-scene Gameplay 30', 'wait 2',
  'exec win', 'wait-log "Win!" 20', 'wait 1', 'shot rate_us', 'tap RateLaterButton', 'wait 4', 'shot win_after_rate',
  'tap MenuButton', 'wait 1.2', 'shot interstitial', 'wait 6', 'key Escape', 'wait-scene Menu 60', 'wait 1', 'shot menu_back',
  'exec Level 12', 'wait-scene Gameplay 30', 'wait-log "Lose!" 300', 'wait 3', 'shot lose',
  'tap RetryButton', 'wait-scene Gameplay 30', 'wait 2', 'exec win', 'wait-log "Win!" 20', 'wait 4',
  'tap BonusButton', 'wait 1.5', 'shot ad_rewarded', 'wait 5', 'shot ad_rewarded_done', 'key Escape', 'wait 0.4',
  'shot win_count_up',
]);
// A slow network: an ad asked for before it has come shows the loading card (in the ad check screen,
// which can ask for one before it has loaded).
const SLOW = script(['wait 3', 'tap WaitForLoadButton', 'wait 0.2', 'tap InterstitialButton', 'wait 1', 'shot ad_loading']);
// Two starts five hours apart; the second opens with the consent, then the welcome back.
const FIRST = script(['wait 0.4', 'tap TermsAcceptButton', 'wait-scene Menu 60', 'wait 2', 'shot first_menu']);
const BACK = script(['wait-scene Menu 60', 'wait 1', 'tap ConsentAcceptButton', 'wait 0.8', 'shot welcome_back']);

const server = await serve(site, { port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});

// Plays the runs in one page (each a load of it with its own arguments and script) and photographs the
// page at every mark; returns the marks that never came.
async function play(width, height, prefix, runs) {
  const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await ctx.addInitScript((all) => {
    const n = Number(sessionStorage.getItem('run') || '0');
    sessionStorage.setItem('run', String(n + 1));
    const run = all[Math.min(n, all.length - 1)];
    window.FlagballOptions = { arguments: [...run.args, '--script', '/tmp/shots.scn'], files: { '/tmp/shots.scn': run.script },
                               noServiceWorker: true };
  }, runs);
  const page = await ctx.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  const missing = [];
  for (let r = 0; r < runs.length; r++) {
    if (r === 0) {
      // The page's own loading screen, then the game's loader, before anything is asked.
      await page.goto(url, { waitUntil: 'commit' });
      for (const [i, ms] of [[1, 150], [2, 600], [3, 1500]]) {
        await page.waitForTimeout(ms);
        await page.screenshot({ path: join(outdir, `${width}x${height}_${prefix}boot${i}.png`) });
      }
    } else await page.reload();
    const marks = [...runs[r].script.matchAll(/mark_([a-z_]+)\.png/g)].map((m) => m[1]);
    for (const mark of marks) {
      const deadline = Date.now() + (mark === 'lose' ? 330000 : 90000);
      let seen = false;
      while (Date.now() < deadline) {
        seen = await page.evaluate((f) => { try { FS.stat(f); return true; } catch { return false; } }, `/tmp/mark_${mark}.png`)
          .catch(() => false);
        if (seen) break;
        await page.waitForTimeout(100);
      }
      if (!seen) {
        missing.push(`${prefix}${mark}: ${lines.slice(-4).join(' | ')}`);
        break;
      }
      await page.screenshot({ path: join(outdir, `${width}x${height}_${prefix}${mark}.png`) });
    }
  }
  await ctx.close();
  return missing;
}

try {
  for (const [width, height] of sizes) {
    const missing = [
      ...(await play(width, height, '', [{ args: ['--seed', '7'], script: SESSION }])),
      ...(await play(width, height, 'slow_', [{ args: ['--seed', '3', '--ads', 'slow', '--scene', '__ads_check'], script: SLOW }])),
      ...(await play(width, height, '', [{ args: ['--seed', '7', '--now', '2026-03-09T10:00'], script: FIRST },
                                         { args: ['--seed', '7', '--now', '2026-03-09T15:00'], script: BACK }])),
    ];
    console.log(`${width}x${height}: ${missing.length ? `missing ${missing.join('; ')}` : 'every screen'}`);
  }
} finally {
  await browser.close();
  server.close();
}
