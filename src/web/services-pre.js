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
  // The game's own tune, among the site's assets.
  var kTune = 'velmo-theme.mid';
  var kTuneUrl = 'assets/' + kTune;  // where the site keeps the game's tune
  // The largest record file a player may load back, as the game reads it.
  var kRecordLimit = 16 * 1024 * 1024;

  // Error codes, as FileError numbers them.
  var kNone = 0, kNotFound = 1, kTooLarge = 4, kIoError = 5;

  var database = null;  // a promise of the open database
  var storedNames = new Set();
  var siteFiles = new Map();  // bare name -> Uint8Array
  var locks = new Map();      // handle -> function releasing it
  var nextLock = 1;
  var pendingWordFile = null;  // the file chosen or dropped, read by the next load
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
    if (name.charAt(0) !== '#') {
      storedNames.add(name);
    }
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
      var settled = false;
      var done = function(file) {
        if (!settled) {
          settled = true;
          window.removeEventListener('focus', onFocus);
          window.removeEventListener('blur', onBlur);
          input.remove();
          resolve(file);
        }
      };
      // Where the input has no cancel event, the window's focus coming back
      // after the chooser took it tells that the chooser closed; a choice's
      // change event follows at once, so none within a second is a cancel.
      // Else the game's load would wait for ever.
      var blurred = false;
      var onBlur = function() { blurred = true; };
      var onFocus = function() {
        if (!blurred) {
          return;
        }
        setTimeout(function() {
          if (!input.files || input.files.length === 0) {
            done(null);
          }
        }, 1000);
      };
      input.addEventListener('change', function() {
        done(input.files && input.files.length > 0 ? input.files[0] : null);
      });
      input.addEventListener('cancel', function() { done(null); });
      document.body.appendChild(input);
      input.click();
      window.addEventListener('blur', onBlur);
      window.addEventListener('focus', onFocus);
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
      if (context !== null && context.state === 'suspended') {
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
    var chooseTune = document.createElement('button');
    chooseTune.id = 'velmo-music-choose';
    chooseTune.type = 'button';
    chooseTune.textContent = '音楽ファイルを選ぶ';
    var resetTune = document.createElement('button');
    resetTune.id = 'velmo-music-reset';
    resetTune.type = 'button';
    resetTune.textContent = 'ゲームの曲に戻す';
    var tuneStatus = document.createElement('span');
    tuneStatus.id = 'velmo-music-status';
    tuneStatus.setAttribute('role', 'status');
    tuneStatus.textContent = chosenMusic === null ? '' : '音楽: ' + chosenMusic.name;
    chooseTune.addEventListener('click', function() { chooseMusic(tuneStatus); });
    resetTune.addEventListener('click', function() { forgetMusic(tuneStatus); });
    panel.append(download, ' ', load, ' ', status, ' ', chooseTune, ' ', resetTune, ' ',
        tuneStatus, save);
    // A bar of its own below the play surface, which is scaled to the room
    // left above it: it covers nothing of the game.
    var app = document.getElementById('app');
    (app || document.body).appendChild(panel);
  }

  // A file dropped on the page becomes the word file and is loaded at once
  // through the game's own command, as a chosen one is.
  function acceptDrops() {
    window.addEventListener('dragover', function(event) { event.preventDefault(); });
    window.addEventListener('drop', function(event) {
      event.preventDefault();
      var files = event.dataTransfer ? event.dataTransfer.files : null;
      if (!files || files.length === 0) {
        return;
      }
      var command = document.getElementById('menu-user');
      if (command === null || command.getAttribute('aria-disabled') === 'true') {
        return;
      }
      pendingWordFile = files[0];
      command.click();
    });
  }

  // The music. A song of modest length is rendered once, whole, by FluidSynth
  // built for the web (js-synthesizer) in a worker, with the small General
  // MIDI soundfont, and played from those samples: the first piece comes
  // about as soon as a live synthesizer would sound, the rest renders far
  // ahead of what is heard, and buffer sources cost next to nothing while a
  // level runs. The song's time stays the game's: its clock ends the song and
  // starts it again. When the soundfont is already kept from an earlier
  // visit, the game's tune is rendered as soon as the page has drawn its
  // first frame (prepare), so that no level pays for it.
  //
  // Longer songs (a player's own) play on the same synthesizer in an audio
  // worklet, whose commands run one after another; when it cannot start,
  // songs are silent. Once a song plays from samples, an audio context that
  // has loaded the worklet is closed and a new one, without, takes its place
  // for the samples and the beep: such a context keeps a rendering thread
  // of its own at work for as long as it runs, even when the worklet is
  // silent.
  //
  // The synthesizer's files are under music/ beside the page, fetched at the
  // first need, not with the page.
  var kMusicFolder = 'music/';
  var kSoundfont = 'TimGM6mb.sf2';
  var kMusicGain = 0.6;
  // The longest song rendered: its samples take 8 bytes a frame (two
  // channels of 32-bit floats), some 66 MiB for three minutes at 48 kHz.
  var kRenderedSeconds = 180;
  // How far ahead of the audio clock a start is scheduled, so that the
  // pieces of a song follow each other to the frame.
  var kLeadSeconds = 0.05;
  // The audio output's sample rate, kept for the next visit's prepare: the
  // page cannot ask for it without an audio context, which browsers only
  // start at the player's first gesture.
  var kSampleRateKey = 'Velmo/page/audio sample rate';
  var synthesizer = null;  // a promise of the started live synthesizer
  var musicSteps = Promise.resolve();
  var song = null;         // {bytes, seconds} of the open song
  var liveAnalyser = null; // what the live synthesizer sends out, for its level
  var samplesAnalyser = null;  // the same for the samples
  var chosenMusic = null;  // {name, bytes} of the player's own MIDI file
  // The last song rendered: {bytes, sampleRate, pieces (a list of {frame,
  // buffer} while it renders), buffer (the whole song once it is complete,
  // else null), failed}.
  var rendered = null;
  var renderer = null;     // the worker rendering it
  // The open song played from samples: whether it is, whether the game has
  // it playing, the sources sounding or scheduled, the audio clock's time at
  // which the song's time `samplesOffset` (seconds) is heard (null while
  // the first piece is awaited or the song stands), and that song time,
  // where the song started from or stopped at.
  var fromSamples = false;
  var samplesPlaying = false;
  var samplesSources = [];
  var samplesStart = null;
  var samplesOffset = 0;

  function loadScript(src) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = reject;
      document.head.appendChild(script);
    });
  }

  function createAnalyser(context) {
    var analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    return analyser;
  }

  async function startSynthesizer() {
    var context = ensureAudio();
    if (context === null || !context.audioWorklet) {
      throw new Error('no audio worklet');
    }
    if (typeof JSSynth === 'undefined') {
      await loadScript(kMusicFolder + 'js-synthesizer.min.js');
    }
    await context.audioWorklet.addModule(kMusicFolder + 'synth-status.worklet.js');
    await context.audioWorklet.addModule(kMusicFolder + 'libfluidsynth.js');
    await context.audioWorklet.addModule(kMusicFolder + 'js-synthesizer.worklet.min.js');
    var synth = new JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(context.sampleRate);
    var node = synth.createAudioNode(context);
    liveAnalyser = createAnalyser(context);
    node.connect(context.destination);
    node.connect(liveAnalyser);
    var font = await fetch(kMusicFolder + kSoundfont);
    if (!font.ok) {
      throw new Error('no soundfont');
    }
    await synth.loadSFont(await font.arrayBuffer());
    synth.setGain(kMusicGain);
    return synth;
  }

  function musicStep(step) {
    musicSteps = musicSteps.then(async function() {
      if (fromSamples) {
        return;
      }
      if (synthesizer === null) {
        synthesizer = startSynthesizer();
      }
      await step(await synthesizer);
    }).catch(function() {});
  }

  // Ends the live synthesizer with its audio context and puts a new context
  // in the old one's place. Steps still waiting were for the synthesizer and
  // are dropped while the song plays from its samples; a later song that
  // needs the synthesizer starts a new one.
  function closeSynthesizer() {
    if (synthesizer === null) {
      return;
    }
    var context = audio;
    synthesizer = null;
    liveAnalyser = null;
    audio = null;
    var fresh = ensureAudio();
    if (fresh.state === 'suspended') {
      fresh.resume().catch(function() {});
    }
    context.close().catch(function() {});
  }

  function silence(synth) {
    synth.stopPlayer();
    synth.midiAllSoundsOff();
  }

  async function reloadSong(synth) {
    silence(synth);
    await synth.resetPlayer();
    if (song !== null) {
      await synth.addSMFDataToPlayer(song.bytes.slice().buffer);
    }
  }

  function playLive() {
    musicStep(function(synth) { return synth.playPlayer(); });
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) {
      return false;
    }
    for (var i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) {
        return false;
      }
    }
    return true;
  }

  function renderable(seconds) {
    return seconds <= kRenderedSeconds && typeof Worker !== 'undefined' &&
        typeof AudioBuffer !== 'undefined';
  }

  function keptSampleRate() {
    try {
      var rate = Number(localStorage.getItem(kSampleRateKey));
      return rate > 0 ? rate : null;
    } catch (e) {
      return null;
    }
  }

  function keepSampleRate(rate) {
    try {
      if (localStorage.getItem(kSampleRateKey) !== String(rate)) {
        localStorage.setItem(kSampleRateKey, String(rate));
      }
    } catch (e) {
      // The next visit renders once the level asks for the song.
    }
  }

  function samplesBuffer(left, right, sampleRate) {
    var samples = new AudioBuffer({numberOfChannels: 2, length: left.length, sampleRate: sampleRate});
    samples.copyToChannel(left, 0);
    samples.copyToChannel(right, 1);
    return samples;
  }

  // The render of `bytes` at `sampleRate`: the one under way or done, or a
  // new one in a worker (which ends any other).
  function renderSong(bytes, seconds, sampleRate) {
    if (rendered !== null && rendered.sampleRate === sampleRate &&
        sameBytes(rendered.bytes, bytes)) {
      return rendered;
    }
    if (renderer !== null) {
      renderer.terminate();
    }
    var job = {bytes: bytes, sampleRate: sampleRate, pieces: [], buffer: null, failed: false};
    var worker = new Worker(kMusicFolder + 'song-render.worker.js');
    rendered = job;
    renderer = worker;
    var finish = function() {
      worker.terminate();
      if (renderer === worker) {
        renderer = null;
      }
    };
    var fail = function() {
      finish();
      job.failed = true;
      job.pieces = [];
      if (rendered === job) {
        renderFailed();
      }
    };
    worker.onmessage = function(event) {
      var message = event.data;
      if (message.error !== undefined) {
        fail();
      } else if (message.left !== undefined) {
        if (message.left.length > 0) {
          addPiece(job, {frame: message.frame,
            buffer: samplesBuffer(message.left, message.right, sampleRate)});
        }
      } else {
        finish();
        if (message.frames === 0) {
          fail();
        } else {
          completeSong(job, message.frames);
        }
      }
    };
    worker.onerror = fail;
    worker.postMessage({song: bytes.slice().buffer, seconds: seconds, sampleRate: sampleRate,
      gain: kMusicGain, soundfont: kSoundfont});
    return job;
  }

  function playingFrom(job) {
    return rendered === job && fromSamples && samplesPlaying;
  }

  function addPiece(job, piece) {
    job.pieces.push(piece);
    if (playingFrom(job)) {
      if (samplesStart === null) {
        startSamples();
      } else {
        schedulePiece(piece);
      }
    }
  }

  // The song in one buffer, and the pieces dropped; a song that plays from
  // the pieces goes over to it just ahead of what is heard, the same
  // samples, so that nothing of the change can be heard.
  function completeSong(job, frames) {
    var whole = new AudioBuffer({numberOfChannels: 2, length: frames,
      sampleRate: job.sampleRate});
    job.pieces.forEach(function(piece) {
      for (var channel = 0; channel < 2; ++channel) {
        whole.copyToChannel(piece.buffer.getChannelData(channel), channel, piece.frame);
      }
    });
    job.pieces = [];
    job.buffer = whole;
    if (!playingFrom(job) || samplesStart === null) {
      return;
    }
    var at = leadTime(whole.sampleRate);
    var offset = samplesOffset + at - samplesStart;
    var pieces = samplesSources;
    samplesSources = [];
    pieces.forEach(function(source) { source.stop(at); });
    samplesStart = at;
    samplesOffset = offset;
    if (offset < whole.duration) {
      newSource(whole).start(at, offset);
    }
  }

  // The render failed: the song plays on the live synthesizer, from its
  // start, as it would have without samples.
  function renderFailed() {
    if (!fromSamples) {
      return;
    }
    var playing = samplesPlaying;
    stopSamples();
    fromSamples = false;
    musicStep(reloadSong);
    if (playing) {
      playLive();
    }
  }

  // The audio clock's time a little ahead, on a whole frame at `rate`.
  function leadTime(rate) {
    return Math.ceil((audio.currentTime + kLeadSeconds) * rate) / rate;
  }

  function newSource(samples) {
    var context = audio;
    var source = context.createBufferSource();
    source.buffer = samples;
    if (samplesAnalyser === null || samplesAnalyser.context !== context) {
      samplesAnalyser = createAnalyser(context);
    }
    source.connect(context.destination);
    source.connect(samplesAnalyser);
    source.onended = function() {
      source.disconnect();
      var index = samplesSources.indexOf(source);
      if (index >= 0) {
        samplesSources.splice(index, 1);
      }
    };
    samplesSources.push(source);
    return source;
  }

  // Schedules a piece at its place in the song's time; what of it lies
  // before what can still be heard is skipped, so the song keeps its time.
  function schedulePiece(piece) {
    var samples = piece.buffer;
    var when = samplesStart + piece.frame / samples.sampleRate - samplesOffset;
    var soonest = leadTime(samples.sampleRate);
    var skip = 0;
    if (when < soonest) {
      skip = soonest - when;
      when = soonest;
    }
    if (skip < samples.duration) {
      newSource(samples).start(when, skip);
    }
  }

  // Plays the open song's samples from `samplesOffset` on: the whole song,
  // or the pieces rendered so far (the later ones follow as they come); with
  // none yet, the song starts with the first piece.
  function startSamples() {
    var job = rendered;
    var pieces = job.buffer !== null ? [{frame: 0, buffer: job.buffer}] : job.pieces;
    if (pieces.length > 0) {
      samplesStart = leadTime(job.sampleRate);
      pieces.forEach(schedulePiece);
    }
  }

  function stopSamples() {
    if (samplesPlaying && samplesStart !== null) {
      var played = Math.max(0, audio.currentTime - samplesStart);
      var length = rendered.buffer !== null ? rendered.buffer.duration : Infinity;
      samplesOffset = Math.min(samplesOffset + played, length);
    }
    samplesPlaying = false;
    samplesStart = null;
    var sources = samplesSources;
    samplesSources = [];
    sources.forEach(function(source) { source.stop(); });
  }

  var music = {
    load: function(bytes, seconds) {
      stopSamples();
      song = {bytes: bytes, seconds: seconds};
      samplesOffset = 0;
      var context = renderable(seconds) ? ensureAudio() : null;
      var job = context === null ? null : renderSong(bytes, seconds, context.sampleRate);
      fromSamples = job !== null && !job.failed;
      if (fromSamples) {
        keepSampleRate(context.sampleRate);
        closeSynthesizer();
      } else {
        musicStep(reloadSong);
      }
    },
    // A hint that the game will open this song: rendered now when the
    // soundfont is at hand in the site's offline copy, so the first level
    // plays it from samples; else it waits for the open.
    prepare: function(bytes, seconds) {
      var rate = keptSampleRate();
      if (!renderable(seconds) || rate === null || typeof caches === 'undefined') {
        return;
      }
      caches.match(new URL(kMusicFolder + kSoundfont, location.href).href).then(function(kept) {
        if (kept !== undefined && rendered === null) {
          renderSong(bytes, seconds, rate);
        }
      }).catch(function() {});
    },
    play: function() {
      if (!fromSamples) {
        playLive();
      } else if (!samplesPlaying) {
        samplesPlaying = true;
        startSamples();
      }
    },
    stop: function() {
      if (fromSamples) {
        stopSamples();
      } else {
        musicStep(silence);
      }
    },
    rewind: function() {
      stopSamples();
      samplesOffset = 0;
      if (!fromSamples) {
        musicStep(reloadSong);
      }
    },
    close: function() {
      stopSamples();
      song = null;
      if (fromSamples) {
        fromSamples = false;
      } else {
        musicStep(reloadSong);
      }
    },
    // The length in seconds of the samples the open song plays from once
    // they are all rendered, else 0 (the live synthesizer, or pieces still
    // coming): for tests.
    rendered: function() {
      return fromSamples && rendered.buffer !== null ? rendered.buffer.duration : 0;
    },
    // Whether a song's samples are all rendered, open or not: for tests.
    prepared: function() { return rendered !== null && rendered.buffer !== null; },
    // The page's times (performance.now()) of the last status queries, one
    // a second of the game's time while a level plays: for measurements.
    polls: [],
    polled: function() {
      music.polls.push(performance.now());
      if (music.polls.length > 4096) {
        music.polls.splice(0, 2048);
      }
    },
    // The root mean square of what the music sends out now, or -1 before
    // it has started.
    level: function() {
      var analyser = fromSamples ? samplesAnalyser : liveAnalyser;
      if (analyser === null) {
        return -1;
      }
      var samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      var sum = 0;
      for (var i = 0; i < samples.length; ++i) {
        sum += samples[i] * samples[i];
      }
      return Math.sqrt(sum / samples.length);
    },
  };

  // The player's own music: kept in the page's storage, it plays in place
  // of the game's tune from the next level on.
  var kChosenMusicKey = '#music';

  async function chooseMusic(status) {
    var file = await chooseFile('.mid,.midi,audio/midi', 'velmo-music-file');
    if (file === null) {
      return;
    }
    var read = await fileBytes(file, 16 * 1024 * 1024);
    if (read.error !== kNone) {
      status.textContent = file.name + ' を読み込めませんでした。';
      return;
    }
    chosenMusic = {name: file.name, bytes: read.bytes};
    status.textContent = '音楽: ' + file.name;
    try {
      await putStored(kChosenMusicKey, new TextEncoder().encode(file.name + '\n'));
      await putStored(kChosenMusicKey + 'data', read.bytes);
    } catch (e) {
      // Kept for this visit only.
    }
  }

  async function forgetMusic(status) {
    chosenMusic = null;
    status.textContent = '音楽: ゲームの曲';
    try {
      await putStored(kChosenMusicKey, new Uint8Array(0));
    } catch (e) {
      // Nothing kept.
    }
  }

  async function loadChosenMusic() {
    try {
      var name = await getStored(kChosenMusicKey);
      if (name !== undefined && name.length > 0) {
        var bytes = await getStored(kChosenMusicKey + 'data');
        if (bytes !== undefined) {
          chosenMusic = {name: new TextDecoder().decode(name).trim(), bytes: bytes};
        }
      }
    } catch (e) {
      // None kept.
    }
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
        var response = await fetch(kTuneUrl);
        if (response.ok) {
          siteFiles.set(kTune, new Uint8Array(await response.arrayBuffer()));
        }
      } catch (e) {
        // Not there: without a tune the game plays in silence.
      }
      try {
        (await listStored()).forEach(function(name) {
          if (String(name).charAt(0) !== '#') {
            storedNames.add(String(name));
          }
        });
      } catch (e) {
        // No storage: nothing stored yet.
      }
      await loadChosenMusic();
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

    // The word file's load command, asked for by the player: runs `load`
    // (the game's command, which reads tsuser.txt) once a file stands as
    // tsuser.txt, a dropped one at once, else the one the player chooses.
    // A chooser closed without a file runs nothing; the game goes on
    // meanwhile, since nothing of it waits for the chooser.
    wordFileCommand: function(load) {
      if (pendingWordFile !== null) {
        load();
        return;
      }
      chooseFile('.txt,text/plain', 'velmo-word-file').then(function(file) {
        if (file !== null) {
          pendingWordFile = file;
          load();
        }
      });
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

    // The bytes to play for the music file `name`, or undefined.
    musicFile: function(name) {
      return chosenMusic !== null ? chosenMusic.bytes : siteFiles.get(name);
    },

    music: music,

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
    // Silent before the player's first gesture; a beep asked for by that
    // gesture itself sounds as the audio starts.
    beep: function() {
      var context = audio;
      if (context === null) {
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
