// Loads Stackyard into the page: checks for WebGL 2, downloads the wasm and the
// packed content with a progress bar, starts the game, and hands it the page's
// pointer, visibility and audio. window.stackyard is a small hook for tests.
"use strict";
(function () {
  // Uncompressed sizes, written in by scripts/web, for the progress bar when
  // the server compresses (and so sends no usable length).
  const SIZES = /*SIZES*/{};
  const SAMPLE_RATE = 44100;
  const canvas = document.getElementById("canvas");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const hook = (window.stackyard = { events: [], firstFrameMs: null, started: false });

  function problem(text) {
    document.getElementById("loading").style.display = "none";
    document.getElementById("problem-text").textContent = text;
    document.getElementById("problem").style.display = "flex";
  }

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    problem("Stackyard needs WebGL 2, which this browser does not offer (or has switched off). " +
            "Try a current Chrome, Firefox or Safari, with hardware acceleration on.");
    return;
  }

  // The screen's safe insets (notch, rounded corners, the home bar) as the
  // browser gives them to CSS: env(safe-area-inset-*) read back from the
  // padding of an element that is never seen.
  const insets = document.createElement("div");
  insets.id = "safe-insets";
  insets.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.body.appendChild(insets);
  let safe = [0, 0, 0, 0];  // canvas pixels: left, top, right, bottom

  // The canvas's pixels follow its CSS size times the device's pixel ratio;
  // its safe insets are the screen's, less what lies outside the canvas.
  function fit() {
    const rect = canvas.getBoundingClientRect();
    const ratio = Math.min(window.devicePixelRatio || 1, 3);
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

  async function download(name) {
    const response = await fetch(name);
    if (!response.ok) {
      throw new Error(name + ": " + response.status + " " + response.statusText);
    }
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
      chunks.push(value);
      size += value.length;
      received[name].done = Math.min(size, total);
      showProgress();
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
      audio = new Context({ sampleRate: SAMPLE_RATE });
    } catch (error) {
      audio = new Context();
    }
    const node = audio.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (event) {
      const out = event.outputBuffer;
      const frames = out.length;
      const at = Module._stackyard_mix_audio(frames) >> 2;
      const samples = Module.HEAPF32;
      const left = out.getChannelData(0), right = out.getChannelData(1);
      for (let i = 0; i < frames; i++) {
        left[i] = samples[at + 2 * i];
        right[i] = samples[at + 2 * i + 1];
      }
    };
    node.connect(audio.destination);
    audio.resume();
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
  });

  hook.audioState = function () {
    return audio ? audio.state : "none";
  };
  hook.probe = function () {
    return hook.started ? JSON.parse(Module.UTF8ToString(Module._stackyard_probe())) : null;
  };

  Promise.all([download("stackyard.wasm"), download("stackyard.data")]).then(function (files) {
    status.textContent = "Starting";
    window.Module = {
      canvas: canvas,
      wasmBinary: files[0],
      getPreloadedPackage: function (name) {
        return name.endsWith("stackyard.data") ? files[1] : null;
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onGameEvent: function (event) {
        if (event.event === "first-frame") {
          hook.firstFrameMs = performance.now();
          document.getElementById("loading").style.display = "none";
          return;
        }
        hook.events.push(event);
      },
      onAbort: function (what) {
        problem("Stackyard stopped with an error: " + what);
      },
      onRuntimeInitialized: function () {
        fit();
        hook.started = true;
        // ?uncapped: a frame on every animation frame, for measuring frame times.
        const uncapped = /[?&]uncapped\b/.test(location.search) ? 1 : 0;
        if (Module._stackyard_start(SAMPLE_RATE, uncapped) !== 0) {
          hook.started = false;
          problem("Stackyard could not start here (see the browser's console).");
          return;
        }
        Module._stackyard_safe_area(safe[0], safe[1], safe[2], safe[3]);
      },
    };
    const script = document.createElement("script");
    script.src = "stackyard.js";
    script.onerror = function () { problem("stackyard.js could not be loaded."); };
    document.body.appendChild(script);
  }).catch(function (error) {
    console.error("stackyard: " + error.message);
    problem("Stackyard could not be downloaded: " + error.message);
  });
})();
