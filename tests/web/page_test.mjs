// The browser build in Debian's headless Chromium: node tests/web/page_test.mjs PAGE_FOLDER
// The page is served on 127.0.0.1; real mouse, keyboard and touch input go through the browser,
// and the page's driver (opened with ?driver=1) says where things are and what the game did.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const folder = resolve(process.argv[2] || 'build-web/game/page');
const STAGE_W = 874, STAGE_H = 576;
const VIEW = { width: 1000, height: 700 };  // wider than the stage: letterboxed at the top and bottom

const chromiumPath = execSync('command -v chromium', { shell: '/bin/sh' }).toString().trim();

async function open(query) {
  const server = await serve(folder);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox', '--disable-dev-shm-usage'] });
  const context = await browser.newContext({ viewport: VIEW, hasTouch: true });
  const page = await context.newPage();
  const errors = [], logs = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    logs.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  const close = async () => { await browser.close(); server.close(); };
  return { page, errors, logs, close };
}

const ask = (page, line) => page.evaluate((l) => JSON.parse(window.velmora.command(l)), line);

// A stage point as the page shows it: the stage fills the window's height, centred across.
function onPage(x, y) {
  const s = Math.min(VIEW.width / STAGE_W, VIEW.height / STAGE_H);
  return [(VIEW.width - STAGE_W * s) / 2 + x * s, (VIEW.height - STAGE_H * s) / 2 + y * s];
}

// Pixels of the emoji's yellow inside a stage rectangle of a frame the driver wrote into the page's files.
function yellowIn(page, file, r) {
  return page.evaluate(async ({ file, r }) => {
    const bmp = await createImageBitmap(new Blob([Module.FS.readFile(file)], { type: 'image/png' }));
    const g = new OffscreenCanvas(bmp.width, bmp.height).getContext('2d');
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(Math.round(r.x), Math.round(r.y), Math.round(r.w), Math.round(r.h)).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 140 && d[i + 2] < 90) ++n;
    return n;
  }, { file, r });
}

// Waits in game time until the node can be clicked, and answers where.
async function reachable(page, path, ms = 30000) {
  for (let t = 0; t < ms; t += 250) {
    await ask(page, 'wait 250');
    const n = await ask(page, `node ${path}`);
    if (n.ok && n.shown && typeof n.px === 'number') return n;
  }
  assert.fail(`${path} never became clickable`);
}

test('without ?driver=1 the page runs the game and offers no driver', async () => {
  const { page, errors, close } = await open('');
  try {
    await page.waitForFunction(() => window.velmoraStartedAt, null, { timeout: 120000 });
    assert.equal(await page.evaluate(() => typeof window.velmora), 'undefined');
    assert.equal(await page.locator('#loading').isVisible(), false);
    await page.waitForTimeout(1500);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the title, New game by mouse, a typed name and OK by touch reach the map', async () => {
  const { page, errors, close } = await open('?driver=1');
  try {
    await page.waitForFunction(() => window.velmora, null, { timeout: 120000 });
    const answer = await page.evaluate(() => window.velmora.command('wait 0'));
    assert.equal(answer, '{"ok":true,"t":0}', 'answers as the script driver prints them');

    await reachable(page, 'btn_new_game');
    await ask(page, 'wait 1500');  // the title's buttons settle
    const newGame = await ask(page, 'node btn_new_game');
    await page.mouse.click(...onPage(newGame.px, newGame.py));
    // The map's pages may still be on their way: the popup comes once they are in, behind the black.
    let popup;
    for (let t = 0; t < 20000 && !(popup && popup.shown && popup.alpha === 1); t += 500) {
      await ask(page, 'wait 500');
      popup = await ask(page, 'node popup_name');
    }
    assert.equal(popup.shown, true, 'the click opened the name popup');

    await page.keyboard.type('Ada');
    await ask(page, 'wait 400');
    const ok = await reachable(page, 'popup_name.btn_okay');
    await page.touchscreen.tap(...onPage(ok.px, ok.py));
    let state;
    for (let t = 0; t < 60000; t += 500) {
      await ask(page, 'wait 500');
      state = await ask(page, 'state');
      if (state.screen === 'level select') break;
      // The story's intro may be skipped, as a player would.
      const skip = await ask(page, 'node btn_skip');
      if (skip.ok && skip.shown && typeof skip.px === 'number') await ask(page, `click ${skip.px} ${skip.py}`);
    }
    assert.equal(state.user_name, 'Ada', 'the typed name was taken');
    assert.equal(state.screen, 'level select');

    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test("the game's own full-screen button takes the page to the browser's full screen and back", async () => {
  const { page, errors, close } = await open('?driver=1&start-at=world2');
  try {
    await page.waitForFunction(() => window.velmora, null, { timeout: 120000 });
    // The testing start plays in once the second part is in; the driver answers from then on.
    await page.waitForFunction(() => JSON.parse(window.velmora.command('wait 0')).ok, null, { timeout: 180000, polling: 250 });
    const full = await reachable(page, 'btn_fullscreen');
    assert.equal(full.alpha, 1, 'the button is alive on the map');
    for (const wanted of [true, false]) {
      await page.mouse.click(...onPage(full.px, full.py));
      await ask(page, 'wait 200');
      await page.waitForFunction((w) => !!document.fullscreenElement === w, wanted, { timeout: 5000 });
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the second part arrives whole after the start, and every sound and face in it opens', async () => {
  const { page, errors, logs, close } = await open('?driver=1');
  try {
    await page.waitForFunction(() => window.velmora, null, { timeout: 120000 });
    const later = await page.evaluate(() =>
      Module.FS.readFile('/assets/later.txt', { encoding: 'utf8' }).split('\n').filter(Boolean));
    assert.ok(later.some((f) => f.startsWith('fonts/')), 'the fallback faces come in the second part');
    await page.waitForFunction(() => window.velmoraLaterAt, null, { timeout: 120000 });
    const landed = await page.evaluate((files) => files.map((f) => {
      try { return Module.FS.stat('/assets/' + f).size; } catch (e) { return -1; }
    }), later);
    assert.deepEqual(landed, later.map((f) => statSync(join(folder, 'later', f)).size));
    // A name in the fallback scripts, typed once their faces are there.
    const newGame = await reachable(page, 'btn_new_game');
    await ask(page, 'wait 1500');
    await ask(page, `click ${newGame.px} ${newGame.py}`);
    await ask(page, 'wait 2500');
    await ask(page, 'type \u674e\u5c0f\u9f99 \u{1F600}');
    await ask(page, 'wait 500');
    const field = await ask(page, 'node popup_name.your_name');
    assert.equal(field.text, '\u674e\u5c0f\u9f99 \u{1F600}');
    assert.equal((await ask(page, 'shot /tmp/name.png')).ok, true);
    assert.ok(await yellowIn(page, '/tmp/name.png', field) > 40, 'the emoji draws in colour');
    assert.ok(logs.some((l) => /^\[platform\] audio /.test(l)), 'the sound device opened, so the sounds were read');
    assert.deepEqual(logs.filter((l) => /cannot (load the sound|open the font)/.test(l)), []);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
