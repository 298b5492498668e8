// The page around the game: downloads the module and the packed data with a percentage, hands
// them to the game's module, keeps the canvas the size of the visible viewport, offers full
// screen for a moment where the browser allows it, and shows why the game stopped when it does.
//
// window.mirage is what the page knows of the game, for people and for the browser test:
//   status ("loading", "starting", "running", "ended", "failed"), scene, saves (copies of the
//   save folder stored in the browser, each with every change made before it), started (a
//   promise of the first scene's name) and
//   tapPoint(name), summary(), screen() (the game's screen size and safe area, in pixels),
//   setting(key, fallback), setSetting(key, value), soundStates(), holdsWakeLock().
// Address parameters become the game's flags: index.html?scene=DriveTest&police=4&stats.
(function() {
  'use strict';

  var MODULE = 'mirage-run';
  // The game's flags that an address may set (others, such as a link's tracking, are ignored).
  var FLAGS = ['scene', 'seed', 'difficulty', 'map', 'police', 'autoturn', 'language', 'seconds', 'stats', 'debug',
               'safe-area'];

  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingBar = document.getElementById('loading-bar');
  var loadingText = document.getElementById('loading-text');
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var messageButton = document.getElementById('message-button');
  var fullscreenButton = document.getElementById('fullscreen');

  var startedResolve;
  var game = window.mirage = {
    status: 'loading',
    scene: '',
    saves: 0,
    started: new Promise(function(resolve) { startedResolve = resolve; }),
    tapPoint: function(name) {
      var text = call('mirage_tap_point', 'string', ['string'], [name]);
      if (!text) return null;
      var xy = text.split(' ');
      return {x: parseFloat(xy[0]), y: parseFloat(xy[1])};
    },
    summary: function() {
      var pairs = {};
      var line = call('mirage_summary', 'string', [], []) || '';
      line.replace(/^summary:\s*/, '').split(/\s+/).forEach(function(pair) {
        var eq = pair.indexOf('=');
        if (eq > 0) pairs[pair.slice(0, eq)] = pair.slice(eq + 1);
      });
      return pairs;
    },
    setting: function(key, fallback) {
      return call('mirage_setting', 'number', ['string', 'number'], [key, fallback || 0]);
    },
    setSetting: function(key, value) {
      return call('mirage_set_setting', 'number', ['string', 'number'], [key, value]) === 1;
    },
    screen: function() {
      var text = call('mirage_screen', 'string', [], []);
      if (!text) return null;
      var v = text.split(' ').map(Number);
      return {width: v[0], height: v[1], safeArea: {top: v[2], right: v[3], bottom: v[4], left: v[5]}};
    },
    soundStates: function() {
      return window.Module && Module.gameSoundStates ? Module.gameSoundStates() : [];
    },
    holdsWakeLock: function() {
      return !!(window.Module && Module.gameHoldsWakeLock && Module.gameHoldsWakeLock());
    }
  };

  function call(name, returns, types, values) {
    if (!window.Module || !Module.ccall || game.status === 'loading') return null;
    return Module.ccall(name, returns, types, values);
  }

  function setStatus(status) {
    game.status = status;
    root.dataset.gameStatus = status;
  }

  function showMessage(text, buttonText) {
    messageText.textContent = text;
    messageButton.textContent = buttonText;
    message.hidden = false;
  }

  function fail(text) {
    if (game.status === 'failed') return;
    setStatus('failed');
    loading.classList.add('done');
    console.error('[error] ' + text);
    showMessage('Mirage Run cannot start here.\n' + text, 'Try again');
  }

  messageButton.addEventListener('click', function() { location.reload(); });

  // The canvas covers what the player sees: the visual viewport, which on phones shrinks and
  // grows with the browser's bars and turns with the screen. The game reads the canvas's box
  // and sizes its drawing buffer at the device's pixel ratio.
  function fitCanvas() {
    var view = window.visualViewport;
    var width = view ? view.width : window.innerWidth;
    var height = view ? view.height : window.innerHeight;
    canvas.style.width = Math.round(width) + 'px';
    canvas.style.height = Math.round(height) + 'px';
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);

  // Full screen where the browser allows it (phones' Safari does not).
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  function fullscreenAllowed() {
    var el = document.documentElement;
    return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
           !!(el.requestFullscreen || el.webkitRequestFullscreen);
  }
  // The button covers a corner of the game's own screens, so it shows only for a few seconds:
  // after the start, after leaving full screen and after the phone turns, and a touch on the
  // game (the player chose to play as it is) puts it away at once.
  var FULLSCREEN_OFFER_MS = 5000;
  var offerUntil = 0;
  var offerTimer = 0;
  function offerFullscreen() {
    offerUntil = Date.now() + FULLSCREEN_OFFER_MS;
    clearTimeout(offerTimer);
    offerTimer = setTimeout(updateFullscreenButton, FULLSCREEN_OFFER_MS + 50);
    updateFullscreenButton();
  }
  function updateFullscreenButton() {
    fullscreenButton.hidden = !fullscreenAllowed() || !!fullscreenElement() || game.status !== 'running' ||
                              Date.now() > offerUntil;
  }
  canvas.addEventListener('touchstart', function() {
    offerUntil = 0;
    updateFullscreenButton();
  }, {passive: true});
  fullscreenButton.addEventListener('click', function() {
    var el = document.documentElement;
    var request = el.requestFullscreen ? el.requestFullscreen({navigationUI: 'hide'}) : el.webkitRequestFullscreen();
    if (request && request.catch) {
      request.catch(function(reason) { console.log('[info] full screen was refused: ' + reason.message); });
    }
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', offerFullscreen);
  document.addEventListener('webkitfullscreenchange', offerFullscreen);
  window.addEventListener('orientationchange', offerFullscreen);

  function gameArguments() {
    var args = [];
    new URLSearchParams(location.search).forEach(function(value, key) {
      if (FLAGS.indexOf(key) < 0) return;
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function showProgress(fraction) {
    var percent = Math.min(100, Math.floor(fraction * 100));
    loadingBar.style.width = percent + '%';
    loadingText.textContent = 'Loading ' + percent + '%';
  }

  // Downloads a file, counting its bytes as they arrive (after the browser unpacks them, which
  // is why the sizes come from files.json and not from the response).
  function download(url, onBytes) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ' could not be loaded (' + response.status + ')');
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          onBytes(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function pump() {
        return reader.read().then(function(part) {
          if (part.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function(chunk) {
              whole.set(chunk, at);
              at += chunk.length;
            });
            return whole.buffer;
          }
          chunks.push(part.value);
          length += part.value.length;
          onBytes(part.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  function start(wasm, data) {
    setStatus('starting');
    loadingText.textContent = 'Starting\u2026';
    window.Module = {
      arguments: gameArguments(),
      wasmBinary: wasm,
      getPreloadedPackage: function(name) {
        return name.slice(-(MODULE.length + 5)) === MODULE + '.data' ? data : null;
      },
      onGameStarted: function(scene) {
        setStatus('running');
        game.scene = scene;
        root.dataset.scene = scene;
        loading.classList.add('done');
        offerFullscreen();
        canvas.focus();
        startedResolve(scene);
      },
      onGameScene: function(scene) {
        game.scene = scene;
        root.dataset.scene = scene;
      },
      onGameSaved: function(count) {
        game.saves = count;
      },
      onGameFailed: function(text) { fail(text); },
      onGameEnded: function() {
        setStatus('ended');
        updateFullscreenButton();
        showMessage('The run has ended.', 'Play again');
      },
      onAbort: function(what) { fail('The game stopped: ' + what); },
      // main has returned: the game runs unless it gave up before its first frame (a bad flag
      // in the address, for one), which it then said in its log.
      postRun: [function() {
        if (game.status === 'starting' && !call('mirage_summary', 'string', [], [])) {
          var log = (Module.gameLog || []).filter(function(line) { return line.trim() !== ''; });
          fail(log.slice(0, 3).join('\n') || 'It ended before its first frame.');
        }
      }]
    };
    var script = document.createElement('script');
    script.src = MODULE + '.js';
    script.onerror = function() { fail(MODULE + '.js could not be loaded'); };
    document.body.appendChild(script);
  }

  if (typeof WebAssembly !== 'object' || typeof WebGL2RenderingContext === 'undefined') {
    fail('This browser has no WebGL2 or WebAssembly.');
    return;
  }
  fetch('files.json').then(function(response) {
    if (!response.ok) throw new Error('files.json could not be loaded (' + response.status + ')');
    return response.json();
  }).then(function(sizes) {
    var total = (sizes[MODULE + '.wasm'] || 0) + (sizes[MODULE + '.data'] || 0);
    var received = 0;
    var count = function(bytes) {
      received += bytes;
      if (total > 0) showProgress(received / total);
    };
    return Promise.all([download(MODULE + '.wasm', count), download(MODULE + '.data', count)]);
  }).then(function(parts) {
    showProgress(1);
    start(parts[0], parts[1]);
  }).catch(function(error) {
    fail(error.message);
  });
})();
