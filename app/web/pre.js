// The page's side of the game's platform seams, inside updraft.js (emcc --pre-js):
// the IndexedDB-backed folder of the saved settings, copied back after every write and when
// the page hides; the canvas size; the browser's Back gesture as the game's Back key; sound
// from the first touch, held while the page is hidden; the screen kept on and the vibrations
// the game asks for; and the hooks index.html listens to.

var PERSIST_DIR = '/persist'; // browser.cpp's kPersistDir

Module['preRun'] = Module['preRun'] || [];
Module['postRun'] = Module['postRun'] || [];

// ---- Saved settings ------------------------------------------------------------------------
// The game writes to an in-memory file; FS.syncfs copies the folder to IndexedDB. The folder
// is read back before main() so the game opens last session's file, once the page's
// Module.updraftGate (a promise: no other tab has the game) lets it: a tab handing the game
// over saves first.
Module['preRun'].push(function () {
  FS.mkdir(PERSIST_DIR);
  // The benchmark's visit (index.html's ?measure=): a store of its own in memory, never
  // read from IndexedDB nor copied there.
  if (Module['updraftMeasure']) return;
  FS.mount(IDBFS, {}, PERSIST_DIR);
  addRunDependency('updraft-saved-settings');
  Promise.resolve(Module['updraftGate']).then(function () {
    FS.syncfs(true, function (err) {
      if (err) console.warn('updraft: saved progress could not be read (' + err + '); starting afresh');
      removeRunDependency('updraft-saved-settings');
    });
  });
});

var persistRunning = false;
var persistAgain = false;
var persistWarned = false;
var persistHeld = false; // index.html holds copies while another tab may own the game
var persistStopped = false; // for good: this tab's copy is older than another tab's
var persistWaiters = [];
var lastStamp = 0;
Module['updraftPersistCount'] = 0;

function persistSettled() {
  if (persistRunning || persistAgain) return;
  var waiters = persistWaiters;
  persistWaiters = [];
  waiters.forEach(function (f) {
    f();
  });
}

// Copies the folder to IndexedDB; a request during a copy (or while copies are held) makes one
// more copy after it.
Module['updraftPersist'] = function () {
  if (persistStopped || Module['updraftMeasure']) return;
  if (persistRunning || persistHeld) {
    persistAgain = true;
    return;
  }
  persistRunning = true;
  FS.syncfs(false, function (err) {
    persistRunning = false;
    if (err) {
      if (!persistWarned) console.warn('updraft: progress could not be saved in this browser (' + err + ')');
      persistWarned = true;
    } else {
      Module['updraftPersistCount']++;
    }
    if (persistAgain && !persistHeld && !persistStopped) {
      persistAgain = false;
      Module['updraftPersist']();
    }
    persistSettled();
  });
};

// True when no copy is running or waiting (the test waits for it before a reload).
Module['updraftPersistIdle'] = function () {
  return !persistRunning && !persistAgain;
};

// Calls `then` once every write so far has reached IndexedDB (at once when nothing waits).
Module['updraftWhenSaved'] = function (then) {
  persistWaiters.push(then);
  persistSettled();
};

// Holds copies back (true) or lets the held ones go (false).
Module['updraftHoldSaving'] = function (hold) {
  persistHeld = hold;
  if (!hold && persistAgain && !persistRunning) {
    persistAgain = false;
    Module['updraftPersist']();
  }
};

// After each write of the file at `path`. IndexedDB gets only files whose modification time
// changed, to the millisecond: a second write in the same millisecond as an already copied one
// would never be saved, so each write gets a later time than the last.
Module['updraftFileWritten'] = function (path) {
  try {
    var t = Math.max(Date.now(), lastStamp + 1);
    FS.utime(path, t, t);
    lastStamp = t;
  } catch (e) {
    // The file went away (the store runs in memory): nothing to copy.
  }
  Module['updraftPersist']();
};

