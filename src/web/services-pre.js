// The browser's services for the game: its files in the page's own storage
// and from the player's disk, the lock across tabs, the settings, the beep.
// Included before the compiled game (--pre-js); services.js hands these to
// the C++ side.
//
// Storage, for tests and tools: IndexedDB database "velmo", object store
// "files", one record per file under its bare name, its value the file's
// bytes as an ArrayBuffer. Settings: localStorage, "Velmo/<app>/<section>/<key>".
// The page's controls: #velmo-files holds the records' download link
// (#velmo-records-download) and load button (#velmo-records-load).

var VelmoServices = (function() {
  'use strict';

  var kDatabase = 'velmo';
  var kStore = 'files';
  var kWordFile = 'tsuser.txt';
  var kRecordFile = 'kiroku.txt';
  // The game's own tune, beside the page.
  var kTune = 'velmo-theme.mid';
  // The largest record file a player may load back, as the game reads it.
  var kRecordLimit = 16 * 1024 * 1024;

  // Error codes, as FileError numbers them.
  var kNone = 0, kNotFound = 1, kTooLarge = 4, kIoError = 5;

  var database = null;  // a promise of the open database
  var storedNames = new Set();
  var siteFiles = new Map();  // bare name -> Uint8Array
  var locks = new Map();      // handle -> function releasing it
  var nextLock = 1;
  var pendingWordFile = null;  // a file dropped on the page, read by the next load
  var memorySettings = new Map();
  var persistAsked = false;
  var audio = null;
  var beepSound = null;

  function openDatabase() {
    if (database === null) {
      database = new Promise(function(resolve, reject) {
        var request = indexedDB.open(kDatabase, 1);
        request.onupgradeneeded = function() { request.result.createObjectStore(kStore); };
        request.onsuccess = function() { resolve(request.result); };
        request.onerror = function() { reject(request.error); };
      });
      database.catch(function() { database = null; });
    }
    return database;
  }

  // The stored bytes of `name`, or undefined.
  async function getStored(name) {
    var db = await openDatabase();
    return new Promise(function(resolve, reject) {
      var transaction = db.transaction(kStore, 'readonly');
      var request = transaction.objectStore(kStore).get(name);
      request.onsuccess = function() {
        resolve(request.result === undefined ? undefined : new Uint8Array(request.result));
      };
      request.onerror = function() { reject(request.error); };
    });
  }

  // Stores `bytes` as the whole of `name`, in one transaction: resolved once
  // it is durable, rejected (the old value kept) when it aborts.
  async function putStored(name, bytes) {
    var db = await openDatabase();
    await new Promise(function(resolve, reject) {
      var transaction = db.transaction(kStore, 'readwrite', {durability: 'strict'});
      transaction.objectStore(kStore).put(bytes.slice().buffer, name);
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = function() { reject(transaction.error || new Error('aborted')); };
      transaction.onerror = function(event) { event.preventDefault(); };
    });
    storedNames.add(name);
    if (!persistAsked && navigator.storage && navigator.storage.persist) {
      // Ask once, after the first file kept, that the browser never clears it.
      persistAsked = true;
      navigator.storage.persist().catch(function() {});
    }
  }

  async function listStored() {
    var db = await openDatabase();
    return new Promise(function(resolve, reject) {
      var request = db.transaction(kStore, 'readonly').objectStore(kStore).getAllKeys();
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { reject(request.error); };
    });
  }

  // Opens the browser's file chooser; resolves with the chosen file, or null
  // when the player closes it without one.
  function chooseFile(accept, id) {
    return new Promise(function(resolve) {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = accept;
      input.id = id;
      input.hidden = true;
      var done = function(file) {
        input.remove();
        resolve(file);
      };
      input.addEventListener('change', function() {
        done(input.files && input.files.length > 0 ? input.files[0] : null);
      });
      input.addEventListener('cancel', function() { done(null); });
      document.body.appendChild(input);
      input.click();
    });
  }

  async function fileBytes(file, maxBytes) {
    if (file.size > maxBytes) {
      return {error: kTooLarge, bytes: null};
    }
    try {
      return {error: kNone, bytes: new Uint8Array(await file.arrayBuffer())};
    } catch (e) {
      return {error: kIoError, bytes: null};
    }
  }

  function ensureAudio() {
    if (audio === null && typeof AudioContext !== 'undefined') {
      audio = new AudioContext();
    }
    return audio;
  }

  // Browsers let a page make sound only after the player's first gesture.
  function startAudioOnGesture() {
    var start = function() {
      var context = ensureAudio();
      if (context !== null && context.state !== 'running') {
        context.resume().catch(function() {});
      }
    };
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
      window.addEventListener(type, start, {capture: true});
    });
  }

  function downloadRecords(link) {
    getStored(kRecordFile).then(function(bytes) {
      var blob = new Blob([bytes || new Uint8Array(0)], {type: 'text/plain'});
      var url = URL.createObjectURL(blob);
      link.href = url;
      link.click();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    }).catch(function() {});
  }

  // Replaces the stored records with a kiroku.txt from the player's disk,
  // holding the record file's lock as a save does.
  async function loadRecords(status) {
    var file = await chooseFile('.txt,text/plain', 'velmo-records-file');
    if (file === null) {
      return;
    }
    var read = await fileBytes(file, kRecordLimit);
    var handle = read.error === kNone ? await acquireLock(kRecordFile, 5000) : 0;
    try {
      if (read.error !== kNone || handle < 0) {
        throw new Error('unreadable');
      }
      await putStored(kRecordFile, read.bytes);
      status.textContent = '記録を読み込みました。';
    } catch (e) {
      status.textContent = '記録ファイル kiroku.txt を読み込めませんでした。';
    } finally {
      releaseLock(handle);
    }
  }

  function addControls() {
    var panel = document.createElement('nav');
    panel.id = 'velmo-files';
    panel.setAttribute('aria-label', '記録ファイル');
    var download = document.createElement('a');
    download.id = 'velmo-records-download';
    download.download = kRecordFile;
    download.href = '#';
    download.textContent = '記録 (kiroku.txt) をダウンロード';
    var save = document.createElement('a');
    save.hidden = true;
    save.download = kRecordFile;
    download.addEventListener('click', function(event) {
      event.preventDefault();
      downloadRecords(save);
    });
    var load = document.createElement('button');
    load.id = 'velmo-records-load';
    load.type = 'button';
    load.textContent = '記録を読み込む';
    var status = document.createElement('span');
    status.id = 'velmo-files-status';
    status.setAttribute('role', 'status');
    load.addEventListener('click', function() { loadRecords(status); });
    panel.append(download, ' ', load, ' ', status, save);
    document.body.appendChild(panel);
  }

  // A file dropped on the page: a text file becomes the next word file and
  // is loaded at once through the game's own command.
  function acceptDrops() {
    window.addEventListener('dragover', function(event) { event.preventDefault(); });
    window.addEventListener('drop', function(event) {
      event.preventDefault();
      var files = event.dataTransfer ? event.dataTransfer.files : null;
      if (!files || files.length === 0) {
        return;
      }
      var command = document.querySelector('[data-menu-item="user"]');
      if (command === null || command.getAttribute('aria-disabled') === 'true' ||
          command.disabled) {
        return;
      }
      pendingWordFile = files[0];
      command.click();
    });
  }

  async function acquireLock(name, waitMs) {
    if (!navigator.locks) {
      return 0;
    }
    return new Promise(function(resolve) {
      var controller = new AbortController();
      var timer = setTimeout(function() { controller.abort(); }, waitMs);
      var release = null;
      var held = new Promise(function(r) { release = r; });
      navigator.locks.request('velmo-file:' + name, {signal: controller.signal}, function() {
        clearTimeout(timer);
        var handle = nextLock++;
        locks.set(handle, release);
        resolve(handle);
        return held;
      }).catch(function() {
        clearTimeout(timer);
        resolve(-1);
      });
    });
  }

  function releaseLock(handle) {
    var release = locks.get(handle);
    if (release) {
      locks.delete(handle);
      release();
    }
  }

  return {
    // Called before the game starts: the tune and the list of stored files.
    preload: async function() {
      try {
        var response = await fetch(kTune);
        if (response.ok) {
          siteFiles.set(kTune, new Uint8Array(await response.arrayBuffer()));
        }
      } catch (e) {
        // No tune: the game plays in silence.
      }
      try {
        (await listStored()).forEach(function(name) { storedNames.add(String(name)); });
      } catch (e) {
        // No storage: nothing stored yet.
      }
      if (typeof document !== 'undefined') {
        addControls();
        acceptDrops();
        startAudioOnGesture();
      }
    },

    // {error, bytes} of the game's file `name`.
    readFile: async function(name, maxBytes) {
      if (name === kWordFile) {
        var file = pendingWordFile;
        pendingWordFile = null;
        if (file === null) {
          file = await chooseFile('.txt,text/plain', 'velmo-word-file');
        }
        return file === null ? {error: kNotFound, bytes: null} : fileBytes(file, maxBytes);
      }
      var bytes;
      try {
        bytes = await getStored(name);
      } catch (e) {
        return {error: kIoError, bytes: null};
      }
      if (bytes === undefined) {
        bytes = siteFiles.get(name);
      }
      if (bytes === undefined) {
        return {error: kNotFound, bytes: null};
      }
      return bytes.length > maxBytes ? {error: kTooLarge, bytes: null} : {error: kNone, bytes: bytes};
    },

    // An error code: 0 once `bytes` are the whole stored content of `name`.
    replaceFile: async function(name, bytes) {
      if (name === kWordFile) {
        return 3;  // the player's own file is never written
      }
      try {
        await putStored(name, bytes);
        return kNone;
      } catch (e) {
        return kIoError;
      }
    },

    acquireLock: acquireLock,
    releaseLock: releaseLock,

    listFiles: function() {
      var names = Array.from(siteFiles.keys());
      storedNames.forEach(function(name) {
        if (names.indexOf(name) < 0) {
          names.push(name);
        }
      });
      return names.join('\n');
    },

    siteFile: function(name) { return siteFiles.get(name); },

    getSetting: function(key) {
      try {
        var value = localStorage.getItem(key);
        if (value !== null) {
          return value;
        }
      } catch (e) {
        // Storage refused: the page's own memory only.
      }
      return memorySettings.has(key) ? memorySettings.get(key) : null;
    },

    saveSetting: function(key, value) {
      memorySettings.set(key, value);
      try {
        localStorage.setItem(key, value);
      } catch (e) {
        // Kept for this page only.
      }
    },

    audioContext: ensureAudio,

    // An 880 Hz tone of 60 ms, faded in and out, as the desktop's beep.
    beep: function() {
      var context = audio;
      if (context === null || context.state !== 'running') {
        return;
      }
      if (beepSound !== null) {
        try { beepSound.stop(); } catch (e) { /* already ended */ }
      }
      var now = context.currentTime;
      var tone = context.createOscillator();
      var level = context.createGain();
      tone.frequency.value = 880;
      level.gain.setValueAtTime(0, now);
      level.gain.linearRampToValueAtTime(0.35, now + 0.003);
      level.gain.setValueAtTime(0.35, now + 0.045);
      level.gain.linearRampToValueAtTime(0, now + 0.06);
      tone.connect(level).connect(context.destination);
      tone.start(now);
      tone.stop(now + 0.06);
      beepSound = tone;
    },
  };
})();

Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
  addRunDependency('velmo-services');
  VelmoServices.preload().then(function() { removeRunDependency('velmo-services'); });
}]);
