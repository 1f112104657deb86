// The baseline beside the game: one element moved every 10 ms by a timer,
// drawn by the browser at its own frame rate. window.moves counts the moves.
'use strict';
window.moves = 0;
const mover = document.getElementById('mover');
setInterval(() => {
  window.moves += 1;
  mover.style.left = (window.moves % 600) + 'px';
}, 10);
