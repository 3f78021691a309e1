// Measures the browser build's figures (scripts/web figures; not a test):
//   - transfer size of everything the page loads, gzip, as the browser saw it;
//   - navigation to the first drawn menu frame, served locally, headless
//     Chromium (median of fresh loads), at 540x960 and on a 390x844 dpr-3 phone;
//   - frames a second of the standard level (8 s into level 1) at 540x960 with
//     the browser's frame-rate limit off, software-rendered (SwiftShader);
//   - the game logic alone: the wasm simulator under node against the native
//     one (40 levels, seed 1, median wall time of 5 runs; long enough for
//     V8 to have tiered the wasm up, as in a played session).
"use strict";
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { spawn, execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "..", "..");
const site = path.join(root, "build", "web", "site");
const native = process.env.STACKYARD_NATIVE || path.join(root, "build", "release", "app", "stackyard");
const LOADS = 7;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-figures-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", `--user-data-dir=${profile}`, ...extra];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await puppeteer.launch({ executablePath, headless: true, args });
  return { browser, profile };
}

async function firstFrames(browser, base, viewport) {
  const times = [];
  let transfer = 0;
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport(viewport);
    await page.goto(base, { waitUntil: "load" });
    await page.waitForFunction(() => window.stackyard && window.stackyard.firstFrameMs !== null,
      { timeout: 60000, polling: 10 });
    times.push(await page.evaluate(() => window.stackyard.firstFrameMs));
    transfer = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return entries.reduce((sum, e) => sum + e.transferSize, 0);
    });
    await context.close();
  }
  return { median: median(times), all: times, transfer };
}

async function frameRate(base) {
  const { browser, profile } = await launch(["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(base + "?uncapped", { waitUntil: "load" });
    await page.waitForFunction(() => window.stackyard && window.stackyard.firstFrameMs !== null, { timeout: 60000 });
    await sleep(1000);
    const state = await page.evaluate(() => window.stackyard.probe());
    const button = state.widgets.find((w) => w.name === "TapToPlay");
    const [x, y, w, h] = button.rect;
    await page.mouse.click(x + w / 2, state.screen[1] - (y + h / 2));
    await sleep(8000);
    const count = async () => page.evaluate(() => [performance.now(), window.stackyard.probe().frame]);
    const [t0, f0] = await count();
    await sleep(5000);
    const [t1, f1] = await count();
    return { framesPerSecond: (f1 - f0) / ((t1 - t0) / 1000), milliseconds: (t1 - t0) / (f1 - f0) };
  } finally {
    await browser.close();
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
  const files = fs.readdirSync(site).filter((f) => !f.endsWith(".gz"));
  const gzip = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f + ".gz")).size, 0);
  const raw = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
  console.log(`site: ${files.length} files, ${raw} bytes, ${gzip} bytes gzip -9`);
  for (const f of files) {
    console.log(`  ${f}: ${fs.statSync(path.join(site, f)).size} -> ${fs.statSync(path.join(site, f + ".gz")).size}`);
  }

  const { server, base } = await serve();
  try {
    const { browser, profile } = await launch();
    try {
      for (const [name, viewport] of [["540x960", { width: 540, height: 960, deviceScaleFactor: 1 }],
        ["390x844 dpr 3", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
        const result = await firstFrames(browser, base, viewport);
        console.log(`first menu frame ${name}: median ${result.median.toFixed(0)} ms of ${LOADS} fresh loads ` +
          `(${result.all.map((t) => t.toFixed(0)).join(", ")}); transferred ${result.transfer} bytes`);
      }
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
    const rate = await frameRate(base);
    console.log(`browser, standard level 540x960, uncapped: ${rate.framesPerSecond.toFixed(1)} frames/s ` +
      `(${rate.milliseconds.toFixed(2)} ms a frame, logic and drawing)`);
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
