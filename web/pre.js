// Runs inside the game's module before main: the saves folder lives in IndexedDB.
// The preference store goes under $XDG_DATA_HOME/furrow, so that is where IndexedDB is mounted;
// main starts only once the saved files are back in memory.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/saves";
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("furrow-saves");
  FS.syncfs(true, function (err) {
    // A store that cannot be read back starts fresh, as a damaged file does on the desktop.
    if (err) console.warn("furrow: the saved games could not be read back:", err);
    removeRunDependency("furrow-saves");
  });
});

// Copies the folder to IndexedDB. A sync asked for while one runs is done once it ends.
Module.furrowSyncs = 0;
(function () {
  var running = false;
  var again = false;
  Module.furrowSync = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn("furrow: the game could not be saved:", err);
      else Module.furrowSyncs++;
      if (again) {
        again = false;
        Module.furrowSync();
      }
    });
  };
  // True when every change asked for so far is in IndexedDB.
  Module.furrowSaved = function () { return !running && !again; };
  // A tab going to the background may never come back: save what is there.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.furrowSync();
  });
  window.addEventListener("pagehide", function () { Module.furrowSync(); });
})();
