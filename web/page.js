// The page around the game: loads the module with a bar that counts its bytes, starts it with
// the command line the URL allows, keeps its store (store.js), pauses it when the page is
// hidden, and says so plainly when something is missing.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const STORE_DIR = '/libsdl/Lassoland/Lassoland';  // SDL_GetPrefPath in the browser
  // build-info.js (written by tools/web.sh): the sizes of the files, for the loading bar.
  const INFO = self.LL_BUILD || { files: {} };

  function showMessage(text) {
    $('loading').hidden = true;
    const m = $('message');
    m.textContent = text;
    m.hidden = false;
  }

  // ---- the command line from the URL ----
  // Only options that cannot touch a saved game or a file: a shared link must not be able to
  // rewrite a player's progress (no --set, --prefs, --input, --record, no paths).
  const ALLOWED = {
    seed: 'value', frames: 'value', dt: 'value', 'render-scale': 'value',
    'dump-prefs': 'flag', 'dump-tree': 'flag', stats: 'flag',
  };
  function queryArguments(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      const kind = ALLOWED[key];
      if (!kind) {
        console.warn('lassoland: the URL option "' + key + '" is not one a link may set; ignored');
        continue;
      }
      if (kind === 'flag') {
        args.push('--' + key);
      } else if (value === '') {
        console.warn('lassoland: the URL option "' + key + '" needs a value; ignored');
      } else {
        args.push('--' + key, value);
      }
    }
    return args;
  }

  // ---- safe area ----
  function safeArea() {
    const s = getComputedStyle($('safe'));
    const dpr = window.devicePixelRatio || 1;
    return {
      top: Math.round(parseFloat(s.paddingTop || '0') * dpr),
      bottom: Math.round(parseFloat(s.paddingBottom || '0') * dpr),
    };
  }

  // ---- loading with a byte count ----
  const progress = { loaded: new Map(), total: 0 };
  for (const name of ['lassoland.wasm', 'lassoland.data', 'lassoland.js'])
    progress.total += (INFO.files[name] || 0);
  function shownProgress() {
    let sum = 0;
    for (const v of progress.loaded.values()) sum += v;
    const total = Math.max(progress.total, sum, 1);
    $('fill').style.width = Math.min(100, (100 * sum) / total).toFixed(1) + '%';
    $('status').textContent = 'Loading ' + (sum / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
  }
  async function fetchCounted(name) {
    const res = await fetch(name);
    if (!res.ok) throw new Error(name + ': HTTP ' + res.status);
    if (!res.body || !res.body.getReader) {
      const buf = await res.arrayBuffer();
      progress.loaded.set(name, buf.byteLength);
      shownProgress();
      return buf;
    }
    const reader = res.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      progress.loaded.set(name, got);
      shownProgress();
    }
    const all = new Uint8Array(got);
    let at = 0;
    for (const p of parts) {
      all.set(p, at);
      at += p.length;
    }
    return all.buffer;
  }
  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = name;
      s.onload = () => {
        progress.loaded.set(name, INFO.files[name] || 0);
        shownProgress();
        resolve();
      };
      s.onerror = () => reject(new Error(name + ' did not load'));
      document.body.appendChild(s);
    });
  }

  // ---- the page's life: hidden, shown, closed ----
  let started = false;
  function hidden(isHidden) {
    if (!started) return;
    window.Module._ll_page_hidden(isHidden ? 1 : 0);
    if (isHidden) LLStore.copy();  // whatever the frames committed, now
  }

  function blockGestures() {
    const stop = (e) => e.preventDefault();
    document.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('gesturestart', stop);
    document.addEventListener('dblclick', stop);
    document.addEventListener('contextmenu', stop);
    document.addEventListener('selectstart', stop);
  }

  // The browser starts sound only after a gesture; SDL opens it at the first press.
  function resumeAudioOnGesture() {
    const resume = () => {
      const ctx = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume();
    };
    for (const ev of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(ev, resume, true);
  }

  async function start() {
    const probe = document.createElement('canvas');
    if (!probe.getContext('webgl2')) {
      showMessage('Lassoland needs WebGL 2, which this browser does not offer. ' +
                  'Try a current Chrome, Firefox or Safari, or turn hardware acceleration on.');
      return;
    }
    if (typeof WebAssembly !== 'object') {
      showMessage('Lassoland needs WebAssembly, which this browser does not offer.');
      return;
    }
    blockGestures();
    resumeAudioOnGesture();
    if (screen.orientation && screen.orientation.lock &&
        matchMedia('(display-mode: standalone)').matches) {
      screen.orientation.lock('portrait').catch(() => {});
    }

    // The module compiles while the data still loads.
    const compiled = fetchCounted('lassoland.wasm').then((bytes) => WebAssembly.compile(bytes));
    const [wasm, data] = await Promise.all([compiled, fetchCounted('lassoland.data')]);
    const marks = (window.llMarks = { loaded: performance.now() });  // milliseconds since the navigation
    const area = safeArea();
    const args = ['--resources', '/res', '--analytics', '/tmp/analytics.jsonl',
                  '--safe-area', area.top + ',' + area.bottom].concat(queryArguments(location.search));
    let frames = 0;
    const Module = {
      canvas: $('canvas'),
      arguments: args,
      print: (t) => console.log(t),
      printErr: (t) => (/^(error|warning):/.test(t) ? console.error(t) : console.log(t)),
      getPreloadedPackage: (name) => (name.endsWith('lassoland.data') ? data : null),
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(wasm, imports).then((instance) => done(instance), (e) => {
          showMessage('The game could not start: ' + e.message);
        });
        return {};
      },
      preRun: [() => {
        Module.addRunDependency('store');
        LLStore.load(Module.FS, STORE_DIR).then(() => Module.removeRunDependency('store'));
      }],
      onRuntimeInitialized() {
        marks.runtime = performance.now();
        started = true;
        $('loading').hidden = true;
      },
      // After frames that committed to the store (at most once a frame): copy it.
      llStoreCommitted() {
        LLStore.copy();
      },
      // After every frame; the first reports a storage problem found at load.
      llAfterFrame() {
        if (++frames === 1) {
          window.llFirstFrameMs = marks.first = performance.now();
          LLStore.onProblem((reason) => Module.ccall('ll_page_storage_problem', null, ['string'], [reason]));
        }
        window.llFrames = frames;
      },
      onAbort(what) {
        showMessage('The game stopped with an error: ' + what + '. Reloading the page starts it again.');
      },
      onExit(status) {
        window.llExited = status;
        LLStore.copy();
        if (status !== 0) showMessage('The game ended with status ' + status + ' (the console says why).');
      },
    };
    window.Module = Module;
    document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
    window.addEventListener('pagehide', () => hidden(true));
    window.addEventListener('pageshow', (e) => { if (e.persisted) hidden(false); });
    window.addEventListener('resize', () => {
      if (!started) return;
      const a = safeArea();
      Module._ll_page_safe_area(a.top, a.bottom);
    });
    await loadScript('lassoland.js');
  }

  window.addEventListener('error', (e) => {
    if (!started) showMessage('The game could not start: ' + (e.message || 'a script failed') + '.');
  });
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('lassoland: no offline copy: ' + e.message));
  }
  start().catch((e) => showMessage('The game could not be loaded: ' + e.message + '. Check the connection and reload.'));
})();
