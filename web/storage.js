// Linked into the game's JavaScript (--pre-js): the data folder lives in IndexedDB. It is mounted
// and read back before main() runs, so the settings store opens on what the last visit saved, and
// written back after each save (platform/core/PersistentFiles.cpp) and whenever the page is hidden
// or left, when a phone may end it without another word.
(function () {
  // platform/core/PersistentFiles.h: kWebDataRoot
  var root = '/persistent';
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    addRunDependency('tv-persistent');
    FS.syncfs(true, function (err) {
      // Without IndexedDB (a private window may refuse it) the game still runs; it forgets on reload.
      if (err) console.warn('tarvek-front: the saved data could not be read from IndexedDB', err);
      removeRunDependency('tv-persistent');
    });
  });
  var flush = function () {
    if (Module.calledRun && typeof _tv_persist_now === 'function') _tv_persist_now();
  };
  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
  }
})();
