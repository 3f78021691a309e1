// The browser build in Debian's headless Chromium (WebGL 2 on SwiftShader),
// driven with puppeteer-core: it loads cleanly, draws the menu, takes touches,
// keeps progress across reloads and lays out inside a phone's screen.
// Run by scripts/test through scripts/web test; needs build/web/site.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { spawn } = require("node:child_process");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");
const { decodePng } = require("./png.js");

const root = path.resolve(__dirname, "..", "..");
const site = process.env.STACKYARD_SITE || path.join(root, "build", "web", "site");
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server, base, browser, profile;

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

before(async () => {
  server = spawn("python3", [path.join(root, "tools", "serve_site.py"), "--quiet", "--port", "0", site]);
  base = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    server.stderr.on("data", (chunk) => process.stderr.write(chunk));
    server.on("exit", (code) => reject(new Error(`serve_site.py stopped (${code})`)));
  });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--no-default-browser-check", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ["--headless"] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page on the phone viewport with every console line and page error kept.
async function openPage(viewport = PHONE, beforeLoad = null, ...args) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => lines.push({ type: "pageerror", text: error.message }));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad, ...args);
  return { context, page, lines };
}

async function load(page) {
  await page.goto(base, { waitUntil: "load" });
  await waitForFrames(page, 5);
}

async function waitForFrames(page, frames) {
  await page.waitForFunction(
    (count) => window.stackyard && window.stackyard.firstFrameMs !== null &&
      window.stackyard.probe().frame >= count, { timeout: 60000, polling: 50 }, frames);
  const start = await page.evaluate(() => window.stackyard.probe().frame);
  await page.waitForFunction((count) => window.stackyard.probe().frame >= count,
    { timeout: 60000, polling: 50 }, start + frames);
}

const probe = (page) => page.evaluate(() => window.stackyard.probe());

// A widget's centre in CSS pixels from the top-left, from the probe's pixels.
function centreOf(state, name, dpr) {
  const widget = state.widgets.find((w) => w.name === name);
  assert.ok(widget, `widget ${name} is on screen`);
  const [x, y, w, h] = widget.rect;
  return { x: (x + w / 2) / dpr, y: (state.screen[1] - (y + h / 2)) / dpr };
}

// Opens the menu's settings panel and gives the centre of its sound switch.
async function openSettings(page) {
  const menu = await probe(page);
  const gear = centreOf(menu, "SettingsButton", PHONE.deviceScaleFactor);
  await page.touchscreen.tap(gear.x, gear.y);
  await page.waitForFunction(() => window.stackyard.probe().widgets.some((w) => w.name === "Sound"),
    { timeout: 10000, polling: 50 });
  return centreOf(await probe(page), "Sound", PHONE.deviceScaleFactor);
}

const errorsOf = (lines) => lines.filter((l) => l.type === "error" || l.type === "pageerror");

test("the menu loads with no console error and is drawn on the canvas", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  const state = await probe(page);
  assert.deepEqual(errorsOf(lines), []);
  assert.deepEqual(state.screen, [1170, 2532], "the canvas is the screen in device pixels");
  assert.equal(state.running, false);
  const png = decodePng(await page.screenshot({ type: "png" }));
  assert.equal(png.width, 1170);
  // The TAP TO PLAY button is green a little inside its left edge (clear of the label).
  const button = state.widgets.find((w) => w.name === "TapToPlay");
  const [bx, by, , bh] = button.rect;
  const [r, g, b] = png.pixel(Math.round(bx + 20), Math.round(state.screen[1] - (by + bh / 2)));
  assert.ok(g > 150 && g > r + 60 && g > b + 40, `button pixel ${r},${g},${b} is green`);
  // The title's letters are white on the sky.
  const title = state.widgets.find((w) => w.name === "Title");
  let white = 0;
  const [tx, ty, tw, th] = title.rect;
  for (let x = tx; x < tx + tw; x += 4) {
    const [pr, pg, pb] = png.pixel(Math.round(x), Math.round(state.screen[1] - (ty + th / 2)));
    if (pr > 235 && pg > 235 && pb > 235) white++;
  }
  assert.ok(white > 20, `title row has white letter pixels (${white})`);
  // The scene is drawn: many colours, not one clear colour.
  const colours = new Set();
  for (let y = 0; y < png.height; y += 37) {
    for (let x = 0; x < png.width; x += 37) colours.add(png.pixel(x, y).slice(0, 3).join(","));
  }
  assert.ok(colours.size > 40, `${colours.size} distinct colours sampled`);
  await context.close();
});

