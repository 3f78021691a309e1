// Loads Stackyard into the page: checks for WebGL 2, downloads the game's
// files at once with a progress bar while it reads the saved progress, starts
// the game, and hands it the page's pointer, visibility, audio, saves and GL
// context. window.stackyard is a small hook for tests. scripts/web puts this
// into index.html.
"use strict";
(function () {
  // The files' hashed names and uncompressed sizes, written in by
  // scripts/web (the sizes for the progress bar when the server compresses,
  // and so sends no usable length).
  const FILES = /*FILES*/{};
  const SIZES = /*SIZES*/{};
  const SAMPLE_RATE = 44100;
  // Canvas pixels a CSS pixel at most: past 2 a phone's screen shows little
  // more, and a ratio-3 screen has 2.25 times the pixels to fill.
  // ?maxratio=N sets another cap (for measuring).
  const MAX_PIXEL_RATIO = Number(new URLSearchParams(location.search).get("maxratio")) || 2;
  const STORE_KEY = "stackyard.store";  // the save's key, in IndexedDB (and once in localStorage)
  const LOST_WAIT_MS = 5000;  // how long a lost GL context may take to come back
  const options = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const hook = (window.stackyard = {
    events: [], firstFrameMs: null, started: false, renderScale: 1, contextLost: false,
    contextRestores: 0, audioPath: "none", audioFrames: 0, saves: "none",
  });

  // A full-page notice; with `reload`, a button that loads the page again.
  function problem(text, reload = false) {
    document.getElementById("loading").style.display = "none";
    document.getElementById("problem-text").textContent = text;
    document.getElementById("reload").style.display = reload ? "block" : "none";
    document.getElementById("problem").style.display = text ? "flex" : "none";
  }
  document.getElementById("reload").addEventListener("click", function () { location.reload(); });

  const NO_WEBGL = "Stackyard needs WebGL 2, which this browser does not offer (or has switched off). " +
    "Try a current Chrome, Firefox or Safari, with hardware acceleration on.";
  if (typeof WebGL2RenderingContext === "undefined") {
    problem(NO_WEBGL);
    return;
  }
  // Whether a context can be had is known only by making one, which can
  // take a slow phone a few hundred milliseconds: the downloads start first
  // and stop if it cannot (see the end).
  const stop = new AbortController();
  let noWebGL = false;

  // The screen's safe insets (notch, rounded corners, the home bar) as the
  // browser gives them to CSS: env(safe-area-inset-*) read back from the
  // padding of an element that is never seen.
  const insets = document.createElement("div");
  insets.id = "safe-insets";
  insets.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.body.appendChild(insets);
  let safe = [0, 0, 0, 0];  // canvas pixels: left, top, right, bottom

  // The canvas's pixels follow its CSS size times the device's pixel ratio
  // (at most MAX_PIXEL_RATIO) times the render scale; its safe insets are the
  // screen's, less what lies outside the canvas.
  function fit() {
    const rect = canvas.getBoundingClientRect();
    const ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO) * hook.renderScale;
    const width = Math.max(1, Math.round(rect.width * ratio));
    const height = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const style = getComputedStyle(insets);
    const css = (side) => parseFloat(style["padding" + side]) || 0;
    const viewWidth = window.innerWidth, viewHeight = window.innerHeight;
    safe = [Math.max(0, css("Left") - rect.left), Math.max(0, css("Top") - rect.top),
            Math.max(0, rect.right - (viewWidth - css("Right"))),
            Math.max(0, rect.bottom - (viewHeight - css("Bottom")))].map((v) => Math.round(v * ratio));
    if (hook.started) {
      Module._stackyard_safe_area(safe[0], safe[1], safe[2], safe[3]);
    }
  }
  fit();
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);

  // The render scale follows the frame rate: a second of frames well over
  // budget (a slow GPU, a busy phone) draws fewer pixels, down to half each
  // way; ten seconds well within it draw more again, never past a scale that
  // was too slow in the last minute. ?scale=fixed keeps it at 1.
  const SCALES = [1, 0.85, 0.7, 0.6, 0.5];
  const dynamicScale = options.get("scale") !== "fixed";
  let scaleStep = 0, slowStep = -1, slowAt = 0;  // slowStep: a scale too slow lately
  let lastTick = 0, windowStart = 0, windowFrames = 0, goodSince = 0;
  function watchFrames(now) {
    requestAnimationFrame(watchFrames);
    const gap = now - lastTick;
    lastTick = now;
    if (!hook.started || document.hidden || hook.contextLost || turned() || gap > 250) {
      windowStart = now;
      windowFrames = 0;
      goodSince = now;
      return;
    }
    windowFrames++;
    if (now - windowStart < 1000) return;
    const frameMs = (now - windowStart) / windowFrames;
    windowStart = now;
    windowFrames = 0;
    hook.frameMs = frameMs;
    if (!dynamicScale) return;
    if (frameMs > 1000 / 45 && scaleStep < SCALES.length - 1) {
      slowStep = scaleStep;
      slowAt = now;
      scaleStep++;
      goodSince = now;
    } else if (frameMs < 1000 / 57) {
      if (now - slowAt > 60000) slowStep = -1;
      if (scaleStep > 0 && scaleStep - 1 > slowStep && now - goodSince > 10000) {
        scaleStep--;
        goodSince = now;
      }
    } else {
      goodSince = now;
    }
    if (hook.renderScale !== SCALES[scaleStep]) {
      hook.renderScale = SCALES[scaleStep];
      fit();
    }
  }
  requestAnimationFrame(watchFrames);

  // A phone held sideways: the page asks for it upright (index.html's #turn)
  // and the game waits.
  const sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse) and (max-height: 500px)");
  function turned() { return sideways.matches; }
  function applyTurn() {
    if (hook.started) Module._stackyard_set_turned(turned() ? 1 : 0);
  }
  sideways.addEventListener("change", applyTurn);

  const received = {};
  function showProgress() {
    let done = 0, total = 0;
    for (const name of Object.keys(received)) {
      done += received[name].done;
      total += received[name].total;
    }
    const share = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    status.textContent = "Loading " + Math.round(share * 100) + " %";
  }

  async function fetched(name) {
    const response = await fetch(name, { signal: stop.signal });
    if (!response.ok) {
      throw new Error(name + ": " + response.status + " " + response.statusText);
    }
    return response;
  }

  // From the service worker's copy (a repeat visit) the bytes are there at
  // once: taken whole, without counting them into the bar.
  const fromCache = Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
  async function download(name) {
    const response = await fetched(name);
    return fromCache ? response.arrayBuffer() : bytesOf(response, name);
  }

  // The wasm compiles as it arrives (and the browser keeps the compiled code
  // with its cached copy, for the next visit); a copy of the stream counts
  // the bytes for the progress bar.
  async function compiled(name) {
    const response = await fetched(name);
    const kind = response.headers.get("Content-Type") || "";
    if (!WebAssembly.compileStreaming || !kind.startsWith("application/wasm")) {
      return WebAssembly.compile(await bytesOf(response, name));
    }
    if (fromCache) return WebAssembly.compileStreaming(response);
    const counted = bytesOf(response.clone(), name, false);
    const module = await WebAssembly.compileStreaming(response);
    await counted;
    return module;
  }

  // The body's bytes, counted into the progress bar as they come (`keep`
  // false: only counted).
  async function bytesOf(response, name, keep = true) {
    const length = Number(response.headers.get("Content-Length")) || 0;
    const encoded = response.headers.get("Content-Encoding");
    const total = SIZES[name] || (!encoded && length) || 1;
    received[name] = { done: 0, total: total };
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      received[name].done = total;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (keep) chunks.push(value);
      size += value.length;
      received[name].done = Math.min(size, total);
      showProgress();
    }
    if (!keep) {
      received[name].done = total;
      showProgress();
      return null;
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    received[name].done = total;
    showProgress();
    return bytes.buffer;
  }

  // Sound: an AudioWorklet plays what the game mixes; it asks the page for
  // the next samples while it still has ~70 ms queued, and the page mixes
  // them on its own thread (the game runs there). Where a page has no
  // worklets (a plain-http address on a phone is not a secure context), a
  // ScriptProcessorNode does the same.
  const WORKLET = `
    class StackyardOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.queued = 0;     // frames in the queue
        this.asked = 0;      // frames asked for and not yet come
        this.at = 0;         // frames of queue[0] already played
        this.port.onmessage = (event) => {
          const samples = event.data;
          this.queue.push(samples);
          this.queued += samples.length / 2;
          this.asked -= samples.length / 2;
        };
      }
      process(inputs, outputs) {
        const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
        for (let i = 0; i < left.length; i++) {
          const chunk = this.queue[0];
          if (!chunk) { left[i] = right[i] = 0; continue; }
          left[i] = chunk[2 * this.at];
          right[i] = chunk[2 * this.at + 1];
          this.queued--;
          if (++this.at * 2 >= chunk.length) { this.queue.shift(); this.at = 0; }
        }
        while (this.queued + this.asked < 3072) {
          this.port.postMessage(1024);
          this.asked += 1024;
        }
        return true;
      }
    }
    registerProcessor("stackyard-output", StackyardOutput);`;
  const CHUNK_FRAMES = 1024;

  // `frames` stereo frames from the game, interleaved, in a buffer of their own.
  function mixed(frames) {
    const at = Module._stackyard_mix_audio(frames) >> 2;
    hook.audioFrames += frames;
    return Module.HEAPF32.slice(at, at + 2 * frames);
  }

  let audio = null;
  function startAudio() {
    // Browsers let a page make sound only after a touch or a click.
    if (audio || !hook.started) {
      if (audio && audio.state === "suspended" && !document.hidden) audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context({ sampleRate: SAMPLE_RATE, latencyHint: "interactive" });
    } catch (error) {
      audio = new Context();
    }
    audio.resume();
    if (audio.audioWorklet && window.AudioWorkletNode) {
      const url = URL.createObjectURL(new Blob([WORKLET], { type: "text/javascript" }));
      audio.audioWorklet.addModule(url).then(function () {
        URL.revokeObjectURL(url);
        const node = new AudioWorkletNode(audio, "stackyard-output",
          { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        node.port.onmessage = function (event) {
          const samples = mixed(event.data);
          node.port.postMessage(samples, [samples.buffer]);
        };
        node.connect(audio.destination);
        hook.audioPath = "worklet";
      }).catch(function (error) {
        console.warn("stackyard: no audio worklet (" + error.message + "); using a script processor");
        scriptProcessor();
      });
    } else {
      scriptProcessor();
    }
  }
  function scriptProcessor() {
    const node = audio.createScriptProcessor(2 * CHUNK_FRAMES, 0, 2);
    node.onaudioprocess = function (event) {
      const out = event.outputBuffer;
      const frames = out.length;
      const samples = mixed(frames);
      const left = out.getChannelData(0), right = out.getChannelData(1);
      for (let i = 0; i < frames; i++) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(audio.destination);
    hook.audioPath = "script";
  }

  // Pointer: the first finger down is the pointer until it lifts; other
  // fingers are ignored. The mouse's left button when no finger is down.
  const PRESS = 0, MOVE = 1, RELEASE = 2;
  function send(action, clientX, clientY) {
    if (!hook.started) return;
    const rect = canvas.getBoundingClientRect();
    const x = (clientX - rect.left) * (canvas.width / rect.width);
    const y = (clientY - rect.top) * (canvas.height / rect.height);
    Module._stackyard_pointer(action, x, y);
  }
  let finger = null;
  function touchOf(event) {
    for (const touch of event.changedTouches) {
      if (touch.identifier === finger) return touch;
    }
    return null;
  }
  canvas.addEventListener("touchstart", function (event) {
    event.preventDefault();
    startAudio();
    if (finger !== null) return;
    const touch = event.changedTouches[0];
    finger = touch.identifier;
    send(PRESS, touch.clientX, touch.clientY);
  }, { passive: false });
  canvas.addEventListener("touchmove", function (event) {
    event.preventDefault();
    const touch = touchOf(event);
    if (touch) send(MOVE, touch.clientX, touch.clientY);
  }, { passive: false });
  function touchEnd(event) {
    event.preventDefault();
    const touch = touchOf(event);
    if (!touch) return;
    finger = null;
    send(RELEASE, touch.clientX, touch.clientY);
  }
  canvas.addEventListener("touchend", touchEnd, { passive: false });
  canvas.addEventListener("touchcancel", touchEnd, { passive: false });
  let mouseDown = false;
  canvas.addEventListener("mousedown", function (event) {
    startAudio();
    if (event.button !== 0 || finger !== null) return;
    mouseDown = true;
    send(PRESS, event.clientX, event.clientY);
  });
  window.addEventListener("mousemove", function (event) {
    if (mouseDown) send(MOVE, event.clientX, event.clientY);
  });
  window.addEventListener("mouseup", function (event) {
    if (event.button !== 0 || !mouseDown) return;
    mouseDown = false;
    send(RELEASE, event.clientX, event.clientY);
  });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  document.addEventListener("visibilitychange", function () {
    if (!hook.started) return;
    Module._stackyard_set_hidden(document.hidden ? 1 : 0);
    if (audio) document.hidden ? audio.suspend() : audio.resume();
    if (!document.hidden) fit();
    if (hook.contextLost) waitForContext();
  });

  // A lost GL context (a GPU reset, memory pressure): the game stops and
  // says so; when the browser gives the context back the game makes its GL
  // objects again and goes on. One that stays away (counted while the page
  // is shown) leaves a notice with a button to reload.
  let lostTimer = null;
  function waitForContext() {
    clearTimeout(lostTimer);
    if (document.hidden) return;
    lostTimer = setTimeout(function () {
      problem("The game's graphics stopped and did not come back. Your progress is saved: reload to go on.", true);
    }, LOST_WAIT_MS);
  }
  canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();  // asks the browser to give it back
    if (!hook.started || hook.contextLost) return;
    hook.contextLost = true;
    Module._stackyard_context_lost();
    problem("Getting the graphics back...");
    waitForContext();
  });
  canvas.addEventListener("webglcontextrestored", function () {
    if (!hook.started || !hook.contextLost) return;
    clearTimeout(lostTimer);
    if (Module._stackyard_context_restored() !== 0) {
      problem("The game's graphics could not be set up again. Your progress is saved: reload to go on.", true);
      return;
    }
    hook.contextLost = false;
    hook.contextRestores++;
    problem("");
  });

  hook.audioState = function () {
    return audio ? audio.state : "none";
  };
  hook.probe = function () {
    return hook.started ? JSON.parse(Module.UTF8ToString(Module._stackyard_probe())) : null;
  };

  // Saved progress: one text in IndexedDB, each new one committed with strict
  // durability (on disk before the game is told, so a browser killed right
  // after keeps it) while the game waits. The text an older version kept in
  // localStorage moves over on the first start. Without IndexedDB (switched
  // off, some private windows) localStorage keeps it as before.
  let saves = null;
  function readSaves() {
    const fromPageStorage = function () {
      try {
        return localStorage.getItem(STORE_KEY);
      } catch (error) {
        return null;
      }
    };
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open("stackyard", 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore("saves"); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
    }).then(function (db) {
      if (!db) {
        hook.saves = "localStorage";
        return fromPageStorage();
      }
      saves = db;
      hook.saves = "indexedDB";
      return new Promise(function (resolve) {
        const get = db.transaction("saves", "readonly").objectStore("saves").get(STORE_KEY);
        get.onsuccess = function () { resolve(get.result); };
        get.onerror = function () { resolve(undefined); };
      }).then(function (text) {
        if (typeof text === "string") return text;
        const old = fromPageStorage();
        if (old !== null) {
          const move = db.transaction("saves", "readwrite", { durability: "strict" });
          move.objectStore("saves").put(old, STORE_KEY);
          move.oncomplete = function () {
            try { localStorage.removeItem(STORE_KEY); } catch (error) { /* kept there too */ }
          };
        }
        return old;
      });
    });
  }
  // Called by the game with each new text: 1 when the write has started,
  // then _stackyard_save_done(1 committed or 0 refused).
  function saveStore(text) {
    if (!saves) {
      localStorage.setItem(STORE_KEY, text);
      Promise.resolve().then(function () { Module._stackyard_save_done(1); });
      return 1;
    }
    const write = saves.transaction("saves", "readwrite", { durability: "strict" });
    write.objectStore("saves").put(text, STORE_KEY);
    let told = false;
    const done = function (ok) {
      if (!told) {
        told = true;
        Module._stackyard_save_done(ok);
      }
    };
    write.oncomplete = function () { done(1); };
    write.onabort = function () { done(0); };
    write.onerror = function () { done(0); };
    return 1;
  }

  // Everything at once: the wasm, the content, the game's script (run once
  // the other two are in: it reads them as it starts) and the saves.
  async function script(name) {
    const response = await fetch(name, { signal: stop.signal });
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    return response.text();
  }
  hook.marks = {};
  const mark = (name) => { hook.marks[name] = performance.now(); };
  Promise.all([compiled(FILES["stackyard.wasm"]).then((m) => { mark("wasm"); return m; }),
               download(FILES["stackyard.data"]).then((d) => { mark("data"); return d; }),
               script(FILES["stackyard.js"]), readSaves()]).then(function (files) {
    mark("downloads");
    status.textContent = "Starting";
    window.Module = {
      canvas: canvas,
      preinitializedWebGLContext: gl,
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(files[0], imports).then(function (instance) {
          receive(instance, files[0]);
        }).catch(function (error) {
          problem("Stackyard could not start here: " + error.message, true);
        });
        return {};
      },
      getPreloadedPackage: function (name) {
        return name.endsWith("stackyard.data") ? files[1] : null;
      },
      savedStore: files[3],
      saveStore: saveStore,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onGameEvent: function (event) {
        if (event.event === "content-read") {
          mark("content");
          return;
        }
        if (event.event === "first-frame") {
          mark("frame");
          hook.firstFrameMs = performance.now();
          document.getElementById("loading").style.display = "none";
          keepOffline();
          return;
        }
        hook.events.push(event);
      },
      onAbort: function (what) {
        problem("Stackyard stopped with an error: " + what, true);
      },
      onRuntimeInitialized: function () {
        mark("runtime");
        fit();
        hook.started = true;
        // ?uncapped: a frame on every animation frame, for measuring frame times.
        const uncapped = options.has("uncapped") ? 1 : 0;
        if (Module._stackyard_start(SAMPLE_RATE, uncapped) !== 0) {
          hook.started = false;
          problem("Stackyard could not start here (see the browser's console).", true);
          return;
        }
        Module._stackyard_safe_area(safe[0], safe[1], safe[2], safe[3]);
        applyTurn();
      },
    };
    const code = document.createElement("script");
    code.textContent = files[2];
    document.body.appendChild(code);
  }).catch(function (error) {
    if (noWebGL) return;
    console.error("stackyard: " + error.message);
    problem("Stackyard could not be downloaded: " + error.message, true);
  });

  // The game's own context, made here while the files download (on a slow
  // phone that takes a few hundred milliseconds) with the attributes the game
  // asks for, and handed to it when it starts.
  const gl = canvas.getContext("webgl2", {
    alpha: false, depth: true, stencil: false, antialias: true, premultipliedAlpha: false,
    preserveDrawingBuffer: false, powerPreference: "default", failIfMajorPerformanceCaveat: false,
  });
  if (!gl) {
    noWebGL = true;
    stop.abort();
    problem(NO_WEBGL);
  }

  // Once the game is up, the service worker keeps this version for the next
  // visit, online or not (it takes the files from the HTTP cache).
  function keepOffline() {
    if (!("serviceWorker" in navigator) || options.has("nosw")) return;
    // A visit opened from the cache still asks whether there is a newer
    // version (a worker that is already current costs one request).
    navigator.serviceWorker.getRegistration().then(function (existing) {
      if (existing) {
        existing.update().catch(function (error) { console.log("stackyard: no update check (" + error.message + ")"); });
        return existing;
      }
      return navigator.serviceWorker.register("sw.js");
    }).then(function () {
      hook.serviceWorker = "registered";
      return navigator.serviceWorker.ready;
    }).then(function () {
      hook.serviceWorker = "ready";
    }).catch(function (error) {
      console.warn("stackyard: no offline copy (" + error.message + ")");
    });
  }
})();
