// Keeps the site for use with no network (service-worker.js), once the page has shown its first
// frame: by then it has loaded every file it needs, and the worker's filling of its cache does
// not compete with them.
//
// A newer build's worker, once its cache is whole, is asked to take over, and the page then
// reloads on the new build: the page that is open keeps every file of its own build. Where
// service workers are not offered (an older browser, a private window), the page works as
// before, from the network.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  var workers = navigator.serviceWorker;
  var updating = Boolean(workers.controller);

  function takeOverOnceInstalled(worker) {
    if (!worker) return;
    var ask = function () {
      if (worker.state === 'installed') worker.postMessage('take over');
    };
    worker.addEventListener('statechange', ask);
    ask();
  }

  workers.addEventListener('controllerchange', function () {
    if (updating) location.reload();
  });

  var firstFrame = Module.onFirstFrame;
  Module.onFirstFrame = function () {
    if (firstFrame) firstFrame();
    workers.register('service-worker.js').then(function (registration) {
      console.log('shipdrift: offline copy registered');
      takeOverOnceInstalled(registration.waiting);
      registration.addEventListener('updatefound', function () { takeOverOnceInstalled(registration.installing); });
    }, function (error) {
      console.log('shipdrift: no offline copy (' + error.message + ')');
    });
  };
}());
