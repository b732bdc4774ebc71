"""Splits the browser build's program in two: what the page runs until its
menu first comes to rest, fetched before the first frame, and the rest (the
game itself, its sounds, its records), which the page fetches once the first
frame is drawn.

The linker leaves the whole program (duochess.wasm.orig) beside a copy that
counts which functions run (duochess.wasm). The counting copy is started in
headless Chromium on the assembled page, at a phone's size, and the page
posts the count a second after its first frame, having sent itself a resize,
a new drawing of the whole page and a visibility change (what a phone may do
before the rest has come); wasm-split then cuts the whole program along it.
The count is kept, and taken again only when the program, the page or the
count changes.

A function the count missed still works: the page fetches the rest there
and then, before the call goes on. Until the rest has come, the first part
reaches each of its functions through a placeholder; wasm-split makes each
placeholder an import of its own (some 800), and the browser sets up every
import when it starts the first part (0.6 ms of the first frame's path). So
each placeholder becomes a small function of the first part that calls one
import for its signature (some 20) with the function's table slot, and the
page's restCall (web/app.js) fetches the rest and makes the call.
"""

import hashlib
import http.server
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading

REST_FILE = "duochess.deferred.wasm"
PROFILE_PATH = "/first-frame-profile"
PROFILE_SECONDS = 60

# Added to the page for the count: a second after the first frame (the menu
# has come to rest by then), the counting program writes what ran and the
# page posts it.
COUNTING_SCRIPT = """<script>
(function () {
  var wait = setInterval(function () {
    if (!window.duo || !performance.getEntriesByName('duo-first-frame').length) return;
    clearInterval(wait);
    // What the page itself may call before the rest has come, with no touch:
    // a phone's resize (its address bar going, which leaves the canvas as it
    // was; or the phone turned, which draws the game again at its new size)
    // and the tab hidden and shown.
    window.dispatchEvent(new Event('resize'));
    window.duo._duo_web_invalidate();
    document.dispatchEvent(new Event('visibilitychange'));
    setTimeout(function () {
      var program = window.duo, size = 1 << 20, at = program._malloc(size);
      var length = program.asm.__write_profile(at, size);
      fetch('%s', {method: 'POST', body: program.HEAPU8.slice(at, at + length)});
    }, 1000);
  }, 5);
})();
</script>
""" % PROFILE_PATH


def _tool(name: str, packages: str) -> str:
    found = shutil.which(name)
    if not found:
        sys.exit(f"build_site: {name} is needed to split the program (Debian: {packages})")
    return found


def _digest(*paths: pathlib.Path) -> str:
    digest = hashlib.sha256(COUNTING_SCRIPT.encode())
    for path in paths:
        digest.update(path.name.encode() + b"\0" + path.read_bytes())
    return digest.hexdigest()


def _count_first_frame(site: pathlib.Path, counting: pathlib.Path) -> bytes:
    """Runs the counting program on the page in headless Chromium and
    returns the count it posts (empty if none came in time)."""
    received: dict[str, bytes] = {}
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

        def do_GET(self):
            path = self.path.split("?")[0]
            if path in ("/", "/index.html"):
                # The page of the count has no second part to fetch.
                page = (site / "index.html").read_text(encoding="utf-8").replace("@REST_OF_PROGRAM@", "")
                self.send_body(page.replace("</body>", COUNTING_SCRIPT + "</body>").encode(), "text/html; charset=utf-8")
            elif path == "/duochess.wasm":
                self.send_body(counting.read_bytes(), "application/wasm")
            elif path == "/sw.js":
                self.send_error(404)
            else:
                super().do_GET()

        def do_POST(self):
            if self.path != PROFILE_PATH:
                self.send_error(404)
                return
            length = int(self.headers.get("Content-Length", "0"))
            received["profile"] = self.rfile.read(length)
            self.send_response(204)
            self.end_headers()
            done.set()

    Page.extensions_map = {**Page.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript"}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    chromium = os.environ.get("DUOCHESS_CHROMIUM") or _tool("chromium", "chromium")
    with tempfile.TemporaryDirectory(prefix="duochess-count-") as profile_dir:
        # Our own page on the loopback, as the browser tests run it: without
        # the sandbox, which a build machine's container may not offer.
        command = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
                   "--disable-background-networking", "--mute-audio", f"--user-data-dir={profile_dir}",
                   "--window-size=390,844", "--force-device-scale-factor=3",
                   f"http://127.0.0.1:{server.server_address[1]}/"]
        browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            done.wait(PROFILE_SECONDS)
        finally:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
            server.shutdown()
    return received.get("profile", b"")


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


def split_program(site: pathlib.Path) -> str:
    """Splits site/duochess.wasm; returns the name of the second part."""
    program = site / ".program"
    linked = site / "duochess.wasm.orig"
    if linked.exists():
        program.mkdir(exist_ok=True)
        linked.replace(program / "whole.wasm")
        (site / "duochess.wasm").replace(program / "counting.wasm")
    whole, counting = program / "whole.wasm", program / "counting.wasm"
    if not whole.exists() or not counting.exists():
        sys.exit(f"build_site: {linked} is missing; build the program first")

    # The count depends on the program, on the page that starts it and on
    # what the count does in the page.
    key = _digest(counting, site / "index.html", site / "duochess.js")
    profile, profile_key = program / "first-frame.profile", program / "first-frame.key"
    if not profile.exists() or not profile_key.exists() or profile_key.read_text() != key:
        # A browser that starts slowly on a busy machine gets a second try.
        count = _count_first_frame(site, counting) or _count_first_frame(site, counting)
        if not count:
            sys.exit(f"build_site: the page did not report what its first frame runs within {PROFILE_SECONDS} s, twice")
        profile.write_bytes(count)
        profile_key.write_text(key)

    wasm_split = _tool("wasm-split", "binaryen")
    subprocess.run([wasm_split, "--enable-mutable-globals", "--export-prefix=%", f"--profile={profile}",
                    str(whole), "-o1", str(site / "duochess.wasm"), "-o2", str(site / REST_FILE)],
                   check=True, stdout=subprocess.DEVNULL)
    _placeholders_by_signature(site / "duochess.wasm")
    return REST_FILE
