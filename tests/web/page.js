// Helpers for driving the web build: a server for the site, Debian's chromium through puppeteer-core,
// taps at game positions, and picture comparison done by the browser's own canvas.
import { spawn } from 'node:child_process';
import { readFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.JX_WEB_SITE || path.join(root, 'build-web/site');
export const shots = process.env.JX_WEB_SHOTS || path.join(root, 'build-web/screenshots');
export const nativeBinary = process.env.JX_NATIVE_BINARY || path.join(root, 'build/src/jianxiu');

// The phone the tests hold: the native previews' size, touch only.
export const W = 540, H = 960;

export async function startServer() {
  const proc = spawn('/usr/bin/python3', [path.join(root, 'web/serve.py'), site, '--port', '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    proc.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
    proc.stdout.on('data', (d) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve(m[1]);
    });
  });
  return { url, stop: () => proc.kill() };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // WebGL without a GPU is SwiftShader's; root in CI needs no sandbox.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the game; collects the page's console lines and errors.
export async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  await page.goto(url);
  return page;
}

export const firstScreenShown = (page, timeout = 60000) =>
  page.waitForFunction(() => window.Module && Module.calledRun, { timeout, polling: 50 });
export const allLoaded = (page, timeout = 60000) =>
  page.waitForFunction(() => document.getElementById('loading').className === 'done', { timeout, polling: 50 });
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Taps at a position in the game's 1080 × 1920 canvas units, y up, as a finger would.
export async function tap(page, x, y) {
  await page.touchscreen.tap(x * W / 1080, (1920 - y) * H / 1920);
}

// Types on the keyboard. Puppeteer's own key for '-' sends no text, so the page would get no keypress,
// which is where SDL reads typed text from: that key is pressed with its text given.
export async function typeText(page, text) {
  for (const c of text) {
    if (c === '-') {
      await page.keyboard.down('Minus', { text: '-' });
      await page.keyboard.up('Minus');
    } else {
      await page.keyboard.type(c);
    }
    await sleep(30);
  }
}

export async function screenshot(page, name) {
  await mkdir(shots, { recursive: true });
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

// Mean absolute difference of two pictures of the same size, per channel, 0..255, inside a box of
// game canvas units [x, y, w, h] (y up) or the whole picture.
export async function difference(page, fileA, fileB, box) {
  const [a, b] = await Promise.all([fileA, fileB].map(async (f) => (await readFile(f)).toString('base64')));
  return page.evaluate(async (a, b, box, W, H) => {
    const load = (d) => new Promise((res, rej) => { const i = new Image(); i.onload = () => res(i); i.onerror = rej; i.src = 'data:image/png;base64,' + d; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const read = (img) => {
      const c = document.createElement('canvas'); c.width = W; c.height = H;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0, W, H);
      const [x, y, w, h] = box ? [box[0] * W / 1080, (1920 - box[1] - box[3]) * H / 1920, box[2] * W / 1080, box[3] * H / 1920] : [0, 0, W, H];
      return g.getImageData(Math.round(x), Math.round(y), Math.round(w), Math.round(h)).data;
    };
    const da = read(ia), db = read(ib);
    let sum = 0, n = 0;
    for (let i = 0; i < da.length; i += 4) {
      for (let k = 0; k < 3; ++k) sum += Math.abs(da[i + k] - db[i + k]);
      n += 3;
    }
    return sum / n;
  }, a, b, box || null, W, H);
}

// Frames per second the page shows over `ms`.
export const frameRate = (page, ms = 3000) => page.evaluate((ms) => new Promise((resolve) => {
  let frames = 0; const start = performance.now();
  const step = (t) => { frames++; if (t - start < ms) requestAnimationFrame(step); else resolve(frames * 1000 / (t - start)); };
  requestAnimationFrame(step);
}), ms);
