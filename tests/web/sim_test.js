// The simulator built for wasm, under node, against the native build: eight
// levels with the same seed give the same outcomes and the same trace bytes.
// Run by scripts/test through scripts/web test.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { execFileSync } = require("node:child_process");
const crypto = require("node:crypto");

const root = path.resolve(__dirname, "..", "..");
const native = process.env.STACKYARD_NATIVE || path.join(root, "build", "debug", "app", "stackyard");
const wasm = path.join(root, "build", "web", "cmake", "app", "web", "stackyard-sim.js");

// The pinned digest of a run (tests/fixtures/trace-digests.txt: NAME SHA256 ARGS).
function pinnedDigest(name) {
  const file = path.join(root, "tests", "fixtures", "trace-digests.txt");
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    const [pin, digest] = line.trim().split(/\s+/);
    if (pin === name) return digest;
  }
  throw new Error(`${file}: no pinned run named ${name}`);
}

function run(command, args) {
  return execFileSync(command, args, { cwd: root, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

test("the wasm simulator plays eight levels as the native one does, trace for trace", () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-sim-"));
  try {
    for (const seed of [1, 7]) {
      const nativeTrace = path.join(folder, `native-${seed}.jsonl`);
      const wasmTrace = path.join(folder, `wasm-${seed}.jsonl`);
      const args = ["sim", "--levels", "8", "--seed", String(seed), "--json", "--trace"];
      const nativeRun = JSON.parse(run(native, [...args, nativeTrace]));
      const wasmRun = JSON.parse(run("node", [wasm, ...args, wasmTrace]));
      const outcomes = (r) => r.levels.map((l) => [l.levelNumber, l.outcome, l.seconds, l.coins, l.pieces]);
      assert.deepEqual(outcomes(wasmRun), outcomes(nativeRun), `seed ${seed}`);
      assert.equal(wasmRun.coins, nativeRun.coins);
      const a = fs.readFileSync(nativeTrace), b = fs.readFileSync(wasmTrace);
      assert.ok(a.length > 1000, "the trace has the run in it");
      assert.ok(a.equals(b), `seed ${seed}: the traces differ (native ${a.length} bytes, wasm ${b.length})`);
      if (seed === 1) {
        const digest = crypto.createHash("sha256").update(b).digest("hex");
        assert.equal(digest, pinnedDigest("wasm-expert"),
          "the wasm simulator's trace of sim --levels 8 --seed 1 is not the pinned one " +
          "(tests/fixtures/trace-digests.txt): see the native TraceDigests.expert test for the first " +
          "differing line; if the change is intended, run scripts/pin-traces and say why in the commit");
      }
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("the wasm simulator reports bad arguments and a data folder it can't keep", () => {
  for (const [args, says] of [
    [["sim", "--levels", "zero"], /levels/],
    [["sim", "--data-dir", os.tmpdir()], /no SQLite store/],
    [["play"], /usage/],
  ]) {
    let failed = null;
    try {
      run("node", [wasm, ...args]);
    } catch (error) {
      failed = error;
    }
    assert.ok(failed && failed.status !== 0, `${args.join(" ")} fails`);
    assert.match(failed.stderr, says);
    assert.equal(failed.stderr.trim().split("\n").length >= 1, true);
  }
});
