// What the browser test and the frame-rate tool share: the page's server, Debian's Chromium
// (headless, WebGL2 on SwiftShader), a phone held upright, and a game page that can be waited
// on and tapped like a player would.
import {accessSync, constants} from 'node:fs';
import {delimiter, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {startServer} from '../../web/serve.mjs';

const REPO = resolve(fileURLToPath(import.meta.url), '../../..');
/// The page as scripts/web.sh build writes it.
export const SITE = process.env.MIRAGE_WEB_SITE || join(REPO, 'build/web/site');

/// A phone held upright: 390 x 844 CSS pixels at three device pixels each, with touch.
export const PHONE_PORTRAIT = {
  viewport: {width: 390, height: 844},
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};
export const PHONE_LANDSCAPE = {...PHONE_PORTRAIT, viewport: {width: 844, height: 390}};

/// Chromium from CHROMIUM or the PATH (Debian's package puts it in /usr/bin).
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium on the PATH: install Debian\'s chromium (scripts/deps.sh test) or set CHROMIUM');
}

/// Headless Chromium with WebGL2 on its software renderer, kept off the network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      '--no-first-run',
    ],
  });
}

/// The page's server on a free port of 127.0.0.1.
export function serveSite() {
  return startServer(SITE, 0);
}

/// Opens the game at `url` + `query` in a new page of `context` and waits for its first scene.
/// Returns the page and the console errors it has logged so far (the array keeps growing).
export async function openGame(context, url, query = '', timeout = 90000) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url + query);
  await waitForStatus(page, ['running', 'failed', 'ended'], timeout);
  return {page, errors};
}

/// Waits until window.mirage.status is one of `statuses`; returns it.
export async function waitForStatus(page, statuses, timeout = 90000) {
  await page.waitForFunction((wanted) => window.mirage && wanted.includes(window.mirage.status), statuses,
                             {timeout});
  return page.evaluate(() => window.mirage.status);
}

/// The running game's summary pairs (frames, game_seconds, the scene's own keys).
export function summary(page) {
  return page.evaluate(() => window.mirage.summary());
}

/// Waits until the summary's value of `key` satisfies `accept`; returns the summary.
export async function waitForSummary(page, key, accept, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const pairs = await summary(page);
    if (pairs[key] !== undefined && accept(pairs[key])) return pairs;
    if (Date.now() > end) throw new Error(`the summary's ${key} is still ${pairs[key]} after ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

/// Touches the named object of the game with one finger, where a player would: the game says
/// where it is on the screen. False when no such object can be tapped now.
export async function tapObject(page, name) {
  const point = await page.evaluate((n) => window.mirage.tapPoint(n), name);
  if (!point) return false;
  await page.touchscreen.tap(point.x, point.y);
  return true;
}

/// Waits until the active scene is `name`.
export function waitForScene(page, name, timeout = 30000) {
  return page.waitForFunction((n) => window.mirage.scene === n, name, {timeout});
}

/// Waits until the page has sound and every sound context is in `state` ("running",
/// "suspended").
export function waitForSound(page, state, timeout = 30000) {
  return page.waitForFunction((wanted) => {
    const states = window.mirage.soundStates();
    return states.length > 0 && states.every((s) => s === wanted);
  }, state, {timeout});
}

/// How much a PNG screenshot varies: distinct colours (quantised to 4 bits a channel) and the
/// share of the commonest one. A blank or one-colour picture has few colours and one share
/// near 1.
export async function pictureVariety(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return {colours: counts.size, commonest: most / (pixels.length / 4), width: image.width, height: image.height};
  }, png.toString('base64'));
}
