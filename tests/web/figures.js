// Measures the browser build's figures (scripts/web figures; not a test), in
// headless Chromium on SwiftShader against tools/serve_site.py:
//   - bytes: every file of the site raw, brotli and gzip, and what a first
//     visit transfers as the browser counts it;
//   - the first drawn menu frame on a slow phone network (150 ms round trip,
//     1.6 Mbit/s down, 0.75 up) with the CPU 4x slower, on a 390x844 dpr-3
//     phone: a first visit (nothing cached), a repeat visit (the service
//     worker's copy) and a repeat visit offline; medians of 3;
//   - the same first frame served locally at full speed (median of 5);
//   - frames a second on that phone 8 s into level 1 with the browser's 60 Hz
//     limit: at the full ratio 3, and as shipped (ratio capped at 2, the
//     render scale following the frame rate);
//   - the kill test: a save, the whole browser killed 0.3 s and 2 s after it,
//     and whether the next start finds it (5 tries each);
//   - the game logic alone: the wasm simulator under node against the native
//     one (40 levels, seed 1, median wall time of 5 runs).
// Prints one line a figure; the README's table is this output.
"use strict";
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { spawn, execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "..", "..");
const site = path.join(root, "build", "web", "site");
const native = process.env.STACKYARD_NATIVE || path.join(root, "build", "release", "app", "stackyard");
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ms = (values) => `median ${median(values).toFixed(0)} ms (${values.map((t) => t.toFixed(0)).join(", ")})`;

async function serve() {
  const server = spawn("python3", [path.join(root, "tools", "serve_site.py"), "--quiet", "--port", "0", site]);
  const base = await new Promise((resolve) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
  });
  return { server, base };
}

async function launch(profile, extra = []) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-gpu",
    "--disable-quic", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", `--user-data-dir=${profile}`, ...extra];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  return puppeteer.launch({ executablePath, headless: true, args, ignoreDefaultArgs: ["--headless"] });
}

// With a browser of its own on a fresh profile, closed and removed after.
async function withBrowser(work, extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-figures-"));
  const browser = await launch(profile, extra);
  try {
    return await work(browser, profile);
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const firstFrame = (page) => page.waitForFunction(() => window.stackyard && window.stackyard.firstFrameMs !== null,
  { timeout: 120000, polling: 10 }).then(() => page.evaluate(() => window.stackyard.firstFrameMs));

async function throttle(page, network) {
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", network);
  await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  return client;
}

// First, repeat and offline visits on the slow network, each try in a fresh browser.
async function slowVisits(base) {
  const first = [], repeat = [], offline = [];
  let transfer = 0;
  for (let i = 0; i < 3; i++) {
    await withBrowser(async (browser) => {
      const page = await browser.newPage();
      await page.setViewport(PHONE);
      const client = await throttle(page, SLOW_4G);
      await page.goto(base, { waitUntil: "load" });
      first.push(await firstFrame(page));
      transfer = await page.evaluate(() => [...performance.getEntriesByType("navigation"),
        ...performance.getEntriesByType("resource")].reduce((sum, e) => sum + e.transferSize, 0));
      await page.waitForFunction(() => window.stackyard.serviceWorker === "ready", { timeout: 120000 });
      await sleep(500);
      await page.reload({ waitUntil: "load" });
      repeat.push(await firstFrame(page));
      await client.send("Network.emulateNetworkConditions", { ...SLOW_4G, offline: true });
      await page.reload({ waitUntil: "load" });
      offline.push(await firstFrame(page));
    });
  }
  return { first, repeat, offline, transfer };
}

async function fastFirstVisits(base) {
  const times = [];
  await withBrowser(async (browser) => {
    for (let i = 0; i < 5; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setCacheEnabled(false);
      await page.setViewport(PHONE);
      await page.goto(base, { waitUntil: "load" });
      times.push(await firstFrame(page));
      await context.close();
    }
  });
  return times;
}

// Frames a second over 5 s, 8 s into level 1, and the render scale then.
async function frameRate(base, query) {
  return withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(base + query, { waitUntil: "load" });
    await firstFrame(page);
    await sleep(1000);
    const state = await page.evaluate(() => window.stackyard.probe());
    const button = state.widgets.find((w) => w.name === "TapToPlay");
    const [x, y, w, h] = button.rect;
    const ratio = state.screen[1] / PHONE.height;
    await page.touchscreen.tap((x + w / 2) / ratio, (state.screen[1] - (y + h / 2)) / ratio);
    await sleep(8000);
    const count = () => page.evaluate(() => [performance.now(), window.stackyard.probe().frame]);
    const [t0, f0] = await count();
    await sleep(5000);
    const [t1, f1] = await count();
    const after = await page.evaluate(() => [window.stackyard.renderScale, window.stackyard.probe().screen]);
    return { framesPerSecond: (f1 - f0) / ((t1 - t0) / 1000), scale: after[0], screen: after[1] };
  });
}

