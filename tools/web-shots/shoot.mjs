// Pictures of the browser build as a phone held upright shows it (390 x 844 CSS pixels at two
// device pixels each), taken in Debian's headless Chromium:
//   scripts/web.sh build && (cd tests/web && npm ci)
//   node tools/web-shots/shoot.mjs [--out docs] [--after 4] [SCENE[?flags] ...]
// Each scene ("start" is the game's own start, the menu; default: start, the level, and DriveTest with four
// police cars) is opened in a fresh page, left to run for --after seconds of real time, then
// saved as <out>/web_<the scene on the screen>_portrait.png.
import {join} from 'node:path';

import {launchBrowser, PHONE_PORTRAIT, serveSite, waitForStatus} from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
let out = 'docs', after = 4;
const scenes = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--out') out = args[++i];
  else if (args[i] === '--after') after = Number(args[++i]);
  else scenes.push(args[i]);
}
if (scenes.length === 0) scenes.push('start', 'Desert', 'DriveTest?police=4');

const {server, url} = await serveSite();
const browser = await launchBrowser();
try {
  for (const scene of scenes) {
    const [name, flags] = scene.split('?');
    const context = await browser.newContext({...PHONE_PORTRAIT, deviceScaleFactor: 2});
    const page = await context.newPage();
    const query = [name === 'start' ? '' : `scene=${encodeURIComponent(name)}`, flags || ''].filter(Boolean).join('&');
    await page.goto(url + (query ? '?' + query : ''));
    if (await waitForStatus(page, ['running', 'failed']) !== 'running') {
      throw new Error(`${scene}: ${await page.locator('#message-text').textContent()}`);
    }
    await page.waitForTimeout(after * 1000);
    const shown = await page.evaluate(() => window.mirage.scene);
    const file = join(out, `web_${shown.toLowerCase()}_portrait.png`);
    await page.screenshot({path: file});
    console.log(`${file}: ${scene} after ${after} s`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
