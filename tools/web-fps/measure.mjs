// Measures the browser build the way a phone player meets it: the frame rate of a scene in
// Debian's headless Chromium (WebGL2 on SwiftShader, the software renderer) at a phone's
// 390 x 844 viewport, and the size of the page's download, plain and compressed.
//   scripts/web.sh build && (cd tests/web && npm ci)
//   node tools/web-fps/measure.mjs [--scene DriveTest] [--map DesertMap_04.csv] [--police 4]
//                                  [--seconds 20] [--warmup 4] [--ratios 1,3]
// Each device pixel ratio gets a fresh page; the scene runs with --stats and the per-second
// lines after the warm-up are summarised (median, slowest second, the drawing buffer's size).
import {readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {launchBrowser, PHONE_PORTRAIT, serveSite, SITE, waitForStatus} from '../../tests/web/browser.mjs';

function options(argv) {
  const o = {scene: 'DriveTest', map: '', police: '4', seconds: 20, warmup: 4, ratios: [1, 3]};
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    if (flag === '--scene') o.scene = value;
    else if (flag === '--map') o.map = value;
    else if (flag === '--police') o.police = value;
    else if (flag === '--seconds') o.seconds = Number(value);
    else if (flag === '--warmup') o.warmup = Number(value);
    else if (flag === '--ratios') o.ratios = value.split(',').map(Number);
    else throw new Error(`unknown flag ${flag}`);
  }
  if (!(o.seconds > 0) || !(o.warmup >= 0) || o.ratios.some((r) => !(r > 0))) throw new Error('bad numbers');
  return o;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function frameRate(browser, url, o, ratio) {
  const context = await browser.newContext({...PHONE_PORTRAIT, deviceScaleFactor: ratio});
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => {
    if (m.text().startsWith('stats: fps=')) lines.push(m.text());
  });
  const query = new URLSearchParams({scene: o.scene, police: o.police, seconds: String(o.seconds + o.warmup)});
  if (o.map) query.set('map', o.map);
  await page.goto(`${url}?${query}&stats`);
  await waitForStatus(page, ['ended', 'failed'], (o.seconds + o.warmup + 120) * 1000);
  const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await context.close();
  const seconds = lines.filter((l) => !l.includes('run')).slice(o.warmup);
  const fps = seconds.map((l) => Number(/fps=([\d.]+)/.exec(l)[1]));
  const draws = seconds.map((l) => Number(/draw_calls=(\d+)/.exec(l)?.[1] || 0));
  if (fps.length === 0) throw new Error(`no frame statistics at pixel ratio ${ratio}`);
  return {ratio, median: median(fps), slowest: Math.min(...fps), draws: median(draws), buffer, seconds: fps.length};
}

function downloadSize() {
  const parts = ['index.html', 'page.css', 'loader.js', 'files.json', 'icon.svg', 'manifest.webmanifest',
                 'mirage-run.js', 'mirage-run.wasm', 'mirage-run.data'];
  const rows = parts.map((name) => {
    const body = readFileSync(join(SITE, name));
    return {
      name,
      plain: statSync(join(SITE, name)).size,
      gzip: gzipSync(body, {level: 9}).length,
      brotli: brotliCompressSync(body, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length,
    };
  });
  const total = rows.reduce((t, r) => ({plain: t.plain + r.plain, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli}),
                            {plain: 0, gzip: 0, brotli: 0});
  return {rows, total};
}

const o = options(process.argv.slice(2));
const mb = (bytes) => (bytes >= 1e5 ? (bytes / 1e6).toFixed(2) + ' MB' : (bytes / 1e3).toFixed(1) + ' kB');
const size = downloadSize();
console.log('download of the page (what a phone fetches before the first frame):');
for (const r of size.rows) console.log(`  ${r.name.padEnd(22)} ${mb(r.plain).padStart(9)}  gzip ${mb(r.gzip).padStart(9)}  brotli ${mb(r.brotli).padStart(9)}`);
console.log(`  ${'all'.padEnd(22)} ${mb(size.total.plain).padStart(9)}  gzip ${mb(size.total.gzip).padStart(9)}  brotli ${mb(size.total.brotli).padStart(9)}`);

const {server, url} = await serveSite();
const browser = await launchBrowser();
try {
  console.log(`frame rate of ${o.scene}${o.map ? ' on ' + o.map : ''} at 390x844, ${o.seconds} s after ${o.warmup} s of warm-up:`);
  for (const ratio of o.ratios) {
    const r = await frameRate(browser, url, o, ratio);
    console.log(`  pixel ratio ${r.ratio}: median ${r.median.toFixed(1)} fps, slowest second ${r.slowest.toFixed(1)} fps, ` +
                `drawing buffer ${r.buffer[0]}x${r.buffer[1]}, ${r.draws} draw calls`);
  }
} finally {
  await browser.close();
  server.close();
}
