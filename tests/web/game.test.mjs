// The web build in a real browser: the first screen, the menu as the native build draws it, touch taps
// on the settings, a saved setting surviving a reload, the frame rate, and a life played for a few turns.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as p from './page.js';

let server, browser;
before(async () => {
  server = await p.startServer();
  browser = await p.launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// Canvas positions (1080 × 1920, y up) of the controls the tests tap, from the layouts.
const SettingsButton = [970, 1810];
const MusicToggle = [724, 1150];
const MusicToggleBox = [628, 1102, 192, 96];
const CloseSettings = [924, 1364];
const NewLife = [540, 650];
const AddTalent = [[910, 1402], [910, 1126], [910, 852]];
const NextStep = [540, 236];
const SecondSword = [540, 1060];
const StoryContinue = [540, 664];    // the opening story's "continue", also its middle choice
const SeedInput = [430, 364];        // the seed field under the sword offer
const Cultivate = [540, 200];
const TopBar = [0, 1640, 1080, 280];       // realm, cultivation bar, attributes
const Rows = [20, 880, 1040, 760];         // the cards of the board and the life and attack strip
const Seed = '1-424242';

// Opens the page and waits for the menu: the splash screen hands over to it after the login.
async function openToMenu() {
  const page = await p.open(browser, server.url);
  await p.firstScreenShown(page);
  await p.allLoaded(page);
  await p.sleep(4500);
  return page;
}

function nativePreview(layout, name) {
  const out = path.join(p.shots, name + '-native.png');
  if (!existsSync(p.nativeBinary)) return null;
  execFileSync(p.nativeBinary, ['--preview', layout, '--out', out, '--size', `${p.W}x${p.H}`],
               { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  return out;
}

test('the first screen shows from the first package, the rest arrives behind it', async () => {
  const page = await p.open(browser, server.url);
  await p.firstScreenShown(page);
  const first = await page.evaluate(() => ({
    hasMenuLayout: FS.analyzePath('/assets/UIPanel/MenuPanel.prefab').exists,
    hasSplashLayout: FS.analyzePath('/assets/UIPanel/SplashPanel.prefab').exists,
  }));
  assert.ok(first.hasSplashLayout, 'the splash layout is in the first package');
  await p.screenshot(page, 'splash-web');
  await p.allLoaded(page);
  const later = await page.evaluate(() => FS.analyzePath('/assets/UIPanel/MenuPanel.prefab').exists);
  assert.ok(later, 'the rest of the assets arrived');
  await p.sleep(1000);
  const missing = page.lines.filter((l) => /asset missing|cannot decode|pageerror|Aborted/.test(l));
  assert.deepEqual(missing, [], 'no asset went missing and nothing failed');
  await page.close();
});

test('the menu looks as the native build draws it', async () => {
  const page = await openToMenu();
  const web = await p.screenshot(page, 'menu-web');
  const native = nativePreview('UIPanel/MenuPanel', 'menu');
  if (native) {
    // The native preview shows every button; a fresh record hides "continue", and the title bobs:
    // compare the picture above the buttons and the two buttons below it.
    const top = await p.difference(page, web, native, [0, 1100, 1080, 820]);
    const bottom = await p.difference(page, web, native, [0, 200, 1080, 560]);
    assert.ok(top < 6, `the top of the menu differs from the native one by ${top.toFixed(2)}`);
    assert.ok(bottom < 6, `the buttons differ from the native ones by ${bottom.toFixed(2)}`);
  }
  const fps = await p.frameRate(page);
  console.log(`# menu frame rate in headless chromium on SwiftShader: ${fps.toFixed(1)} fps`);
  assert.ok(fps > 10, `the page draws (${fps.toFixed(1)} fps)`);
  await page.close();
});

test('a setting tapped on survives a reload', async () => {
  const page = await openToMenu();
  await p.tap(page, ...SettingsButton);
  await p.sleep(1200);
  const before = await p.screenshot(page, 'settings-before');
  await p.tap(page, ...MusicToggle);
  await p.sleep(800);
  const toggled = await p.screenshot(page, 'settings-toggled');
  const change = await p.difference(page, before, toggled, MusicToggleBox);
  assert.ok(change > 8, `the music toggle shows the tap (${change.toFixed(2)})`);
  await page.waitForFunction(() => !Module.persistPending(), { timeout: 10000 });

  await page.reload();
  await p.firstScreenShown(page);
  await p.allLoaded(page);
  await p.sleep(4500);
  await p.tap(page, ...SettingsButton);
  await p.sleep(1200);
  const reloaded = await p.screenshot(page, 'settings-reloaded');
  const kept = await p.difference(page, toggled, reloaded, MusicToggleBox);
  assert.ok(kept < 3, `the toggle is as it was left before the reload (${kept.toFixed(2)})`);
  // Put it back, so the next run starts from the same record.
  await p.tap(page, ...MusicToggle);
  await p.sleep(500);
  await page.waitForFunction(() => !Module.persistPending(), { timeout: 10000 });
  await p.tap(page, ...CloseSettings);
  await page.close();
});

// The native run of the same life: the same seed and the same choices, by the script's names for what
// the page taps by position. Returns the screenshots it took, by name.
function nativeLife(steps) {
  const shotsOf = {};
  if (!existsSync(p.nativeBinary)) return null;
  const script = path.join(p.shots, 'life-native.jsonl');
  const data = path.join(p.shots, 'life-native-data');
  rmSync(data, { recursive: true, force: true });
  mkdirSync(p.shots, { recursive: true });
  const lines = [];
  for (const s of steps) {
    if (s.shot) {
      shotsOf[s.shot] = path.join(p.shots, s.shot + '-native.png');
      lines.push({ screenshot: shotsOf[s.shot] });
    } else lines.push(s);
  }
  writeFileSync(script, lines.map((c) => JSON.stringify(c)).join('\n') + '\n');
  execFileSync(p.nativeBinary, ['--headless', '--script', script, '--data', data],
               { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  return shotsOf;
}

test('a life played by taps: talents, a seed, a sword, the opening story, then turns', async () => {
  const native = nativeLife([
    { advance: 3 }, { click: 'MenuPanel/F_NewGameBtn' }, { advance: 0.5 },
    { click: 'ChooseAttributePanel/S_AddBtn[0]' }, { advance: 0.4 },
    { click: 'ChooseAttributePanel/S_AddBtn[1]' }, { advance: 0.4 },
    { click: 'ChooseAttributePanel/S_AddBtn[2]' }, { advance: 0.4 },
    { click: 'ChooseAttributePanel/F_EnterBtn' }, { advance: 0.4 },
    { type: ['ChooseAttributePanel/F_Input', Seed] }, { advance: 0.2 },
    { click: 'ChooseAttributePanel/S_Btn[1]' }, { advance: 0.4 },
    { click: 'ChooseAttributePanel/F_EnterBtn' }, { advance: 1.5 }, { shot: 'life-start' },
    // The story's pages: continue, continue, the middle one of three choices, continue, confirm.
    { click: 'EventPanel/F_Item' }, { advance: 1.2 }, { click: 'EventPanel/F_Item' }, { advance: 1.2 },
    { click: 'EventPanel/F_Item[1]' }, { advance: 1.2 }, { click: 'EventPanel/F_Item' }, { advance: 1.2 },
    { click: 'EventPanel/F_Item' }, { advance: 1.2 },
    { click: 'MainPanel/F_CultivateBtn' }, { advance: 1.2 }, { click: 'MainPanel/F_CultivateBtn' }, { advance: 1.2 },
    { click: 'MainPanel/F_CultivateBtn' }, { advance: 1.2 }, { shot: 'life-turns' },
  ]);

  const page = await openToMenu();
  await p.tap(page, ...NewLife);
  await p.sleep(1000);
  for (const add of AddTalent) {
    await p.tap(page, ...add);
    await p.sleep(500);
  }
  await p.tap(page, ...NextStep);
  await p.sleep(800);
  // The seed is typed as on a phone's keyboard: a tap on the field, the drawn number erased, then keys.
  await p.tap(page, ...SeedInput);
  await p.sleep(300);
  for (let i = 0; i < 24; ++i) await page.keyboard.press('Backspace', { delay: 10 });
  await p.typeText(page, Seed);
  await p.sleep(300);
  await p.tap(page, ...SecondSword);
  await p.sleep(600);
  await p.tap(page, ...NextStep);
  await p.sleep(1500);
  const start = await p.screenshot(page, 'life-start-web');
  if (native) {
    const top = await p.difference(page, start, native['life-start'], TopBar);
    assert.ok(top < 6, `the main screen's top bar differs from the native one by ${top.toFixed(2)}`);
  }

  // The life opens with its story: each tap turns a page, and the last one closes it.
  let before = start;
  for (let i = 0; i < 5; ++i) {
    await p.tap(page, ...StoryContinue);
    await p.sleep(1300);
    const now = await p.screenshot(page, `life-story-${i + 1}-web`);
    const change = await p.difference(page, before, now, [100, 1000, 880, 600]);
    assert.ok(change > 2, `tap ${i + 1} on the story changes the page (${change.toFixed(2)})`);
    before = now;
  }
  for (let i = 0; i < 3; ++i) {
    await p.tap(page, ...Cultivate);
    await p.sleep(1300);
  }
  const turns = await p.screenshot(page, 'life-turns-web');
  if (native) {
    // Same seed, same choices: the same realm, cultivation and attributes, and the same cards drawn.
    const top = await p.difference(page, turns, native['life-turns'], TopBar);
    const rows = await p.difference(page, turns, native['life-turns'], Rows);
    assert.ok(top < 6, `after three turns the top bar differs from the native one by ${top.toFixed(2)}`);
    assert.ok(rows < 8, `after three turns the board differs from the native one by ${rows.toFixed(2)}`);
  }
  const failures = page.lines.filter((l) => /asset missing|cannot decode|pageerror|Aborted/.test(l));
  assert.deepEqual(failures, []);
  await page.close();
});
