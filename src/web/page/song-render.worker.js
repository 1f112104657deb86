// Renders a whole song once, off the page's main thread, so that the page
// plays it as samples instead of synthesizing it while a level runs. The
// samples go out a piece at a time as they are rendered, the first one
// short, so that the page can start the song as soon as it could start a
// live synthesizer, and play on while the rest renders far ahead.
// The same FluidSynth (js-synthesizer) as the live synthesizer, with the same
// settings, so the song sounds the same either way.
// Message in: {song: ArrayBuffer, seconds, sampleRate, gain, soundfont: URL}.
// Messages out: {frame, left, right} for each piece (Float32Array of the
// samples at sampleRate from the song's frame `frame` on, transferred), then
// {frames} (the song's whole length in frames) once it is complete, or
// {error} when it could not render.
'use strict';

importScripts('libfluidsynth.js', 'js-synthesizer.min.js');

// Beyond the song's last event: its notes' release, as the live synthesizer
// plays it until the game starts the song again.
const kTailSeconds = 4;
const kBlockFrames = 4096;
// The first piece's length, then every later piece's, in seconds.
const kFirstPieceSeconds = 0.25;
const kPieceSeconds = 2;

async function render(job) {
  await JSSynth.waitForReady();
  // FluidSynth's web build logs its stubbed file functions as errors while
  // it loads a soundfont from memory; a failure reaches the page anyway.
  JSSynth.disableLogging();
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
  let pieceFrames = Math.ceil(kFirstPieceSeconds * job.sampleRate);
  let frames = 0;
  // Until the player has ended and the last voice has died away (the
  // player's end silences every note, as it does in the live synthesizer).
  const sounding = () => synth.isPlayerPlaying() || synth.isPlaying();
  while (frames < limit && sounding()) {
    const size = Math.min(pieceFrames, limit - frames);
    const left = new Float32Array(size);
    const right = new Float32Array(size);
    let done = 0;
    while (done < size && sounding()) {
      const end = Math.min(size, done + kBlockFrames);
      synth.render([left.subarray(done, end), right.subarray(done, end)]);
      done = end;
    }
    const piece = done < size ? {left: left.slice(0, done), right: right.slice(0, done)}
                              : {left, right};
    self.postMessage({frame: frames, left: piece.left, right: piece.right},
        [piece.left.buffer, piece.right.buffer]);
    frames += done;
    pieceFrames = Math.ceil(kPieceSeconds * job.sampleRate);
  }
  synth.close();
  return frames;
}

self.onmessage = (event) => {
  render(event.data).then((frames) => {
    self.postMessage({frames});
  }, (error) => {
    self.postMessage({error: String(error)});
  });
};