// ---- Canvas ---------------------------------------------------------------------------------
// index.html lays the canvas out (updraftLayout); the game asks for its size in pixels every
// frame and follows it.
Module['updraftCanvasSize'] = function () {
  if (Module['updraftLayout']) return Module['updraftLayout']();
  return [Math.max(1, Math.round(window.innerWidth)), Math.max(1, Math.round(window.innerHeight))];
};

// Frames shown on the page's 2D canvas (the window's surface way, engine/platform/window.cpp):
// rows y to y + rows of the w × h frame at `rgba` in the game's memory, RGBA bytes, put as they
// are: no copy or conversion in JavaScript. False when the canvas is another size by now.
var frameView = null;
var frameContext = null;
Module['updraftPutRows'] = function (rgba, w, h, y, rows) {
  var c = Module['canvas'];
  if (c.width !== w || c.height !== h) return false; // resized since: the next frame is put whole
  if (!frameView || frameView.data.buffer !== HEAPU8.buffer || frameView.data.byteOffset !== rgba ||
      frameView.width !== w || frameView.height !== h) {
    frameView = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  }
  if (!frameContext) frameContext = c.getContext('2d', { alpha: false });
  frameContext.putImageData(frameView, 0, 0, 0, y, w, rows);
  return true;
};

// The game's state as the headless runner dumps it, with each object's pixel from the
// canvas's top-left ("sx", "sy"): for tests and for looking inside from the console.
Module['updraftState'] = function () {
  return JSON.parse(UTF8ToString(_updraft_state()));
};

// Work per frame since the last call: { ticks, mean_ms, max_ms } (the benchmark reads it).
// None before the game runs: the page may ask while the wasm is still being compiled.
Module['updraftFrameWork'] = function () {
  if (!gameRunning) return { ticks: 0, mean_ms: 0, max_ms: 0 };
  return JSON.parse(UTF8ToString(_updraft_frame_work()));
};

// ---- Page life ------------------------------------------------------------------------------
var gameRunning = false;
var gameEnded = false;

Module['postRun'].push(function () {
  gameRunning = true;
});

document.addEventListener('visibilitychange', function () {
  var hidden = document.visibilityState === 'hidden';
  // Hidden pages get no animation frames: the game hears of it now, as an app sent away.
  if (gameRunning && !gameEnded) _updraft_page_hidden(hidden ? 1 : 0);
  if (hidden) Module['updraftPersist']();
});
window.addEventListener('pagehide', function () {
  Module['updraftPersist']();
});

// Another tab takes the game over. `save`: this tab's progress is the newest and is copied
// first; otherwise it is older than the other tab's and nothing of it is copied again.
var endAsked = null;
Module['updraftEndNow'] = function (save, then) {
  if (!save) {
    persistStopped = true;
    persistAgain = false;
  }
  if (gameEnded) {
    Module['updraftWhenSaved'](then);
    return;
  }
  if (!gameRunning) {
    endAsked = [save, then]; // still starting: ended as soon as it runs
    return;
  }
  _updraft_end();
  Module['updraftWhenSaved'](then);
};

Module['postRun'].push(function () {
  if (endAsked) Module['updraftEndNow'](endAsked[0], endAsked[1]);
});

// The game has quit (its exit button): no more frames; the page says so, and its own history
// entry goes, so the next Back leaves the page.
Module['updraftEnded'] = function () {
  gameEnded = true;
  if (backArmed) {
    backArmed = false;
    history.back();
  }
  if (Module['updraftOnEnded']) Module['updraftOnEnded']();
};

// The game could not start (its message is on the console too).
Module['updraftFailed'] = function (why) {
  gameEnded = true;
  if (Module['updraftOnFailed']) Module['updraftOnFailed'](why);
};

Module['updraftFirstFrame'] = function () {
  if (Module['updraftOnFirstFrame']) Module['updraftOnFirstFrame']();
};

// Each scene's first frame, with its time since navigation: [{ name, ms }].
Module['updraftScenesShown'] = [];
Module['updraftSceneShown'] = function (name) {
  Module['updraftScenesShown'].push({ name: name, ms: Math.round(performance.now()) });
};

