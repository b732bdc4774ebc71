"""Splits the browser build's program in two: what the page runs until its
menu first comes to rest, fetched before the first frame, and the rest (the
game itself, its sounds, its records), which the page fetches once the first
frame is drawn.

The linker leaves the whole program (duochess.wasm) in the program's folder
beside the site; wasm-split makes a copy that counts which functions run
(counting.wasm) beside it. The counting copy is started in headless Chromium
on the assembled page, at a phone's size, once for each kind of storage a
player's browser may hold when the page starts (STATES: empty; a long game in
progress with every slot saved and settings; a finished game with a name
beyond ASCII; a short game and one slot; data that cannot be read; storage
refused), each in a browser of its own, side by side. Each page counts until
its menu has come to rest, having sent itself a resize, a new drawing of the
whole page and the tab hidden and shown again (what a phone may do before
the rest has come), and posts its count; the counts are merged, and
wasm-split cuts the whole program along them. The count is kept in the
program's folder, and taken again only when the program, the page or the
count changes.

The page hands the game no input until the rest has come (web/app.js), so
that everything the game does before then is what the count has seen. Should
the game still reach a function of the rest before it has come, the page
starts it again, whole, once the rest is in: until the rest has come, the
first part reaches each of its functions through a placeholder; wasm-split
makes each placeholder an import of its own (some 800), and the browser sets
up every import when it starts the first part (0.6 ms of the first frame's
path). So each placeholder becomes a small function of the first part that
calls one import for its signature (some 20) with the function's table slot,
and the page's restCall (web/app.js) makes the call.

The rest is named for the pair of parts (duochess-rest.HASH.wasm), so that a
page of one build never joins the rest of another.
"""

import hashlib
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

PROFILE_PATH = "/first-frame-profile"
PROFILE_SECONDS = 90

# Games as the game keeps them: positions as cells in square order (a1
# first, one piece code each: 1 pawn to 6 king, Black's negative) and a turn,
# and the moves in between, applied as the game applies them.
START = [4, 2, 3, 5, 6, 3, 2, 4] + [1] * 8 + [0] * 32 + [-1] * 8 + [-4, -2, -3, -5, -6, -3, -2, -4]
# A game of 33 moves with both castles and captures, Black to move.
LONG_GAME = ("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6a5 b3c2 c7c5"
             " d2d4 d8c7 b1d2 c5d4 c3d4 a5c6 d4d5 c6b4 c2b1 a6a5 a2a3 b4a6 b2b4").split()
FOOLS_MATE = "f2f3 e7e5 g2g4 d8h4".split()


def _cells(cells: list[int]) -> str:
    return "".join(str(c) for c in cells)


