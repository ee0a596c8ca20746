// The bench's start (the rest of the bench, bench.js, comes after the first frame): the settings
// in the page's address, read before the program's main(), so that a fixed rate or a pause holds
// from the app's very first reading, and a line on the page for each value it cannot use; and an
// Escape pressed before the program runs. (Built after the program's glue code, into
// shipdrift.js.)
//   benchStart.settings    the bench's settings: the address's, the defaults for the rest; the
//                          spring's k and b as the address's text, which the runs' module reads
//   benchStart.defaults    the settings where the address gives none
//   benchStart.fields      each setting's canonical text in the address (fields[name].text)
//   benchStart.problems    the lines about the address
//   benchStart.addressRun  the run value the address gave, or null
//   benchStart.toKit()     hands the settings to the kit
//   benchStart.show(lines) shows these lines in the bench's notice, or hides it for none
//   benchStart.problem(line)  adds a line to those about the address, and shows them
var benchStart = (function () {
  'use strict';
  var rates = [0, 15, 30, 60, 144];  // 0: the display's own
  var speeds = { 1: 1, 0.25: 4 };    // speed: the kit's slowdown
  var defaults = { fps: 0, speed: 1, paused: false, plot: true, k: 10, b: 1, exact: false, rk4x4: false, errors: false };
  var longestQuery = 200;  // not counting a run value, which may take up to bench.js's longestLink

  var settings = Object.assign({}, defaults);
  var addressRun = null;
  var problems = [];

  // A setting that is on or off, written 1 or 0.
  function flag(instead) {
    return {
      parse: function (text) { return text === '1' ? true : text === '0' ? false : undefined; },
      text: function (value) { return value ? '1' : '0'; },
      offered: '0 or 1',
      instead: instead,
    };
  }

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
    paused: flag('playing'),
    plot: flag('the plot shown'),
    // The spring's stiffness and damping: their text is read by the runs' module (readSpring),
    // which gives the line about a value it refuses.
    k: { parse: String, text: String, instead: 'the default 10' },
    b: { parse: String, text: String, instead: 'the default 1' },
    // The experiment's extra ships, drawn or not (the program computes them always), and the
    // plot's choice: the gap between the two ships, or each ship's error against the exact one.
    exact: flag('the exact ship hidden'),
    rk4x4: flag('the four-stage RK4 ship hidden'),
    errors: flag('the gap plotted'),
  };

  function shown(text) { return text.length > 24 ? text.slice(0, 24) + '\u2026' : text; }

  // The settings in the address, and a line for each value the page cannot use.
  function readAddress() {
    var query = location.search.slice(1);
    var settingsLength = query.replace(/(^|&)run=[^&]*/g, '').length;
    if (settingsLength > longestQuery) {
      problems.push("The address's settings are too long (" + settingsLength + ' characters, at most ' + longestQuery
        + '): the page uses its defaults.');
      return;
    }
    var params = new URLSearchParams(query);
    var names = [];
    params.forEach(function (_, name) { if (names.indexOf(name) < 0) names.push(name); });
    names.forEach(function (name) {
      var values = params.getAll(name);
      var field = Object.prototype.hasOwnProperty.call(fields, name) ? fields[name] : null;
      if (name === 'run') {
        if (values.length > 1) problems.push('run is given ' + values.length + ' times: the page loads no run.');
        else addressRun = values[0];
      } else if (!field) {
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
  }

  function toKit() {
    shipdrift.call('ofkitBenchSetFrameRate', settings.fps);
    shipdrift.call('ofkitBenchSetSlowdown', speeds[settings.speed]);
    shipdrift.call('ofkitBenchSetPaused', settings.paused ? 1 : 0);
    shipdrift.call('shipdriftShowShips', settings.exact ? 1 : 0, settings.rk4x4 ? 1 : 0);
  }

  function show(lines) {
    var notice = document.getElementById('bench-notice');
    notice.textContent = '';
    lines.forEach(function (line) {
      var span = document.createElement('span');
      span.textContent = line;
      notice.appendChild(span);
    });
    notice.hidden = lines.length === 0;
  }

  // An Escape pressed while the demo is still loading is handed to it as soon as it runs, so that
  // it ends the demo as it would a moment later; from then on the kit hears the keys itself.
  var escapeWhileLoading = false;
  function escapeBeforeRunning(event) {
    if (event.key === 'Escape') escapeWhileLoading = true;
  }
  window.addEventListener('keydown', escapeBeforeRunning);

  readAddress();
  show(problems);
  shipdrift.on('ready', function () {
    window.removeEventListener('keydown', escapeBeforeRunning);
    toKit();
    if (escapeWhileLoading) shipdrift.call('ofkitWebKey', shipdrift.key('Escape'), 1);
  });
  return {
    settings: settings,
    defaults: defaults,
    fields: fields,
    problems: problems,
    addressRun: addressRun,
    toKit: toKit,
    show: show,
    problem: function (line) {
      problems.push(line);
      show(problems);
    },
  };
}());
