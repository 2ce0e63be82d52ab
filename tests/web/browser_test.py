#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a phone player would.

Serves build/web on 127.0.0.1, opens it in Chromium (driven over the DevTools pipe, so no
extra packages; no autoplay flag, so sound waits for a gesture as on a phone), and checks,
once per viewport: the main menu draws with the Play button's green, the first tap starts the
sound, a tap on Play reaches the mode screen, a harvest level starts and a swipe moves the
vehicle; then that a level the game's own autoplay finished is still reached after a reload
(the saves live in IndexedDB). In the first viewport also: a browser without WebGL 2 (or one
that refuses the game its context) gets the page's message, a file that fails to load gets
plain words and a Retry that works, the manifest and the icons are served, and with the
server gone a reload starts the game from the service worker. In the second (a phone held
upright): two fingers on the throttle and the steering drive and turn the tractor at once.

    tests/web/browser_test.py build/web [--viewport 1280x720] [--shots DIR]

Exit 0 when every check passed, 1 with the failed check named (or no Chromium), 77 (skipped)
when there is no page to test.
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
# The Play button's fill (the interface's "go" green) in 0..255.
PLAY_GREEN = (92, 184, 64)


class Failure(Exception):
    pass


# --- a static server on the loopback address -------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the page as a server set up by the README does: a file's .gz in its place when
    the browser takes gzip (Chromium asks for brotli only over https)."""
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".js": "text/javascript", ".webmanifest": "application/manifest+json"})
    compressed = set()  # paths served from their .gz

    def send_head(self):
        path = self.translate_path(self.path)
        gz = path + ".gz"
        if (os.path.isfile(path) and os.path.isfile(gz) and
                "gzip" in self.headers.get("Accept-Encoding", "")):
            f = open(gz, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(os.stat(path).st_mtime))
            self.end_headers()
            QuietHandler.compressed.add(os.path.basename(path))
            return f
        return super().send_head()

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- Chromium over the DevTools pipe ----------------------------------------------------------

class Browser:
    def __init__(self, exe, profile, width, height):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [exe, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
                "--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-pings",
                # Nothing leaves the machine: every name but the loopback address fails.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        self.proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._cond = threading.Condition(self._lock)
        self.console = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._cond:
                    if "id" in msg:
                        self._replies[msg["id"]] = msg
                        self._cond.notify_all()
                    elif msg.get("method") == "Runtime.consoleAPICalled":
                        text = " ".join(str(a.get("value", a.get("description", "")))
                                        for a in msg["params"].get("args", []))
                        self.console.append(text)
                    elif msg.get("method") == "Runtime.exceptionThrown":
                        self.console.append("exception: " + json.dumps(
                            msg["params"]["exceptionDetails"].get("exception", {}).get(
                                "description", msg["params"]["exceptionDetails"].get("text"))))
        with self._cond:
            self._cond.notify_all()

    def call(self, method, params=None, session=None, timeout=30):
        with self._cond:
            self._next += 1
            ident = self._next
        msg = {"id": ident, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cond:
            while ident not in self._replies:
                left = deadline - time.time()
                if left <= 0 or self.proc.poll() is not None:
                    raise Failure("Chromium did not answer %s" % method)
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise Failure("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Page:
    def __init__(self, browser, width, height):
        self.b = browser
        self.width, self.height = width, height
        targets = browser.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.s = browser.call("Target.attachToTarget",
                              {"targetId": page["targetId"], "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=30):
        return self.b.call(method, params, self.s, timeout)

    def js(self, expr, wait_promise=False):
        try:
            r = self.call("Runtime.evaluate", {"expression": expr, "returnByValue": True,
                                               "awaitPromise": wait_promise})
        except Failure as e:
            # Asked while the page was being replaced: there is nothing to read yet.
            if "navigated or closed" in str(e) or "context" in str(e):
                return None
            raise
        if "exceptionDetails" in r:
            return None
        return r["result"].get("value")

    def wait(self, expr, what, timeout=60):
        if os.environ.get("FURROW_WEB_TRACE"):
            print("  %.1f wait %s" % (time.time(), what), flush=True)
        deadline = time.time() + timeout
        while time.time() < deadline:
            v = self.js(expr)
            if v:
                return v
            time.sleep(0.1)
        tail = "\n  ".join(self.b.console[-15:])
        raise Failure("%s (waited %d s). Last page output:\n  %s" % (what, timeout, tail))

    def scene(self):
        return self.js("typeof Module == 'object' && Module.calledRun ? Module._furrow_scene_index() : -1")

    def position(self, name):
        """[x, y, z] of a named object, or None. Widgets give their screen centre."""
        v = self.js("""(function(){ if (typeof Module != 'object' || !Module.calledRun) return null;
          var p = [0,1,2].map(function(a){ return Module.ccall('furrow_object_position', 'number',
            ['string','number'], [%s, a]); });
          return isNaN(p[0]) ? null : p; })()""" % json.dumps(name))
        return v

    def pref_int(self, key):
        return self.js("Module.ccall('furrow_pref_int','number',['string','number'],[%s,-1])"
                       % json.dumps(key))

    def frames(self):
        return self.js("typeof Module == 'object' && Module.calledRun ? Module._furrow_frame_count() : -1")

    def wait_frames(self, n, timeout=30):
        start = self.frames()
        self.wait("Module._furrow_frame_count() >= %d" % (start + n), "%d more frames" % n, timeout)

    def touch(self, kind, x, y):
        pts = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})

    def fingers(self, kind, points):
        """Every finger on the screen after this event: {id: (x, y)}; the ones left out lift."""
        pts = [{"x": x, "y": y, "id": i} for i, (x, y) in points.items()]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def with_script(self, source):
        """Runs source in every document opened from now on; returns an id to take it away."""
        return self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def without_script(self, ident):
        self.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": ident})

    def failure_text(self):
        return self.js("document.getElementById('loading').classList.contains('failed') && "
                       "document.getElementById('status').textContent")

    def heading(self, name):
        return self.js("Module.ccall('furrow_object_position','number',['string','number'],"
                       "[%s,3])" % json.dumps(name))

    def audio_state(self):
        return self.js("typeof Module == 'object' && Module.SDL2 && Module.SDL2.audioContext ? "
                       "Module.SDL2.audioContext.state : 'none'")

    def widget_point(self, name):
        """A widget's centre in page pixels (the game counts from the bottom left)."""
        p = self.position(name)
        if not p:
            return None
        return p[0], self.height - p[1]

    def close_ad(self):
        """Taps the house ad's close button once it is live; True when an ad was up."""
        p = self.widget_point("Close")
        if not p:
            return False
        self.tap(*p)
        self.wait_frames(5)
        return True

    def wait_scene(self, index, what, timeout=60):
        """Waits for a scene, closing house ads that come up on the way."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.scene() == index:
                return
            self.close_ad()
            time.sleep(0.2)
        raise Failure("%s (waited %d s). Last page output:\n  %s" %
                      (what, timeout, "\n  ".join(self.b.console[-15:])))

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.wait_frames(2)
        self.touch("touchEnd", x, y)

    def swipe(self, x, y, dx, dy, steps=4):
        # Press, drag and release each reach the game in a frame of their own.
        self.touch("touchStart", x, y)
        self.wait_frames(1)
        for i in range(1, steps + 1):
            self.touch("touchMove", x + dx * i / steps, y + dy * i / steps)
        self.wait_frames(1)
        self.touch("touchEnd", x + dx, y + dy)

    def screenshot(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        return data, decode_png(data)


# --- PNG reading (8-bit RGB or RGBA, as Chromium writes them) ---------------------------------

def decode_png(data):
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6) or body[12] != 0:
                raise Failure("unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def pixel(img, x, y):
    w, h, bpp, rows = img
    x, y = max(0, min(w - 1, int(x))), max(0, min(h - 1, int(y)))
    return tuple(rows[y][x * bpp:x * bpp + 3])


def distinct_colours(img, step=7):
    w, h, _, _ = img
    return len({pixel(img, x, y) for y in range(0, h, step) for x in range(0, w, step)})


def near(c, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


# --- the checks --------------------------------------------------------------------------------

# Takes WebGL 2 away from every canvas, as a browser without it (or with it turned off) has.
NO_WEBGL2 = """(function () {
  delete window.WebGL2RenderingContext;
  var get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    return /webgl2/i.test(kind) ? null : get.apply(this, arguments);
  };
})();"""
# Refuses a context to the game's canvas only: the page's own check passes and the game finds
# out when it starts, as when a browser runs short of graphics memory.
REFUSED_CONTEXT = """(function () {
  var get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    return this.id == "canvas" && /webgl/i.test(kind) ? null : get.apply(this, arguments);
  };
})();"""
MENU_OPEN = ("typeof Module == 'object' && Module.calledRun && Module._furrow_scene_index() == 1"
             " && Module._furrow_frame_count() > 0")


def check_without_webgl2(page, url, checks, shot):
    for script, what in ((NO_WEBGL2, "without WebGL 2"),
                         (REFUSED_CONTEXT, "refusing the game a WebGL 2 context")):
        ident = page.with_script(script)
        page.navigate(url + "?seed=5")
        text = page.wait("(function(){ var l = document.getElementById('loading');"
                         " return l && l.classList.contains('failed') &&"
                         " document.getElementById('status').textContent; })()",
                         "a browser %s shows no message" % what, 60)
        page.without_script(ident)
        shot("no-webgl2")
        for words in ("needs WebGL 2", "Chrome", "Firefox", "Safari"):
            if words not in text:
                raise Failure("a browser %s is told %r, without %r" % (what, text, words))
    checks.append("no WebGL 2: the page says what is missing and which browsers work")


def check_load_failure(page, url, checks, shot):
    page.call("Network.enable")
    # The offline copy would hide the failure: this load goes to the server.
    page.call("Network.setBypassServiceWorker", {"bypass": True})
    page.call("Network.setBlockedURLs", {"urls": ["*furrow.data"]})
    page.navigate(url + "?seed=5")
    text = page.wait("(function(){ var l = document.getElementById('loading');"
                     " return l && l.classList.contains('failed') &&"
                     " !document.getElementById('retry').hidden &&"
                     " document.getElementById('status').textContent; })()",
                     "a file that did not arrive gave no message with a Retry button", 60)
    shot("load-failed")
    if "could not be loaded" not in text or "Error" in text or "furrow.data" in text:
        raise Failure("a failed load says %r" % text)
    page.call("Network.setBlockedURLs", {"urls": []})
    x, y = page.js("(function(){ var b = document.getElementById('retry').getBoundingClientRect();"
                   " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
    page.touch("touchStart", x, y)
    time.sleep(0.1)
    page.touch("touchEnd", x, y)
    page.wait(MENU_OPEN, "Retry did not load the game", 90)
    page.call("Network.setBypassServiceWorker", {"bypass": False})
    checks.append("a failed load: %r and a Retry that loads the game" % text)


def check_manifest_and_icons(page, checks):
    got = page.js("""(async function () {
      var link = document.querySelector("link[rel=manifest]");
      var m = await (await fetch(link.href)).json();
      var icons = [];
      var wanted = m.icons.map(function (i) { return [i.src, i.sizes]; });
      wanted.push(["icon-180.png", "180x180"]);
      for (var i = 0; i < wanted.length; ++i) {
        var r = await fetch(new URL(wanted[i][0], link.href));
        var b = await createImageBitmap(await r.blob());
        icons.push([wanted[i][0], r.status, r.headers.get("content-type"),
                    b.width + "x" + b.height, wanted[i][1]]);
      }
      var f = await fetch("favicon.ico");
      return { name: m.name, display: m.display, orientation: m.orientation,
               theme: m.theme_color, icons: icons,
               favicon: [f.status, (await f.arrayBuffer()).byteLength] };
    })()""", wait_promise=True)
    if not got:
        raise Failure("the manifest or an icon could not be read")
    if got["name"] != "Furrow" or got["display"] != "standalone" or got["orientation"] != "any" \
            or not got["theme"]:
        raise Failure("the manifest says %s" % got)
    for src, status, kind, size, declared in got["icons"]:
        if status != 200 or kind != "image/png" or size != declared:
            raise Failure("icon %s: HTTP %s, %s, %s (declared %s)" % (src, status, kind, size,
                                                                      declared))
    if got["favicon"][0] != 200 or got["favicon"][1] < 100:
        raise Failure("favicon.ico: HTTP %s, %d bytes" % tuple(got["favicon"]))
    checks.append("manifest and %d icons served (%s)" %
                  (len(got["icons"]), ", ".join(i[3] for i in got["icons"])))


def check_first_tap_starts_sound(page, before, checks):
    state = page.wait("(function(){ var c = Module.SDL2 && Module.SDL2.audioContext;"
                      " return c && c.state == 'running' && c.currentTime > 0 && c.state; })()",
                      "the first tap did not start the sound (it was %s before)" % before, 10)
    checks.append("sound %s before the first tap, %s after it" % (before, state))


def check_two_fingers_drive(page, url, checks):
    page.navigate(url + "?scene-test=drive&seed=5")
    page.wait(MENU_OPEN.replace("== 1", "== 4"), "the tractor test ground did not open", 90)
    page.wait("""!isNaN(Module.ccall('furrow_object_position','number',['string','number'],
              ['Accelerator',0]))""", "the test ground shows no pedals")
    page.wait_frames(30)  # settled on its wheels
    pedal, steer = page.widget_point("Accelerator"), page.widget_point("Steer Left")
    start, heading = page.position("Tractor"), page.heading("Tractor")
    page.fingers("touchStart", {1: pedal})
    page.wait_frames(2)
    page.fingers("touchStart", {1: pedal, 2: steer})
    moved = turned = 0
    deadline = time.time() + 30
    while time.time() < deadline and not (moved > 3 and turned > 15):
        time.sleep(0.2)
        now = page.position("Tractor")
        moved = max(abs(a - b) for a, b in zip(now, start))
        turned = abs((page.heading("Tractor") - heading + 180) % 360 - 180)
    # The steering finger lifts: the tractor drives on under the other one.
    page.fingers("touchEnd", {1: pedal})
    page.wait_frames(2)
    still = page.position("Tractor")
    page.wait_frames(20)
    rolled = max(abs(a - b) for a, b in zip(page.position("Tractor"), still))
    page.fingers("touchEnd", {})
    if not (moved > 3 and turned > 15):
        raise Failure("two fingers on the throttle and the steering moved the tractor %.1f m and "
                      "turned it %.0f degrees" % (moved, turned))
    if rolled < 0.2:
        raise Failure("lifting the steering finger let go of the throttle too")
    checks.append("two fingers: the tractor drove %.1f m and turned %.0f degrees at once, and "
                  "drove on under one" % (moved, turned))


def check_full_screen(page, checks, shot):
    """A touch screen gets the page's full screen button over the main menu, and a tap on it
    makes the page full screen; the settings' switch leaves it and enters it again; the game
    follows the page either way."""
    box = page.wait("(function(){ var b = document.getElementById('fullscreen');"
                    " if (b.hidden) return null; var r = b.getBoundingClientRect();"
                    " return [r.left + r.width / 2, r.top + r.height / 2]; })()",
                    "no full screen button on the touch screen's main menu", 10)
    page.tap(*box)
    page.wait("!!document.fullscreenElement && Module._furrow_screen_full() == 1",
              "the full screen button did not go full screen", 10)
    page.wait("document.getElementById('fullscreen').hidden", "the button stayed in full screen", 5)
    page.tap(*page.widget_point("SettingsButton"))
    page.wait("""!isNaN(Module.ccall('furrow_object_position','number',['string','number'],
              ['FullScreen1',0]))""", "the settings have no full screen switch")
    page.wait_frames(3)
    shot("settings")
    for button, state in (("FullScreen1", 0), ("FullScreen0", 1)):
        page.tap(*page.widget_point(button))
        page.wait("!!document.fullscreenElement == %d && Module._furrow_screen_full() == %d"
                  % (state, state), "the settings' switch did not turn full screen %s" %
                  ("on" if state else "off"), 10)
    page.tap(*page.widget_point("SettingsCloseButton"))
    page.js("document.exitFullscreen()", wait_promise=True)
    page.wait("!document.fullscreenElement && Module._furrow_screen_full() == 0",
              "the game did not follow the page out of full screen", 10)
    page.wait_frames(5)
    # The button is the menu's, not the panels': it leaves while the settings are open.
    shown = "!document.getElementById('fullscreen').hidden"
    page.wait(shown, "the full screen button did not come back on the main menu", 5)
    page.tap(*page.widget_point("SettingsButton"))
    page.wait("!(%s)" % shown, "the page's full screen button stayed over the settings", 5)
    page.tap(*page.widget_point("SettingsCloseButton"))
    page.wait(shown, "the full screen button did not come back once the settings closed", 5)
    checks.append("full screen: the touch menu's button (gone over a panel) and the settings' "
                  "switch")


def check_offline_start(page, server, url, checks):
    page.navigate(url + "?seed=5")
    page.wait(MENU_OPEN, "the main menu did not open", 90)
    page.wait("navigator.serviceWorker.controller && "
              "navigator.serviceWorker.controller.state == 'activated'",
              "no service worker took the page", 60)
    server.shutdown()
    server.server_close()
    page.navigate(url + "?seed=5")
    page.wait(MENU_OPEN, "with the server gone, a reload did not start the game", 90)
    if not page.js("!!navigator.serviceWorker.controller"):
        raise Failure("the page started offline without its service worker")
    checks.append("server gone: a reload started the game from the service worker")

def play_one_viewport(exe, folder, width, height, shots, extras):
    label = "%dx%d" % (width, height)
    profile = tempfile.mkdtemp(prefix="furrow-web-")
    # A server (and so an origin, with its own service worker) per viewport.
    server = serve(folder)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = Browser(exe, profile, width, height)
    t0 = time.time()

    class Checks(list):
        def append(self, text):
            list.append(self, "%s [%.1f s]" % (text, time.time() - t0))

    checks = Checks()
    try:
        page = Page(browser, width, height)

        def shot(name):
            data, img = page.screenshot()
            if shots:
                with open(os.path.join(shots, "%s-%s.png" % (label, name)), "wb") as f:
                    f.write(data)
            return img

        # 1. The main menu draws, with Play in its green.
        page.call("Page.navigate", {"url": url + "?seed=5"})
        page.wait(MENU_OPEN, "the main menu did not open", 90)
        play = page.wait("""(function(){ var p = Module.ccall('furrow_object_position','number',
                ['string','number'],['PlayButton',0]); return !isNaN(p); })()""",
                         "no Play button on the main menu")
        page.wait_frames(5)
        sound_before = page.audio_state()
        # A first run asks for the player's name over the menu: type one and save it.
        if page.widget_point("SaveNameButton"):
            page.tap(*page.widget_point("NameInput"))
            check_first_tap_starts_sound(page, sound_before, checks)
            # As on a phone: the lifted finger brought up the keyboard (the page's hidden box
            # has the focus); type a name with one letter too many and take it back.
            if not page.js("document.activeElement && document.activeElement.id == 'keys'"):
                raise Failure("a tap on the name field brought up no keyboard")
            page.call("Input.insertText", {"text": "Adaa"})
            page.wait_frames(2)
            page.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Backspace",
                                                 "code": "Backspace", "windowsVirtualKeyCode": 8})
            page.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Backspace",
                                                 "code": "Backspace", "windowsVirtualKeyCode": 8})
            page.wait_frames(2)
            page.tap(*page.widget_point("SaveNameButton"))
            page.wait("""isNaN(Module.ccall('furrow_object_position','number',
                      ['string','number'],['SaveNameButton',0]))""", "the name box did not close")
            page.wait_frames(5)
            name = page.js("Module.UTF8ToString(Module.ccall('furrow_pref_string','number',"
                           "['string'],['PlayerName']))")
            if name != "Ada":
                raise Failure("the name typed on the keyboard was saved as %r" % name)
            checks.append("name typed on the phone keyboard and saved")
        px, py = page.widget_point("PlayButton")
        img = shot("menu")
        if img[0] != width or img[1] != height:
            raise Failure("the page drew %dx%d, the viewport is %s" % (img[0], img[1], label))
        colours = distinct_colours(img)
        if colours < 20:
            raise Failure("the main menu looks blank (%d colours)" % colours)
        greens = sum(near(pixel(img, px + dx, py + dy), PLAY_GREEN, 40)
                     for dx in range(-120, 121, 10) for dy in range(-30, 31, 10))
        if greens < 10:
            raise Failure("the Play button's green is not at (%d, %d): %s" %
                          (px, py, pixel(img, px, py)))
        checks.append("menu drawn (%d colours, Play green at %d,%d)" % (colours, px, py))

        # The phone turns: the canvas and the layout follow, and turn back.
        for w, h in ((height, width), (width, height)):
            page.call("Emulation.setDeviceMetricsOverride",
                      {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": True})
            page.width, page.height = w, h
            page.wait("Math.abs(Module.ccall('furrow_object_position','number',['string','number'],"
                      "['PlayButton',0]) - %d) < 2" % (w // 2),
                      "the menu did not follow the rotation to %dx%d" % (w, h), 20)
        page.wait_frames(2)
        img = shot("turned-back")
        if img[0] != width or img[1] != height:
            raise Failure("after turning back the page drew %dx%d" % (img[0], img[1]))
        px, py = page.widget_point("PlayButton")
        checks.append("rotation followed (Play centred in %dx%d and back)" % (height, width))
        if height > width:
            check_full_screen(page, checks, shot)
            px, py = page.widget_point("PlayButton")

        # 2. A tap on Play reaches the mode screen.
        page.tap(px, py)
        if not any(c.startswith("sound ") for c in checks):
            check_first_tap_starts_sound(page, sound_before, checks)
        page.wait_scene(2, "a tap on Play did not open the mode screen")
        checks.append("tap on Play -> mode screen")

        # 3. Harvest starts a level; a swipe moves the vehicle.
        page.wait("""!isNaN(Module.ccall('furrow_object_position','number',['string','number'],
                  ['HarvestButton',0]))""", "no Harvest button on the mode screen")
        deadline = time.time() + 60
        while page.scene() == 2 and time.time() < deadline:
            # A house ad may cover the mode screen first: close it, then tap Harvest.
            page.wait_frames(2)
            if page.close_ad():
                continue
            hx, hy = page.widget_point("HarvestButton")
            page.tap(hx, hy)
            tapped = time.time()
            while page.scene() == 2 and time.time() < tapped + 3:
                time.sleep(0.1)
        page.wait_scene(5, "the Harvest button did not start a level")
        page.wait("""!isNaN(Module.ccall('furrow_object_position','number',['string','number'],
                  ['Vehicle *',0])) && !isNaN(Module.ccall('furrow_object_position','number',
                  ['string','number'],['SwipeSurface',0]))""", "the harvest level has no vehicle")
        page.wait_frames(2)
        shot("level")
        start = page.position("Vehicle *")
        moved = None
        for dx, dy in ((0, -1), (1, 0), (-1, 0), (0, 1)):
            page.swipe(width * 0.5, height * 0.6, dx * 160, dy * 160)
            # The drive starts on the release; a blocked direction leaves it where it was.
            frame = page.frames()
            while not moved and page.frames() < frame + 40:
                now = page.position("Vehicle *")
                if now and max(abs(a - b) for a, b in zip(now, start)) > 0.5:
                    moved = now
                time.sleep(0.05)
            if moved:
                break
        if not moved:
            raise Failure("no swipe moved the vehicle from %s" % start)
        shot("swiped")
        checks.append("harvest level started, swipe moved the vehicle %s -> %s" %
                      ([round(v, 1) for v in start], [round(v, 1) for v in moved]))

        # 4. The game's autoplay finishes a level; the level reached survives a reload.
        before = page.pref_int("Level")
        page.call("Page.navigate", {"url": url + "?seed=5&autoplay=harvest"})
        page.wait("typeof Module == 'object' && Module.calledRun && Module._furrow_frame_count() > 0",
                  "the page did not start again", 90)
        page.wait("Module.ccall('furrow_pref_int','number',['string','number'],['Level',-1]) > %d"
                  % max(before, 0), "autoplay finished no level", 120)
        reached = page.pref_int("Level")
        # The frame that wrote the level asked for the copy already; wait until it is done.
        page.wait("Module.furrowSaved() && Module.furrowSyncs > 0",
                  "the save was not copied to IndexedDB", 20)
        # Opened again without the autoplay, as a player coming back would.
        page.call("Page.navigate", {"url": url + "?seed=5"})
        page.wait("typeof Module == 'object' && Module.calledRun && Module._furrow_scene_index() == 1",
                  "the main menu did not open after the reload", 90)
        after = page.pref_int("Level")
        if after != reached:
            raise Failure("the level reached was %d, after a reload it reads %d" % (reached, after))
        checks.append("level %d reached, still %d after a reload" % (reached, after))
        if height > width:
            check_two_fingers_drive(page, url, checks)
        errors = [c for c in browser.console if c.startswith("exception")]
        if errors:
            raise Failure("the page threw: " + errors[0])
        if extras:
            check_without_webgl2(page, url, checks, shot)
            check_load_failure(page, url, checks, shot)
            check_manifest_and_icons(page, checks)
            check_offline_start(page, server, url, checks)
        # The failed load threw its own error on purpose.
        errors = [c for c in browser.console if c.startswith("exception") and
                  "NetworkError for: furrow.data" not in c]
        if errors:
            raise Failure("the page threw: " + errors[0])
        return checks
    except Failure as e:
        raise Failure("%s: %s (passed before it: %s)" % (label, e, "; ".join(checks) or "none"))
    finally:
        browser.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)


def check_build_folder(folder):
    """The page's folder holds the manifest, the icons, the service worker and a .gz and .br
    beside each large file, each the same bytes once unpacked."""
    for f in ("manifest.webmanifest", "sw.js", "favicon.ico", "icon-180.png", "icon-192.png",
              "icon-512.png", "icon-maskable-512.png"):
        if not os.path.isfile(os.path.join(folder, f)):
            raise Failure("%s is missing from %s" % (f, folder))
    brotli = shutil.which("brotli")
    sizes = []
    for f in ("index.html", "furrow.js", "furrow.wasm", "furrow.data"):
        path = os.path.join(folder, f)
        with open(path, "rb") as raw, gzip.open(path + ".gz", "rb") as packed:
            if raw.read() != packed.read():
                raise Failure("%s.gz does not unpack to %s" % (f, f))
        if not os.path.isfile(path + ".br"):
            raise Failure("%s.br is missing" % f)
        if brotli:
            unpacked = subprocess.run([brotli, "-d", "-c", path + ".br"], capture_output=True)
            with open(path, "rb") as raw:
                if unpacked.returncode != 0 or unpacked.stdout != raw.read():
                    raise Failure("%s.br does not unpack to %s" % (f, f))
        sizes.append("%s %.1f/%.1f/%.1f MB" % (f, os.path.getsize(path) / 1e6,
                                              os.path.getsize(path + ".gz") / 1e6,
                                              os.path.getsize(path + ".br") / 1e6))
    return "the page's folder: manifest, icons, service worker; raw/gz/br: " + "; ".join(sizes[2:])


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        exe = shutil.which(name)
        if exe:
            return exe
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page", help="the built page's folder (build/web)")
    ap.add_argument("--viewport", action="append", help="WxH; default 1280x720 and 720x1280")
    ap.add_argument("--shots", help="keep the screenshots in this folder")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.page, "furrow.wasm")):
        print("SKIPPED: no page in %s (scripts/web.sh builds it)" % a.page)
        return SKIP
    exe = find_chromium()
    if not exe:
        print("FAIL: no Chromium to play the page in (scripts/web_deps.sh installs it)")
        return 1
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    failed = 0
    try:
        print("ok   %s" % check_build_folder(a.page))
    except Failure as e:
        failed += 1
        print("FAIL %s" % e)
    for i, vp in enumerate(a.viewport or ["1280x720", "720x1280"]):
        w, h = (int(v) for v in vp.split("x"))
        t0 = time.time()
        try:
            for c in play_one_viewport(exe, a.page, w, h, a.shots, extras=(i == 0)):
                print("ok   %s  %s" % (vp, c))
            print("PASS %s (%.1f s)" % (vp, time.time() - t0))
        except Failure as e:
            failed += 1
            print("FAIL %s" % e)
    if not failed and not {"furrow.wasm", "furrow.data"} <= QuietHandler.compressed:
        failed += 1
        print("FAIL the page never asked for its large files gzipped (%s)" %
              sorted(QuietHandler.compressed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