def _kept(moves: list[str], fields: str = "") -> str:
    cells = list(START)
    for move in moves:
        origin = "abcdefgh".index(move[0]) + 8 * (int(move[1]) - 1)
        target = "abcdefgh".index(move[2]) + 8 * (int(move[3]) - 1)
        piece = cells[origin]
        if abs(piece) == 6 and abs(target - origin) == 2:
            rook = origin + 3 if target > origin else origin - 4
            cells[(origin + target) // 2], cells[rook] = cells[rook], 0
        cells[origin], cells[target] = 0, piece
    return f"DuoChessGame/1 {_cells(START)}%0 {_cells(cells)}%{len(moves)}{fields} {' '.join(moves)}"


def _slot(name: str, moves: list[str] = (), theme: int = 0) -> str:
    now = _kept(list(moves)).split()[2]
    return f"{now}%{name}%{theme}"


# What a player's browser may hold when the page starts, as the game keeps it
# in localStorage (one JSON value an item): each state a name, its items (or
# None when the page may keep nothing) and how long the menu takes to come
# to rest there, in seconds (a notice the menu opens with goes after 8).
STATES = [
    ("empty", {}, 1),
    ("a long game in progress, every slot saved, settings", {
        "GameInProgress": _kept(LONG_GAME), "LoadedLevel": "", "SelectedColor": 1, "Sound": 0, "Clock": 2,
        **{f"SavedGame{n}": _slot(name, LONG_GAME[:4 * n], n % 3) for n, name in enumerate(
            ["Sunday game", "Club night", "A name long enough to be cut short on its slot", "Puzzle", "Endgame",
             "Opening", "Lesson 7", "Blitz", "Rematch", "Last"])}}, 1),
    ("a finished game, a name beyond ASCII", {
        "GameInProgress": _kept(FOOLS_MATE, " result=0-1 ending=checkmate"), "LoadedLevel": "",
        "SavedGame0": _slot("Café à Noël", FOOLS_MATE), "SelectedColor": 2, "Clock": 5}, 1),
    ("a short game in progress, one slot", {
        "GameInProgress": _kept(["e2e4"]), "SavedGame3": _slot("Puzzle")}, 1),
    ("data that cannot be read", {
        "GameInProgress": "DuoChessGame/1 cut", "Sound": "not json", "SavedGame1": "cut%%",
        "SavedGame2": _slot(""), "SavedGame3": f"{_cells(START[:63])}%0%Short%0",
        "SavedGame4": _slot("Check", ["e2e4", "f7f6", "d1h5"]).replace("%3%", "%2%")}, 9),
    ("storage refused", None, 9),
]

# Added to the page for the count, before its own script: the state's
# storage, and, a while after the first frame, the count of what ran,
# posted by the page.
COUNTING_SCRIPT = """<script>
(function () {
  var state = %s, settle = %d;
  if (state) {
    localStorage.clear();
    for (var key in state) localStorage.setItem('duochess.' + key, JSON.stringify(state[key]));
  } else {
    Object.defineProperty(window, 'localStorage', {get: function () {
      throw new DOMException('The page may not keep anything', 'SecurityError');
    }});
  }
  var wait = setInterval(function () {
    if (!window.duo || !performance.getEntriesByName('duo-first-frame').length) return;
    clearInterval(wait);
    // What the page itself may call before the rest has come, with no touch:
    // a phone's resize (its address bar going, which leaves the canvas as it
    // was; or the phone turned, which draws the game again at its new size)
    // and the tab hidden and shown.
    window.dispatchEvent(new Event('resize'));
    window.duo._duo_web_invalidate();
    Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return true; }});
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
    setTimeout(function () {
      var program = window.duo, size = 1 << 20, at = program._malloc(size);
      var length = program.asm.__write_profile(at, size);
      fetch('%s' + location.search, {method: 'POST', body: program.HEAPU8.slice(at, at + length)});
    }, settle * 1000);
  }, 5);
})();
</script>
"""


def _counting_script(state: dict | None, settle: int) -> str:
    return COUNTING_SCRIPT % (json.dumps(state, ensure_ascii=False) if state is not None else "null", settle, PROFILE_PATH)


def _tool(name: str, packages: str) -> str:
    found = shutil.which(name)
    if not found:
        sys.exit(f"build_site: {name} is needed to split the program (Debian: {packages})")
    return found


def _digest(*paths: pathlib.Path) -> str:
    digest = hashlib.sha256(repr(STATES).encode() + COUNTING_SCRIPT.encode())
    for path in paths:
        digest.update(path.name.encode() + b"\0" + path.read_bytes())
    return digest.hexdigest()


def _count_first_frames(site: pathlib.Path, counting: pathlib.Path) -> list[bytes]:
    """Runs the counting program on the page in headless Chromium, one
    browser for each state at once, and returns the counts they post (None
    for a state whose count did not come in time)."""
    received: dict[int, bytes] = {}
    done = threading.Event()

    class Page(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=str(site), **kwargs)

        def log_message(self, *args):
            pass

        def send_body(self, body: bytes, kind: str):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        def state(self) -> int:
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            return int(query.get("state", ["0"])[0])

        def do_GET(self):
            path = self.path.split("?")[0]
            if path in ("/", "/index.html"):
                # The page of the count has no second part to fetch: its
                # program is whole.
                _, storage, settle = STATES[self.state()]
                page = (site / "index.html").read_text(encoding="utf-8").replace("@REST_OF_PROGRAM@", "")
                page = page.replace("</head>", _counting_script(storage, settle) + "</head>", 1)
                self.send_body(page.encode(), "text/html; charset=utf-8")
            elif path == "/duochess.wasm":
                self.send_body(counting.read_bytes(), "application/wasm")
            elif path == "/sw.js":
                self.send_error(404)
            else:
                super().do_GET()

        def do_POST(self):
            if self.path.split("?")[0] != PROFILE_PATH:
                self.send_error(404)
                return
            length = int(self.headers.get("Content-Length", "0"))
            received[self.state()] = self.rfile.read(length)
            self.send_response(204)
            self.end_headers()
            if len(received) == len(STATES):
                done.set()

    Page.extensions_map = {**Page.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript"}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    chromium = os.environ.get("DUOCHESS_CHROMIUM") or _tool("chromium", "chromium")
    browsers = []
    with tempfile.TemporaryDirectory(prefix="duochess-count-") as profiles:
        try:
            # Our own page on the loopback, as the browser tests run it:
            # without the sandbox, which a build machine's container may not
            # offer. Headless Chromium shows one page a browser.
            for number in range(len(STATES)):
                command = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                           "--disable-extensions", "--disable-background-networking", "--mute-audio",
                           f"--user-data-dir={profiles}/{number}", "--window-size=390,844",
                           "--force-device-scale-factor=3",
                           f"http://127.0.0.1:{server.server_address[1]}/?state={number}"]
                browsers.append(subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            done.wait(PROFILE_SECONDS)
        finally:
            for browser in browsers:
                browser.terminate()
            for browser in browsers:
                try:
                    browser.wait(10)
                except subprocess.TimeoutExpired:
                    browser.kill()
            server.shutdown()
    return [received.get(number) for number in range(len(STATES))]


# One placeholder import of wasm-split, as binaryen prints it: its table slot,
# its name in the text, its parameters and result.
PLACEHOLDER = re.compile(
    r'^ \(import "placeholder" "(\d+)" \(func (\$\S+)((?: \(param [^()]*\))?)((?: \(result [^()]*\))?)\)\)\n', re.M)


def _types(params: str) -> str:
    """The types of a parameter list as binaryen prints it: " i32 f32" of " (param i32 f32)"."""
    return params[len(" (param"):-1]


def _placeholders_by_signature(primary: pathlib.Path) -> None:
    """Rewrites the first part so that its placeholders are its own small
    functions, calling one import for each signature with the table slot of
    the function they stand for."""
    text = subprocess.run([_tool("wasm-dis", "binaryen"), str(primary)], check=True, capture_output=True,
                          text=True).stdout
    found = PLACEHOLDER.findall(text)
    if not found:
        return
    signatures: dict[tuple[str, str], int] = {}
    functions = []
    for slot, name, params, result in found:
        number = signatures.setdefault((params, result), len(signatures))
        arguments = "".join(f" (local.get {i})" for i in range(len(_types(params).split())))
        functions.append(f" (func {name}{params}{result}\n  (call $duo_rest_{number} (i32.const {slot}){arguments})\n )\n")
    # Each import takes the slot before the placeholder's own parameters.
    imports = "".join(
        f' (import "placeholder" "call{number}" (func $duo_rest_{number} (param i32{_types(params)}){result}))\n'
        for (params, result), number in signatures.items())
    # The imports where the first placeholder was, the functions at the end.
    first = PLACEHOLDER.search(text).start()
    text = text[:first] + imports + PLACEHOLDER.sub("", text[first:])
    end = text.rstrip().rfind(")")
    text = text[:end] + "".join(functions) + text[end:]
    with tempfile.TemporaryDirectory(prefix="duochess-split-") as work:
        source = pathlib.Path(work) / "primary.wat"
        source.write_text(text)
        subprocess.run([_tool("wasm-as", "binaryen"), "--enable-mutable-globals", str(source), "-o", str(primary)],
                       check=True, stdout=subprocess.DEVNULL)


def split_program(program: pathlib.Path, site: pathlib.Path) -> str:
    """Splits the program linked in `program` into site/duochess.wasm and
    the rest, beside it; returns the name of the rest. The site holds the
    page (with its program's name to fill in) and the runtime script."""
    whole, counting = program / "duochess.wasm", program / "counting.wasm"
    if not whole.exists():
        sys.exit(f"build_site: {whole} is missing; build the program first")
    wasm_split = _tool("wasm-split", "binaryen")
    subprocess.run([wasm_split, "--enable-mutable-globals", "--instrument", str(whole), "-o", str(counting)], check=True,
                   stdout=subprocess.DEVNULL)

    # The count depends on the program, on the page that starts it and on
    # what the count does in the page.
    key = _digest(whole, site / "index.html", site / "duochess.js")
    profile, profile_key = program / "first-frames.profile", program / "first-frames.key"
    if not profile.exists() or not profile_key.exists() or profile_key.read_text() != key:
        counts = _count_first_frames(site, counting)
        # A browser that starts slowly on a busy machine gets a second try.
        if not all(counts):
            again = _count_first_frames(site, counting)
            counts = [count or later for count, later in zip(counts, again)]
        missing = [STATES[number][0] for number, count in enumerate(counts) if not count]
        if missing:
            sys.exit(f"build_site: the page did not report what its first frames run within {PROFILE_SECONDS} s, twice,"
                     f" with {'; '.join(missing)}")
        with tempfile.TemporaryDirectory(prefix="duochess-counts-") as work:
            files = []
            for number, count in enumerate(counts):
                files.append(pathlib.Path(work) / f"{number}.profile")
                files[-1].write_bytes(count)
            subprocess.run([wasm_split, "--merge-profiles", *map(str, files), "-o", str(profile)], check=True,
                           stdout=subprocess.DEVNULL)
        profile_key.write_text(key)

    rest = program / "rest.wasm"
    subprocess.run([wasm_split, "--enable-mutable-globals", "--export-prefix=%",
                    f"--profile={profile}", str(whole), "-o1", str(site / "duochess.wasm"), "-o2", str(rest)],
                   check=True, stdout=subprocess.DEVNULL)
    _placeholders_by_signature(site / "duochess.wasm")
    pair = hashlib.sha256((site / "duochess.wasm").read_bytes() + rest.read_bytes()).hexdigest()[:12]
    name = f"duochess-rest.{pair}.wasm"
    shutil.copyfile(rest, site / name)
    return name
