// tools/web_assets.py on a small made-up bake: which files go in the page's first part, which are
// fetched later and in what order, and that a second run leaves the first part's stamp alone.
// node tests/web/assets_test.mjs   (needs oggenc, as the web build does)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';

const script = resolve(dirname(new URL(import.meta.url).pathname), '../../tools/web_assets.py');

// A mono 16-bit WAV of `ms` milliseconds of a tone.
function wav(ms) {
  const n = Math.round(22050 * ms / 1000), data = Buffer.alloc(n * 2);
  for (let i = 0; i < n; ++i) data.writeInt16LE(Math.round(8000 * Math.sin(i / 8)), i * 2);
  const h = Buffer.alloc(44);
  h.write('RIFF', 0); h.writeUInt32LE(36 + data.length, 4); h.write('WAVEfmt ', 8);
  h.writeUInt32LE(16, 16); h.writeUInt16LE(1, 20); h.writeUInt16LE(1, 22); h.writeUInt32LE(22050, 24);
  h.writeUInt32LE(44100, 28); h.writeUInt16LE(2, 32); h.writeUInt16LE(16, 34); h.write('data', 36);
  h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}

function bake(dir, pictures) {
  const put = (rel, bytes) => {
    mkdirSync(dirname(join(dir, rel)), { recursive: true });
    writeFileSync(join(dir, rel), bytes);
  };
  put('pictures.json', JSON.stringify(pictures));
  put('scenes.json', '{}');
  for (const f of [...pictures.atlases, ...(pictures.atlases_1x || []), ...pictures.masks]) put(f, `bytes of ${f}`);
  put('fonts/Quicksand-Bold.ttf', 'a face');
  put('sounds/sounds.json', JSON.stringify({ sounds: { music: 'music.wav', blip: 'blip.wav', sound_button: 'click.wav' } }));
  put('sounds/music.wav', wav(900));
  put('sounds/blip.wav', wav(60));
  put('sounds/click.wav', wav(30));
}

const files = (dir) => readdirSync(dir, { recursive: true })
  .filter((f) => statSync(join(dir, f)).isFile()).map((f) => relative(dir, join(dir, f))).sort();

const pages = ['atlas_0.lz4', 'atlas_1.lz4', 'atlas_2.lz4', 'atlas_3.lz4'];
const pages1x = pages.map((p) => p.replace('.lz4', '_1x.lz4'));
const masks = pages.map((p) => p.replace('.lz4', '.mask'));
const manifests = ['later.txt', 'pictures.json', 'scenes.json', 'sounds/sounds.json'];

const cases = [
  {
    name: 'groups and pages at the stage size: the first groups first, the rest by group, sounds first, the title\'s sound at once',
    pictures: { atlases: pages, atlases_1x: pages1x, masks, page_groups: ['title', 'level1', 'map', 'level1'],
      first_groups: ['title'] },
    first: [...manifests, ...masks, 'atlas_0_1x.lz4', 'fonts/Quicksand-Bold.ttf', 'sounds/click.ogg'],
    later: ['sounds/blip.ogg', 'sounds/music.ogg', 'atlas_1_1x.lz4', 'atlas_3_1x.lz4', 'atlas_2_1x.lz4'],
  },
  {
    name: 'no groups and 2x pages only: everything in the first part',
    pictures: { atlases: pages, masks },
    first: [...manifests, ...masks, ...pages, 'fonts/Quicksand-Bold.ttf', 'sounds/blip.ogg', 'sounds/click.ogg',
      'sounds/music.ogg'],
    later: [],
  },
  {
    name: 'a group list that does not match the pages splits nothing',
    pictures: { atlases: pages, masks, page_groups: ['title', 'map'], first_groups: ['title'] },
    first: [...manifests, ...masks, ...pages, 'fonts/Quicksand-Bold.ttf', 'sounds/blip.ogg', 'sounds/click.ogg',
      'sounds/music.ogg'],
    later: [],
  },
];

for (const c of cases) {
  test(c.name, () => {
    const root = mkdtempSync(join(tmpdir(), 'velmora-web-assets-'));
    try {
      const assets = join(root, 'assets'), out = join(root, 'out');
      bake(assets, c.pictures);
      execFileSync('/usr/bin/python3', [script, assets, out], { stdio: 'pipe' });
      assert.deepEqual(files(join(out, 'first')), [...c.first].sort());
      assert.deepEqual(readFileSync(join(out, 'first', 'later.txt'), 'utf8').split('\n').filter(Boolean), c.later);
      assert.deepEqual(files(join(out, 'later')), [...c.later].sort());
      const sounds = JSON.parse(readFileSync(join(out, 'first', 'sounds', 'sounds.json'), 'utf8'));
      assert.deepEqual(sounds, { sounds: { music: 'music.ogg', blip: 'blip.ogg', sound_button: 'click.ogg' } });
      for (const part of ['first', 'later']) {
        for (const s of ['sounds/blip.ogg', 'sounds/click.ogg', 'sounds/music.ogg']) {
          const f = join(out, part, s);
          if (existsSync(f)) assert.equal(readFileSync(f).subarray(0, 4).toString(), 'OggS', s);
        }
      }
      for (const p of [...c.first, ...c.later].filter((f) => f.endsWith('.lz4'))) {
        const part = c.later.includes(p) ? 'later' : 'first';
        assert.equal(readFileSync(join(out, part, p), 'utf8'), `bytes of ${p}`);
      }

      // Run again on the same bake: the sounds come from the cache and the page need not be packaged again.
      const stamp = join(out, 'first.stamp');
      const before = [readFileSync(stamp, 'utf8'), statSync(stamp).mtimeMs];
      const ogg = join(out, 'cache', 'sounds', 'music.ogg');
      const encoded = statSync(ogg).mtimeMs;
      execFileSync('/usr/bin/python3', [script, assets, out], { stdio: 'pipe' });
      assert.deepEqual([readFileSync(stamp, 'utf8'), statSync(stamp).mtimeMs], before);
      assert.equal(statSync(ogg).mtimeMs, encoded);
      // A changed manifest moves it.
      writeFileSync(join(assets, 'scenes.json'), '{"changed": true}');
      execFileSync('/usr/bin/python3', [script, assets, out], { stdio: 'pipe' });
      assert.notEqual(readFileSync(stamp, 'utf8'), before[0]);
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  });
}
