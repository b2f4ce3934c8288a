// Which options the page's address gives the game (web/shell/options.js): a player's choices always,
// the developer options only in a developer build.
//   node tests/web/options-test.mjs        (plain node, no packages; CTest runs it)
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const source = readFileSync(join(here, '..', '..', 'web', 'shell', 'options.js'), 'utf8');
// As the page runs it: a plain script whose global is the window.
const page = (text) => {
  const window = { URLSearchParams };
  runInNewContext(text, window);
  return window.FlagballAddressOptions;
};
const options = page(source);

let failed = 0;
const same = (got, want, what) => {
  if (JSON.stringify(got) !== JSON.stringify(want)) {
    failed++;
    console.log(`FAIL  ${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  }
};

// query | arguments of a player's build | ignored
const cases = [
  ['', [], []],
  ['?seed=7&scene=Gameplay', ['--seed', '7', '--scene', 'Gameplay'], []],
  ['?offline', ['--offline'], []],
  ['?language=ar&language=pt-BR&language=zh-Hans', ['--language', 'ar', '--language', 'pt-BR', '--language', 'zh-Hans'], []],
  ['?language=&language=ar%20--console&language=../x&language=a', [], ['language', 'language', 'language', 'language']],
  ['?offline=yes', ['--offline'], []],
  ['?console', [], ['console']],
  ['?record=/data/x.replay&seed=3', ['--seed', '3'], ['record']],
  ['?replay=/data/x&script=/data/s.scn&bot=greedy&autoplay=5', [], ['replay', 'script', 'bot', 'autoplay']],
  ['?stats=/data/s&timeline=/data/t.png&data-dir=/tmp&headless', [], ['stats', 'timeline', 'data-dir', 'headless']],
  ['?screen=64x64&dpi=9&safe-area=0,0,1,1&ads=no-fill&now=2020-01-01T00:00', [],
   ['screen', 'dpi', 'safe-area', 'ads', 'now']],
  ['?frames=1&seconds=1&help&version', [], ['frames', 'seconds', 'help', 'version']],
  // Values a player's option does not take, and names that only look like one.
  ['?seed=-1&seed=1e3&seed=7%20--console&scene=RenderCheck&scene=', [], ['seed', 'seed', 'seed', 'scene', 'scene']],
  ['?SEED=7&--console&seed%00=7&constructor=1&__proto__=1&hasOwnProperty=1', [],
   ['SEED', '--console', 'seed\0', 'constructor', '__proto__', 'hasOwnProperty']],
];
for (const [query, args, ignored] of cases) {
  same(options(query), { arguments: args, ignored }, `a player's build, ${JSON.stringify(query)}`);
}

// A developer build passes every option on, as the address gives them.
same(options('?console&record=/data/x.replay&seed=7', true).arguments,
     ['--console', '--record', '/data/x.replay', '--seed', '7'], 'a developer build');
// The mark the build fills in: unfilled (the page copied by hand) is a player's build.
same(page(source)('?console').arguments, [], 'the page with its mark unfilled');
same(page(source.replace('@FLAGBALL_DEVELOPER@', 'ON'))('?console').arguments, ['--console'], 'a Debug build');
same(page(source.replace('@FLAGBALL_DEVELOPER@', 'OFF'))('?console').arguments, [], 'a Release build');

console.log(failed ? `options test failed: ${failed} check(s)` : 'options test passed');
process.exit(failed ? 1 : 0);
