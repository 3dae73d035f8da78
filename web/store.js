// Keeps the game's store folder (SQLite's file in the module's memory file system) in
// IndexedDB, so that a reload continues the game.
//
// Each file is kept as 16 KB chunks, and a copy writes only the chunks that changed since the
// last one: a sale rewrites a few pages of the file, not all of it. A copy is one IndexedDB
// transaction (all of it or none), taken between two frames, when no SQLite transaction is
// open, so the copy always holds the store after some whole batch. The game asks for a copy
// after the frames that committed (page.js), coalesced: while one is being written the next
// waits and follows it. A copy that the browser refuses (private mode, quota) is reported
// to the game, which shows that progress cannot be saved and plays on, and is tried again.
'use strict';
const LLStore = (() => {
  const DB_NAME = 'lassoland-store';
  const OBJECTS = 'chunks';
  const CHUNK = 16384;
  const META = -1;  // the chunk index of a file's size record
  // SQLite rebuilds the WAL index itself, and a rollback journal is never hot between frames.
  const TRANSIENT = /-(shm|journal)$/;
  const RETRY_MS = 2000;

  let FS = null;
  let dir = '';
  let db = null;
  let openProblem = '';
  const kept = new Map();  // file name -> the bytes as last written to IndexedDB
  let busy = false;
  let again = false;
  let problem = '';
  let retryTimer = 0;
  let report = () => {};
  const stats = { bytesWritten: 0, copies: 0, failures: 0, lastCopyMs: 0 };

  function describe(err) {
    const name = err && err.name ? err.name : '';
    if (name === 'QuotaExceededError') return "the browser's storage for this page is full";
    if (name === 'SecurityError' || name === 'InvalidStateError') return 'the browser refuses storage to this page';
    return "the browser's storage failed" + (name ? ' (' + name + ')' : '');
  }

  function openDb() {
    return new Promise((resolve) => {
      let req;
      try {
        req = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        openProblem = describe(e);
        resolve(null);
        return;
      }
      req.onupgradeneeded = () => req.result.createObjectStore(OBJECTS);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => {
        openProblem = describe(req.error);
        resolve(null);
      };
      req.onblocked = () => {
        openProblem = 'the store is open in another tab';
        resolve(null);
      };
    });
  }

  // Before the game starts: the kept files into `folder` of the module's file system.
  async function load(fs, folder) {
    FS = fs;
    dir = folder;
    FS.mkdirTree(dir);
    db = typeof indexedDB === 'undefined' ? null : await openDb();
    if (!db) {
      if (!openProblem) openProblem = 'the browser gives this page no storage';
      console.warn('store: ' + openProblem + '; the game starts without its saved progress');
      return;
    }
    const files = new Map();
    await new Promise((resolve) => {
      const tx = db.transaction(OBJECTS, 'readonly');
      const req = tx.objectStore(OBJECTS).openCursor();
      req.onsuccess = () => {
        const c = req.result;
        if (!c) return;
        const [name, index] = c.key;
        if (!files.has(name)) files.set(name, { size: -1, chunks: new Map() });
        const f = files.get(name);
        if (index === META) f.size = c.value.size;
        else f.chunks.set(index, c.value);
        c.continue();
      };
      tx.oncomplete = resolve;
      tx.onerror = tx.onabort = () => {
        openProblem = describe(tx.error);
        resolve();
      };
    });
    for (const [name, f] of files) {
      if (f.size < 0 || TRANSIENT.test(name)) continue;
      const bytes = new Uint8Array(f.size);
      let whole = true;
      for (let i = 0; i * CHUNK < f.size; ++i) {
        const c = f.chunks.get(i);
        if (!c || c.length !== Math.min(CHUNK, f.size - i * CHUNK)) whole = false;
        else bytes.set(c, i * CHUNK);
      }
      if (!whole) {
        console.error('store: ' + name + ' is incomplete in the browser storage; left out');
        continue;
      }
      FS.writeFile(dir + '/' + name, bytes);
      kept.set(name, bytes.slice());
    }
  }

  function storeFiles() {
    let names = [];
    try {
      names = FS.readdir(dir).filter((n) => n !== '.' && n !== '..' && !TRANSIENT.test(n));
    } catch (e) {
      return [];
    }
    return names.filter((n) => FS.isFile(FS.stat(dir + '/' + n).mode));
  }

  function same(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function fail(reason) {
    stats.failures++;
    if (problem !== reason) {
      problem = reason;
      report(reason);
    }
    clearTimeout(retryTimer);
    retryTimer = setTimeout(copy, RETRY_MS);  // while it fails only
  }

  // Writes the changed chunks of every file in one transaction (coalesced).
  function copy() {
    if (!FS) return;
    if (!db) {
      fail(openProblem || 'the browser gives this page no storage');
      return;
    }
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    const t0 = performance.now();
    const next = new Map();
    let bytes = 0;
    let tx;
    try {
      tx = db.transaction(OBJECTS, 'readwrite');
      const os = tx.objectStore(OBJECTS);
      for (const name of storeFiles()) {
        const data = FS.readFile(dir + '/' + name);  // a copy, taken now
        const before = kept.get(name);
        const chunks = Math.ceil(data.length / CHUNK);
        for (let i = 0; i < chunks; ++i) {
          const part = data.subarray(i * CHUNK, Math.min(data.length, (i + 1) * CHUNK));
          const old = before ? before.subarray(i * CHUNK, Math.min(before.length, (i + 1) * CHUNK)) : null;
          if (same(old, part)) continue;
          os.put(part.slice(), [name, i]);
          bytes += part.length;
        }
        if (!before || before.length !== data.length) {
          os.put({ size: data.length }, [name, META]);
          if (before && before.length > data.length)
            os.delete(IDBKeyRange.bound([name, chunks], [name, Infinity]));
        }
        next.set(name, data);
      }
      for (const name of kept.keys()) {
        if (!next.has(name)) os.delete(IDBKeyRange.bound([name, META], [name, Infinity]));
      }
    } catch (e) {
      busy = false;
      fail(describe(e));
      return;
    }
    tx.oncomplete = () => {
      busy = false;
      kept.clear();
      for (const [n, d] of next) kept.set(n, d);
      stats.bytesWritten += bytes;
      stats.copies++;
      stats.lastCopyMs = performance.now() - t0;
      if (problem) {
        problem = '';
        clearTimeout(retryTimer);
        report('');
      }
      if (again) {
        again = false;
        copy();
      }
    };
    tx.onabort = () => {
      busy = false;
      again = false;
      fail(describe(tx.error));
    };
  }

  return {
    load,
    copy,
    stats,
    // fn(reason): the browser refused a copy (reason), or took one again ('').
    onProblem(fn) {
      report = fn;
      if (problem || openProblem) fn(problem || openProblem);  // one found before the game ran
    },
    problem: () => problem || openProblem,
  };
})();
