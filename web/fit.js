// The app always draws its whole 1024 x 768 frame. The page's style gives the canvas its box on
// screen from the first layout on (page.css); this only places the frame inside that box, by the
// canvas's padding, so that nothing else on the page moves however late it runs: a frame of whole
// device pixels, and of a whole number of device pixels per canvas pixel where that costs little
// of the size, so that every canvas pixel becomes the same square block.
(function () {
  var canvas = document.getElementById('canvas');
  var frameWidth = canvas.width;
  var frameHeight = canvas.height;
  var box = null;  // the canvas's, once the browser has laid it out
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    // Device pixels per canvas pixel.
    var device = (box.inlineSize / frameWidth) * ratio;
    if (Math.floor(device) >= 0.9 * device) device = Math.floor(device);
    var across = (box.inlineSize - Math.floor(frameWidth * device) / ratio) / 2;
    var down = (box.blockSize - Math.floor(frameHeight * device) / ratio) / 2;
    canvas.style.padding = down + 'px ' + across + 'px';
    canvas.classList.toggle('enlarged', device >= 1);
  }
  function fitOnRatioChange() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function changed() {
      query.removeEventListener('change', changed);
      if (box) fit();
      fitOnRatioChange();
    });
  }
  // Called once the browser has laid the page out, at most once a frame however much changed,
  // and only when the box did: the padding set here does not change it.
  new ResizeObserver(function (entries) {
    box = entries[entries.length - 1].borderBoxSize[0];
    fit();
  }).observe(canvas, { box: 'border-box' });
  fitOnRatioChange();
})();
