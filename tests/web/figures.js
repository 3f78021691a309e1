// Measures the browser build's figures (scripts/web figures; not a test), in
// headless Chromium on SwiftShader against tools/serve_site.py:
//   - bytes: every file of the site raw, brotli and gzip, and what a first
//     visit transfers as the browser counts it;
//   - the first drawn menu frame on a slow phone network (150 ms round trip,
//     1.6 Mbit/s down, 0.75 up) with the CPU 4x slower, on a 390x844 dpr-3
//     phone: a first visit (nothing cached), where its time goes, and repeat
//     visits from the service worker's copy, online and offline, both as a
//     reload and as a new tab after the old one was closed; medians of 3;
//   - the same first frame served locally at full speed (median of 5);
//   - frames a second on that phone 8 s into level 1 with the browser's 60 Hz
//     limit: at the full ratio 3, and as shipped (ratio capped at 2, the
//     render scale following the frame rate);
//   - the kill test: a save, the whole browser killed 0.3 s and 2 s after it,
//     and whether the next start finds it (5 tries each);
//   - the game logic alone: the wasm simulator under node against the native
//     one (40 levels, seed 1, runs taken in turn, median wall time of 5 each).
// Prints the README's figures table (markdown); with --readme, also puts it
// into README.md between its figures markers.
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
const n = (value) => Math.round(value).toLocaleString("en-US");
const ms = (values) => `${n(median(values))} ms (${values.map(n).join(", ")})`;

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

// The first menu frame of the page open in `page`, and when its files were in
// (the loader's marks).
async function visit(page, load) {
  await load();
  const at = await firstFrame(page);
  const marks = await page.evaluate(() => window.stackyard.marks);
  return { at, marks };
}

