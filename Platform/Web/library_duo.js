// The browser side of the web backend: the canvas and its fit to the screen,
// the frame loop, Canvas 2D drawing of the draw list, pointer and key input,
// the text input placed over the game's input field, the page's own buttons
// that mirror the game's for a screen reader and the Tab key, the live region
// the game speaks through, localStorage, vibration and sound. The C++ side
// (WebBackend.cpp) calls these functions; they call back into it through the
// exported _duo_web_* functions, each time through DuoWeb.enter.

var DuoWebLibrary = {
  $DuoWeb__deps: ['malloc', 'free'],
  $DuoWeb: {
    // Every call of the page into the game goes through here: none once the
    // page has stopped the game (it needed the rest of the program before
    // it had come, and starts again whole: web/app.js), and what the call
    // throws once it has stopped is over with. A call made while another
    // runs (an event the game's own call sets off) is part of that one.
    depth: 0,
    enter: function (call) {
      if (Module['halted']()) return 0;
      if (DuoWeb.depth) return call();
      DuoWeb.depth++;
      try {
        return call();
      } catch (e) {
        if (!Module['halted']()) throw e;
        return 0;
      } finally {
        DuoWeb.depth--;
      }
    },

    // Input goes to the game only once the whole program is in: before
    // that, what a press sets off may need the rest of the program, which
    // the first part cannot wait for. Until then the page keeps it, in its
    // order (a run of moves of the pointer as its last one), asks for the
    // rest, and hands it all on the moment the rest is in.
    held: [],
    give: function (call, move) {
      if (Module['restIn']()) return DuoWeb.enter(call);
      var held = DuoWeb.held;
      if (move && held.length && held[held.length - 1].move) held[held.length - 1].call = call;
      else if (held.length < 500) held.push({call: call, move: move});
      if (held.length === 1 && !DuoWeb.asked) {
        DuoWeb.asked = true;
        Module['afterRest'](function () {
          DuoWeb.asked = false;
          var list = DuoWeb.held;
          DuoWeb.held = [];
          list.forEach(function (entry) { DuoWeb.enter(entry.call); });
        });
      }
    },
    asked: false,

    // The frame loop, on the browser's animation frames while the game
    // asks for them, and the game's one timer.
    looping: false,
    animate: function (now) {
      DuoWeb.looping = !!DuoWeb.enter(function () { return _duo_web_animation_frame(now); });
      if (DuoWeb.looping) requestAnimationFrame(DuoWeb.animate);
    },
    timer: 0,

    // Runs `body` with `text` as UTF-8 on the heap, for texts too long for
    // the stack.
    withHeapText: function (text, body) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      try {
        stringToUTF8(text, ptr, size);
        return body(ptr);
      } finally {
        _free(ptr);
      }
    },

    // Runs `body` with room for strings on the stack.
    withStack: function (body) {
      var top = stackSave();
      try {
        return body();
      } finally {
        stackRestore(top);
      }
    },

    canvas: null,
    ctx: null,
    input: null,
    scale: 1,            // device pixels per canvas unit
    cssScale: 1,         // CSS pixels per canvas unit
    font: '',
    family: 'DuoSans, "DejaVu Sans", sans-serif',
    pointerId: null,
    last: null,
    inputShown: false,
    inputKey: '',
    canvasLeft: 0,
    canvasTop: 0,
    inputField: -1,
    composing: false,
    record: null,        // what the last frame drew, when a test asks for it
    figures: null,       // a Map of figure pictures drawn at a size, the least recently used first
    drawings: null,      // a Map of figures as paths, by number
    firstFrame: false,
    spoken: null,        // the live region
    controls: null,      // the holder of the mirrored buttons
    syncing: false,      // the focus is being moved to follow the game
    audio: null,         // the AudioContext, made at the player's first touch
    sounds: null,        // a Map of the game's sounds as AudioBuffers, by name

    // Browsers let a page make sound only once the player has touched it:
    // the first touch, click or key makes the audio context (or wakes it
    // again), and the listeners go once it runs.
    startAudio: function () {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        if (!DuoWeb.audio) DuoWeb.audio = new Context();
        if (DuoWeb.audio.state !== 'running' && DuoWeb.audio.resume) {
          var woken = DuoWeb.audio.resume();
          if (woken && woken.catch) woken.catch(function () {});
        }
      } catch (e) {
        return;
      }
      if (DuoWeb.audio.state === 'running') {
        DuoWeb.listenForFirstTouch(false);
        DuoWeb.restAudioSoon();
      }
    },
    // A running audio context keeps the phone's audio thread busy, silence
    // or not: the page lets it rest a moment after the last sound, and
    // wakes it with the next (the page may, once the player has touched it).
    playing: 0,
    audioResting: false,
    restAudioSoon: function () {
      clearTimeout(DuoWeb.restTimer);
      DuoWeb.restTimer = setTimeout(function () {
        var audio = DuoWeb.audio;
        if (!audio || DuoWeb.playing > 0 || audio.state !== 'running' || !audio.suspend) return;
        DuoWeb.audioResting = true;
        audio.suspend().catch(function () { DuoWeb.audioResting = false; });
      }, 2000);
    },
    listenForFirstTouch: function (on) {
      ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
        if (on) window.addEventListener(type, DuoWeb.startAudio, true);
        else window.removeEventListener(type, DuoWeb.startAudio, true);
      });
    },

    // The game's name for a key event ("left", "ctrl+z", "q"), or null for
    // a key the game does not know. Cmd counts as Ctrl, for Cmd+Z.
    keyName: function (event) {
      var names = {ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', Left: 'left',
        Right: 'right', Up: 'up', Down: 'down', Enter: 'enter', ' ': 'space', Spacebar: 'space', Escape: 'escape',
        Esc: 'escape', Tab: 'tab', Backspace: 'backspace'};
      var key = names[event.key];
      if (!key && event.key && event.key.length === 1 && /[a-z0-9]/i.test(event.key)) key = event.key.toLowerCase();
      if (!key) return null;
      return (event.ctrlKey || event.metaKey ? 'ctrl+' : '') + (event.shiftKey ? 'shift+' : '') +
        (event.altKey ? 'alt+' : '') + key;
    },

    // Keys go to the game, but for typing in the page's text input, for
    // Tab (the page's own focus walks the mirrored buttons, which are the
    // buttons the game's Tab walks), and for Enter and Space on a mirrored
    // button, which press it as a click does.
    onKey: function (event) {
      if (event.isComposing || event.target === DuoWeb.input) return;
      var name = DuoWeb.keyName(event);
      if (!name || name === 'tab' || name === 'shift+tab') return;
      var onControl = DuoWeb.controls && DuoWeb.controls.contains(event.target) && event.target.tagName === 'BUTTON';
      if (onControl && (name === 'enter' || name === 'space')) return;
      var plain = !event.ctrlKey && !event.metaKey && !event.altKey;
      if (plain || name === 'ctrl+z') event.preventDefault();
      if (event.repeat && !/^(shift\+)?(left|right|up|down|backspace)$/.test(name)) return;
      DuoWeb.give(function () { DuoWeb.withStack(function () { _duo_web_key(allocateUTF8OnStack(name)); }); });
    },

    // An element the page adds for the game when the page has none.
    ensure: function (id, make) {
      var found = document.getElementById(id);
      if (found) return found;
      var element = make();
      element.id = id;
      document.body.appendChild(element);
      return element;
    },

    controlButton: function (id) {
      return DuoWeb.controls.querySelector('button[data-id="' + id + '"]');
    },
    edge: '',            // the colour the page around the canvas has

    // Canvas units (origin at the centre, y up) of a CSS point.
    toCanvas: function (clientX, clientY) {
      var r = DuoWeb.canvas.getBoundingClientRect();
      return [(clientX - r.left) / r.width * 1080 - 540, 960 - (clientY - r.top) / r.height * 1920];
    },

    // The page fits the canvas into the screen (its fitCanvas, in app.js,
    // which also sizes the canvas while the program is still loading); the
    // drawing's scale follows from the size it was given.
    fit: function () {
      var canvas = DuoWeb.canvas;
      Module['fitCanvas'](canvas);
      DuoWeb.scale = canvas.width / 1080;
      DuoWeb.cssScale = canvas.width / (window.devicePixelRatio || 1) / 1080;
      DuoWeb.font = '';
      // Where the canvas sits in the stage, for placing the input over it.
      DuoWeb.canvasLeft = canvas.offsetLeft;
      DuoWeb.canvasTop = canvas.offsetTop;
    },

    css: function (r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },

    // Object-local space (y down) to device pixels.
    setTransform: function (a, b, c, d, tx, ty) {
      var s = DuoWeb.scale;
      var w = DuoWeb.canvas.width, h = DuoWeb.canvas.height;
      DuoWeb.ctx.setTransform(s * a, -s * b, -s * c, s * d, w / 2 + s * tx, h / 2 - s * ty);
    },

    // The page adds the faces a text needs before it is measured or drawn
    // (facesFor, in app.js).
    facesFor: function (text) {
      if (Module['facesFor']) Module['facesFor'](text);
    },

    // The canvas is given the game's face at one size only, and each text
    // is scaled to its own size: returns that scale. The browser sets up
    // each font it is given on first use and keeps a cache of shaped words
    // for it; the menu's nine sizes cost its first frame 2 ms and the page
    // 0.3 MB. The glyphs are drawn at their size on the device either way,
    // and look the same.
    setFont: function (size, bold) {
      var font = (bold ? 'bold ' : '') + DuoWeb.FontSize + 'px ' + DuoWeb.family;
      if (font !== DuoWeb.font) {
        DuoWeb.ctx.font = font;
        DuoWeb.font = font;
      }
      return size / DuoWeb.FontSize;
    },
    FontSize: 64,

    roundedRect: function (ctx, x, y, w, h, r) {
      r = Math.max(0, Math.min(r, w / 2, h / 2));
      ctx.beginPath();
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    },

    // Figure `id` as the program describes it (FigureDrawing in
    // WebBackend.cpp): its size, and each part as a path with its colour,
    // filled or drawn as lines with round ends and joins.
    readFigure: function (id) {
      var at = _duo_web_figure_drawing(id);
      if (!at) return null;
      var f = HEAPF32, i = at >> 2;
      var drawing = {width: f[i], height: f[i + 1], parts: []};
      var parts = f[i + 2];
      i += 3;
      for (var k = 0; k < parts; k++) {
        var part = {lines: f[i] === 1, width: f[i + 5], path: new Path2D(),
          color: 'rgba(' + Math.round(f[i + 1] * 255) + ',' + Math.round(f[i + 2] * 255) + ',' +
            Math.round(f[i + 3] * 255) + ',' + f[i + 4] + ')'};
        var paths = f[i + 6];
        i += 7;
        for (var p = 0; p < paths; p++) {
          var segments = f[i], closed = f[i + 1] === 1;
          part.path.moveTo(f[i + 2], f[i + 3]);
          i += 4;
          // A path of one point is a dot as wide as the line.
          if (segments === 0) part.path.lineTo(f[i - 2] + 1e-3, f[i - 1]);
          for (var s = 0; s < segments; s++, i += 7) {
            if (f[i] === 1) part.path.lineTo(f[i + 5], f[i + 6]);
            else part.path.bezierCurveTo(f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]);
          }
          if (closed) part.path.closePath();
        }
        drawing.parts.push(part);
      }
      return drawing;
    },

    // Figure `id` at a size, fitted into it and centred, as the desktop
    // draws it: filled from its outline in the first frame that draws it at
    // that size, and kept as a canvas to copy from once a later frame draws
    // it again. A picture drawn once (the menu's pieces) costs no canvas;
    // the pieces of a game, drawn in every frame of a move, are copied.
    // Returns the kept canvas, or null where the outline is to be filled.
    figureBitmap: function (id, width, height) {
      var key = id + '|' + width + 'x' + height;
      // A canvas, null for a figure too big to keep (or with no outline),
      // or the frame that first drew it.
      var kept = DuoWeb.figures.get(key);
      if (kept === undefined) {
        kept = DuoWeb.frame;
      } else if (kept === DuoWeb.frame) {
        return null;
      } else if (typeof kept === 'number') {
        kept = null;
        if (width * height <= 2048 * 2048 && DuoWeb.figureDrawing(id)) {
          kept = document.createElement('canvas');
          kept.width = width;
          kept.height = height;
          DuoWeb.fillFigure(kept.getContext('2d'), id, width, height);
        }
      }
      // Most recently used last; sizes left behind by a resize go.
      DuoWeb.figures.delete(key);
      DuoWeb.figures.set(key, kept);
      while (DuoWeb.figures.size > 256) DuoWeb.figures.delete(DuoWeb.figures.keys().next().value);
      return typeof kept === 'number' ? null : kept;
    },

    figureDrawing: function (id) {
      if (!DuoWeb.drawings.has(id)) DuoWeb.drawings.set(id, DuoWeb.readFigure(id));
      return DuoWeb.drawings.get(id);
    },

    // Fills and strokes figure `id` into the box (0, 0, width, height) of
    // the context's present transform.
    fillFigure: function (ctx, id, width, height) {
      var drawing = DuoWeb.figureDrawing(id);
      if (!drawing) return;
      var scale = Math.min(width / drawing.width, height / drawing.height);
      ctx.transform(scale, 0, 0, scale, (width - drawing.width * scale) / 2, (height - drawing.height * scale) / 2);
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
      drawing.parts.forEach(function (part) {
        if (part.lines) {
          ctx.strokeStyle = part.color;
          ctx.lineWidth = part.width;
          ctx.stroke(part.path);
        } else {
          ctx.fillStyle = part.color;
          ctx.fill(part.path);
        }
      });
    },

    // For the browser tests: what was drawn, where (canvas units), how
    // turned (degrees), how big and in what colour.
    note: function (kind, name, a, b, tx, ty, w, h, r, g, bl, al) {
      DuoWeb.record.push({kind: kind, name: name, x: tx, y: ty, rotation: Math.round(Math.atan2(b, a) * 180 / Math.PI),
        width: w, height: h, color: [Math.round(r * 255), Math.round(g * 255), Math.round(bl * 255), al]});
    },

    // Pointer events become the world's pointer down, move and up, in canvas
    // units. Only the first finger counts; no mouse event is read, so a tap
    // is one press.
    onPointer: function (event) {
      if (event.type === 'pointerdown') {
        if (DuoWeb.pointerId !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
        DuoWeb.pointerId = event.pointerId;
        try { DuoWeb.canvas.setPointerCapture(event.pointerId); } catch (e) {}
      } else if (event.pointerId !== DuoWeb.pointerId) {
        return;
      }
      event.preventDefault();
      var p = DuoWeb.toCanvas(event.clientX, event.clientY);
      var kind = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2}[event.type];
      if (event.type === 'pointercancel' && DuoWeb.last) p = DuoWeb.last;
      DuoWeb.last = p;
      if (kind === 2) DuoWeb.pointerId = null;
      DuoWeb.give(function () { _duo_web_pointer(kind, p[0], p[1]); }, kind === 1);
    },

    // A phone's keyboard covers the bottom of the screen without resizing
    // the page: while the input is open the stage slides up just enough to
    // keep it in sight, and back down once it closes.
    clearKeyboard: function () {
      var stage = DuoWeb.canvas.parentElement;
      var input = DuoWeb.input;
      var vv = window.visualViewport;
      var shift = 0;
      if (vv && DuoWeb.inputShown && document.activeElement === input) {
        var current = parseFloat(stage.dataset.shift || '0');
        var r = input.getBoundingClientRect();
        var visibleBottom = vv.offsetTop + vv.height;
        var bottom = r.bottom + current;
        if (bottom + 8 > visibleBottom) shift = Math.min(bottom + 8 - visibleBottom, r.top + current);
      }
      if (String(shift) !== (stage.dataset.shift || '0')) {
        stage.dataset.shift = String(shift);
        stage.style.transform = shift ? 'translateY(' + -shift + 'px)' : '';
      }
    },

    onInput: function () {
      if (DuoWeb.composing || DuoWeb.inputField < 0) return;
      var input = DuoWeb.input;
      var wanted = input.value, field = DuoWeb.inputField;
      var set = function () {
        return DuoWeb.withStack(function () { return UTF8ToString(_duo_web_field_set(field, allocateUTF8OnStack(wanted))); });
      };
      // Until the rest of the program is in, the field takes the text later.
      if (!Module['restIn']()) return DuoWeb.give(set);
      var caret = input.selectionStart === null ? wanted.length : input.selectionStart;
      var kept = DuoWeb.enter(set);
      if (typeof kept !== 'string') return;
      if (kept !== wanted) {
        // Refused characters (or the length limit) leave the caret where the
        // kept text ends up.
        caret = Math.max(0, Math.min(kept.length, caret - (wanted.length - kept.length)));
        input.value = kept;
        try { input.setSelectionRange(caret, caret); } catch (e) {}
      }
    },

    // The page's text input, made the first time the game places a field.
    // A page that has one at the start pays the browser's look at it for
    // filling forms in: most of a millisecond before the first frame.
    makeInput: function () {
      var input = document.createElement('input');
      input.id = 'field';
      input.type = 'text';
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'words');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      input.setAttribute('aria-label', 'Name');
      DuoWeb.canvas.parentElement.appendChild(input);
      var focus = function (on) {
        var field = DuoWeb.inputField;
        if (field >= 0) DuoWeb.give(function () { _duo_web_field_focus(field, on); });
      };
      input.addEventListener('focus', function () { focus(1); });
      input.addEventListener('blur', function () {
        focus(0);
        DuoWeb.clearKeyboard();
      });
      input.addEventListener('compositionstart', function () { DuoWeb.composing = true; });
      input.addEventListener('compositionend', function () { DuoWeb.composing = false; DuoWeb.onInput(); });
      input.addEventListener('input', DuoWeb.onInput);
      input.addEventListener('keydown', function (e) {
        if (e.isComposing) return;
        if (e.key === 'Enter' || e.key === 'Escape') {
          e.preventDefault();
          // Enter is done typing, as the field's own Enter is: the game may
          // act on it (the save panel saves). Escape only lets go.
          var field = DuoWeb.inputField;
          if (e.key === 'Enter' && field >= 0) DuoWeb.give(function () { _duo_web_field_submit(field); });
          input.blur();
        }
      });
      DuoWeb.input = input;
      return input;
    },

    attach: function () {
      var canvas = DuoWeb.canvas;
      ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
        canvas.addEventListener(type, DuoWeb.onPointer, {passive: false});
      });
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      // A resize that leaves the canvas as it was (a phone's browser sends
      // one as the page settles, often between the first frame and its
      // showing) keeps the picture on it: only a changed canvas is drawn
      // and measured again.
      var placed = function () {
        return [canvas.width, canvas.height, canvas.style.width, canvas.style.height, DuoWeb.canvasLeft, DuoWeb.canvasTop].join();
      };
      var refit = function () {
        var before = placed();
        DuoWeb.fit();
        DuoWeb.clearKeyboard();
        if (placed() !== before) DuoWeb.enter(_duo_web_invalidate);
      };
      window.addEventListener('resize', refit);
      window.addEventListener('orientationchange', refit);
      if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', function () { DuoWeb.clearKeyboard(); });
        window.visualViewport.addEventListener('scroll', function () { DuoWeb.clearKeyboard(); });
      }

      document.addEventListener('keydown', DuoWeb.onKey);
      DuoWeb.listenForFirstTouch(true);
      // A tab put away or shown again; a font come in, which the game
      // measures and draws with.
      document.addEventListener('visibilitychange', function () {
        DuoWeb.enter(function () { _duo_web_visibility(document.hidden ? 1 : 0); });
      });
      if (document.fonts && document.fonts.addEventListener) {
        document.fonts.addEventListener('loadingdone', function () { DuoWeb.enter(_duo_web_invalidate); });
      }

      var controls = DuoWeb.controls;
      controls.addEventListener('click', function (e) {
        var button = e.target.closest ? e.target.closest('button') : null;
        var id = button && Number(button.dataset.id);
        if (id) DuoWeb.give(function () { _duo_web_control_press(id); });
      });
      controls.addEventListener('focusin', function (e) {
        var id = e.target.dataset && e.target.dataset.id;
        if (!DuoWeb.syncing && id) DuoWeb.give(function () { _duo_web_control_focus(Number(id)); });
      });
      controls.addEventListener('focusout', function (e) {
        // A button the game no longer offers went only once it lost the focus.
        if (e.target.dataset && e.target.dataset.stale) {
          var gone = e.target;
          setTimeout(function () { if (gone.parentNode && gone.dataset.stale) gone.parentNode.removeChild(gone); }, 0);
        }
        if (DuoWeb.syncing || (e.relatedTarget && controls.contains(e.relatedTarget))) return;
        DuoWeb.give(function () { _duo_web_control_focus(-1); });
      });
    },
  },

  duo_web_init: function () {
    var canvas = document.getElementById('game');
    DuoWeb.canvas = canvas;
    DuoWeb.ctx = canvas.getContext('2d', {alpha: false});
    DuoWeb.spoken = DuoWeb.ensure('spoken', function () {
      var region = document.createElement('div');
      region.className = 'offscreen';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      return region;
    });
    DuoWeb.controls = DuoWeb.ensure('controls', function () {
      var holder = document.createElement('div');
      holder.className = 'offscreen';
      return holder;
    });
    // Kept figure canvases by figure and size; a number is the frame that
    // first drew one, not kept yet.
    DuoWeb.figures = new Map();
    DuoWeb.drawings = new Map();
    DuoWeb.frame = 0;
    if (window.duoRecordDraws) DuoWeb.record = [];
    DuoWeb.fit();
    DuoWeb.attach();
  },

  // A frame begins; `clear` is 0 when its first item paints the whole canvas.
  duo_web_begin: function (r, g, b, clear) {
    DuoWeb.frame++;
    var ctx = DuoWeb.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (clear) {
      ctx.fillStyle = DuoWeb.css(r, g, b, 1);
      ctx.fillRect(0, 0, DuoWeb.canvas.width, DuoWeb.canvas.height);
    }
    if (DuoWeb.record) DuoWeb.record = [];
  },

  // The frame is drawn; the page around the canvas takes the colour of its
  // edges.
  duo_web_end: function (r, g, b) {
    var edge = DuoWeb.css(r, g, b, 1);
    if (edge !== DuoWeb.edge) {
      DuoWeb.edge = edge;
      document.documentElement.style.backgroundColor = edge;
      document.body.style.backgroundColor = edge;
    }
    if (!DuoWeb.firstFrame) {
      DuoWeb.firstFrame = true;
      // The page keeps the canvas hidden until the game has drawn on it.
      DuoWeb.canvas.style.visibility = '';
      if (window.performance && performance.mark) performance.mark('duo-first-frame');
    }
    if (DuoWeb.record) window.duoLastFrame = DuoWeb.record;
  },

  // A plain or shaped fill of the item's rect: 0 rect, 1 rounded rect,
  // 2 circle (an ellipse in a non-square rect), 3 ring of line width `radius`.
  duo_web_shape: function (shape, a, b, c, d, tx, ty, w, h, radius, r, g, bl, al, name) {
    var ctx = DuoWeb.ctx;
    DuoWeb.setTransform(a, b, c, d, tx, ty);
    var style = DuoWeb.css(r, g, bl, al);
    if (shape === 0 && b === 0 && c === 0) {
      // Upright rects cover whole device pixels, as on the desktop, so that
      // squares side by side leave no faint seam between them.
      var s = DuoWeb.scale;
      var cx = DuoWeb.canvas.width / 2 + s * tx, cy = DuoWeb.canvas.height / 2 - s * ty;
      var hw = Math.abs(s * a * w) / 2, hh = Math.abs(s * d * h) / 2;
      var left = Math.round(cx - hw), top = Math.round(cy - hh);
      var right = Math.max(Math.round(cx + hw), left + 1), bottom = Math.max(Math.round(cy + hh), top + 1);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = style;
      ctx.fillRect(left, top, right - left, bottom - top);
    } else if (shape === 0) {
      ctx.fillStyle = style;
      ctx.fillRect(-w / 2, -h / 2, w, h);
    } else if (shape === 1) {
      ctx.fillStyle = style;
      DuoWeb.roundedRect(ctx, -w / 2, -h / 2, w, h, radius);
      ctx.fill();
    } else if (shape === 2) {
      ctx.fillStyle = style;
      ctx.beginPath();
      ctx.ellipse(0, 0, w / 2, h / 2, 0, 0, 2 * Math.PI);
      ctx.fill();
    } else {
      var line = Math.max(0, Math.min(radius, w / 2, h / 2));
      ctx.strokeStyle = style;
      ctx.lineWidth = line;
      ctx.beginPath();
      ctx.ellipse(0, 0, Math.max(0, w / 2 - line / 2), Math.max(0, h / 2 - line / 2), 0, 0, 2 * Math.PI);
      ctx.stroke();
    }
    if (DuoWeb.record) DuoWeb.note('shape', UTF8ToString(name), a, b, tx, ty, w, h, r, g, bl, al);
  },

  // A figure picture (a piece), drawn at the size it is shown at (see
  // figureBitmap). Turned by quarter turns, it lands on whole device pixels,
  // so a kept one is copied, never resampled, and looks as it does on the
  // desktop.
  duo_web_figure: function (id, a, b, c, d, tx, ty, w, h, name) {
    var ctx = DuoWeb.ctx, s = DuoWeb.scale;
    var cx = DuoWeb.canvas.width / 2 + s * tx, cy = DuoWeb.canvas.height / 2 - s * ty;
    // The picture's own axes on the device: x to the right, y down.
    var xx = s * a * w, xy = -s * b * w, yx = -s * c * h, yy = s * d * h;
    var lx = Math.hypot(xx, xy), ly = Math.hypot(yx, yy);
    if (!(lx >= 0.25 && ly >= 0.25) || !isFinite(cx) || !isFinite(cy) || lx > 1e6 || ly > 1e6) return;
    var angle = Math.atan2(xy, xx) * 180 / Math.PI;
    var quarters = Math.round(angle / 90);
    var skewed = Math.abs(xx * yx + xy * yy) > 1e-3 * lx * ly;
    var bitmap, tw, th;
    if (!skewed && Math.abs(angle - quarters * 90) < 0.01) {
      var even = quarters % 2 === 0;
      var bw = even ? lx : ly, bh = even ? ly : lx;
      var left = Math.round(cx - bw / 2), top = Math.round(cy - bh / 2);
      var right = Math.max(Math.round(cx + bw / 2), left + 1), bottom = Math.max(Math.round(cy + bh / 2), top + 1);
      tw = even ? right - left : bottom - top;
      th = even ? bottom - top : right - left;
      bitmap = DuoWeb.figureBitmap(id, tw, th);
      ctx.setTransform(Math.round(xx / lx), Math.round(xy / lx), Math.round(yx / ly), Math.round(yy / ly),
        (left + right) / 2, (top + bottom) / 2);
    } else {
      tw = Math.max(1, Math.round(lx));
      th = Math.max(1, Math.round(ly));
      bitmap = DuoWeb.figureBitmap(id, tw, th);
      ctx.setTransform(xx / tw, xy / tw, yx / th, yy / th, cx, cy);
    }
    if (bitmap) {
      ctx.drawImage(bitmap, -tw / 2, -th / 2);
    } else {
      ctx.translate(-tw / 2, -th / 2);
      DuoWeb.fillFigure(ctx, id, tw, th);
    }
    if (DuoWeb.record) DuoWeb.note('figure', UTF8ToString(name), a, b, tx, ty, w, h, 1, 1, 1, 1);
  },

  // A label in its rect, in the lines the program laid it in (one a line
  // break), the block centred vertically, each line aligned 0 left,
  // 1 centre, 2 right.
  duo_web_text: function (a, b, c, d, tx, ty, w, h, text, size, align, bold, r, g, bl, al) {
    var ctx = DuoWeb.ctx;
    var label = UTF8ToString(text);
    DuoWeb.facesFor(label);
    DuoWeb.setTransform(a, b, c, d, tx, ty);
    var k = DuoWeb.setFont(size, bold);
    if (!(k > 0)) return;
    ctx.scale(k, k);
    ctx.fillStyle = DuoWeb.css(r, g, bl, al);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    var x = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0;
    var lines = label.split('\n');
    var lineHeight = size * 2384 / 2048;
    // The line box (ascent 1901, descent 483 of 2048) centred on the rect.
    var first = -(lines.length - 1) * lineHeight / 2 + size * (1901 - 483) / 2 / 2048;
    for (var i = 0; i < lines.length; i++) ctx.fillText(lines[i], x / k, (first + i * lineHeight) / k);
    if (DuoWeb.record) DuoWeb.note('text', label, a, b, tx, ty, w, h, r, g, bl, al);
  },

  // The caret after the text of a focused field's label.
  duo_web_caret: function (a, b, c, d, tx, ty, w, h, text, size, align, r, g, bl, al) {
    var ctx = DuoWeb.ctx;
    DuoWeb.setTransform(a, b, c, d, tx, ty);
    var k = DuoWeb.setFont(size, false);
    var width = ctx.measureText(UTF8ToString(text)).width * k;
    var x = align === 0 ? -w / 2 + width : align === 2 ? w / 2 : width / 2;
    ctx.fillStyle = DuoWeb.css(r, g, bl, al);
    var line = Math.max(2, size * 0.07);
    ctx.fillRect(x + line, -size * 0.55, line, size * 1.1);
  },

  // Places the page's text input over a field (canvas transform of the
  // field's label, its size and font), or hides it when `field` is -1.
  // The field's own rules (accepted characters, length) apply to whatever
  // reaches the input, typed or pasted, in onInput.
  duo_web_field_place: function (field, a, b, c, d, tx, ty, w, h, text, size, align, r, g, bl, focused, want_focus) {
    var input = DuoWeb.input;
    if (field < 0) {
      if (DuoWeb.inputShown) {
        DuoWeb.inputShown = false;
        DuoWeb.inputField = -1;
        if (document.activeElement === input) input.blur();
        input.style.display = 'none';
      }
      return;
    }
    if (!input) input = DuoWeb.makeInput();
    DuoWeb.inputField = field;
    var s = DuoWeb.cssScale;
    // The input's style is written only when the field moved or changed.
    var key = [a, b, c, d, tx, ty, w, h, size, align, r, g, bl, focused, s, DuoWeb.canvasLeft, DuoWeb.canvasTop].join();
    if (key !== DuoWeb.inputKey || !DuoWeb.inputShown) {
      DuoWeb.inputKey = key;
      // Canvas units of the field's local space (y down) to the page's CSS pixels.
      var cw = 1080 * s, ch = 1920 * s;
      var m = [s * a, -s * b, -s * c, s * d, DuoWeb.canvasLeft + cw / 2 + s * tx, DuoWeb.canvasTop + ch / 2 - s * ty];
      input.style.width = w + 'px';
      input.style.height = h + 'px';
      input.style.fontSize = size + 'px';
      input.style.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      input.style.color = DuoWeb.css(r, g, bl, 1);
      input.style.transform = 'matrix(' + m.join(',') + ') translate(' + (-w / 2) + 'px,' + (-h / 2) + 'px)';
      input.style.opacity = focused ? '1' : '0';
    }
    if (!DuoWeb.inputShown) {
      DuoWeb.inputShown = true;
      input.style.display = 'block';
    }
    var value = UTF8ToString(text);
    if (!DuoWeb.composing && input.value !== value) input.value = value;
    if (want_focus && document.activeElement !== input) {
      input.focus({preventScroll: true});
      try { input.setSelectionRange(input.value.length, input.value.length); } catch (e) {}
    } else if (!focused && document.activeElement === input) {
      input.blur();
    }
  },

  // The width of a line of text in canvas units, as the page's fonts draw it.
  duo_web_measure: function (text, size, bold) {
    var line = UTF8ToString(text);
    DuoWeb.facesFor(line);
    var k = DuoWeb.setFont(size, bold);
    return DuoWeb.ctx.measureText(line).width * k;
  },

  // The CSS pixel point of a canvas point, for the test hook.
  duo_web_css_point: function (x, y, out) {
    var r = DuoWeb.canvas.getBoundingClientRect();
    HEAPF32[out >> 2] = r.left + (x + 540) / 1080 * r.width;
    HEAPF32[(out >> 2) + 1] = r.top + (960 - y) / 1920 * r.height;
    HEAPF32[(out >> 2) + 2] = x;
    HEAPF32[(out >> 2) + 3] = y;
  },

  // Plays one of the game's sounds (mono samples at `rate`), over any that
  // still play; its samples are copied into an AudioBuffer the first time.
  // Returns 1 when it was started, 0 while the page may make no sound.
  duo_web_sound: function (name_ptr, samples, count, rate) {
    var audio = DuoWeb.audio;
    if (audio && audio.state !== 'running') {
      if (DuoWeb.audioResting && audio.state === 'suspended') {
        // Resting by the page's own choice: woken, the sound plays as it
        // comes up. Should the browser refuse, the next touch wakes it.
        DuoWeb.audioResting = false;
        audio.resume().catch(function () { DuoWeb.listenForFirstTouch(true); });
      } else {
        // The system may put a running context to sleep (a call on a phone);
        // the next touch wakes it.
        DuoWeb.listenForFirstTouch(true);
        return 0;
      }
    }
    if (!audio || count <= 0) return 0;
    try {
      var name = UTF8ToString(name_ptr);
      if (!DuoWeb.sounds) DuoWeb.sounds = new Map();
      var buffer = DuoWeb.sounds.get(name);
      if (!buffer) {
        buffer = audio.createBuffer(1, count, rate);
        buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
        DuoWeb.sounds.set(name, buffer);
      }
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      DuoWeb.playing++;
      source.onended = function () {
        DuoWeb.playing = Math.max(0, DuoWeb.playing - 1);
        if (DuoWeb.playing === 0) DuoWeb.restAudioSoon();
      };
      source.start(0);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  duo_web_vibrate: function (ms) {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
      try { navigator.vibrate(ms); } catch (e) {}
    }
  },

  // Hands a text file to the player: the system's share sheet with the file
  // (or, where files cannot be shared, its text) when the browser has one,
  // a download otherwise. Returns 1 shared, 2 downloaded, 0 neither. A share
  // that fails for any reason but the player's cancelling it falls back to
  // the download.
  duo_web_export: function (name_ptr, type_ptr, title_ptr, text_ptr) {
    var name = UTF8ToString(name_ptr), type = UTF8ToString(type_ptr);
    var title = UTF8ToString(title_ptr), text = UTF8ToString(text_ptr);
    var download = function () {
      try {
        var url = URL.createObjectURL(new Blob([text], {type: type}));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        setTimeout(function () { URL.revokeObjectURL(url); link.remove(); }, 10000);
        return true;
      } catch (e) {
        return false;
      }
    };
    if (typeof navigator !== 'undefined' && typeof navigator.share === 'function') {
      var data = null;
      try {
        var file = new File([text], name, {type: type});
        if (typeof navigator.canShare === 'function' && navigator.canShare({files: [file]})) data = {files: [file], title: title};
      } catch (e) {}
      if (!data && (typeof navigator.canShare !== 'function' || navigator.canShare({text: text}))) data = {title: title, text: text};
      if (data) {
        try {
          navigator.share(data).catch(function (e) { if (!e || e.name !== 'AbortError') download(); });
          return 1;
        } catch (e) {}
      }
    }
    return download() ? 2 : 0;
  },

  // Says a line through the live region. The same words again are made to
  // differ, so that a screen reader says them again.
  duo_web_announce: function (text) {
    var words = UTF8ToString(text);
    var region = DuoWeb.spoken;
    if (region.textContent === words) words += '\u00a0';
    region.textContent = words;
  },

  // The game's buttons as the page's own, one line each: id, whether Tab
  // walks to it (1 or 0), its words. Buttons that stay keep their element,
  // so the page's focus stays on them.
  duo_web_controls: function (list) {
    var holder = DuoWeb.controls;
    var rows = UTF8ToString(list).split('\n').map(function (line) { return line.split('\t'); })
      .filter(function (fields) { return fields.length >= 3; });
    var seen = {};
    rows.forEach(function (fields) { seen[fields[0]] = true; });
    var isKept = function (node) { return node && node.dataset && seen[node.dataset.id]; };
    // Moving the focused element in the page would take the focus off it:
    // the others move around it, and should it move after all, it gets the
    // focus back, with the game told nothing of either.
    var focused = document.activeElement && holder.contains(document.activeElement) ? document.activeElement : null;
    DuoWeb.syncing = true;
    try {
      var previous = null;
      for (var k = 0; k < rows.length; k++) {
        var fields = rows[k];
        var id = fields[0];
        var button = DuoWeb.controlButton(id);
        if (!button) {
          button = document.createElement('button');
          button.type = 'button';
          button.dataset.id = id;
        }
        if (button.dataset.stale) {
          delete button.dataset.stale;
          button.removeAttribute('aria-disabled');
        }
        var tab = fields[1] === '1' ? '0' : '-1';
        if (button.getAttribute('tabindex') !== tab) button.setAttribute('tabindex', tab);
        if (button.textContent !== fields[2]) button.textContent = fields[2];
        // Buttons gone for now are stepped over, so the order of the others
        // is kept without moving anything.
        var place = previous ? previous.nextSibling : holder.firstChild;
        while (place && place !== button && !isKept(place)) place = place.nextSibling;
        if (place !== button) holder.insertBefore(button, place);
        previous = button;
      }
      // A button that is gone for now (under a moving piece, or covered) is
      // kept while it has the focus, so the focus does not fall off the game.
      var stale = [];
      for (var child = holder.firstChild; child; child = child.nextSibling)
        if (!isKept(child)) stale.push(child);
      stale.forEach(function (node) {
        if (node === focused) {
          node.dataset.stale = '1';
          node.setAttribute('aria-disabled', 'true');
        } else {
          holder.removeChild(node);
        }
      });
      if (focused && focused.parentNode && document.activeElement !== focused) focused.focus({preventScroll: true});
    } finally {
      DuoWeb.syncing = false;
    }
  },

  // The game moved its key focus (the arrow keys over the squares): the
  // page's focus follows, so a screen reader reads the square. It never
  // takes the focus from the text input or from outside the game's page.
  duo_web_controls_focus: function (id) {
    var active = document.activeElement;
    var onControl = active && DuoWeb.controls.contains(active) && active !== DuoWeb.controls;
    DuoWeb.syncing = true;
    try {
      if (id >= 0) {
        var button = DuoWeb.controlButton(id);
        var free = !active || active === document.body || active === DuoWeb.canvas || onControl;
        if (button && button !== active && free) button.focus({preventScroll: true});
      } else if (onControl) {
        active.blur();
      }
    } finally {
      DuoWeb.syncing = false;
    }
  },

  duo_web_now: function () {
    return performance.now();
  },

  // A line of the game's log in the page's console, at its level: info,
  // warning or error.
  duo_web_log: function (level, text, length) {
    var line = UTF8ToString(text, length);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.info(line);
  },

  duo_web_wake: function () {
    if (DuoWeb.looping) return;
    DuoWeb.looping = true;
    requestAnimationFrame(DuoWeb.animate);
  },

  duo_web_timer: function (ms) {
    clearTimeout(DuoWeb.timer);
    DuoWeb.timer = setTimeout(function () {
      DuoWeb.timer = 0;
      DuoWeb.enter(_duo_web_timer_due);
    }, ms);
  },

  duo_web_timer_clear: function () {
    clearTimeout(DuoWeb.timer);
    DuoWeb.timer = 0;
  },

  duo_web_hidden: function () {
    return document.hidden ? 1 : 0;
  },

  // localStorage: one item per preference key, named with a prefix, each a
  // JSON integer or string. Every readable item is handed to the store; an
  // unreadable one is reported and read as missing, and so is an item far
  // longer than any preference.
  duo_web_prefs_load: function (store, prefix_ptr) {
    var prefix = UTF8ToString(prefix_ptr);
    var storage;
    try {
      storage = window.localStorage;
      if (!storage) throw new Error('no localStorage');
    } catch (e) {
      DuoWeb.withStack(function () {
        _duo_web_prefs_bad(store, allocateUTF8OnStack(''), allocateUTF8OnStack('the browser keeps no local storage here (' + e + ')'));
      });
      return 0;
    }
    var keys = [];
    for (var i = 0; i < storage.length; i++) {
      var name = storage.key(i);
      if (name !== null && name.indexOf(prefix) === 0) keys.push(name);
    }
    // The game in progress is kept as one text that grows with its moves;
    // a megabyte is far more than any game, and texts go through the heap.
    var longest = 1 << 20;
    keys.forEach(function (name) {
      var key = name.substring(prefix.length);
      if (key.length > 256) return;
      var raw = storage.getItem(name);
      if (raw === null) return;
      var value, problem = '';
      if (raw.length > longest) {
        problem = 'too long for a preference';
      } else {
        try {
          value = JSON.parse(raw);
        } catch (e) {
          problem = 'not JSON';
        }
      }
      if (!problem && typeof value === 'number' && !(Number.isInteger(value) && value >= -2147483648 && value <= 2147483647))
        problem = 'not a whole number in range';
      else if (!problem && typeof value !== 'number' && typeof value !== 'string')
        problem = 'neither a number nor a string';
      DuoWeb.withStack(function () {
        var k = allocateUTF8OnStack(key);
        if (problem)
          _duo_web_prefs_bad(store, k, allocateUTF8OnStack(problem));
        else if (typeof value === 'number')
          _duo_web_prefs_put(store, k, 0, value, 0);
        else
          DuoWeb.withHeapText(value, function (text) { _duo_web_prefs_put(store, k, 1, 0, text); });
      });
    });
    return 1;
  },

  // Writes one item: 1 when stored, 2 when the browser's storage for the page
  // is full, 0 when the browser refused it otherwise.
  duo_web_prefs_write: function (prefix_ptr, key_ptr, kind, number, text_ptr) {
    var name = UTF8ToString(prefix_ptr) + UTF8ToString(key_ptr);
    try {
      window.localStorage.setItem(name, kind === 0 ? String(number) : JSON.stringify(UTF8ToString(text_ptr)));
      return 1;
    } catch (e) {
      // Browsers name a full storage differently (and old ones only by code).
      var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22 || e.code === 1014);
      return full ? 2 : 0;
    }
  },

  // The game reads no environment variables in the browser, yet the C
  // library asks for them as the program starts: it gets none, rather than
  // the made-up set of the runtime's own, which was 0.4 ms of the first
  // frame.
  environ_sizes_get__deps: [],
  environ_sizes_get: function (count, size) {
    HEAP32[count >> 2] = 0;
    HEAP32[size >> 2] = 0;
    return 0;
  },
  environ_get__deps: [],
  environ_get: function () {
    return 0;
  },

};

autoAddDeps(DuoWebLibrary, '$DuoWeb');
mergeInto(LibraryManager.library, DuoWebLibrary);
