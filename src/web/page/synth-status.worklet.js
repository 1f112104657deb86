// Loaded into the audio worklet before the synthesizer's own module.
//
// The synthesizer's processor posts its status (whether it plays) to the
// page after every block of 128 samples, some 345 times a second, each a
// task on the page's main thread; the page only keeps the latest. This
// passes on a status only when it differs from the last one sent on that
// port, so the page keeps the same answer and wakes only when it changes.
//
// The processor also synthesizes every block, silence included. Once no
// song plays and no voice sounds for a few seconds (the reverb has died
// away by then), it rests: its blocks stay silent without synthesis until
// the page plays or sounds a note again: between levels, for one.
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

  const kRestAfterBlocks = Math.ceil((3 * sampleRate) / 128);
  const register = globalThis.registerProcessor;
  globalThis.registerProcessor = function (name, processor) {
    if (name !== 'js-synthesizer') {
      return register.call(globalThis, name, processor);
    }
    class RestingProcessor extends processor {
      process(inputs, outputs) {
        const synth = this.synth;
        if (synth && !synth.isPlayerPlaying() && !synth.isPlaying()) {
          this.quietBlocks = (this.quietBlocks || 0) + 1;
          if (this.quietBlocks > kRestAfterBlocks) {
            for (const channel of outputs[0]) {
              channel.fill(0);
            }
            return true;
          }
        } else {
          this.quietBlocks = 0;
        }
        return super.process(inputs, outputs);
      }
    }
    return register.call(globalThis, name, RestingProcessor);
  };
})();
