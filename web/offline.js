// Keeps the site for use with no network (service-worker.js), once the page has shown its first
// frame: by then it has loaded every file it needs, and the worker's filling of its cache does
// not compete with them, nor its registration with the first frame.
//
// A newer build's worker, once its cache is whole, is asked to take over, and the page then
// reloads on the new build: the page that is open keeps every file of its own build. Where
// service workers are not offered (an older browser, a private window), the page works as
// before, from the network. A newer build that cannot be kept (a file of it failed to load) is
// said in one line: the page goes on with the copy it has, and tries again at the next visit.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  var workers = navigator.serviceWorker;
  var updating = Boolean(workers.controller);

  function updateFailed() {
    var notice = document.getElementById('offline-notice');
    notice.textContent = 'The offline copy could not be updated: the page keeps the one it has, and tries again next time.';
    notice.hidden = false;
    console.log('shipdrift: offline copy not updated');
  }

  function takeOverOnceInstalled(worker) {
    if (!worker) return;
    var installed = false;
    var ask = function () {
      if (worker.state === 'installed') {
        installed = true;
        worker.postMessage('take over');
      }
      if (worker.state === 'redundant' && !installed && updating) updateFailed();
    };
    worker.addEventListener('statechange', ask);
    ask();
  }

  workers.addEventListener('controllerchange', function () {
    if (updating) location.reload();
  });

  shipdrift.afterFirstFrame(function () {
    workers.register('service-worker.js').then(function (registration) {
      console.log('shipdrift: offline copy registered');
      takeOverOnceInstalled(registration.waiting);
      takeOverOnceInstalled(registration.installing);
      registration.addEventListener('updatefound', function () { takeOverOnceInstalled(registration.installing); });
    }, function (error) {
      console.log('shipdrift: no offline copy (' + error.message + ')');
      if (updating) updateFailed();
    });
  });
}());
