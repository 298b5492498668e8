// The browser build on a phone: Debian's headless Chromium (WebGL2 on SwiftShader) opens the
// page that scripts/web.sh build wrote and plays it by touch. Run with scripts/test.sh, or after
// a build: cd tests/web && npm ci && node --test
//
// The game starts in "Startup", which goes through "Loading" to the menu, "Main"; the taps go to
// the menu's buttons as a finger's, and "Start" leads a returning player into the level.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {
  launchBrowser,
  openGame,
  PHONE_LANDSCAPE,
  PHONE_PORTRAIT,
  pictureVariety,
  serveSite,
  SITE,
  summary,
  tapObject,
  waitForScene,
  waitForSound,
  waitForStatus,
  waitForSummary,
} from './browser.mjs';

const FIRST_SCENE = 'Startup';
const MENU_SCENE = 'Main';
// The menu started on its own, its music switch on (the summary's music=1).
const MENU = '?scene=Main';
const OUTPUT = join(SITE, '..', 'test-output');
// The menu's fade-in, after which its buttons take taps.
const MENU_FADE_MS = 1500;

/// Opens the menu on its own and waits until it takes taps.
async function openMenu(context, url) {
  const opened = await openGame(context, url, MENU);
  await waitForScene(opened.page, MENU_SCENE, 60000);
  await waitForSummary(opened.page, 'menu_dialog', (v) => v === 'none');
  await opened.page.waitForTimeout(MENU_FADE_MS);
  return opened;
}