// ---- Back gesture ---------------------------------------------------------------------------
// One extra history entry, added at the first touch (browsers skip entries added without
// one): the browser's Back removes it, the game takes that as its Back key and the entry comes
// back. Once the game has quit, Back leaves the page.
var backArmed = false;

function armBack() {
  if (backArmed || gameEnded) return;
  backArmed = true;
  history.pushState({ updraftBack: true }, '');
}

window.addEventListener('popstate', function () {
  if (!backArmed || gameEnded || !gameRunning) return;
  history.pushState({ updraftBack: true }, '');
  _updraft_back();
});

// ---- Sound ----------------------------------------------------------------------------------
// Browsers start an audio context only inside a gesture that counts as one (the end of a touch,
// a click, a key), not at the touch's start. The first such gesture opens the game's sound
// device, whose context then starts at once; a context held later (the page came back) is
// resumed the same way.
function resumeAudio() {
  if (!gameRunning || gameEnded) return;
  var sdl = Module['SDL2'];
  var ctx = sdl && sdl.audioContext;
  if (!ctx) _updraft_sound_on();
  else if (ctx.state === 'suspended') ctx.resume();
}

['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(
    type,
    function () {
      armBack();
      resumeAudio();
    },
    true
  );
});

// A hidden page's sounds are paused by the game (its pause callbacks); its audio context is
// held too, so a phone in a pocket spends nothing on it, and let go when the page comes back.
document.addEventListener('visibilitychange', function () {
  var sdl = Module['SDL2'];
  var ctx = sdl && sdl.audioContext;
  if (!ctx || gameEnded) return;
  if (document.visibilityState === 'hidden') {
    if (ctx.state === 'running') ctx.suspend();
  } else if (ctx.state === 'suspended') {
    ctx.resume();
  }
});

// ---- The screen kept on, vibrations ---------------------------------------------------------
// The game asks for the screen to stay on while a run or a level plays (not paused, not in the
// menu). The browser lets a wake lock go whenever the page hides; it is asked for again when
// the page comes back while the game still wants it. A browser without one (or refusing it: a
// battery saver) leaves the screen to its own timeout.
var screenAsked = { wanted: false, held: false, refused: '' };
Module['updraftScreen'] = screenAsked;
var wakeLock = null;
var wakeAsking = false;

function askWakeLock() {
  if (!screenAsked.wanted || wakeLock || wakeAsking || document.visibilityState !== 'visible') return;
  if (!navigator.wakeLock || !navigator.wakeLock.request) return;
  wakeAsking = true;
  navigator.wakeLock.request('screen').then(
    function (lock) {
      wakeAsking = false;
      wakeLock = lock;
      screenAsked.held = true;
      lock.addEventListener('release', function () {
        if (wakeLock !== lock) return;
        wakeLock = null;
        screenAsked.held = false;
      });
      if (!screenAsked.wanted) letWakeLockGo();
    },
    function (e) {
      wakeAsking = false;
      screenAsked.refused = String(e && e.name ? e.name : e);
    }
  );
}

function letWakeLockGo() {
  var lock = wakeLock;
  wakeLock = null;
  screenAsked.held = false;
  if (lock) lock.release().catch(function () {});
}

Module['updraftKeepScreenOn'] = function (on) {
  screenAsked.wanted = on;
  if (Module['updraftOnPlay']) Module['updraftOnPlay'](on);
  if (on) askWakeLock();
  else letWakeLockGo();
};
document.addEventListener('visibilitychange', askWakeLock);

// The game asks only while its sounds are on (game/state/phone_manners.h).
Module['updraftBuzzes'] = [];
Module['updraftVibrate'] = function (ms) {
  Module['updraftBuzzes'].push(ms);
  if (typeof navigator.vibrate !== 'function') return;
  try {
    navigator.vibrate(ms);
  } catch (e) {
    // refused (no touch yet, or a frame that may not): a silent miss
  }
};
