// The page's lab bench: pause, step, slow motion, a frame rate, reset, and a live plot of the gap
// between the ships. The settings live in the kit (ofKitWeb.h) and in the page's address, which
// follows them, so that a link reopens the same bench; a value in the address that the page does
// not know gets one plain line on the page, and its default is used.
//
// The plot reads the gaps from the app's state (SimulationBench.cpp) and redraws whenever the kit
// hands the page the text of a shown frame: a dozen times a second while frames come, and once
// more for the last frame before a pause. So it costs the frames in between nothing. It shows the
// last 20 s of the demo's own time, on a log scale, in the room the canvas leaves, never taking
// any from it; where there is none it is not shown.
(function () {
  'use strict';
  var rates = [0, 15, 30, 60, 144];  // 0: the display's own
  var speeds = { 1: 1, 0.25: 4 };    // speed: the kit's slowdown
  var defaults = { fps: 0, speed: 1, paused: false, plot: true };
  var longestQuery = 200;
  var plotSeconds = 20;
  var smallestGap = 1e-7;  // the readouts' last decimal; smaller gaps, zero too, lie on the floor
  var largestGap = 10;

  var settings = Object.assign({}, defaults);
  var element = function (id) { return document.getElementById(id); };

  // ------------------------------------------------------------------------------------------
  // The address
  // ------------------------------------------------------------------------------------------

  // What each setting accepts in the address, its canonical text, and what a bad value means.
  var fields = {
    fps: {
      parse: function (text) { var value = Number(text); return /^\d+$/.test(text) && rates.indexOf(value) >= 0 ? value : undefined; },
      text: String,
      offered: "a frame rate the page offers (0 for the display's own, 15, 30, 60 or 144)",
      instead: "the display's own rate",
    },
    speed: {
      parse: function (text) { return text === '1' || text === '0.25' ? Number(text) : undefined; },
      text: String,
      offered: 'a speed the page offers (1 or 0.25)',
      instead: 'full speed',
    },
    paused: {
      parse: function (text) { return text === '1' ? true : text === '0' ? false : undefined; },
      text: function (value) { return value ? '1' : '0'; },
      offered: '0 or 1',
      instead: 'playing',
    },
    plot: {
      parse: function (text) { return text === '1' ? true : text === '0' ? false : undefined; },
      text: function (value) { return value ? '1' : '0'; },
      offered: '0 or 1',
      instead: 'the plot shown',
    },
  };

  function shown(text) { return text.length > 24 ? text.slice(0, 24) + '\u2026' : text; }

  // The settings in the address, and a line for each value the page cannot use.
  function readAddress() {
    var query = location.search.slice(1);
    var problems = [];
    if (query.length > longestQuery) {
      problems.push("The address's settings are too long (" + query.length + ' characters, at most ' + longestQuery
        + '): the page uses its defaults.');
      return problems;
    }
    var params = new URLSearchParams(query);
    var names = [];
    params.forEach(function (_, name) { if (names.indexOf(name) < 0) names.push(name); });
    names.forEach(function (name) {
      var values = params.getAll(name);
      var field = Object.prototype.hasOwnProperty.call(fields, name) ? fields[name] : null;
      if (!field) {
        problems.push(shown(name) + ' is not a setting of this page: ignored.');
      } else if (values.length > 1) {
        problems.push(name + ' is given ' + values.length + ' times (' + values.map(function (value) { return name + '=' + shown(value); }).join(', ')
          + '): the page uses ' + field.instead + '.');
      } else if (field.parse(values[0]) === undefined) {
        problems.push(name + '=' + shown(values[0]) + ' is not ' + field.offered + ': the page uses ' + field.instead + '.');
      } else {
        settings[name] = field.parse(values[0]);
      }
    });
    return problems;
  }

  function writeAddress() {
    var params = new URLSearchParams();
    Object.keys(fields).forEach(function (name) {
      if (settings[name] !== defaults[name]) params.set(name, fields[name].text(settings[name]));
    });
    var query = params.toString();
    history.replaceState(history.state, '', (query ? '?' + query : location.pathname) + location.hash);
  }

  function say(lines) {
    var notice = element('bench-notice');
    notice.textContent = '';
    lines.forEach(function (line) {
      var span = document.createElement('span');
      span.textContent = line;
      notice.appendChild(span);
    });
    notice.hidden = lines.length === 0;
  }

  // ------------------------------------------------------------------------------------------
  // The controls
  // ------------------------------------------------------------------------------------------

  function toKit() {
    shipdrift.call('ofkitBenchSetFrameRate', settings.fps);
    shipdrift.call('ofkitBenchSetSlowdown', speeds[settings.speed]);
    shipdrift.call('ofkitBenchSetPaused', settings.paused ? 1 : 0);
  }

  // Only a real change: every change of the panel's text lays the page out again.
  function setText(target, text) {
    if (target.textContent !== text) target.textContent = text;
  }

  function showSettings() {
    setText(element('pause'), settings.paused ? 'Play' : 'Pause');
    element('slow').setAttribute('aria-pressed', String(settings.speed !== 1));
    element('plot-shown').setAttribute('aria-pressed', String(settings.plot));
    Array.prototype.forEach.call(element('rates').querySelectorAll('button'), function (button) {
      button.setAttribute('aria-pressed', String(Number(button.dataset.fps) === settings.fps));
    });
    setText(element('plot-rate'), (settings.fps ? settings.fps + ' frames per second' : "the display's own frame rate")
      + (settings.speed !== 1 ? ', slow motion' : '') + (settings.paused ? ', paused' : ''));
    placePlot();
  }

  function change(name, value) {
    settings[name] = value;
    toKit();
    writeAddress();
    showSettings();
  }

  element('pause').addEventListener('click', function () { change('paused', !settings.paused); });
  element('step').addEventListener('click', function () {
    if (!settings.paused) change('paused', true);
    shipdrift.call('ofkitBenchStep');
  });
  element('slow').addEventListener('click', function () { change('speed', settings.speed === 1 ? 0.25 : 1); });
  element('reset').addEventListener('click', function () { shipdrift.call('ofkitBenchReset'); });
  element('plot-shown').addEventListener('click', function () { change('plot', !settings.plot); });
  Array.prototype.forEach.call(element('rates').querySelectorAll('button'), function (button) {
    button.addEventListener('click', function () { change('fps', Number(button.dataset.fps)); });
  });

  // ------------------------------------------------------------------------------------------
  // The plot
  // ------------------------------------------------------------------------------------------

  var plot = element('plot');
  var plotCanvas = element('plot-canvas');
  // Made once the demo shows its first frame: a 2-D canvas and its text cost a slow phone a good
  // part of a second, which the demo's start should not wait for.
  var context = null;
  var plotStarted = false;
  var grid = document.createElement('canvas');
  var samples = [];  // { t, position, velocity }, oldest first
  var room = false;
  var margin = { left: 44, right: 8, top: 8, bottom: 20 };
  var colours = { position: '#0b5cad', velocity: '#b4480c' };

  function area() {
    var ratio = window.devicePixelRatio || 1;
    return {
      ratio: ratio,
      left: margin.left * ratio,
      top: margin.top * ratio,
      width: plotCanvas.width - (margin.left + margin.right) * ratio,
      height: plotCanvas.height - (margin.top + margin.bottom) * ratio,
    };
  }

  function yOf(gap, box) {
    var decades = Math.log10(largestGap / smallestGap);
    var above = gap > smallestGap ? Math.min(Math.log10(gap / smallestGap), decades) : 0;
    return box.top + box.height * (1 - above / decades);
  }

  // The axes, their labels and the grid, drawn once per size into a canvas of their own.
  function drawGrid() {
    var box = area();
    grid.width = plotCanvas.width;
    grid.height = plotCanvas.height;
    var pen = grid.getContext('2d');
    pen.font = 11 * box.ratio + 'px sans-serif';
    pen.fillStyle = '#333';
    pen.strokeStyle = '#ccc';
    pen.lineWidth = box.ratio;
    pen.textAlign = 'right';
    pen.textBaseline = 'middle';
    for (var power = -7; power <= 1; ++power) {
      var y = Math.round(yOf(Math.pow(10, power), box)) + 0.5;
      pen.beginPath();
      pen.moveTo(box.left, y);
      pen.lineTo(box.left + box.width, y);
      pen.stroke();
      if (power % 2 !== 0) {
        pen.fillText(power === -7 ? '0' : power === 1 ? '10' : power === -1 ? '0.1' : '1e' + power, box.left - 4 * box.ratio, y);
      }
    }
    pen.textAlign = 'center';
    pen.textBaseline = 'top';
    [[-20, '\u221220 s'], [-10, '\u221210 s'], [0, 'now']].forEach(function (mark) {
      var x = box.left + box.width * (1 + mark[0] / plotSeconds);
      pen.fillText(mark[1], Math.min(x, box.left + box.width - 10 * box.ratio), box.top + box.height + 4 * box.ratio);
    });
  }

  // From the left edge: before its first sample the gap was the first sample's (zero before the
  // demo's start).
  function drawTrace(box, latest, key) {
    context.strokeStyle = colours[key];
    context.beginPath();
    context.moveTo(box.left, yOf(samples[0][key], box));
    samples.forEach(function (sample) {
      context.lineTo(box.left + box.width * (1 - (latest - sample.t) / plotSeconds), yOf(sample[key], box));
    });
    context.stroke();
  }

  function draw() {
    var box = area();
    context.clearRect(0, 0, plotCanvas.width, plotCanvas.height);
    context.drawImage(grid, 0, 0);
    if (samples.length === 0) return;
    var latest = samples[samples.length - 1].t;
    context.save();
    context.beginPath();
    context.rect(box.left, 0, box.width, plotCanvas.height);
    context.clip();
    context.lineWidth = 2 * box.ratio;
    context.lineJoin = 'round';
    drawTrace(box, latest, 'velocity');
    drawTrace(box, latest, 'position');
    context.restore();
  }

  function sample() {
    var t = shipdrift.call('shipdriftTime');
    if (t === undefined || Number.isNaN(t)) return;
    var latest = samples.length ? samples[samples.length - 1].t : -Infinity;
    if (t < latest) samples = [];  // a reset: the app's clock starts again
    if (t !== latest) {
      samples.push({ t: t, position: shipdrift.call('shipdriftPositionGap'), velocity: shipdrift.call('shipdriftVelocityGap') });
      var oldest = 0;
      while (oldest + 1 < samples.length && samples[oldest + 1].t <= t - plotSeconds) ++oldest;
      if (oldest > 0) samples.splice(0, oldest);
    }
    if (!plot.hidden) draw();
  }

  // The plot takes the room the canvas and the panel leave, under the panel: under the canvas
  // on a phone held upright, beside the canvas with the panel on a wide screen. A phone held
  // upright, whose panel lists the readouts too, has no room left in view: there the plot goes
  // under the panel all the same, and the page scrolls to it.
  var phoneUpright = window.matchMedia('(max-width: 760px) and (orientation: portrait)');
  function placePlot() {
    if (!plotStarted) return;
    var view = document.documentElement;
    var panelBox = element('panel').getBoundingClientRect();
    // The page's style picks the layout; the notice hangs under a panel that is under the canvas.
    var side = getComputedStyle(element('page')).flexDirection === 'row';
    var notice = element('bench-notice');
    var bottom = notice.hidden ? panelBox.bottom : Math.max(panelBox.bottom, notice.getBoundingClientRect().bottom);
    var below = !side && phoneUpright.matches;
    var left = side ? panelBox.left : 8;
    var width = Math.min(view.clientWidth - left - 8, side ? 480 : 640);
    if (!side) left = (view.clientWidth - width) / 2;
    var height = below ? 260 : Math.min(view.clientHeight - bottom - 16, side ? 320 : 260);
    room = width >= 200 && height >= 150;
    plot.classList.toggle('below', below);
    var wanted = settings.plot && !!context;
    element('plot-shown').title = wanted && !room ? 'No room for the plot beside or under the demo: a larger window shows it.' : '';
    plot.hidden = !(wanted && room);
    if (plot.hidden) return;
    // Under the panel it is placed in the panel's box, and scrolls with the page; elsewhere in the window's.
    var origin = below ? panelBox : { left: 0, top: 0 };
    plot.style.left = left - origin.left + 'px';
    plot.style.top = bottom + 8 - origin.top + 'px';
    plot.style.width = width + 'px';
    plot.style.height = height + 'px';
    var ratio = window.devicePixelRatio || 1;
    var canvasBox = plotCanvas.getBoundingClientRect();
    var pixelWidth = Math.round(canvasBox.width * ratio);
    var pixelHeight = Math.round(canvasBox.height * ratio);
    if (pixelWidth !== plotCanvas.width || pixelHeight !== plotCanvas.height) {
      plotCanvas.width = pixelWidth;
      plotCanvas.height = pixelHeight;
      drawGrid();
    }
    draw();
  }

  // ------------------------------------------------------------------------------------------
  // Start
  // ------------------------------------------------------------------------------------------

  var problems = readAddress();
  say(problems);
  writeAddress();
  // Once the page has laid out the canvas and the panel anew, whichever script does it.
  var layoutWatch = new ResizeObserver(placePlot);
  layoutWatch.observe(element('canvas'));
  layoutWatch.observe(element('panel'));
  window.addEventListener('resize', placePlot);
  showSettings();

  // Before the app's setup, so that a fixed rate or a pause in the address holds from its very
  // first reading.
  shipdrift.on('ready', toKit);
  shipdrift.on('first-frame', function () {
    context = plotCanvas.getContext('2d');
    if (!context) {
      problems.push('The plot cannot be drawn in this browser (it offers no 2-D canvas); the demo runs without it.');
      say(problems);
    }
    plotStarted = true;
    placePlot();
  });
  shipdrift.on('frame-text', function () {
    if (context) sample();
  });
  shipdrift.on('exit', function () {
    ['pause', 'step', 'slow', 'reset'].forEach(function (id) {
      element(id).disabled = true;
      element(id).title = 'The demo has ended (Escape): start it again to use the bench.';
    });
  });
}());