describe('the game in a phone\'s browser', () => {
  let server, url, browser;

  before(async () => {
    ({server, url} = await serveSite());
    browser = await launchBrowser();
    mkdirSync(OUTPUT, {recursive: true});
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('starts without a console error, goes through the loading screen to the menu\'s scene and draws it on the whole upright screen',
       async () => {
         const context = await browser.newContext(PHONE_PORTRAIT);
         const {page, errors} = await openGame(context, url);
         assert.equal(await page.evaluate(() => window.mirage.status), 'running');
         assert.equal(await page.evaluate(() => window.mirage.started), FIRST_SCENE);
         // Through the loading screen to the menu's scene, which the page marks as it goes.
         await waitForScene(page, MENU_SCENE, 60000);
         assert.equal(await page.evaluate(() => document.documentElement.dataset.scene), MENU_SCENE);
         const pairs = await summary(page);
         assert.equal(pairs.scenes, `${FIRST_SCENE}>Loading>${MENU_SCENE}`);
         assert.equal(pairs.errors, '0');
         await waitForSummary(page, 'frames', (v) => Number(v) >= Number(pairs.frames) + 30);

         // The canvas covers the viewport; its drawing buffer has the device's pixels, capped
         // at two per CSS pixel (the resolution governor may have stepped it down since).
         const canvas = await page.evaluate(() => {
           const c = document.getElementById('canvas');
           const box = c.getBoundingClientRect();
           return {width: c.width, height: c.height, box: [box.left, box.top, box.width, box.height]};
         });
         assert.deepEqual(canvas.box, [0, 0, 390, 844]);
         const ratio = canvas.width / 390;
         assert.ok(ratio >= 1 && ratio <= 2, `drawing buffer ${canvas.width}x${canvas.height}`);
         assert.equal(canvas.height, Math.round(844 * ratio));

         // The page itself neither scrolls nor zooms under a finger.
         const page_ = await page.evaluate(() => ({
           touchAction: getComputedStyle(document.body).touchAction,
           canvasTouchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
           scrollable: document.documentElement.scrollHeight > innerHeight,
           viewport: document.querySelector('meta[name=viewport]').content,
         }));
         assert.equal(page_.touchAction, 'none');
         assert.equal(page_.canvasTouchAction, 'none');
         assert.equal(page_.scrollable, false);
         assert.match(page_.viewport, /viewport-fit=cover/);

         await page.waitForSelector('#loading.done', {state: 'attached'});
         await page.waitForTimeout(600);  // the loading screen's fade
         const shot = await page.screenshot({path: join(OUTPUT, 'portrait.png')});
         const variety = await pictureVariety(page, shot);
         assert.equal(variety.width, 390 * 3);
         assert.ok(variety.colours > 200 && variety.commonest < 0.5,
                   `the picture looks blank: ${JSON.stringify(variety)}`);
         assert.deepEqual(errors, []);
         await context.close();
       });

  test('a finger\'s tap on a button of the menu reaches it once, and the keyboard reaches the game', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openMenu(context, url);
    assert.equal((await summary(page)).music, '1');
    assert.ok(await tapObject(page, 'Music'), 'the menu\'s music switch is on the screen');
    await waitForSummary(page, 'music', (v) => v === '0');
    // A touch is not counted again as the mouse click a browser could make of it.
    await page.waitForTimeout(500);
    assert.equal((await summary(page)).music, '0');
    // A touch beside the switches is no tap on them.
    await page.touchscreen.tap(195, 420);
    await page.waitForTimeout(300);
    assert.equal((await summary(page)).music, '0');
    // The keyboard reaches the game too: Escape is the back key, which asks before quitting.
    await page.keyboard.press('Escape');
    await waitForSummary(page, 'menu_dialog', (v) => v === 'Confirm');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a returning player\'s tap on "Start" starts the level', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openGame(context, url, MENU);
    // A player who finished the tutorial goes straight into the level.
    const saves = await page.evaluate(() => window.mirage.saves);
    assert.equal(await page.evaluate(() => window.mirage.setSetting('completeTutorial', 1)), true);
    await page.waitForFunction((n) => window.mirage.saves > n, saves);
    await page.reload();
    await waitForScene(page, MENU_SCENE, 60000);
    await waitForSummary(page, 'tutorial_completed', (v) => v === '1');
    await page.waitForTimeout(MENU_FADE_MS);
    assert.ok(await tapObject(page, 'Start'), 'the start button is on the screen');
    await waitForScene(page, 'Desert', 60000);
    const pairs = await summary(page);
    assert.equal(pairs.level, '1');
    assert.equal(pairs.levels_completed, '0');
    // The level runs: play time goes on and the player's car is on the road, not caught.
    await waitForSummary(page, 'game_seconds', (v) => Number(v) > Number(pairs.game_seconds) + 2);
    assert.equal((await summary(page)).caught, '0');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a notched phone\'s safe area reaches the game, and turning the phone resizes the game\'s screen', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    const cdp = await context.newCDPSession(page);
    const notch = (insets) => cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
    await notch({top: 47, right: 0, bottom: 34, left: 0});
    await page.goto(url + MENU);
    await waitForStatus(page, ['running']);
    // Each reading is of one moment: the resolution governor may change the pixel ratio between two.
    let screen = await page.evaluate(() => window.mirage.screen());
    let ratio = screen.width / 390;
    assert.equal(screen.height, Math.round(844 * ratio));
    assert.deepEqual(screen.safeArea, {top: 47 * ratio, right: 0, bottom: 34 * ratio, left: 0});

    // Held sideways the notch is at a side; the game's screen and its taps follow.
    await notch({top: 0, right: 44, bottom: 21, left: 47});
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => window.mirage.screen().width > window.mirage.screen().height);
    await waitForScene(page, MENU_SCENE, 60000);
    await page.waitForTimeout(MENU_FADE_MS);
    screen = await page.evaluate(() => window.mirage.screen());
    ratio = screen.width / 844;
    assert.equal(screen.height, Math.round(390 * ratio));
    assert.deepEqual(screen.safeArea, {top: 0, right: 44 * ratio, bottom: 21 * ratio, left: 47 * ratio});
    assert.ok(await tapObject(page, 'Music'));
    await waitForSummary(page, 'music', (v) => v === '0');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the music switched off in the menu is still off after a reload, in the same browser only', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openMenu(context, url);
    assert.equal(await page.evaluate(() => window.mirage.setting('music', -1)), -1);
    const saves = await page.evaluate(() => window.mirage.saves);
    assert.ok(await tapObject(page, 'Music'));
    await waitForSummary(page, 'music', (v) => v === '0');
    await page.waitForFunction((n) => window.mirage.saves > n, saves);
    await page.reload();
    await waitForScene(page, MENU_SCENE, 60000);
    assert.equal(await page.evaluate(() => window.mirage.setting('music', -1)), 0);
    assert.equal((await summary(page)).music, '0');
    assert.deepEqual(errors, []);
    await context.close();

    const stranger = await browser.newContext(PHONE_PORTRAIT);
    const other = await openMenu(stranger, url);
    assert.equal(await other.page.evaluate(() => window.mirage.setting('music', -1)), -1);
    assert.equal((await summary(other.page)).music, '1');
    await stranger.close();
  });

  test('a hidden tab pauses the game, its sound and its wake lock, and a visible one goes on', async () => {
    const context = await browser.newContext(PHONE_LANDSCAPE);
    const {page, errors} = await openGame(context, url, MENU);
    await page.touchscreen.tap(422, 100);  // the first touch lets the sound start
    await waitForSound(page, 'running');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    const wakeLock = await page.evaluate(() => 'wakeLock' in navigator);
    if (wakeLock) await page.waitForFunction(() => window.mirage.holdsWakeLock());

    await setHidden(true);
    if (wakeLock) await page.waitForFunction(() => !window.mirage.holdsWakeLock());
    const hiddenAt = Number((await summary(page)).game_seconds);
    await waitForSound(page, 'suspended');
    await page.waitForTimeout(700);
    assert.equal(Number((await summary(page)).game_seconds), hiddenAt, 'game time stands while hidden');

    await setHidden(false);
    await waitForSummary(page, 'game_seconds', (v) => Number(v) > hiddenAt + 0.3);
    await waitForSound(page, 'running');
    if (wakeLock) await page.waitForFunction(() => window.mirage.holdsWakeLock());
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a graphics context the browser takes away and gives back is drawn into again', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openGame(context, url, MENU);
    const warnings = [];
    page.on('console', (m) => m.type() === 'warning' && m.text().startsWith('WebGL') && warnings.push(m.text()));
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForTimeout(300);
    const lostAt = Number((await summary(page)).frames);
    await page.waitForTimeout(300);
    assert.equal(Number((await summary(page)).frames), lostAt, 'no frames without a context');
    await page.evaluate(() => window.loseContext.restoreContext());
    await waitForSummary(page, 'frames', (v) => Number(v) > lostAt + 30);
    const variety = await pictureVariety(page, await page.screenshot());
    assert.ok(variety.colours > 200 && variety.commonest < 0.5, `blank after the restore: ${JSON.stringify(variety)}`);
    assert.deepEqual(errors, []);
    assert.deepEqual(warnings, []);
    await context.close();
  });

  test('the full-screen button takes the page full screen, and a touch on the game puts it away', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openGame(context, url, MENU);
    const allowed = await page.evaluate(() => document.fullscreenEnabled);
    const button = page.locator('#fullscreen');
    if (!allowed) {
      assert.equal(await button.isVisible(), false);
    } else {
      await button.tap();
      await page.waitForFunction(() => !!document.fullscreenElement);
      await page.waitForFunction(() => document.getElementById('fullscreen').hidden);
      // Back out of full screen the button is offered again, until the player touches the game.
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => !document.getElementById('fullscreen').hidden);
      await page.touchscreen.tap(195, 500);
      await page.waitForFunction(() => document.getElementById('fullscreen').hidden);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a wrong game flag in the address stops the start with the game\'s own message', async () => {
    const context = await browser.newContext(PHONE_PORTRAIT);
    const {page, errors} = await openGame(context, url, '?scene=DriveTest&police=99');
    assert.equal(await page.evaluate(() => window.mirage.status), 'failed');
    const text = await page.locator('#message-text').textContent();
    assert.match(text, /police/);
    assert.ok(errors.some((e) => e.includes('police')), `errors: ${errors}`);
    await context.close();
  });
});
