// Page side of the engine's key/value store: the user's folder (SDL puts it under /libsdl) lives in
// IndexedDB. It is read back before the game starts, and written after every committed save: the
// engine calls persistFiles, and copies that overlap run one after another.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('user-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('saved data could not be read', err);
    removeRunDependency('user-folder');
  });
});

(function () {
  var copying = false, again = false;
  Module.persistFiles = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('saved data could not be written', err);
      if (again) { again = false; Module.persistFiles(); }
      else if (Module.onPersisted) Module.onPersisted();
    });
  };
  // True while a save is still on its way to IndexedDB.
  Module.persistPending = function () { return copying || again; };
})();
