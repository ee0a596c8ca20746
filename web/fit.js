// The app always draws its whole 1024 x 768 frame; this scales the canvas on screen to the
// largest size at which it fits beside or above the panel, its aspect kept.
(function () {
  var canvas = document.getElementById('canvas');
  var panel = document.getElementById('panel');
  var frameWidth = canvas.width;
  var frameHeight = canvas.height;
  // Canvas pixels per CSS pixel that fit in a layout, or 0 when its panel does not.
  function scaleIn(layout) {
    document.body.classList.toggle('side', layout === 'side');
    var room = document.documentElement;
    var box = panel.getBoundingClientRect();
    if (layout === 'side') {
      return box.height > room.clientHeight ? 0
        : Math.min((room.clientWidth - box.width) / frameWidth, room.clientHeight / frameHeight);
    }
    return Math.min(room.clientWidth / frameWidth, (room.clientHeight - box.height) / frameHeight);
  }
  function fit() {
    canvas.style.width = canvas.style.height = '0';
    var stacked = scaleIn('stacked');
    var side = scaleIn('side');
    document.body.classList.toggle('side', side > stacked);
    var ratio = window.devicePixelRatio || 1;
    // Device pixels per canvas pixel: a whole number where that costs little of the size, so
    // that every canvas pixel becomes the same square block.
    var device = Math.max(side, stacked, 0) * ratio;
    if (Math.floor(device) >= 0.9 * device) device = Math.floor(device);
    canvas.style.width = Math.floor(frameWidth * device) / ratio + 'px';
    canvas.style.height = Math.floor(frameHeight * device) / ratio + 'px';
    canvas.classList.toggle('enlarged', device >= 1);
  }
  function fitOnRatioChange() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function changed() {
      query.removeEventListener('change', changed);
      fit();
      fitOnRatioChange();
    });
  }
  window.addEventListener('resize', fit);
  // A message that replaces the help may change the panel's height, and so do the readouts'
  // lines when they come or go: each replaces or adds elements. A readout's new text alone does
  // not (each has a line of its own), and it changes a dozen times a second: readouts.js
  // changes its text node in place, which changes no list of children and is not watched.
  new MutationObserver(fit).observe(panel, { childList: true, subtree: true });
  fitOnRatioChange();
  fit();
})();
