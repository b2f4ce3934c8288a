// Runs inside the game's script before main(): the saves folder is mounted from the browser's storage
// (IndexedDB) and filled from it before the game starts; every file the game then puts in place there
// is copied back, one copy at a time. The files a run writes for the player are offered as downloads.

(function () {
  var dataDir = '/data';
  var syncing = false;
  var pending = false;
  var failures = 0;
  var waiters = [];

  function settle() {
    var done = waiters;
    waiters = [];
    done.forEach(function (resolve) { resolve(); });
  }

  function sync() {
    if (syncing) {
      pending = true;
      return;
    }
    syncing = true;
    pending = false;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        // The copy reads each file after listing the folder; a rename in between (the next store
        // write) makes a listed file vanish. The next copy sees the folder as it is now.
        failures++;
        if (failures <= 5) {
          pending = true;
        } else {
          console.warn('Saves could not be copied to the browser storage: ' + err);
          failures = 0;
        }
      } else {
        failures = 0;
      }
      if (pending) {
        setTimeout(sync, err ? 100 : 0);
      } else {
        settle();
      }
    });
  }

  // Called by the game after each atomic write; also when the page is hidden or left.
  Module['flagballSyncSaves'] = sync;
  // Resolves once every write so far has reached the browser storage (the browser test waits on it).
  Module['flagballSavesSettled'] = function () {
    if (!syncing && !pending) {
      return Promise.resolve();
    }
    return new Promise(function (resolve) { waiters.push(resolve); });
  };

  // Called by the game when a run ends, for each file it wrote for the player (a replay, statistics):
  // the browser saves it where its downloads go.
  Module['flagballOfferDownload'] = function (path) {
    var name = path.substring(path.lastIndexOf('/') + 1);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    console.log('Offered for download: ' + name);
  };

  // The game draws again only what changed from one frame to the next (a software rasteriser, as a
  // browser without a GPU has, then pays for what moved rather than for the whole canvas every frame),
  // so the canvas has to keep its pixels once a frame is shown. The game checks that it does.
  var canvas = Module['canvas'];
  if (canvas && canvas.getContext) {
    var getContext = canvas.getContext.bind(canvas);
    canvas.getContext = function (type, attributes) {
      if (/webgl/.test(String(type))) {
        attributes = attributes || {};
        attributes.preserveDrawingBuffer = true;
      }
      return getContext(type, attributes);
    };
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    var files = Module['flagballFiles'] || {};
    Object.keys(files).forEach(function (path) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, files[path]);
    });
    addRunDependency('flagball-saves');
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('Saves could not be read from the browser storage: ' + err);
      }
      removeRunDependency('flagball-saves');
    });
  });

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') {
        sync();
      }
    });
    window.addEventListener('pagehide', sync);
  }
})();
