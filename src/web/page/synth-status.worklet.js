// Loaded into the audio worklet before the synthesizer's own module. The
// synthesizer's processor posts its status (whether it plays) to the page
// after every block of 128 samples, some 345 times a second, each a task
// on the page's main thread; the page only keeps the latest. This passes on
// a status only when it differs from the last one sent on that port, so
// the page keeps the same answer and wakes only when it changes.
'use strict';

(function () {
  const post = MessagePort.prototype.postMessage;
  const lastStatus = new WeakMap();
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message && message.method === 'updateStatus' && message.id === -1 && message.val) {
      const status = (message.val.playing ? 1 : 0) + (message.val.playerPlaying ? 2 : 0);
      if (lastStatus.get(this) === status) {
        return undefined;
      }
      lastStatus.set(this, status);
    }
    return post.call(this, message, ...rest);
  };
})();
