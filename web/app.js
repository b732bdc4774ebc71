//# allFunctionsCalledOnLoad
// Starts Duo Chess in the page: the program and the fonts load side by side,
// and the game starts once both are in, so the first frame already shows the
// game's own typeface. Then the rest of the program comes, and the service
// worker is set up for offline play. Nothing here ever waits on the network
// with the page's thread: what needs the rest of the program waits for it.
// (The first line asks the browser to compile all of this script's functions
// as it reads it, rather than each at its first call: most run at the start.)
(function () {
  'use strict';

  // Marks for measuring the start: the script, the program, the fonts.
  function mark(name) {
    if (window.performance && performance.mark) performance.mark(name);
  }
  mark('duo-script');
  // A part of the program compiled from its bytes once they are all in,
  // off the page's thread.
  function compileBytes(file) {
    return fetch(file, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw {status: response.status};
      return response.arrayBuffer();
    }).then(function (b) { return WebAssembly.compile(b); });
  }
  // The first part is compiled while it downloads, as the first frame waits
  // for it; from its bytes where the server does not say application/wasm.
  function compileStreamed(file) {
    return WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch(file, {credentials: 'same-origin'})).catch(function () { return compileBytes(file); })
      : compileBytes(file);
  }
  // The first part is compiled before the runtime script is in; it is
  // instantiated once that has come.
  var compiled = compileStreamed('duochess.wasm');

  // The canvas fitted into the stage (the screen less its safe areas),
  // letterboxed, with a backing store at the device's pixel ratio in whole
  // device pixels, so the picture is never resampled. The game calls this
  // again on each resize.
  var gameCanvas = document.getElementById('game');
  function fitCanvas(canvas) {
    var stage = canvas.parentElement;
    var style = getComputedStyle(stage);
    var width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    var cssScale = Math.min(width / 1080, height / 1920);
    if (!(cssScale > 0)) cssScale = 1 / 4;
    var dpr = window.devicePixelRatio || 1;
    var pw = Math.max(1, Math.round(1080 * cssScale * dpr));
    var ph = Math.max(1, Math.round(1920 * cssScale * dpr));
    canvas.style.width = (pw / dpr) + 'px';
    canvas.style.height = (ph / dpr) + 'px';
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
    }
  }
  // Two things the browser sets up the first time they are asked for were
  // 13 ms of the first frame; they are asked for here instead, while the
  // page waits for the program. The canvas's backing store (10 MB on a
  // phone) comes with the first call on its context; the canvas is hidden
  // until the game has drawn on it. The page's storage, where the game
  // keeps its preferences and games, is opened when it is first read.
  var started = false;
  setTimeout(function () {
    if (started) return;
    gameCanvas.style.visibility = 'hidden';
    fitCanvas(gameCanvas);
    gameCanvas.getContext('2d', {alpha: false}).setTransform(1, 0, 0, 1, 0, 0);
    try {
      if (window.localStorage) window.localStorage.getItem('');
    } catch (e) {
      // Storage refused: the game says so when it reads its preferences.
    }
  }, 0);

  // Each face comes in two files: the characters of the game's own texts,
  // which the first frame needs, and the rest of Latin-1, which a name may
  // hold. The page adds the second two to the document's fonts only once
  // the game draws or measures a text with one of their characters
  // (facesFor); the browser then fetches them, and the game draws again once
  // they are in. While a face that has not come is among the document's
  // fonts, the browser's first use of each size of the font is several
  // times slower: it was 5 ms of the first frame.
  function face(file, weight, range) {
    return new FontFace('DuoSans', 'url(fonts/' + file + ') format("woff2")', {weight: weight, unicodeRange: range});
  }
  // "U+A0-B6,U+2013" as a pattern that finds any of those characters.
  function anyOf(range) {
    return new RegExp('[' + range.split(',').map(function (part) {
      return part.replace(/^U\+/i, '').split('-').map(function (hex) { return '\\u{' + hex + '}'; }).join('-');
    }).join('') + ']', 'u');
  }
  // The pattern and the later faces are made at the first text beyond
  // ASCII, which the first frame has none of.
  var laterWanted = typeof FontFace !== 'undefined', laterCharacters = null;
  function facesFor(text) {
    if (!laterWanted || !/[^\x00-\x7e]/.test(text)) return;
    if (!laterCharacters) laterCharacters = anyOf('@MORE_RANGE@');
    if (!laterCharacters.test(text)) return;
    laterWanted = false;
    document.fonts.add(face('DuoSans-More.woff2', 'normal', '@MORE_RANGE@'));
    document.fonts.add(face('DuoSans-Bold-More.woff2', 'bold', '@MORE_RANGE@'));
  }
  var fonts = Promise.resolve();
  if (typeof FontFace !== 'undefined') {
    var first = [face('DuoSans.woff2', 'normal', '@FIRST_RANGE@'), face('DuoSans-Bold.woff2', 'bold', '@FIRST_RANGE@')];
    fonts = Promise.all(first.map(function (f) { return f.load().then(function (loaded) { document.fonts.add(loaded); }); }))
      .then(function () {
        mark('duo-fonts');
      }, function (error) {
        console.warn('The game font could not be loaded; using the system font.', error);
      });
  }

  // What the first frame does not need comes after it is shown: the rest of
  // the program and the tab's icon. Asked for at once, they fell between the
  // first frame and its showing.
  var afterDone = false;
  function afterFirstFrame() {
    if (afterDone) return;
    afterDone = true;
    if (rest.state === 'later') fetchRest();
    var icon = document.getElementById('icon');
    if (!icon) return;
    icon.type = 'image/png';
    icon.href = 'icons/icon-192.png';
  }

  // What the page says in its own words, over the game, with a button:
  // `act` when pressed.
  function say(text, button, act) {
    var message = document.getElementById('message') || document.body.appendChild(document.createElement('div'));
    message.id = 'message';
    message.setAttribute('role', 'alert');
    message.textContent = '';
    message.appendChild(document.createElement('p')).textContent = text;
    var press = message.appendChild(document.createElement('button'));
    press.type = 'button';
    press.textContent = button;
    press.addEventListener('click', act);
    message.hidden = false;
  }
  function unsay() {
    var message = document.getElementById('message');
    if (message) message.hidden = true;
  }
  function reload() { location.reload(); }
  function fail() {
    say('Duo Chess could not be loaded.', 'Try again', reload);
  }

  function startProgram(imports, receive) {
    // The first part's placeholders for the rest's functions, one import for
    // each signature (web/split_program.py): called with the table slot of
    // the function, and its arguments.
    imports.placeholder = new Proxy({}, {get: function () { return restCall; }});
    // Instantiated at once, in the task that has it compiled, and so started
    // there: instantiating it later, as a task of its own, let the page's
    // waiting frame of the empty page come first. A browser that will not
    // instantiate it at once does it later.
    compiled.then(function (module) {
      try {
        return new WebAssembly.Instance(module, imports);
      } catch (e) {
        return WebAssembly.instantiate(module, imports);
      }
    }).then(function (instance) {
      mark('duo-program');
      exports = instance.exports;
      if (rest.state === 'compiled') joinRest();
      if (startWhole) afterRest(function () { receive(instance); });
      else receive(instance);
    }, function (error) {
      console.error('The game could not be loaded.', error);
      fail();
    });
    return {};
  }

  // The program comes in two parts: what the first frames run, and the rest
  // (the game itself, its sounds, its records), fetched once the first frame
  // is on the screen (from the service worker's cache once the game is
  // installed) and compiled from its bytes: the browser then keeps fewer
  // copies of them than when it compiles as they download (0.2 MB), and on a
  // slow phone the game has it no later. The game is handed no input until
  // the rest is in (library_duo.js keeps it until then), so the first part
  // holds everything it does before then (web/split_program.py).
  // The state of the rest: 'later', 'coming', 'compiled' (before the first
  // part is in), 'in', or 'failed'. The program of the count is whole.
  var exports = null;
  var rest = {file: '@REST_OF_PROGRAM@', state: 'later', module: null, waiting: [], sign: 0};
  if (!rest.file) rest.state = 'in';
  function restIn() { return rest.state === 'in'; }
  // Calls `then` once the rest is in; asks for it now if it has not come.
  // Should it take more than a moment, the page shows that it is waiting.
  function afterRest(then) {
    if (rest.state === 'in') return then();
    rest.waiting.push(then);
    if (rest.state !== 'coming' && rest.state !== 'compiled') fetchRest();
    if (!rest.sign && rest.state !== 'failed') rest.sign = setTimeout(showWaiting, 300);
  }
  function fetchRest() {
    rest.state = 'coming';
    unsay();
    if (rest.waiting.length && !rest.sign) rest.sign = setTimeout(showWaiting, 300);
    compileBytes(rest.file).then(function (module) {
      rest.module = module;
      rest.state = 'compiled';
      if (exports) joinRest();
    }).catch(restFailed);
  }
  function joinRest() {
    try {
      new WebAssembly.Instance(rest.module, {primary: exports});
    } catch (error) {
      return restFailed(error);
    } finally {
      rest.module = null;
    }
    rest.state = 'in';
    mark('duo-rest');
    showWaiting(false);
    var waiting = rest.waiting;
    rest.waiting = [];
    waiting.forEach(function (then) { then(); });
  }
  // With no network and no copy kept, or with this build gone from the
  // server (a newer one replaced it), the page says so, and tries again
  // when asked or once the browser is online again.
  function restFailed(error) {
    console.warn('The rest of the game could not be fetched.', error);
    rest.state = 'failed';
    showWaiting(false);
    if (error && error.status === 404) {
      say('Duo Chess has been updated since this page was opened.', 'Load the new version', reload);
    } else {
      say('The rest of Duo Chess could not be downloaded. Check the connection, then try again.', 'Try again', fetchRest);
    }
  }
  window.addEventListener('online', function () { if (rest.state === 'failed') fetchRest(); });

  // A small sign over the game while a press waits for the rest.
  function showWaiting(on) {
    clearTimeout(rest.sign);
    rest.sign = 0;
    var sign = document.getElementById('waiting');
    if (on === false) {
      if (sign) sign.hidden = true;
      return;
    }
    if (!sign) {
      sign = document.body.appendChild(document.createElement('div'));
      sign.id = 'waiting';
      sign.setAttribute('role', 'status');
      sign.textContent = 'Loading the game\u2026';
    }
    sign.hidden = false;
  }

  // A call into the rest before it has come: the count of the first frames
  // missed something the game does before any input. The call cannot wait
  // for the rest (the page's thread never waits on the network), so the game
  // stops here, and the page starts again, whole, once the rest is in: the
  // first part in hand, the rest joined before the first frame.
  var halted = false;
  var startWhole = /[?&]whole(&|$)/.test(location.search);
  var restTable = null;
  function restCall(slot) {
    if (rest.state !== 'in') {
      if (!halted) {
        halted = true;
        console.warn('The game needed the rest of its program before it had come: it starts again, whole, once the rest is in.');
        afterRest(function () { location.replace(location.pathname + '?whole'); });
      }
      throw new Error('The rest of the program has not come yet.');
    }
    if (!restTable) {
      for (var name in exports) if (exports[name] instanceof WebAssembly.Table) restTable = exports[name];
    }
    return restTable.get(slot).apply(null, Array.prototype.slice.call(arguments, 1));
  }
  if (startWhole && rest.file) fetchRest();

  function start() {
    if (typeof createDuoChess !== 'function') {
      fail();
      return;
    }
    var program = createDuoChess({instantiateWasm: startProgram,
      fitCanvas: fitCanvas, facesFor: facesFor, restIn: restIn, afterRest: afterRest,
      halted: function () { return halted; }});
    Promise.all([program, fonts]).then(function (results) {
      var module = results[0];
      window.duo = module;
      mark('duo-start');
      started = true;
      try {
        module._duo_start();
      } catch (e) {
        if (!halted) throw e;
      }
      // The task after the next animation frame comes once the first frame
      // has gone to the screen; a hidden tab runs no animation frames, so a
      // timer stands in there.
      requestAnimationFrame(function () { setTimeout(afterFirstFrame, 0); });
      setTimeout(afterFirstFrame, 1000);
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch(function (error) {
          console.warn('Offline play is not available:', error);
        });
      }
    });
  }

  // This script runs as soon as it is read; the runtime's is deferred, so it
  // is in by DOMContentLoaded.
  document.addEventListener('DOMContentLoaded', start);
})();
