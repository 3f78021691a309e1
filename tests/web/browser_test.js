// The browser build in Debian's headless Chromium (WebGL 2 on SwiftShader),
// driven with puppeteer-core: it loads cleanly, draws the menu, takes touches,
// plays sound through a worklet, keeps progress in IndexedDB across reloads
// and a killed browser, lays out inside a phone's screen, comes back from a
// lost GL context, and installs and opens offline.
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

// The render scale stays at 1 (a busy machine would change it mid-test).
const FIXED = "?scale=fixed";

let server, base, browser, profile;

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

// tools/serve_site.py on a free port (the built site, or `folder`); resolves
// to it and its address.
async function serveSite(folder = site) {
  const process_ = spawn("python3", [path.join(root, "tools", "serve_site.py"), "--quiet", "--port", "0", folder]);
  const address = await new Promise((resolve, reject) => {
    let text = "";
    process_.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    process_.stderr.on("data", (chunk) => process.stderr.write(chunk));
    process_.on("exit", (code) => reject(new Error(`serve_site.py stopped (${code})`)));
  });
  return { process: process_, address };
}

// Headless Chromium on the given profile folder.
function launchChromium(folder) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-gpu", "--disable-quic", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--no-default-browser-check", `--user-data-dir=${folder}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ["--headless"] });
}

before(async () => {
  ({ process: server, address: base } = await serveSite());
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-chromium-"));
  browser = await launchChromium(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page on the phone viewport with every console line and page error kept,
// in a fresh context of its own (the browser's own one with `installable`:
// Chromium does not install from an incognito one).
async function openPage(viewport = PHONE, beforeLoad = null, ...args) {
  const context = beforeLoad === "installable" ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  if (beforeLoad === "installable") beforeLoad = null;
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => lines.push({ type: "pageerror", text: error.message }));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad, ...args);
  return { context, page, lines };
}

async function load(page, query = FIXED) {
  await page.goto(base + query, { waitUntil: "load" });
  await waitForFrames(page, 5);
}

async function waitForFrames(page, frames) {
  await page.waitForFunction(
    (count) => window.stackyard && window.stackyard.firstFrameMs !== null &&
      window.stackyard.probe().frame >= count, { timeout: 120000, polling: 50 }, frames);
  const start = await page.evaluate(() => window.stackyard.probe().frame);
  await page.waitForFunction((count) => window.stackyard.probe().frame >= count,
    { timeout: 60000, polling: 50 }, start + frames);
}

const probe = (page) => page.evaluate(() => window.stackyard.probe());

// Canvas pixels a CSS pixel (the page caps the device's ratio at 2).
const canvasRatio = (state, viewport = PHONE) => state.screen[1] / viewport.height;

// A widget's centre in CSS pixels from the top-left, from the probe's pixels.
function centreOf(state, name, viewport = PHONE) {
  const widget = state.widgets.find((w) => w.name === name);
  assert.ok(widget, `widget ${name} is on screen`);
  const [x, y, w, h] = widget.rect;
  const ratio = canvasRatio(state, viewport);
  return { x: (x + w / 2) / ratio, y: (state.screen[1] - (y + h / 2)) / ratio };
}

// The save as the page keeps it in IndexedDB (undefined when there is none).
const savedText = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("stackyard", 1);
  open.onsuccess = () => {
    const get = open.result.transaction("saves").objectStore("saves").get("stackyard.store");
    get.onsuccess = () => { open.result.close(); resolve(get.result); };
    get.onerror = () => reject(get.error);
  };
  open.onerror = () => reject(open.error);
}));

// Opens the menu's settings panel and gives the centre of its sound switch.
async function openSettings(page) {
  const menu = await probe(page);
  const gear = centreOf(menu, "SettingsButton");
  await page.touchscreen.tap(gear.x, gear.y);
  await page.waitForFunction(() => window.stackyard.probe().widgets.some((w) => w.name === "Sound"),
    { timeout: 10000, polling: 50 });
  return centreOf(await probe(page), "Sound");
}

const errorsOf = (lines) => lines.filter((l) => l.type === "error" || l.type === "pageerror");

test("the menu loads with no console error and is drawn on the canvas", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  const state = await probe(page);
  assert.deepEqual(errorsOf(lines), []);
  assert.deepEqual(state.screen, [780, 1688], "the canvas is the screen at a pixel ratio of 2, not 3");
  assert.equal(state.running, false);
  const png = decodePng(await page.screenshot({ type: "png" }));
  assert.equal(png.width, 1170);
  // Screenshot pixels a canvas pixel.
  const k = png.width / state.screen[0];
  const at = (x, y) => png.pixel(Math.round(x * k), Math.round((state.screen[1] - y) * k));
  // The TAP TO PLAY button is green (dark enough for its white label) a little
  // inside its left edge (clear of the label).
  const button = state.widgets.find((w) => w.name === "TapToPlay");
  const [bx, by, , bh] = button.rect;
  const [r, g, b] = at(bx + 20, by + bh / 2);
  assert.ok(g > 100 && g > r + 60 && g > b + 40, `button pixel ${r},${g},${b} is green`);
  // The title's letters are white on the sky.
  const title = state.widgets.find((w) => w.name === "Title");
  let white = 0;
  const [tx, ty, tw, th] = title.rect;
  for (let x = tx; x < tx + tw; x += 4) {
    const [pr, pg, pb] = at(x, ty + th / 2);
    if (pr > 235 && pg > 235 && pb > 235) white++;
  }
  assert.ok(white > 12, `title row has white letter pixels (${white})`);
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
  const at = centreOf(menu, "TapToPlay");
  assert.equal(await page.evaluate(() => window.stackyard.audioState()), "none", "no sound before a touch");
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => window.stackyard.probe().running, { timeout: 20000, polling: 50 });
  await page.waitForFunction(() => window.stackyard.audioState() === "running", { timeout: 10000, polling: 50 });
  // The worklet pulls the game's samples: a second of them comes in about a second.
  await page.waitForFunction(() => window.stackyard.audioFrames > 44100, { timeout: 10000, polling: 50 });
  assert.equal(await page.evaluate(() => window.stackyard.audioPath), "worklet");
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

test("progress moves from localStorage to IndexedDB and a reload keeps it and the sound choice", async () => {
  const { context, page } = await openPage();
  await load(page);
  assert.equal((await probe(page)).money, 0, "a fresh page starts with no coins");
  // What an older version of the page kept, then the game's own write of the sound toggle.
  await page.evaluate(() => localStorage.setItem("stackyard.store", '{"Level":1,"Money":150}'));
  await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("stackyard", 1);
    open.onsuccess = () => {
      const clear = open.result.transaction("saves", "readwrite");
      clear.objectStore("saves").clear();
      clear.oncomplete = () => { open.result.close(); resolve(); };
    };
  }));
  await page.reload({ waitUntil: "load" });
  await waitForFrames(page, 5);
  let state = await probe(page);
  assert.deepEqual([state.money, state.level, state.muted], [150, 1, false]);
  assert.equal(await savedText(page), '{"Level":1,"Money":150}', "moved into IndexedDB");
  await page.waitForFunction(() => localStorage.getItem("stackyard.store") === null, { timeout: 5000, polling: 50 });
  const sound = await openSettings(page);
  await page.touchscreen.tap(sound.x, sound.y);
  await page.waitForFunction(() => window.stackyard.probe().muted, { timeout: 10000, polling: 50 });
  await page.reload({ waitUntil: "load" });
  await waitForFrames(page, 5);
  state = await probe(page);
  assert.deepEqual([state.money, state.level, state.muted], [150, 1, true]);
  assert.deepEqual(JSON.parse(await savedText(page)), { Level: 1, Money: 150, SoundMuted: 1 });
  assert.equal(await page.evaluate(() => localStorage.getItem("stackyard.store")), null);
  await context.close();
});

test("a save survives the browser killed 0.3 s after it", async () => {
  // A browser of its own on a profile on disk, killed as a phone kills it.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-kill-"));
  try {
    let own = await launchChromium(folder);
    let page = await own.newPage();
    await page.setViewport(PHONE);
    await load(page);
    const sound = await openSettings(page);
    await page.touchscreen.tap(sound.x, sound.y);
    await page.waitForFunction(() => window.stackyard.probe().muted, { timeout: 10000, polling: 50 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const killed = new Promise((resolve) => own.process().once("exit", resolve));
    own.process().kill("SIGKILL");
    await killed;
    own = await launchChromium(folder);
    try {
      page = await own.newPage();
      await page.setViewport(PHONE);
      await load(page);
      assert.equal((await probe(page)).muted, true, "the sound choice made before the kill is kept");
    } finally {
      await own.close();
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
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

test("a phone lays the UI out inside the screen with touch targets of 44 CSS pixels; sideways it asks to be turned", async () => {
  const DESKTOP = { width: 960, height: 540, deviceScaleFactor: 1 };
  for (const viewport of [PHONE, { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, DESKTOP]) {
    const { context, page } = await openPage(viewport);
    await load(page);
    const state = await probe(page);
    const [width, height] = state.screen;
    const ratio = Math.min(viewport.deviceScaleFactor, 2);
    if (viewport.width < viewport.height) {
      assert.deepEqual(state.screen, [viewport.width * ratio, viewport.height * ratio]);
    } else {
      // A desktop window: a portrait column in the middle, letterboxed.
      assert.equal(height, viewport.height * ratio);
      assert.ok(Math.abs(width - Math.round(height * 9 / 16)) <= 2, `column ${width}x${height}`);
    }
    const shown = state.widgets.filter((w) => w.alpha > 0.01);
    assert.ok(shown.length > 10);
    for (const w of shown) {
      const [x, y, ww, hh] = w.rect;
      assert.ok(x >= -1 && y >= -1 && x + ww <= width + 1 && y + hh <= height + 1,
        `${w.name} [${w.rect}] inside ${width}x${height}`);
    }
    if (viewport.hasTouch) {
      const pressable = shown.filter((w) => w.pressable);
      assert.ok(pressable.some((w) => w.name === "TapToPlay"), JSON.stringify(shown.map((w) => w.name)));
      for (const w of pressable) {
        const [cssWidth, cssHeight] = [w.rect[2] / ratio, w.rect[3] / ratio];
        assert.ok(cssWidth >= 44 && cssHeight >= 44, `${w.name} is ${cssWidth}x${cssHeight} CSS pixels`);
      }
      // Sideways, the page asks for the phone upright and the game waits.
      await page.setViewport({ ...viewport, width: viewport.height, height: viewport.width });
      await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none",
        { timeout: 5000, polling: 50 });
      const heldAt = (await probe(page)).frame;
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.ok((await probe(page)).frame - heldAt <= 1, "no frames while sideways");
      await page.setViewport(viewport);
      await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none",
        { timeout: 5000, polling: 50 });
      await waitForFrames(page, 5);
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
  const top = 50 * canvasRatio(state), bottom = 30 * canvasRatio(state);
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

test("without WebGL 2 the page says so, and downloads nothing where the browser has none at all", async () => {
  const cases = [
    { name: "no WebGL 2 in the browser", hide: () => { delete window.WebGL2RenderingContext; }, fetchesNothing: true },
    {
      name: "no WebGL 2 context to be had",
      hide: () => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : original.call(this, kind, ...rest);
        };
      },
      fetchesNothing: false,
    },
  ];
  for (const c of cases) {
    const { context, page, lines } = await openPage(PHONE, c.hide);
    const fetched = [];
    page.on("requestfinished", (request) => fetched.push(request.url()));
    await page.goto(base, { waitUntil: "load" });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const text = await page.$eval("#problem", (e) => getComputedStyle(e).display !== "none" ? e.textContent : "");
    assert.match(text, /needs WebGL 2/, c.name);
    if (c.fetchesNothing) assert.ok(!fetched.some((url) => /\.(wasm|data)$/.test(url)), fetched.join(" "));
    assert.equal(await page.evaluate(() => window.stackyard.started), false, c.name);
    assert.deepEqual(errorsOf(lines), [], c.name);
    await context.close();
  }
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
    IDBObjectStore.prototype.put = function () {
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

test("a lost GL context pauses the game and says so; restored, the menu is drawn again; gone for good, a reload button", async () => {
  const { context, page, lines } = await openPage();
  await load(page);
  const lose = () => page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  const notice = () => page.$eval("#problem", (e) => getComputedStyle(e).display !== "none" ? e.textContent : "");
  const reloadShown = () => page.$eval("#reload", (e) => getComputedStyle(e).display !== "none");
  await lose();
  await page.waitForFunction(() => window.stackyard.contextLost, { timeout: 5000, polling: 50 });
  assert.match(await notice(), /graphics/);
  const lostAt = (await probe(page)).frame;
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.ok((await probe(page)).frame - lostAt <= 1, "no frames while the context is lost");
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => window.stackyard.contextRestores === 1, { timeout: 10000, polling: 50 });
  await waitForFrames(page, 5);
  assert.equal(await notice(), "");
  // Drawn again: the TAP TO PLAY button is green.
  const state = await probe(page);
  const png = decodePng(await page.screenshot({ type: "png" }));
  const k = png.width / state.screen[0];
  const [bx, by, , bh] = state.widgets.find((w) => w.name === "TapToPlay").rect;
  const [r, g, b] = png.pixel(Math.round((bx + 20) * k), Math.round((state.screen[1] - (by + bh / 2)) * k));
  assert.ok(g > 100 && g > r + 60 && g > b + 40, `button pixel ${r},${g},${b} is green after the restore`);
  // A context that does not come back leaves a notice with a reload button.
  await lose();
  await page.waitForFunction(() => getComputedStyle(document.getElementById("reload")).display !== "none",
    { timeout: 10000, polling: 100 });
  assert.match(await notice(), /reload/);
  assert.ok(await reloadShown());
  const box = await (await page.$("#reload")).boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44, `reload button ${box.width}x${box.height}`);
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.tap("#reload")]);
  await waitForFrames(page, 5);
  assert.deepEqual(errorsOf(lines), []);
  await context.close();
});

test("the page is an installable app; a new version takes over cleanly (the running one goes on, the next visit opens the new one); it opens offline", async () => {
  // Two versions of the site, served through a link that is moved from one to the other.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-versions-"));
  const version = (name) => {
    const copy = path.join(folder, name);
    fs.cpSync(site, copy, { recursive: true });
    for (const file of ["index.html", "sw.js"]) {
      for (const packed of [".br", ".gz"]) fs.rmSync(path.join(copy, file + packed), { force: true });
      const text = fs.readFileSync(path.join(copy, file), "utf8");
      fs.writeFileSync(path.join(copy, file), file === "sw.js"
        ? text.replace(/const VERSION = "([^"]*)"/, `const VERSION = "$1-${name}"`)
        : text.replace("<title>", `<meta name="site-version" content="${name}"><title>`));
    }
    return copy;
  };
  const served = path.join(folder, "served");
  fs.symlinkSync(version("one"), served);
  version("two");
  const own = await serveSite(served);
  const { page, lines } = await openPage(PHONE, "installable");
  const shown = () => page.evaluate(() => document.querySelector("meta[name=site-version]").content);
  const cacheNames = () => page.evaluate(() => caches.keys());
  try {
    await page.goto(own.address + FIXED, { waitUntil: "load" });
    await waitForFrames(page, 5);
    await page.waitForFunction(() => window.stackyard.serviceWorker === "ready", { timeout: 20000, polling: 100 });
    assert.equal(await shown(), "one");
    const [first] = await cacheNames();
    fs.rmSync(served);
    fs.symlinkSync(path.join(folder, "two"), served);
    // This visit still opens the version the worker has, and asks for an
    // update; the new worker caches the new version and drops the old.
    // (Chromium holds a check back until a minute after the last one, the
    // install: this test waits that long.)
    await page.reload({ waitUntil: "load" });
    await waitForFrames(page, 5);
    assert.equal(await shown(), "one");
    // Chromium's installability check, the manifest and its icons.
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const { url, data } = await client.send("Page.getAppManifest");
    assert.match(url, /manifest\.webmanifest$/);
    const manifest = JSON.parse(data);
    assert.deepEqual([manifest.display, manifest.orientation], ["fullscreen", "portrait"]);
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(icons, ["192x192 any", "512x512 any", "512x512 maskable"]);
    for (const i of manifest.icons) {
      const png = decodePng(Buffer.from(await (await fetch(own.address + i.src)).arrayBuffer()));
      assert.equal(`${png.width}x${png.height}`, i.sizes);
    }
    await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
      { timeout: 120000, polling: 500 }, first);
    await page.reload({ waitUntil: "load" });
    await waitForFrames(page, 5);
    assert.equal(await shown(), "two");
    assert.match((await cacheNames())[0], /-two$/);
    // Offline: the server gone, the next visit opens from the worker's copy.
    own.process.kill();
    await new Promise((resolve) => own.process.once("exit", resolve));
    await page.reload({ waitUntil: "load" });
    await waitForFrames(page, 5);
    assert.deepEqual([await shown(), (await probe(page)).running], ["two", false], "the menu, offline");
    assert.deepEqual(errorsOf(lines), []);
  } finally {
    own.process.kill();
    await page.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
