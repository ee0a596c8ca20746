// The page's lab bench: pause, step, slow motion, a frame rate, reset, runs (Replay, Save run,
// Open run, Copy link), the experiment (the spring's k and b, the exact and four-stage RK4 ships,
// a line for a ship that leaves the world), and a live plot of the gap between the ships beside
// earlier runs', or of each ship's error. The settings live in the kit (ofKitWeb.h) and in the
// page's address, which follows them, so that a link reopens the same bench; a value in the
// address that the page does not know gets one plain line on the page, and its default is used.
// The address is read before the program's main() (bench-start.js); this script comes with the
// panel's after the first frame (page.js).
//
// The plot reads the gaps from the app's state (SimulationBench.cpp) whenever the kit hands the
// page the text of a shown frame, a dozen times a second while frames come, and redraws once its
// curves have moved by a few pixels since, or at once while paused. So it costs the frames in
// between nothing, and most hand-overs only a sample. It shows the
// last 20 s of the demo's own time, on a log scale, in the room the canvas leaves, never taking
// any from it; where there is none it is not shown.
//
// Runs: the program records every run and replays one (web/RunBench.cpp); its files and links are
// written and read by the runs' module's C++ (runs.js, web/RunsModule.cpp), never here, and a
// click that needs that module before it has come waits for it. A run value in the address
// (run=...) opens the page paused at the run's start with it loaded; while the demo is paused the
// address holds the run so far, so that copying it shares the run. Every line about a run, a
// file or a link is text set with textContent: nothing read is ever shown as markup.
(function () {
  'use strict';
  var longestLink = 2000;  // a run value in the address
  var plotSeconds = 20;
  var smallestGap = 1e-7;  // the readouts' last decimal; smaller gaps, zero too, lie on the floor
  var largestGap = 10;

  var settings = benchStart.settings;
  var defaults = benchStart.defaults;
  var fields = benchStart.fields;
  var problems = benchStart.problems.slice();  // the lines about the address and the plot
  var runLine = '';       // the latest line about the runs
  var element = function (id) { return document.getElementById(id); };
  // The runs' module's readers of the spring's settings, from their text.
  var springReaders = { k: 'runsReadStiffness', b: 'runsReadDamping' };

  // ------------------------------------------------------------------------------------------
  // The address
  // ------------------------------------------------------------------------------------------

  // The settings, and the run when `run` is its value.
  function query(run) {
    var params = new URLSearchParams();
    Object.keys(fields).forEach(function (name) {
      if (settings[name] !== defaults[name]) params.set(name, fields[name].text(settings[name]));
    });
    if (run) params.set('run', run);
    return params.toString();
  }

  function showAddress(text) {
    history.replaceState(history.state, '', (text ? '?' + text : location.pathname) + location.hash);
  }

  // While paused the address holds the run so far, if it is short enough for one.
  function writeAddress() {
    showAddress(query(settings.paused ? runLink() : ''));
  }

  function say() {
    benchStart.show(problems.concat(healthLines, runLine ? [runLine] : []));
  }

  // ------------------------------------------------------------------------------------------
  // The controls
  // ------------------------------------------------------------------------------------------

  var toKit = benchStart.toKit;

  // Only a real change: every change of the panel's text lays the page out again.
  function setText(target, text) {
    if (target.textContent !== text) target.textContent = text;
  }

  function showSettings() {
    setText(element('pause'), settings.paused ? 'Play' : 'Pause');
    element('slow').setAttribute('aria-pressed', String(settings.speed !== 1));
    element('plot-shown').setAttribute('aria-pressed', String(settings.plot));
    ['exact', 'rk4x4', 'errors'].forEach(function (name) { element(name).setAttribute('aria-pressed', String(settings[name])); });
    ['k', 'b'].forEach(function (name) {
      if (document.activeElement !== element(name)) element(name).value = String(settings[name]);
    });
    setText(element('plot-title'), settings.errors ? "Each ship's distance from the exact one" : 'Gap between the ships');
    element('plot-gaps').hidden = settings.errors;
    element('plot-errors').hidden = !settings.errors;
    Array.prototype.forEach.call(element('rates').querySelectorAll('button'), function (button) {
      button.setAttribute('aria-pressed', String(Number(button.dataset.fps) === settings.fps));
    });
    setText(element('plot-rate'), (settings.fps ? settings.fps + ' frames per second' : "the display's own frame rate")
      + (settings.k !== defaults.k || settings.b !== defaults.b ? ', k ' + settings.k + ', b ' + settings.b : '')
      + (settings.exact ? ', Exact' : '') + (settings.rk4x4 ? ', RK4 four stages' : '') + (replaying ? ', a replay' : '') + (settings.speed !== 1 ? ', slow motion' : '') + (settings.paused ? ', paused' : ''));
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
  element('reset').addEventListener('click', function () {
    shipdrift.call('ofkitBenchReset');
    sayOfRuns('');
  });
  element('plot-shown').addEventListener('click', function () { change('plot', !settings.plot); });
  ['exact', 'rk4x4', 'errors'].forEach(function (name) {
    element(name).addEventListener('click', function () {
      change(name, !settings[name]);
      if (context && !plot.hidden) draw();
    });
  });
  // A new spring is a new experiment: a new run. A value the program refuses gets its line, and
  // the field shows the value used.
  ['k', 'b'].forEach(function (name) {
    element(name).addEventListener('change', function () {
      var text = element(name).value;
      withRuns(function () {
        problems = problems.filter(function (line) { return line.indexOf(name + '=') !== 0; });
        useSpring(name, text);
        element(name).value = String(settings[name]);
        shipdrift.call('ofkitBenchReset');
        change(name, settings[name]);
      });
    });
  });

  Array.prototype.forEach.call(element('rates').querySelectorAll('button'), function (button) {
    button.addEventListener('click', function () { change('fps', Number(button.dataset.fps)); });
  });

  // ------------------------------------------------------------------------------------------
  // Ships that leave the world
  // ------------------------------------------------------------------------------------------

  // A ship's health as the program tells it (1: it has left the world, 2: its numbers are no
  // longer finite), held for the run: a ship that has left stays named until a Reset.
  var shipNames = ["Euler's blue ship", 'The red RK4 ship', 'The four-stage RK4 ship'];
  var healths = [0, 0, 0];
  var healthLines = [];

  function followHealth(newRun) {
    if (newRun) healths = [0, 0, 0];
    var lines = [];
    healths = healths.map(function (was, ship) {
      var health = was | shipdrift.call('shipdriftShipHealth', ship);
      if (health && (ship < 2 || settings.rk4x4)) {
        lines.push(shipNames[ship] + ' has left the world (more than 100 units out)' + (health & 2 ? ', and its numbers are no longer finite' : '')
          + ': the other ships run on; Reset brings every ship back.');
      }
      return health;
    });
    if (lines.join('\n') !== healthLines.join('\n')) {
      healthLines = lines;
      say();
    }
  }

  // ------------------------------------------------------------------------------------------
  // Runs
  // ------------------------------------------------------------------------------------------

  var replaying = false;  // as the program said at the latest frame
  var saidFull = false;

  function sayOfRuns(line) {
    runLine = line;
    say();
  }

  // The program and the runs' module (runs.js) each hand text and runs out and take them in
  // through their PageText: `length` bytes an export handed out, and room for bytes to take in.
  var program = { call: shipdrift.call, memory: function () { return Module.HEAPU8; } };
  function handedOut(side, length) {
    var at = side.call('shipdriftHandedOut');
    return length && at !== undefined ? side.memory().slice(at, at + length) : new Uint8Array(0);
  }
  var decoder = new TextDecoder();
  function handedOutText(side, length) { return length ? decoder.decode(handedOut(side, length)) : ''; }
  // False if the side cannot take them: the program once the demo has ended.
  function handIn(side, bytes) {
    var at = side.call('shipdriftInput', bytes.length);
    if (at === undefined) return false;
    side.memory().set(bytes, at);
    return true;
  }
  var endedLine = 'The demo has ended (Escape): start it again to open a run.';

  // Hands `bytes` to a side, to be opened by its export `opener`: its line, or '' if opened.
  function openIn(side, bytes, opener) {
    if (!handIn(side, bytes)) return endedLine;
    return handedOutText(side, side.call(opener));
  }

  // The program's run handed to the runs' module's export `maker` (with the arguments after it):
  // the link or the file it makes.
  function madeOfRun(maker) {
    handIn(runsModule, handedOut(program, shipdrift.call('shipdriftRun')));
    return handedOut(runsModule, runsModule.call.apply(null, arguments));
  }

  // The run the runs' module opened last, replayed by the program's next app: false once the
  // demo has ended.
  function replayOpened() {
    if (!handIn(program, handedOut(runsModule, runsModule.call('runsOpened')))) return false;
    shipdrift.call('shipdriftReplayRun');
    return true;
  }

  // Save run, Open run, Copy link and a new k or b before the runs' module has come wait for it;
  // if it cannot come, the line says so, and the next of them tries again.
  var runsMissing = 'The page could not load its runs module (runs.wasm), which Save run, Open run, Copy link, k, b and a '
    + 'run in the address need: a click on one of them tries again.';
  function withRuns(job) {
    runsModule.load().then(job, function () { sayOfRuns(runsMissing); });
  }

  function runLink() {
    if (!runsModule.exports || !shipdrift.call('shipdriftRunLength')) return '';
    var link = decoder.decode(madeOfRun('runsLink'));
    if (link.length <= longestLink) return link;
    sayOfRuns('This run is too long for a link (' + link.length + ' characters, at most ' + longestLink
      + '): Save run gives its file to share instead.');
    return '';
  }

  var loadedLine = 'A run is loaded: Play replays it. During a replay the keys and buttons do not steer; Reset stops it.';

  // A run opened: the next app replays it, at the rate `rate` and on the file's spring, paused at
  // its start.
  function loadOpened(rate) {
    settings.fps = rate;
    settings.k = shipdrift.call('shipdriftStiffness');
    settings.b = shipdrift.call('shipdriftDamping');
    settings.paused = true;
    toKit();
    shipdrift.call('ofkitBenchReset');
    writeAddress();
    showSettings();
    sayOfRuns(loadedLine);
  }

  // The text of the spring's setting `name` for the program's apps from the next on, read by the
  // runs' module: a value it refuses gets its line, and the default.
  function useSpring(name, text) {
    var line = openIn(runsModule, new TextEncoder().encode(text), springReaders[name]);
    if (line) problems.push(line);
    settings[name] = runsModule.call('runsSetting');
    shipdrift.call('shipdriftUseSpring', name === 'k' ? settings.k : shipdrift.call('shipdriftStiffness'),
      name === 'b' ? settings.b : shipdrift.call('shipdriftDamping'));
    say();
  }

  // The spring's settings from the address, before the program's first app, which waits for the
  // runs' module to come or fail (page.js); without it the defaults hold, and the runs' line says
  // why (one line, which a run in the address then takes on).
  function readSpring() {
    Object.keys(springReaders).forEach(function (name) {
      if (typeof settings[name] !== 'string') return;
      if (runsModule.exports) {
        useSpring(name, settings[name]);
      } else {
        settings[name] = defaults[name];
        sayOfRuns(runsMissing);
      }
    });
  }

  // The address's run, before the program's first app: it replays the run at the address's rate.
  // The program waits for the runs' module to come or fail (page.js).
  function openRunLink(value) {
    var line = runsModule.exports ? openIn(runsModule, new TextEncoder().encode(value), 'runsOpenLink') : runsMissing;
    if (line) {
      sayOfRuns(line + ' The page loads no run.');
    } else {
      replayOpened();
      settings.paused = true;
      sayOfRuns(loadedLine);
    }
  }

  // Refused by its size before it is read.
  function openRunFile(file) {
    withRuns(function () {
      var line = handedOutText(runsModule, runsModule.call('runsFileSizeProblem', file.size));
      if (line) {
        sayOfRuns(line + ' No run is loaded.');
        return;
      }
      file.arrayBuffer().then(function (buffer) {
        var problem = openIn(runsModule, new Uint8Array(buffer), 'runsOpenFile');
        if (problem) {
          sayOfRuns(problem + ' No run is loaded.');
        } else if (!replayOpened()) {
          sayOfRuns(endedLine);
        } else {
          shipdrift.call('shipdriftUseSpring', runsModule.call('runsOpenedStiffness'), runsModule.call('runsOpenedDamping'));
          loadOpened(runsModule.call('runsOpenedRate'));
        }
      }, function () {
        sayOfRuns('The file could not be read: no run is loaded.');
      });
    });
  }

  // Once a frame's text comes: whether a replay runs, and whether the run has grown past its limit.
  function followRun() {
    var now = shipdrift.call('shipdriftReplaying') === 1;
    if (now && !replaying && runLine !== loadedLine) sayOfRuns('A replay is running: the keys and buttons do not steer until it ends. Reset stops it.');
    if (now !== replaying) {
      replaying = now;
      showSettings();
    }
    if (!saidFull) {
      var full = handedOutText(program, shipdrift.call('shipdriftRunFull'));
      if (full) {
        saidFull = true;
        sayOfRuns(full);
      }
    }
    if (settings.paused) writeAddress();
  }

  element('replay').addEventListener('click', function () {
    var line = handedOutText(program, shipdrift.call('shipdriftReplay'));
    saidFull = false;
    sayOfRuns(line || (settings.paused ? loadedLine : 'A replay is running: the keys and buttons do not steer until it ends. Reset stops it.'));
  });

  // The file of the run on the spring in use.
  element('save-run').addEventListener('click', function () {
    withRuns(function () {
      var bytes = madeOfRun('runsFile', shipdrift.call('shipdriftStiffness'), shipdrift.call('shipdriftDamping'));
      if (bytes[0] !== 0x23) {  // a run file begins with '#'; anything else is a line
        sayOfRuns(decoder.decode(bytes));
        return;
      }
      var rate = shipdrift.call('shipdriftRunRate');
      var download = document.createElement('a');
      download.href = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
      download.download = 'shipdrift-run-' + (rate ? rate + 'fps' : 'display') + '.csv';
      download.click();
      setTimeout(function () { URL.revokeObjectURL(download.href); }, 60000);
    });
  });

  var fileInput = element('run-file');
  element('open-run').addEventListener('click', function () { fileInput.click(); });
  fileInput.addEventListener('change', function () {
    if (fileInput.files.length) openRunFile(fileInput.files[0]);
    fileInput.value = '';
  });
  // A file dropped anywhere on the page.
  var carriesFiles = function (event) { return event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0; };
  document.addEventListener('dragover', function (event) {
    if (carriesFiles(event)) event.preventDefault();
  });
  document.addEventListener('drop', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (event.dataTransfer.files.length) openRunFile(event.dataTransfer.files[0]);
  });

  // The link is put in the address too, so that a refused clipboard leaves it there to copy.
  element('copy-link').addEventListener('click', function () { withRuns(copyLink); });
  function copyLink() {
    var link = runLink();
    if (!link) {
      if (!shipdrift.call('shipdriftRunLength')) sayOfRuns('There is no run to link to yet: play first.');
      return;
    }
    showAddress(query(link));
    var refused = function () { sayOfRuns('The browser did not let the page copy the link: copy it from the address bar, which holds it now.'); };
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      refused();
      return;
    }
    navigator.clipboard.writeText(location.href).then(function () {
      sayOfRuns('The link to this run is copied (and in the address bar).');
    }, refused);
  }

  // ------------------------------------------------------------------------------------------
  // The plot
  // ------------------------------------------------------------------------------------------

  var plot = element('plot');
  var plotCanvas = element('plot-canvas');
  // Made once the demo has shown its first frame, in a task of its own: a 2-D canvas, its text and
  // the layout that placing it reads cost a slow phone a good part of a second, which the demo's
  // start should not wait for.
  var context = null;
  var plotStarted = false;
  var grid = document.createElement('canvas');
  var samples = [];  // the current run's: { t, position, velocity }, oldest first
  // A run's samples are kept for an hour of the frames' text, so that it can be drawn beside
  // later runs as long as they last.
  var mostSamples = 60 * 60 * 15;
  var currentRun = { rate: 0, replay: false };
  // The runs before, newest first, each with its position gap in a colour and dash of its own,
  // told apart without colour too: { samples, rate, replay, style }.
  var olderRuns = [];
  var olderStyles = [
    { colour: '#117733', dash: [10, 5] },
    { colour: '#882255', dash: [2, 4] },
    { colour: '#444444', dash: [12, 4, 2, 4] },
  ];
  var archived = 0;
  var room = false;
  var margin = { left: 44, right: 8, top: 8, bottom: 20 };
  var colours = { position: '#0b5cad', velocity: '#b4480c', euler: '#0b5cad', rk4: '#c8102e', rk4x4: '#e69f00' };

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

  // The first of `list` to draw for the plot's span ending at `latest`: the last one before it.
  function firstShown(list, latest) {
    var low = 0;
    var high = list.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (list[middle].t < latest - plotSeconds) low = middle + 1; else high = middle;
    }
    return Math.max(low - 1, 0);
  }

  // On the current run's time axis: a run before is drawn where its clock read the same. The
  // current run's curves start from the left edge: before its first sample the gap was the
  // first sample's (zero before the demo's start).
  function drawTrace(box, latest, list, key, fromEdge) {
    var xOf = function (t) { return box.left + box.width * (1 - (latest - t) / plotSeconds); };
    var from = firstShown(list, latest);
    context.beginPath();
    context.moveTo(fromEdge ? box.left : xOf(list[from].t), yOf(list[from][key], box));
    for (var index = from; index < list.length && list[index].t <= latest; ++index) context.lineTo(xOf(list[index].t), yOf(list[index][key], box));
    context.stroke();
  }

  // A new sample is drawn once the curves have moved by `leastShift` CSS pixels since the last
  // drawing, and at once while the bench is paused (its last frame's text, or a Step's): a
  // picture moved by a pixel or two is not worth a drawing a dozen times a second.
  var leastShift = 3;
  var drawnAt = -Infinity;  // the latest sample's time at the last drawing

  function worthDrawing(t) {
    var box = area();
    return settings.paused || t < drawnAt || (t - drawnAt) * box.width / plotSeconds >= leastShift * box.ratio;
  }

  function draw() {
    var box = area();
    context.clearRect(0, 0, plotCanvas.width, plotCanvas.height);
    context.drawImage(grid, 0, 0);
    drawnAt = samples.length ? samples[samples.length - 1].t : -Infinity;
    if (samples.length === 0) return;
    var latest = drawnAt;
    context.save();
    context.beginPath();
    context.rect(box.left, 0, box.width, plotCanvas.height);
    context.clip();
    context.lineWidth = 2 * box.ratio;
    context.lineJoin = 'round';
    (settings.errors ? [] : olderRuns).forEach(function (run) {
      context.strokeStyle = run.style.colour;
      context.setLineDash(run.style.dash.map(function (length) { return length * box.ratio; }));
      drawTrace(box, latest, run.samples, 'position', false);
    });
    context.setLineDash([]);
    // Drawn last on top; in the error plot the four-stage RK4's dashed, told apart without colour.
    var traces = !settings.errors ? ['velocity', 'position'] : settings.rk4x4 ? ['rk4x4', 'rk4', 'euler'] : ['rk4', 'euler'];
    traces.forEach(function (key) {
      context.setLineDash(key === 'rk4x4' ? [6 * box.ratio, 3 * box.ratio] : []);
      context.strokeStyle = colours[key];
      drawTrace(box, latest, samples, key, true);
    });
    context.restore();
  }

  // The app's state at this frame's text, read in one call (web/SimulationBench.cpp); undefined
  // once the demo has ended.
  function readSample() {
    var at = shipdrift.call('shipdriftSample');
    if (at === undefined) return undefined;
    var values = new Float64Array(Module.HEAPU8.buffer, at, 6);
    return { t: values[0], position: values[1], velocity: values[2], euler: values[3], rk4: values[4], rk4x4: values[5] };
  }

  function sample(latest, newRun) {
    if (latest === undefined || Number.isNaN(latest.t)) return;
    if (newRun) archive();
    // The same clock, the same picture: the last frame's text before a pause adds nothing.
    if (samples.length && latest.t === samples[samples.length - 1].t) return;
    if (samples.length >= mostSamples) samples.splice(0, mostSamples / 2);
    samples.push(latest);
    currentRun.rate = shipdrift.call('shipdriftRunRate');
    currentRun.replay = currentRun.replay || replaying;
    if (!plot.hidden && worthDrawing(latest.t)) draw();
  }

  // The run that ended becomes the newest of the runs before, the oldest beyond them dropped.
  function archive() {
    if (samples.length > 1) {
      olderRuns.unshift({ samples: samples, rate: currentRun.rate, replay: currentRun.replay, style: olderStyles[archived++ % olderStyles.length] });
      olderRuns.length = Math.min(olderRuns.length, olderStyles.length);
    }
    samples = [];
    currentRun = { rate: 0, replay: false };
    showLegend();
  }

  var legendNames = ['before', '2 before', '3 before'];
  function showLegend() {
    var legend = element('plot-legend');
    legend.textContent = '';
    olderRuns.forEach(function (run, index) {
      var item = document.createElement('li');
      var swatch = document.createElement('canvas');
      var ratio = window.devicePixelRatio || 1;
      swatch.width = 28 * ratio;
      swatch.height = 8 * ratio;
      swatch.style.width = '28px';
      swatch.style.height = '8px';
      swatch.setAttribute('aria-hidden', 'true');
      var pen = swatch.getContext('2d');
      if (pen) {
        pen.strokeStyle = run.style.colour;
        pen.lineWidth = 2 * ratio;
        pen.setLineDash(run.style.dash.map(function (length) { return length * ratio; }));
        pen.beginPath();
        pen.moveTo(0, 4 * ratio);
        pen.lineTo(28 * ratio, 4 * ratio);
        pen.stroke();
      }
      item.appendChild(swatch);
      item.appendChild(document.createTextNode(legendNames[index] + ': ' + (run.rate ? run.rate + ' fps' : 'display') + (run.replay ? ', replay' : '')));
      legend.appendChild(item);
    });
  }

  element('clear-curves').addEventListener('click', function () {
    olderRuns = [];
    showLegend();
    if (context && !plot.hidden) draw();
  });

  // The plot takes the room the canvas and the panel leave, under the panel: under the canvas
  // on a phone held upright, beside the canvas with the panel on a wide screen. A phone held
  // upright, whose panel lists the readouts too, has no room left in view: there the plot goes
  // under the panel all the same, and the page scrolls to it.
  var phoneUpright = window.matchMedia('(max-width: 760px) and (orientation: portrait)');
  function placePlot() {
    if (!plotStarted) return;
    var view = document.documentElement;
    // The page's own width: the window's less the room kept for a scroll bar, which Chromium
    // counts in the root's width while no scroll bar is shown, and where it clips what is placed.
    var pageWidth = element('page').clientWidth;
    var panelBox = element('panel').getBoundingClientRect();
    // The page's style picks the layout; the notice hangs under a panel that is under the canvas.
    var side = getComputedStyle(element('page')).flexDirection === 'row';
    var notice = element('bench-notice');
    var bottom = notice.hidden ? panelBox.bottom : Math.max(panelBox.bottom, notice.getBoundingClientRect().bottom);
    var below = !side && phoneUpright.matches;
    var left = side ? panelBox.left : 8;
    var width = Math.min(pageWidth - left - 8, side ? 480 : 640);
    if (!side) left = (pageWidth - width) / 2;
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

  say();
  writeAddress();
  // Once the page has laid out the canvas and the panel anew, whichever script does it.
  var layoutWatch = new ResizeObserver(placePlot);
  layoutWatch.observe(element('canvas'));
  layoutWatch.observe(element('panel'));
  window.addEventListener('resize', placePlot);
  showSettings();

  // Before the app's setup where the address's spring or run brought this script at once
  // (hub.js, later), so that the first app has them; otherwise as soon as it has come.
  shipdrift.on('ready', function () {
    readSpring();
    if (benchStart.addressRun !== null) openRunLink(benchStart.addressRun);
    benchStart.addressRun = null;
    toKit();
    writeAddress();
    showSettings();
  });
  // The runs' module comes after the first frame (runs.js): a paused page's address then holds
  // the run so far.
  shipdrift.afterFirstFrame(function () {
    runsModule.load().then(function () { if (settings.paused) writeAddress(); }, function () {});
  });
  shipdrift.afterFirstFrame(function () {
    context = plotCanvas.getContext('2d');
    if (!context) {
      problems.push('The plot cannot be drawn in this browser (it offers no 2-D canvas); the demo runs without it.');
      say();
    }
    plotStarted = true;
    placePlot();
  });
  // The app's clock at the latest frame's text: a clock that goes back is a new run (a Reset, a
  // new spring, a replay's start).
  var clockAtText = -Infinity;
  shipdrift.on('frame-text', function () {
    var latest = readSample();
    var t = latest && latest.t;
    var newRun = t < clockAtText;
    clockAtText = t;
    followRun();
    followHealth(newRun);
    if (context) sample(latest, newRun);
  });
  shipdrift.on('replay-ended', function () {
    replaying = false;
    settings.paused = true;
    sayOfRuns('The replay has ended, and the demo is paused: Replay plays the run again, Play goes on with your keys.');
    writeAddress();
    showSettings();
  });
  // The frames' last text may have come between drawings.
  shipdrift.on('exit', function () {
    if (context && !plot.hidden) draw();
    ['pause', 'step', 'slow', 'reset', 'replay', 'save-run', 'open-run', 'copy-link', 'exact', 'rk4x4', 'k', 'b'].forEach(function (id) {
      element(id).disabled = true;
      element(id).title = 'The demo has ended (Escape): start it again to use the bench.';
    });
  });
}());
