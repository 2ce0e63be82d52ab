#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a phone player would.

Serves build/web on 127.0.0.1, opens it in Chromium (driven over the DevTools pipe, so no
extra packages), and checks, once per viewport: the main menu draws with the Play button's
green, a tap on Play reaches the mode screen, a harvest level starts and a swipe moves the
vehicle; then that a level the game's own autoplay finished is still reached after a reload
(the saves live in IndexedDB).

    tests/web/browser_test.py build/web [--viewport 1280x720] [--shots DIR]

Exit 0 when every check passed, 1 with the failed check named (or no Chromium), 77 (skipped)
when there is no page to test.
"""
import argparse
import base64
import functools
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
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".js": "text/javascript"})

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
                "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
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

    def js(self, expr):
        r = self.call("Runtime.evaluate", {"expression": expr, "returnByValue": True})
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

def play_one_viewport(exe, url, width, height, shots):
    label = "%dx%d" % (width, height)
    profile = tempfile.mkdtemp(prefix="furrow-web-")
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
        page.wait("typeof Module == 'object' && Module.calledRun && Module._furrow_scene_index() == 1"
                  " && Module._furrow_frame_count() > 0", "the main menu did not open", 90)
        play = page.wait("""(function(){ var p = Module.ccall('furrow_object_position','number',
                ['string','number'],['PlayButton',0]); return !isNaN(p); })()""",
                         "no Play button on the main menu")
        page.wait_frames(5)
        # A first run asks for the player's name over the menu: type one and save it.
        if page.widget_point("SaveNameButton"):
            page.tap(*page.widget_point("NameInput"))
            for ch in "Ada":
                page.call("Input.dispatchKeyEvent", {
                    "type": "keyDown", "key": ch, "text": ch, "unmodifiedText": ch,
                    "code": "Key" + ch.upper(), "windowsVirtualKeyCode": ord(ch.upper())})
                page.call("Input.dispatchKeyEvent", {
                    "type": "keyUp", "key": ch, "code": "Key" + ch.upper(),
                    "windowsVirtualKeyCode": ord(ch.upper())})
            page.wait_frames(2)
            page.tap(*page.widget_point("SaveNameButton"))
            page.wait("""isNaN(Module.ccall('furrow_object_position','number',
                      ['string','number'],['SaveNameButton',0]))""", "the name box did not close")
            page.wait_frames(5)
            checks.append("name typed and saved")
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

        # 2. A tap on Play reaches the mode screen.
        page.tap(px, py)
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
        page.call("Page.reload")
        page.wait("typeof Module == 'object' && Module.calledRun && Module._furrow_scene_index() == 1",
                  "the main menu did not open after the reload", 90)
        after = page.pref_int("Level")
        if after != reached:
            raise Failure("the level reached was %d, after a reload it reads %d" % (reached, after))
        checks.append("level %d reached, still %d after a reload" % (reached, after))
        errors = [c for c in browser.console if c.startswith("exception")]
        if errors:
            raise Failure("the page threw: " + errors[0])
        return checks
    except Failure as e:
        raise Failure("%s: %s (passed before it: %s)" % (label, e, "; ".join(checks) or "none"))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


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
    server = serve(a.page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    failed = 0
    for vp in a.viewport or ["1280x720", "720x1280"]:
        w, h = (int(v) for v in vp.split("x"))
        t0 = time.time()
        try:
            for c in play_one_viewport(exe, url, w, h, a.shots):
                print("ok   %s  %s" % (vp, c))
            print("PASS %s (%.1f s)" % (vp, time.time() - t0))
        except Failure as e:
            failed += 1
            print("FAIL %s" % e)
    server.shutdown()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
