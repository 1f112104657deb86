// The C++ side's calls into the browser's services (services-pre.js), as
// ServicesBridge.h declares them. The file functions and the lock wait for
// the browser through Asyncify: the calling export returns to JavaScript and
// the game's handler goes on when the answer comes. While one waits, the
// next refuses at once (an I/O error, no lock), so a second click cannot
// start a second wait.

mergeInto(LibraryManager.library, {
  $velmoWaiting: function() {
    return Asyncify.currData !== null && Asyncify.state === Asyncify.State.Normal;
  },

  $velmoTakeBytes__deps: ['malloc'],
  $velmoTakeBytes: function(bytes, dataPtr, sizePtr) {
    HEAPU32[dataPtr >> 2] = 0;
    HEAPU32[sizePtr >> 2] = 0;
    if (bytes !== null && bytes.length > 0) {
      var ptr = _malloc(bytes.length);
      HEAPU8.set(bytes, ptr);
      HEAPU32[dataPtr >> 2] = ptr;
      HEAPU32[sizePtr >> 2] = bytes.length;
    }
  },

  $velmoTakeText__deps: ['malloc'],
  $velmoTakeText: function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },

  velmo_file_read__deps: ['$velmoWaiting', '$velmoTakeBytes'],
  velmo_file_read: function(namePtr, maxBytes, dataPtr, sizePtr) {
    if (velmoWaiting()) {
      return 5;
    }
    var name = UTF8ToString(namePtr);
    return Asyncify.handleAsync(async function() {
      var read = await VelmoServices.readFile(name, maxBytes >>> 0);
      velmoTakeBytes(read.error === 0 ? read.bytes : null, dataPtr, sizePtr);
      return read.error;
    });
  },

  velmo_file_replace__deps: ['$velmoWaiting'],
  velmo_file_replace: function(namePtr, dataPtr, size) {
    if (velmoWaiting()) {
      return 5;
    }
    var name = UTF8ToString(namePtr);
    // Copied now: the game's buffer is only borrowed for the call.
    var bytes = HEAPU8.slice(dataPtr, dataPtr + (size >>> 0));
    return Asyncify.handleAsync(function() { return VelmoServices.replaceFile(name, bytes); });
  },

  velmo_lock_acquire__deps: ['$velmoWaiting'],
  velmo_lock_acquire: function(namePtr, waitMs) {
    if (velmoWaiting()) {
      return -1;
    }
    var name = UTF8ToString(namePtr);
    return Asyncify.handleAsync(function() { return VelmoServices.acquireLock(name, waitMs); });
  },

  velmo_lock_release: function(handle) {
    VelmoServices.releaseLock(handle);
  },

  velmo_files_list__deps: ['$velmoTakeText'],
  velmo_files_list: function() {
    return velmoTakeText(VelmoServices.listFiles());
  },

  velmo_setting_get__deps: ['$velmoTakeText'],
  velmo_setting_get: function(keyPtr) {
    var value = VelmoServices.getSetting(UTF8ToString(keyPtr));
    return value === null ? 0 : velmoTakeText(value);
  },

  velmo_setting_set: function(keyPtr, valuePtr) {
    VelmoServices.saveSetting(UTF8ToString(keyPtr), UTF8ToString(valuePtr));
  },

  velmo_beep: function() {
    VelmoServices.beep();
  },

  velmo_music_file__deps: ['malloc'],
  velmo_music_file: function(namePtr, sizePtr) {
    var bytes = VelmoServices.musicFile(UTF8ToString(namePtr));
    if (bytes === undefined) {
      return 0;
    }
    // A buffer even for an empty file: null means there is none.
    var ptr = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, ptr);
    HEAPU32[sizePtr >> 2] = bytes.length;
    return ptr;
  },

  velmo_music_load: function(dataPtr, size, seconds) {
    VelmoServices.music.load(HEAPU8.slice(dataPtr, dataPtr + (size >>> 0)), seconds);
  },

  velmo_music_prepare: function(dataPtr, size, seconds) {
    VelmoServices.music.prepare(HEAPU8.slice(dataPtr, dataPtr + (size >>> 0)), seconds);
  },

  velmo_music_play: function() {
    VelmoServices.music.play();
  },

  velmo_music_stop: function() {
    VelmoServices.music.stop();
  },

  velmo_music_rewind: function() {
    VelmoServices.music.rewind();
  },

  velmo_music_close: function() {
    VelmoServices.music.close();
  },

  velmo_music_polled: function() {
    VelmoServices.music.polled();
  },
});
