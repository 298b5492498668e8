// The page side of engine/app/web/web_page.h, linked into the game's module. What the game
// tells the page goes to the hooks the page set on Module (onGameStarted, onGameScene,
// onGameFailed, onGameEnded, onGameSaved); the rest works the browser's own APIs.
mergeInto(LibraryManager.library, {
  $miragePage: {
    wantAwake: false,
    wakeLock: null,
    asking: false,
    storing: false,
    storeAgain: false,
    stores: 0,
    listening: false,
    hook: function(name, value) {
      if (typeof Module[name] === 'function') Module[name](value);
    },
    askWakeLock: function() {
      var s = miragePage;
      if (!s.wantAwake || s.wakeLock || s.asking || document.visibilityState !== 'visible') return;
      if (!navigator.wakeLock || !navigator.wakeLock.request) return;
      s.asking = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        s.asking = false;
        s.wakeLock = lock;
        lock.addEventListener('release', function() {
          if (s.wakeLock === lock) s.wakeLock = null;
        });
        if (!s.wantAwake) s.releaseWakeLock();
      }, function(reason) {
        s.asking = false;
        console.log('[info] the screen may dim during play: no wake lock (' + reason.name + ')');
      });
    },
    releaseWakeLock: function() {
      var lock = miragePage.wakeLock;
      miragePage.wakeLock = null;
      if (lock) lock.release().catch(function() {});
    },
    // The browser lets sound start only inside a touch, click or key press; every such gesture
    // resumes the sound contexts that a hidden tab did not suspend.
    listen: function() {
      var s = miragePage;
      if (s.listening) return;
      s.listening = true;
      var resume = function() {
        if (document.visibilityState !== 'visible') return;
        for (var id in AL.contexts) {
          var ctx = AL.contexts[id];
          if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume().catch(function() {});
        }
      };
      // What the page (and the browser test) may read: each sound context's state, and whether
      // the screen is kept awake.
      Module['gameSoundStates'] = function() {
        var states = [];
        for (var id in AL.contexts) {
          var ctx = AL.contexts[id];
          if (ctx && ctx.audioCtx) states.push(ctx.audioCtx.state);
        }
        return states;
      };
      Module['gameHoldsWakeLock'] = function() {
        return !!s.wakeLock;
      };
      ['touchend', 'mouseup', 'keydown'].forEach(function(type) {
        document.addEventListener(type, resume, true);
      });
      // The last changes reach the browser's storage before the page goes.
      window.addEventListener('pagehide', function() {
        _mirage_page_store_saves();
      });
    }
  },

  mirage_page_started__deps: ['$miragePage', '$AL'],
  mirage_page_started: function(scene) {
    miragePage.listen();
    miragePage.hook('onGameStarted', UTF8ToString(scene));
  },

  mirage_page_scene__deps: ['$miragePage'],
  mirage_page_scene: function(scene) {
    miragePage.hook('onGameScene', UTF8ToString(scene));
  },

  mirage_page_failed__deps: ['$miragePage'],
  mirage_page_failed: function(message) {
    miragePage.hook('onGameFailed', UTF8ToString(message));
  },

  mirage_page_ended__deps: ['$miragePage'],
  mirage_page_ended: function(summary) {
    miragePage.hook('onGameEnded', UTF8ToString(summary));
  },

  // env(safe-area-inset-*) has no script API: a hidden element padded by it is measured.
  mirage_page_safe_area: function(out) {
    var probe = document.getElementById('mirage-safe-area');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'mirage-safe-area';
      probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
          'env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
  },

  mirage_page_keep_awake__deps: ['$miragePage'],
  mirage_page_keep_awake: function(on) {
    miragePage.wantAwake = !!on;
    if (on) {
      miragePage.askWakeLock();
    } else {
      miragePage.releaseWakeLock();
    }
  },

  mirage_page_store_saves__deps: ['$miragePage'],
  mirage_page_store_saves: function() {
    var s = miragePage;
    if (s.storing) {
      s.storeAgain = true;
      return;
    }
    s.storing = true;
    FS.syncfs(false, function(error) {
      s.storing = false;
      if (error) {
        console.warn('[warning] the settings could not be stored in this browser (' + error + '): ' +
                     'they last until the page closes');
      }
      // A change made while this copy was being stored is not in it: only the copy that holds
      // every change so far counts as a save.
      if (s.storeAgain) {
        s.storeAgain = false;
        _mirage_page_store_saves();
        return;
      }
      if (!error) {
        s.stores++;
        s.hook('onGameSaved', s.stores);
      }
    });
  },

  mirage_page_suspend_sound__deps: ['$AL'],
  mirage_page_suspend_sound: function(suspend) {
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (!ctx || !ctx.audioCtx) continue;
      (suspend ? ctx.audioCtx.suspend() : ctx.audioCtx.resume()).catch(function() {});
    }
  },

  mirage_page_open_link: function(url) {
    // With noopener the browser hands back no window, so a blocked pop-up cannot be told
    // from an opened one; the link came from a tap, which browsers let open a tab.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  },

  // After the browser gives a lost WebGL context back, the objects of the old one are gone:
  // their ids are emptied, so that the old renderer's deletes pass them by (instead of warning
  // that each object is not of this context), and the context's extensions are enabled again.
  mirage_page_forget_gpu_objects__deps: ['$GL'],
  mirage_page_forget_gpu_objects: function() {
    ['buffers', 'programs', 'framebuffers', 'renderbuffers', 'textures', 'shaders', 'vaos', 'queries', 'samplers',
     'transformFeedbacks', 'syncs'].forEach(function(name) {
      if (GL[name]) GL[name].fill(null);
    });
    if (GL.programInfos) GL.programInfos = {};
    if (GL.currentContext) {
      GL.currentContext.initExtensionsDone = false;
      GL.initExtensions(GL.currentContext);
    }
  },

  mirage_page_gpu_name__deps: ['malloc'],
  mirage_page_gpu_name: function() {
    var name = '';
    if (typeof GLctx !== 'undefined' && GLctx) {
      var info = GLctx.getExtension('WEBGL_debug_renderer_info');
      name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : '';
      if (!name) name = GLctx.getParameter(GLctx.RENDERER) || '';
      var version = GLctx.getParameter(GLctx.VERSION);
      if (version) name += ', ' + version;
    }
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
  }
});
