//# allFunctionsCalledOnLoad
// Starts Duo Chess in the page: the program and the fonts load side by side,
// and the game starts once both are in, so the first frame already shows the
// game's own typeface. Then the service worker is set up for offline play.
// (The first line asks the browser to compile all of this script's functions
// as it reads it, rather than each at its first call: most run at the start.)
(function () {
  'use strict';

  // Marks for measuring the start: the script, the program, the fonts.
  function mark(name) {
    if (window.performance && performance.mark) performance.mark(name);
  }
  mark('duo-script');
  // A part of the program, compiled from its bytes once they are all in: the
  // browser then keeps fewer copies of them than when it compiles a part as
  // it downloads (0.3 MB less for the rest of the program).
  function compileBytes(file) {
    return fetch(file, {credentials: 'same-origin'}).then(function (r) { return r.arrayBuffer(); })
      .then(function (b) { return WebAssembly.compile(b); });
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
    fetchRest();
    var icon = document.getElementById('icon');
    if (!icon) return;
    icon.type = 'image/png';
    icon.href = 'icons/icon-192.png';
  }

  // The game's log comes as "[level] text" lines.
  function log(line) {
    var match = /^\[(info|warning|error)\] /.exec(line);
    if (!match) console.warn(line);
    else if (match[1] === 'error') console.error(line.substring(match[0].length));
    else if (match[1] === 'warning') console.warn(line.substring(match[0].length));
    else console.info(line.substring(match[0].length));
  }

  function fail(text) {
    var message = document.createElement('p');
    message.id = 'message';
    message.textContent = text;
    document.body.appendChild(message);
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
      receive(instance);
    }, function (error) {
      console.error('The game could not be loaded.', error);
      fail('Duo Chess could not be loaded. Reload the page to try again.');
    });
    return {};
  }

  // The program comes in two parts: what the first frame runs, and the rest
  // (the game itself, its sounds, its records), which is fetched once the
  // first frame is drawn. Should the game reach into the rest before it has
  // come, it is fetched there and then.
  var exports = null;
  var rest = {file: '@REST_OF_PROGRAM@', compiling: null, joined: false};
  function joinRest(module) {
    if (rest.joined) return;
    new WebAssembly.Instance(module, {primary: exports});
    rest.joined = true;
    mark('duo-rest');
  }
  function fetchRest() {
    if (!rest.file || rest.compiling) return;
    rest.compiling = compileBytes(rest.file).then(joinRest, function (error) {
      // Tried again, at once, when the game needs it.
      console.warn('The rest of the game could not be fetched yet.', error);
      rest.compiling = null;
    });
  }
  function restNow() {
    if (rest.joined) return;
    console.info('The game needed the rest of its program before it had come: fetched now.');
    var request = new XMLHttpRequest();
    request.open('GET', rest.file, false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send(null);
    if (request.status !== 200) {
      fail('Duo Chess could not load the rest of the game. Reload the page to try again.');
      throw new Error('The rest of the game could not be loaded (' + request.status + ').');
    }
    var text = request.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    joinRest(new WebAssembly.Module(bytes));
  }

  // A call into the rest before it has come: the rest is fetched there and
  // then, and the call goes on to the function now in the slot.
  var restTable = null;
  function restCall(slot) {
    restNow();
    if (!restTable) {
      for (var name in exports) if (exports[name] instanceof WebAssembly.Table) restTable = exports[name];
    }
    return restTable.get(slot).apply(null, Array.prototype.slice.call(arguments, 1));
  }

  function start() {
    if (typeof createDuoChess !== 'function') {
      fail('Duo Chess could not be loaded. Reload the page to try again.');
      return;
    }
    var program = createDuoChess({print: log, printErr: log, instantiateWasm: startProgram,
      fitCanvas: fitCanvas, facesFor: facesFor});
    Promise.all([program, fonts]).then(function (results) {
      var module = results[0];
      window.duo = module;
      mark('duo-start');
      started = true;
      module._duo_start();
      if (document.fonts && document.fonts.addEventListener) {
        document.fonts.addEventListener('loadingdone', function () { module._duo_web_invalidate(); });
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
