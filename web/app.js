// Starts Duo Chess in the page: the program and the fonts load side by side,
// and the game starts once both are in, so the first frame already shows the
// game's own typeface. Then the service worker is set up for offline play.
(function () {
  'use strict';

  // Marks for measuring the start: the script, the program, the fonts.
  function mark(name) {
    if (window.performance && performance.mark) performance.mark(name);
  }
  mark('duo-script');
  // The program is compiled while it downloads, before the runtime script
  // is in; it is instantiated once that has come.
  function fetchProgram() {
    return fetch('duochess.wasm', {credentials: 'same-origin'});
  }
  function compileBytes() {
    return fetchProgram().then(function (r) { return r.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
  }
  var compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetchProgram()).catch(compileBytes) // a server that does not say application/wasm
    : compileBytes();

  // Each face comes in two files: the characters of the game's own texts,
  // which the first frame needs, and the rest of Latin-1, which the browser
  // fetches only when a name shows one of them (the game draws again then).
  function face(file, weight, range) {
    return new FontFace('DuoSans', 'url(fonts/' + file + ') format("woff2")', {weight: weight, unicodeRange: range});
  }
  var fonts = Promise.resolve();
  if (typeof FontFace !== 'undefined') {
    var first = [face('DuoSans.woff2', 'normal', '@FIRST_RANGE@'), face('DuoSans-Bold.woff2', 'bold', '@FIRST_RANGE@')];
    [face('DuoSans-More.woff2', 'normal', '@MORE_RANGE@'), face('DuoSans-Bold-More.woff2', 'bold', '@MORE_RANGE@')]
      .forEach(function (later) { document.fonts.add(later); });
    fonts = Promise.all(first.map(function (f) { return f.load().then(function (loaded) { document.fonts.add(loaded); }); }))
      .then(function () {
        mark('duo-fonts');
      }, function (error) {
        console.warn('The game font could not be loaded; using the system font.', error);
      });
  }

  // What the first frame does not need comes after it: the tab's icon.
  function afterFirstFrame() {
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
    compiled.then(function (module) { return WebAssembly.instantiate(module, imports); }).then(function (instance) {
      mark('duo-program');
      receive(instance);
    }, function (error) {
      console.error('The game could not be loaded.', error);
      fail('Duo Chess could not be loaded. Reload the page to try again.');
    });
    return {};
  }

  function start() {
    if (typeof createDuoChess !== 'function') {
      fail('Duo Chess could not be loaded. Reload the page to try again.');
      return;
    }
    var program = createDuoChess({print: log, printErr: log, instantiateWasm: startProgram});
    Promise.all([program, fonts]).then(function (results) {
      var module = results[0];
      window.duo = module;
      mark('duo-start');
      module._duo_start();
      if (document.fonts && document.fonts.addEventListener) {
        document.fonts.addEventListener('loadingdone', function () { module._duo_web_invalidate(); });
      }
      setTimeout(afterFirstFrame, 0);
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
