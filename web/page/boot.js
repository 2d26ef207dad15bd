// Starts the game in the page: the first-screen package and the program, then the rest of the assets
// while the first screen shows. The game's frames are held until the rest has arrived (the asset store
// reads synchronously, so no later screen may ask for a picture that is still on its way), and the
// thin bar under the first screen takes the taps meanwhile.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var note = loading.querySelector('.note');
  var restWanted = false, restArrived = false, held = false;

  function progress(text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && +m[2] > 0) fill.style.width = Math.min(100, 100 * m[1] / m[2]).toFixed(1) + '%';
  }

  function load(src) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;  // run in the order added, fetch in parallel
    document.body.appendChild(s);
  }

  function restDone() {
    if (restArrived) return;
    restArrived = true;
    loading.className = 'done';
    if (held) Module.resumeMainLoop();
    held = false;
  }

  // Browsers start audio only from a gesture: SDL's audio context is resumed on the first tap (and on
  // later ones, where a phone suspended it in the background).
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  window.Module = {
    canvas: document.getElementById('canvas'),
    setStatus: progress,
    monitorRunDependencies: function (left) {
      if (restWanted && left === 0) restDone();
    },
    onAbort: function () {
      loading.className = '';
      note.textContent = '加载失败，请刷新重试';
    },
    postRun: [function () {
      // The first screen is up: fetch the rest behind it.
      loading.className = 'thin';
      fill.style.width = '0';
      restWanted = true;
      load('rest.js');
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (restArrived) return;
          held = true;
          Module.pauseMainLoop();
        });
      });
    }],
  };

  load('first.js');
  load('jianxiu.js');
})();
