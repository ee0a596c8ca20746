// The page's side of the demo's program: where its lines go, and what the page says when it
// cannot start or has ended.
var help = document.getElementById('help');
function say(text) {
  help.textContent = text + ' ';
  var again = document.createElement('a');
  again.href = '';
  again.textContent = 'Start again';
  help.appendChild(again);
}
var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); say(text); },
  onAbort: function () { say('shipdrift could not start in this browser.'); },
  onFirstFrame: function () {
    console.log('shipdrift: first frame ' + Math.round(performance.now()) + ' ms after navigation');
  },
  // A page cannot end its process: Escape stops the loop and the last frame stays in view.
  onExit: function () {
    say('The demo has ended (Escape).');
    console.log('shipdrift: the demo has ended');
  },
};