test("a touch on TAP TO PLAY starts the level and a drag moves the player", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  const menu = await probe(page);
  const at = centreOf(menu, "TapToPlay", PHONE.deviceScaleFactor);
  assert.equal(await page.evaluate(() => window.stackyard.audioState()), "none", "no sound before a touch");
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => window.stackyard.probe().running, { timeout: 20000, polling: 50 });
  await page.waitForFunction(() => window.stackyard.audioState() === "running", { timeout: 10000, polling: 50 });
  const events = await page.evaluate(() => window.stackyard.events);
  assert.ok(events.some((e) => e.event === "progression" && e.status === "start"),
    `a start event was reported: ${JSON.stringify(events)}`);

  const from = (await probe(page)).player;
  const x = PHONE.width / 2, y = PHONE.height * 0.6;
  await page.touchscreen.touchStart(x, y);
  for (let step = 1; step <= 30; step++) {
    await page.touchscreen.touchMove(x, y - step * 3);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await waitForFrames(page, 30);
  await page.touchscreen.touchEnd();
  const to = (await probe(page)).player;
  const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
  assert.ok(moved > 1.0, `the player moved ${moved.toFixed(2)} m (from ${from} to ${to})`);
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});

test("a reload keeps the coins, the level and the sound choice made in the settings", async () => {
  const { context, page } = await openPage();
  await load(page);
  assert.equal((await probe(page)).money, 0, "a fresh page starts with no coins");
  // Progress as a finished level leaves it, then the game's own write of the sound toggle.
  await page.evaluate(() => localStorage.setItem("stackyard.store", '{"Level":1,"Money":150}'));
  await page.reload({ waitUntil: "load" });
  await waitForFrames(page, 5);
  let state = await probe(page);
  assert.equal(state.money, 150);
  assert.equal(state.level, 1);
  assert.equal(state.muted, false);
  const sound = await openSettings(page);
  await page.touchscreen.tap(sound.x, sound.y);
  await page.waitForFunction(() => window.stackyard.probe().muted, { timeout: 10000, polling: 50 });
  await page.reload({ waitUntil: "load" });
  await waitForFrames(page, 5);
  state = await probe(page);
  assert.deepEqual([state.money, state.level, state.muted], [150, 1, true]);
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem("stackyard.store"))),
    { Level: 1, Money: 150, SoundMuted: 1 });
  await context.close();
});

test("damaged or foreign saved values are ignored with one console line each", async () => {
  const cases = [
    { text: '{"Money":"lots","Level":2}', money: 0, level: 2, says: /"Money".*not a whole number/ },
    { text: '{"Money":99999999999,"Level":1}', money: 0, level: 1, says: /"Money".*not a whole number/ },
    { text: "}{ not json", money: 0, level: 0, says: /not a JSON object/ },
  ];
  for (const c of cases) {
    // Seeded before the page's own scripts run, on its first load only.
    const { context, page, lines } = await openPage(PHONE, (text) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("stackyard.store", text);
        sessionStorage.setItem("seeded", "1");
      }
    }, c.text);
    await load(page);
    const state = await probe(page);
    assert.deepEqual([state.money, state.level], [c.money, c.level], c.text);
    const said = lines.filter((l) => /stackyard/.test(l.text) && c.says.test(l.text));
    assert.equal(said.length, 1, `${c.text}: ${JSON.stringify(lines)}`);
    assert.deepEqual(errorsOf(lines), []);
    await context.close();
  }
});

