// The page's figures in Debian's headless Chromium: node tools/web_figures.mjs PAGE_FOLDER [LOADS]
// Prints, as JSON: what is downloaded before the game starts and in all, the time from opening
// the page to a New game button that takes a click (median of LOADS loads, 5 by default), and the
// frame cost of a night round with the torch on (the busiest scene), reached through the driver.
import { execSync } from 'node:child_process';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../web/serve.mjs';

const folder = resolve(process.argv[2] || 'build-web/game/page');
const loads = Number(process.argv[3] || 5);
const chromiumPath = execSync('command -v chromium', { shell: '/bin/sh' }).toString().trim();

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const round1 = (x) => Math.round(x * 10) / 10;

async function withPage(query, fn) {
  const server = await serve(folder);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox', '--disable-dev-shm-usage'] });
  try {
    const page = await (await browser.newContext({ viewport: { width: 1000, height: 700 } })).newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
    await page.waitForFunction(() => window.velmora, null, { timeout: 180000 });
    // With a testing start the driver answers once the game has played in to it.
    await page.waitForFunction(() => JSON.parse(window.velmora.command('wait 0')).ok, null, { timeout: 180000, polling: 250 });
    const ask = (line) => page.evaluate((l) => JSON.parse(window.velmora.command(l)), line);
    const out = await fn(page, ask);
    if (errors.length) out.console_errors = errors;
    return out;
  } finally {
    await browser.close();
    server.close();
  }
}

// Where a node takes a click now, or null.
async function clickable(ask, path) {
  const n = await ask(`node ${path}`);
  return n.ok && n.shown && typeof n.px === 'number' ? n : null;
}
async function click(ask, path, after) {
  const n = await clickable(ask, path);
  if (!n) return false;
  await ask(`click ${n.px} ${n.py}`);
  if (after) await ask(`wait ${after}`);
  return true;
}

// A round played as the end-to-end tests play it: each item clicked where it shows.
async function playRound(ask, scene, module) {
  await ask('wait 1200');
  for (const p of ['popup1.btn_continue', 'popup2.btn_continue']) await click(ask, `${scene}.${p}`, 1200);
  for (const p of ['popup_hint_normal.btn_ok', 'popup_hint_flashlight.btn_ok', 'popup_hint_selected.btn_ok',
    'popup_buy_hint.btn_ok']) await click(ask, p, 1200);
  for (let pass = 0; pass < 6 && !(await ask('node _level_score')).shown; ++pass) {
    const listing = await ask(`children ${scene}.${module}`);
    for (const name of listing.children || []) {
      if (!name.startsWith('item_')) continue;
      if (await click(ask, `${scene}.${module}.${name}`)) await ask('wait 700');
    }
    await ask('wait 1500');
  }
  if (!(await ask('node _level_score')).shown) throw new Error(`${scene} never ended`);
  await ask('wait 5500');
  await click(ask, '_level_score.btn_continue', 2200);
  // Rounds 5 and 6 are followed by the cups game.
  await click(ask, '_surprise.mc_question.btn_play', 1000);
  await ask('wait 7000');
  await click(ask, '_surprise.cup2', 2600);
  await click(ask, '_surprise.btn_continue', 2500);
  await ask('wait 1000');
  if ((await ask('node _popup_fb_share')).shown) {
    await ask('wait 1100');
    await click(ask, '_popup_fb_share.btn_skip', 1100);
  }
}

// From world 2's start to round 7, the first night round, with the torch over an item to find.
export async function toNightRound(ask) {
  await ask('wait 1500');
  if (!(await click(ask, 'page_world.btn_world2', 1500))) throw new Error('no world 2 on the map');
  for (const [round, scene, module] of [[5, 'level5', 'splititems'], [6, 'level2', 'normal']]) {
    if (!(await click(ask, `page2.btn_level${round}`, 2500))) throw new Error(`round ${round} cannot be opened`);
    await playRound(ask, scene, module);
  }
  if (!(await click(ask, 'page2.btn_level7', 2500))) throw new Error('round 7 cannot be opened');
  await ask('wait 1200');
  for (const p of ['popup1.btn_continue', 'popup2.btn_continue']) await click(ask, `level1.${p}`, 1200);
  await ask('wait 2500');
  const listing = await ask('children level1.night');
  for (const name of listing.children || []) {
    if (!name.startsWith('item_')) continue;
    const n = await clickable(ask, `level1.night.${name}`);
    if (n) {
      await ask(`move ${n.px} ${n.py}`);
      break;
    }
  }
  await ask('wait 500');
  const state = await ask('state');
  if (state.screen !== 'level1') throw new Error(`on ${state.screen}, not in round 7`);
}

async function titleLoad() {
  return withPage('?driver=1', async (page, ask) => {
    let at = null;
    for (let t = 0; t < 60000 && at === null; t += 100) {
      await ask('wait 100');
      if (await clickable(ask, 'btn_new_game')) at = await page.evaluate(() => performance.now());
    }
    if (at === null) throw new Error('the title never took a click');
    await page.waitForFunction(() => window.velmoraLaterAt, null, { timeout: 180000 });
    // What the game waits for before its first frame: the title needs nothing more.
    const sizes = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      const all = [nav, ...performance.getEntriesByType('resource')];
      const sum = (es) => es.reduce((s, e) => s + e.encodedBodySize, 0);
      return { before: sum(all.filter((e) => e.responseEnd <= window.velmoraStartedAt)), total: sum(all),
        started: window.velmoraStartedAt, later: window.velmoraLaterAt };
    });
    return { title_ms: at, ...sizes };
  });
}

async function nightFrames() {
  return withPage('?driver=1&start-at=world2', async (page, ask) => {
    await toNightRound(ask);
    // At the display's pace for three seconds: the browser's frame intervals and the game's own cost.
    await page.evaluate(() => { Module.velmoraFrameMs = []; window.velmora.live(true); });
    const gaps = await page.evaluate(() => new Promise((done) => {
      const out = [];
      let last = null;
      const end = performance.now() + 3000;
      function tick(t) {
        if (last !== null) out.push(t - last);
        last = t;
        if (t < end) requestAnimationFrame(tick); else done(out);
      }
      requestAnimationFrame(tick);
    }));
    const cost = await page.evaluate(() => Module.velmoraFrameMs.slice());
    const torch = (await ask('node level1.night')).ok;
    return { frames: cost.length, frame_cost_median_ms: round1(median(cost)), frame_cost_max_ms: round1(Math.max(...cost)),
      raf_interval_median_ms: round1(median(gaps)), night_layer: torch };
  });
}

if (process.argv[1] !== new URL(import.meta.url).pathname) {
  // imported: only the route
} else {
const runs = [];
for (let i = 0; i < loads; ++i) runs.push(await titleLoad());
const out = {
  loads,
  title_interactive_ms: runs.map((r) => Math.round(r.title_ms)),
  title_interactive_median_ms: Math.round(median(runs.map((r) => r.title_ms))),
  game_started_median_ms: Math.round(median(runs.map((r) => r.started))),
  second_part_done_median_ms: Math.round(median(runs.map((r) => r.later))),
  bytes_before_start: runs[0].before,
  bytes_total: runs[0].total,
};
console.log(JSON.stringify(out));
console.log(JSON.stringify({ night_round: await nightFrames() }));
}