// First, repeat and offline visits on the slow network, each try in a fresh
// browser: a reload of the open page, then (online and offline) a new tab
// after the old one was closed, as a player coming back to the game.
async function slowVisits(base) {
  const first = [], reload = [], reloadOffline = [], tab = [], tabOffline = [];
  const marks = { data: [], wasm: [], runtime: [], content: [] };
  let transfer = 0;
  for (let i = 0; i < 3; i++) {
    await withBrowser(async (browser) => {
      let page = await browser.newPage();
      await page.setViewport(PHONE);
      let client = await throttle(page, SLOW_4G);
      const opened = await visit(page, () => page.goto(base, { waitUntil: "load" }));
      first.push(opened.at);
      for (const name of Object.keys(marks)) marks[name].push(opened.marks[name]);
      transfer = await page.evaluate(() => [...performance.getEntriesByType("navigation"),
        ...performance.getEntriesByType("resource")].reduce((sum, e) => sum + e.transferSize, 0));
      await page.waitForFunction(() => window.stackyard.serviceWorker === "ready", { timeout: 120000 });
      await sleep(1000);
      reload.push((await visit(page, () => page.reload({ waitUntil: "load" }))).at);
      await client.send("Network.emulateNetworkConditions", { ...SLOW_4G, offline: true });
      await sleep(500);
      reloadOffline.push((await visit(page, () => page.reload({ waitUntil: "load" }))).at);
      for (const [times, offline] of [[tab, false], [tabOffline, true]]) {
        await page.close();
        await sleep(500);
        page = await browser.newPage();
        await page.setViewport(PHONE);
        client = await throttle(page, { ...SLOW_4G, offline });
        times.push((await visit(page, () => page.goto(base, { waitUntil: "load" }))).at);
      }
    });
  }
  return { first, reload, reloadOffline, tab, tabOffline, marks, transfer };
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

// Wall seconds of 40 levels, native and wasm runs taken in turn (a busy
// machine then slows both alike), median of 5 each.
function simSeconds(native, wasm) {
  const run = (command, args) => JSON.parse(execFileSync(command, [...args, "sim", "--levels", "40", "--seed", "1", "--json"],
    { cwd: root, encoding: "utf8" })).wallSeconds;
  const walls = { native: [], wasm: [] };
  for (let i = 0; i < 5; i++) {
    walls.native.push(run(native, []));
    walls.wasm.push(run("node", [wasm]));
  }
  return { native: median(walls.native), wasm: median(walls.wasm) };
}

(async () => {
  const load = os.loadavg()[0];
  const rows = [];
  const row = (what, figure) => {
    rows.push(`| ${what} | ${figure} |`);
    console.error(`figures: ${what}: ${figure}`);
  };
  const files = fs.readdirSync(site).filter((f) => !/\.(br|gz)$/.test(f)).sort();
  const size = (f) => fs.statSync(path.join(site, f)).size;
  const packed = (f, suffix) => (fs.existsSync(path.join(site, f + suffix)) ? size(f + suffix) : size(f));
  const three = (list) => [size, (f) => packed(f, ".br"), (f) => packed(f, ".gz")]
    .map((pick) => n(list.reduce((total, f) => total + pick(f), 0))).join(" / ");
  const kinds = [["wasm", /\.wasm$/], ["content and font", /\.data$/], ["js", /\.js$/],
    ["page with loader", /^index\.html$/], ["worker, manifest, icons", /./]];
  const parts = [];
  const left = new Set(files);
  for (const [kind, pattern] of kinds) {
    const list = [...left].filter((f) => pattern.test(f) && (kind !== "js" || f !== "sw.js"));
    list.forEach((f) => left.delete(f));
    parts.push(`${kind} ${three(list)}`);
  }
  row(`bytes of the site (${files.length} files), raw / brotli / gzip -9`, `${three(files)}: ${parts.join("; ")}`);

  const { server, base } = await serve();
  try {
    const slow = await slowVisits(base);
    row("a first visit transfers (brotli, as the browser counts it)", `${n(slow.transfer)} bytes`);
    row("first menu frame, slow 4G, first visit (median of 3)", ms(slow.first));
    row("where a first visit's time goes: content downloaded / wasm downloaded and compiled / game started / " +
      "content read (median of 3)", `${[slow.marks.data, slow.marks.wasm, slow.marks.runtime, slow.marks.content]
      .map((values) => n(median(values))).join(" / ")} ms; the rest, to the first frame, is the renderer's start and the first draw`);
    row("first menu frame, slow 4G, repeat visit as a reload / offline (median of 3)",
      `${ms(slow.reload)} / ${ms(slow.reloadOffline)}`);
    row("first menu frame, slow 4G, repeat visit in a new tab / offline (median of 3)",
      `${ms(slow.tab)} / ${ms(slow.tabOffline)}`);
    row("first menu frame, served locally at full speed (median of 5)", ms(await fastFirstVisits(base)));
    const rates = [];
    for (const query of ["?maxratio=3&scale=fixed", "?scale=fixed", ""]) {
      const rate = await frameRate(base, query);
      rates.push(`${rate.framesPerSecond.toFixed(1)}${rates.length ? "" : " frames/s"} at ${rate.screen.join(" x ")}` +
        (query === "" ? ` (scale ${rate.scale})` : ""));
    }
    row("level 1 on the phone, 60 Hz limit: at the full pixel ratio 3 / capped at 2 / as shipped (capped at 2, dynamic scale)",
      rates.join(" / "));
    const kept = [];
    for (const delay of [300, 2000]) {
      let count = 0;
      for (let i = 0; i < 5; i++) count += (await killKeeps(base, delay)) ? 1 : 0;
      kept.push(`kept ${count} of 5`);
    }
    row("kill test: a save, then the whole browser killed 0.3 s / 2 s after it", kept.join(" / "));
  } finally {
    server.kill();
  }

  const wasm = path.join(root, "build", "web", "cmake", "app", "web", "stackyard-sim.js");
  const sim = simSeconds(native, wasm);
  row("game logic alone: wasm simulator under node vs native, 40 levels seed 1 (runs in turn, median of 5)",
    `${sim.wasm.toFixed(3)} s vs ${sim.native.toFixed(3)} s: ${(sim.wasm / sim.native).toFixed(2)}x`);

  row("load average of the machine (1 minute) at the start / the end", `${load.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const table = ["| what | figure |", "| --- | --- |", ...rows].join("\n") + "\n";
  process.stdout.write(table);
  if (process.argv.includes("--readme")) {
    const readme = path.join(root, "README.md");
    const text = fs.readFileSync(readme, "utf8");
    const begin = "<!-- figures: scripts/web figures --readme -->\n", end = "<!-- end of figures -->";
    const from = text.indexOf(begin), to = text.indexOf(end);
    if (from < 0 || to < from) throw new Error(`README.md has no "${begin.trim()}" ... "${end}" markers`);
    fs.writeFileSync(readme, text.slice(0, from + begin.length) + table + text.slice(to));
    console.error("figures: README.md's table written");
  }
})().catch((error) => {
  console.error(`figures: ${error.message}`);
  process.exit(1);
});
