// Renders a whole song once, off the page's main thread, so that the page
// can play it as samples instead of synthesizing it while a level runs.
// The same FluidSynth (js-synthesizer) as the live synthesizer, with the same
// settings, so the song sounds the same either way.
// Message in: {song: ArrayBuffer, seconds, sampleRate, gain, soundfont: URL}.
// Message out: {left, right} (Float32Array of the samples at sampleRate,
// transferred), or {error} when it could not render.
'use strict';

importScripts('libfluidsynth.js', 'js-synthesizer.min.js');

// Beyond the song's last event: its notes' release, as the live synthesizer
// plays it until the game starts the song again.
const kTailSeconds = 4;
const kBlockFrames = 4096;

async function render(job) {
  await JSSynth.waitForReady();
  const font = await fetch(job.soundfont);
  if (!font.ok) {
    throw new Error('no soundfont');
  }
  const synth = new JSSynth.Synthesizer();
  synth.init(job.sampleRate);
  await synth.loadSFont(await font.arrayBuffer());
  synth.setGain(job.gain);
  await synth.addSMFDataToPlayer(job.song);
  await synth.playPlayer();
  const limit = Math.ceil((job.seconds + kTailSeconds) * job.sampleRate);
  let left = new Float32Array(limit);
  let right = new Float32Array(limit);
  let frames = 0;
  // Until the player has ended and the last voice has died away (the
  // player's end silences every note, as it does in the live synthesizer).
  while (frames < limit && (synth.isPlayerPlaying() || synth.isPlaying())) {
    const end = Math.min(limit, frames + kBlockFrames);
    synth.render([left.subarray(frames, end), right.subarray(frames, end)]);
    frames = end;
  }
  synth.close();
  if (frames < limit) {
    left = left.slice(0, frames);
    right = right.slice(0, frames);
  }
  return {left, right};
}

self.onmessage = (event) => {
  render(event.data).then((samples) => {
    self.postMessage(samples, [samples.left.buffer, samples.right.buffer]);
  }, (error) => {
    self.postMessage({error: String(error)});
  });
};