test("a phone viewport lays the UI out inside the screen", async () => {
  for (const viewport of [PHONE, { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]) {
    const { context, page } = await openPage(viewport);
    await load(page);
    const state = await probe(page);
    const [width, height] = state.screen;
    if (viewport.width < viewport.height) {
      assert.deepEqual(state.screen, [viewport.width * 3, viewport.height * 3]);
    } else {
      // Landscape: a portrait column in the middle, letterboxed.
      assert.equal(height, viewport.height * 3);
      assert.ok(Math.abs(width - Math.round(height * 9 / 16)) <= 2, `column ${width}x${height}`);
    }
    const shown = state.widgets.filter((w) => w.alpha > 0.01);
    assert.ok(shown.length > 10);
    for (const w of shown) {
      const [x, y, ww, hh] = w.rect;
      assert.ok(x >= -1 && y >= -1 && x + ww <= width + 1 && y + hh <= height + 1,
        `${w.name} [${w.rect}] inside ${width}x${height}`);
    }
    await context.close();
  }
});

test("the screen's safe insets keep the UI clear of a notch and a home bar", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  // As a phone's browser reports env(safe-area-inset-*): 50 CSS pixels at the
  // top, 30 at the bottom (the page reads them back from this element).
  await page.evaluate(() => {
    document.getElementById("safe-insets").style.padding = "50px 0px 30px 0px";
    window.dispatchEvent(new Event("resize"));
  });
  await waitForFrames(page, 5);
  const state = await probe(page);
  const [width, height] = state.screen;
  const top = 50 * PHONE.deviceScaleFactor, bottom = 30 * PHONE.deviceScaleFactor;
  const shown = state.widgets.filter((w) => w.alpha > 0.01);
  assert.ok(shown.some((w) => w.name === "TapToPlay") && shown.some((w) => w.name === "LevelBadge"));
  for (const w of shown) {
    const [x, y, ww, hh] = w.rect;
    assert.ok(x >= -1 && x + ww <= width + 1 && y >= bottom - 1 && y + hh <= height - top + 1,
      `${w.name} [${w.rect}] inside the safe area of ${width}x${height}`);
  }
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});

test("without WebGL 2 the page says so and downloads nothing", async () => {
  const { context, page, lines } = await openPage(PHONE, () => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  const fetched = [];
  page.on("request", (request) => fetched.push(request.url()));
  await page.goto(base, { waitUntil: "load" });
  const text = await page.$eval("#problem", (e) => getComputedStyle(e).display !== "none" ? e.textContent : "");
  assert.match(text, /needs WebGL 2/);
  assert.ok(!fetched.some((url) => /\.(wasm|data)$/.test(url)), fetched.join(" "));
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});

test("a hidden page runs no frames and picks up again when shown", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAt = (await probe(page)).frame;
  await new Promise((resolve) => setTimeout(resolve, 700));
  assert.ok((await probe(page)).frame - hiddenAt <= 1, "no frames while hidden");
  await setHidden(false);
  await waitForFrames(page, 5);
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});

test("a save the browser refuses is reported once and the game plays on", async () => {
  const { context, page, lines } = await openPage(PHONE, () => {
    Storage.prototype.setItem = function () {
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  await load(page);
  const sound = await openSettings(page);
  for (const muted of [true, false]) {
    await page.touchscreen.tap(sound.x, sound.y);
    await page.waitForFunction((m) => window.stackyard.probe().muted === m, { timeout: 10000, polling: 50 }, muted);
  }
  await waitForFrames(page, 5);
  const refused = lines.filter((l) => /refused to save progress/.test(l.text));
  assert.equal(refused.length, 1, JSON.stringify(lines));
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});