// A save (the sound switch), the browser killed `delay` ms after, then a new start.
async function killKeeps(base, delay) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-kill-"));
  try {
    let browser = await launch(profile);
    let page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(base + "?scale=fixed", { waitUntil: "load" });
    await firstFrame(page);
    await sleep(500);
    const tap = async (name) => {
      const state = await page.evaluate(() => window.stackyard.probe());
      const widget = state.widgets.find((w) => w.name === name);
      const [x, y, w, h] = widget.rect;
      const ratio = state.screen[1] / PHONE.height;
      await page.touchscreen.tap((x + w / 2) / ratio, (state.screen[1] - (y + h / 2)) / ratio);
    };
    await tap("SettingsButton");
    await page.waitForFunction(() => window.stackyard.probe().widgets.some((w) => w.name === "Sound"), { timeout: 20000 });
    await tap("Sound");
    await page.waitForFunction(() => window.stackyard.probe().muted, { timeout: 20000 });
    await sleep(delay);
    const gone = new Promise((resolve) => browser.process().once("exit", resolve));
    browser.process().kill("SIGKILL");
    await gone;
    browser = await launch(profile);
    page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(base + "?scale=fixed", { waitUntil: "load" });
    await firstFrame(page);
    const kept = await page.evaluate(() => window.stackyard.probe().muted);
    await browser.close();
    return kept;
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function simSeconds(command, args) {
  const walls = [];
  for (let i = 0; i < 5; i++) {
    const out = execFileSync(command, [...args, "sim", "--levels", "40", "--seed", "1", "--json"], { cwd: root, encoding: "utf8" });
    walls.push(JSON.parse(out).wallSeconds);
  }
  return median(walls);
}

(async () => {
  const files = fs.readdirSync(site).filter((f) => !/\.(br|gz)$/.test(f)).sort();
  const size = (f) => fs.statSync(path.join(site, f)).size;
  const packed = (f, suffix) => (fs.existsSync(path.join(site, f + suffix)) ? size(f + suffix) : size(f));
  const sum = (pick) => files.reduce((total, f) => total + pick(f), 0);
  console.log(`site: ${files.length} files, ${sum(size)} bytes raw, ${sum((f) => packed(f, ".br"))} brotli, ` +
    `${sum((f) => packed(f, ".gz"))} gzip -9`);
  for (const f of files) console.log(`  ${f}: ${size(f)} raw, ${packed(f, ".br")} brotli, ${packed(f, ".gz")} gzip`);

  const { server, base } = await serve();
  try {
    const slow = await slowVisits(base);
    console.log(`first menu frame, slow 4G + CPU 4x slower, 390x844 dpr 3: first visit ${ms(slow.first)}; ` +
      `transferred ${slow.transfer} bytes`);
    console.log(`  repeat visit ${ms(slow.repeat)}; repeat visit offline ${ms(slow.offline)}`);
    console.log(`first menu frame, served locally at full speed, 390x844 dpr 3: ${ms(await fastFirstVisits(base))}`);
    for (const [name, query] of [["full pixel ratio 3, scale fixed", "?maxratio=3&scale=fixed"],
      ["ratio capped at 2, scale fixed", "?scale=fixed"], ["as shipped: ratio capped at 2, dynamic scale", ""]]) {
      const rate = await frameRate(base, query);
      console.log(`level 1 on a 390x844 dpr-3 phone, ${name}: ${rate.framesPerSecond.toFixed(1)} frames/s ` +
        `(canvas ${rate.screen.join("x")}, render scale ${rate.scale})`);
    }
    for (const delay of [300, 2000]) {
      let kept = 0;
      for (let i = 0; i < 5; i++) kept += (await killKeeps(base, delay)) ? 1 : 0;
      console.log(`kill test: browser killed ${delay / 1000} s after a save: kept ${kept} of 5`);
    }
  } finally {
    server.kill();
  }

  const wasm = path.join(root, "build", "web", "cmake", "app", "web", "stackyard-sim.js");
  const nativeWall = simSeconds(native, []);
  const wasmWall = simSeconds("node", [wasm]);
  console.log(`game logic, 40 levels seed 1: native ${nativeWall.toFixed(3)} s, wasm under node ` +
    `${wasmWall.toFixed(3)} s: ${(wasmWall / nativeWall).toFixed(2)}x`);
})().catch((error) => {
  console.error(`figures: ${error.message}`);
  process.exit(1);
});
