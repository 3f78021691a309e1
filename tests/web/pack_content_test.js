// The browser package's copy of the content (app/web/pack_content.py): JSON
// without comments and spaces but with every value as written, other files
// as they are, README files left out, and nothing kept from an older copy.
// Run by scripts/web test.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { execFileSync } = require("node:child_process");

const root = path.resolve(__dirname, "..", "..");
const pack = path.join(root, "app", "web", "pack_content.py");

test("the packed content keeps every value and file, without comments, spaces or READMEs", () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "stackyard-pack-"));
  try {
    const content = path.join(folder, "content"), out = path.join(folder, "packed");
    const files = {
      // Comment marks and escapes inside strings are text, not comments.
      "scene.json": '// written by hand\n{\n  "objects": [ /* none yet */ ],\n' +
        '  "name": "a // b /* c */ \\"d\\" \\\\",\n  "url": "http://x/y" // the end\n}\n',
      "levels/one.json": '{\n "root": {"position": [ -16.5, 0.06e1, 29 ], "title": "First  Hut"}\n}\n',
      // What is not plain JSON once stripped goes in untouched, for the game's own reader to judge.
      "assets/odd.json": '{"a": 1,}\n',
      "audio/click.wav": "RIFF\u0000\u0001 binary // not a comment",
      "README.md": "# notes\n",
    };
    for (const [name, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(content, name)), { recursive: true });
      fs.writeFileSync(path.join(content, name), text);
    }
    fs.mkdirSync(path.join(out, "levels"), { recursive: true });
    fs.writeFileSync(path.join(out, "levels", "removed.json"), "{}");
    execFileSync("/usr/bin/python3", [pack, content, out]);

    const read = (name) => fs.readFileSync(path.join(out, name), "utf8");
    assert.equal(read("scene.json"), '{"objects":[],"name":"a // b /* c */ \\"d\\" \\\\","url":"http://x/y"}');
    assert.deepEqual(JSON.parse(read("levels/one.json")), { root: { position: [-16.5, 0.6, 29], title: "First  Hut" } });
    assert.equal(read("assets/odd.json"), files["assets/odd.json"]);
    assert.equal(read("audio/click.wav"), files["audio/click.wav"]);
    const listed = execFileSync("find", [".", "-type", "f"], { cwd: out, encoding: "utf8" }).split("\n").filter(Boolean).sort();
    assert.deepEqual(listed, ["./assets/odd.json", "./audio/click.wav", "./levels/one.json", "./scene.json"]);

    assert.throws(() => execFileSync("/usr/bin/python3", [pack, path.join(folder, "missing"), out], { stdio: "pipe" }),
      (error) => /missing is not a folder/.test(error.stderr.toString()));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
