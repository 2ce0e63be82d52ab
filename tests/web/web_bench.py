#!/usr/bin/env python3
"""The page's frame per scene in headless Chromium (software GL), for docs/PERFORMANCE.md.

    tests/web/web_bench.py build/web [--scene harvest --scene menu ...] [--seconds 8]
                           [--size 390x844] [--ratio 3] [--rounds 3] [--uncapped]

Scenes: menu (the main menu), mode (the mode screen), garage (the main menu's garage, opened
by a tap on its button), harvest (the first harvest layout with its HUD), farm (the farm
level's first level), or a scene index. Each is opened straight from the address (offline, so
no house ad covers it), settles, then the game's frames are counted over the given wall time;
with --rounds the scenes take turns, so a machine whose load changes treats them alike, and
the median is printed. Beside the frame rate: the median and the 90th percentile of the time
between frames, and the CPU time of the whole browser (every process and thread: the page's
script and wasm, the compositor and the software GPU) per frame. The page runs on the
browser's animation frames, so 60 fps is the ceiling. --ratio emulates a screen of that many
device pixels to a CSS pixel (a phone's is 2 to 3); --uncapped lifts the quality level's cap
on the drawing buffer's ratio, to see what it saves. Not a test: it prints figures.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

SCENES = {"menu": 1, "mode": 2, "garage": 1, "harvest": 5, "farm": 4}

# The time between animation frames that ran a game frame, in ms, gathered in the page.
FRAME_TIMES = """(function () {
  var times = [], last = 0, count = Module._furrow_frame_count();
  function tick(now) {
    var c = Module._furrow_frame_count();
    if (c != count) { if (last) times.push(now - last); last = now; count = c; }
    if (window.furrowBenchTimes === times) requestAnimationFrame(tick);
  }
  window.furrowBenchTimes = times;
  requestAnimationFrame(tick);
})()"""


def tree_cpu_seconds(pid):
    """User and system CPU seconds of a process and all its descendants."""
    parent = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open("/proc/%s/stat" % d) as f:
                    parent[int(d)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                pass
    family, grew = {pid}, True
    while grew:
        kids = {p for p, pp in parent.items() if pp in family} - family
        family |= kids
        grew = bool(kids)
    total, tick = 0.0, os.sysconf("SC_CLK_TCK")
    for p in family:
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except (OSError, ValueError, IndexError):
            pass
    return total


def percentile(values, share):
    s = sorted(values)
    return s[min(len(s) - 1, int(share * len(s)))] if s else float("nan")


def tap(page, widget, h, needed=True):
    """Taps a widget; widgets are placed in drawing-buffer pixels from the bottom, a tap is in
    CSS pixels from the top. False when there is no such widget (and it was not needed)."""
    p = page.position(widget)
    if not p:
        if needed:
            raise bt.Failure("no %s on the screen" % widget)
        return False
    scale = page.js("Module.canvas.width / Module.canvas.clientWidth") or 1
    if needed:
        page.tap(p[0] / scale, h - p[1] / scale)
        page.wait_frames(3)
    return True


def finish_first_level(exe, url, profile, w, h):
    """The garage opens once a level is won: the game's autoplay wins one in this profile."""
    browser = bt.Browser(exe, profile, w, h)
    try:
        page = bt.Page(browser, w, h)
        page.call("Page.navigate", {"url": url + "?seed=1&offline&autoplay=harvest"})
        page.wait("typeof Module == 'object' && Module.calledRun && "
                  "Module.ccall('furrow_pref_int', 'number', ['string', 'number'], ['Level', -1]) > 0",
                  "the autoplay won no level", 300)
        page.wait("Module.furrowSaved() && Module.furrowSyncs > 0", "the save was not kept", 30)
    finally:
        browser.close()


def measure(exe, url, name, w, h, ratio, seconds, uncapped, profile=None):
    scene = SCENES.get(name)
    scene = int(name) if scene is None else scene
    own = profile is None
    profile = profile or tempfile.mkdtemp(prefix="furrow-bench-")
    browser = bt.Browser(exe, profile, w, h)
    try:
        page = bt.Page(browser, w, h)
        if ratio != 1.0:
            page.call("Emulation.setDeviceMetricsOverride",
                      {"width": w, "height": h, "deviceScaleFactor": ratio, "mobile": True})
        page.call("Page.navigate", {"url": "%s?scene=%d&seed=1&offline" % (url, scene)})
        page.wait("typeof Module == 'object' && Module.calledRun && "
                  "Module._furrow_scene_index() == %d && Module._furrow_frame_count() > 30"
                  % scene, "scene %s did not start" % name, 120)
        if name == "garage":
            # A first run asks for the player's name over the menu.
            if tap(page, "SaveNameButton", h, False):
                tap(page, "NameInput", h)
                page.call("Input.insertText", {"text": "Bench"})
                page.wait_frames(2)
                tap(page, "SaveNameButton", h)
                page.wait_frames(5)
            tap(page, "GarageButton", h)
            page.wait("Module.ccall('furrow_object_position', 'number', ['string', 'number'],"
                      " ['GarageTitle', 0]) > 0", "the garage did not open", 30)
        if uncapped:
            page.js("Module.furrowPixelRatioCap = 0; window.dispatchEvent(new Event('resize'))")
        time.sleep(1.5)
        buffer = page.js("Module.canvas.width + 'x' + Module.canvas.height")
        page.js(FRAME_TIMES)
        c0, f0, t0 = tree_cpu_seconds(browser.proc.pid), page.frames(), time.time()
        time.sleep(seconds)
        c1, f1, t1 = tree_cpu_seconds(browser.proc.pid), page.frames(), time.time()
        times = page.js("window.furrowBenchTimes") or []
        frames = max(1, f1 - f0)
        return {"fps": frames / (t1 - t0), "median": statistics.median(times) if times else 0,
                "p90": percentile(times, 0.9), "cpu": (c1 - c0) * 1000 / frames,
                "buffer": buffer}
    finally:
        browser.close()
        if own:
            shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--scene", action="append")
    ap.add_argument("--seconds", type=float, default=8.0)
    ap.add_argument("--size", default="390x844")
    ap.add_argument("--ratio", type=float, default=1.0)
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--uncapped", action="store_true")
    a = ap.parse_args()
    w, h = (int(v) for v in a.size.split("x"))
    server = bt.serve(a.page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    exe = bt.find_chromium()
    names = a.scene or ["menu", "mode", "garage", "harvest", "farm"]
    runs = {n: [] for n in names}
    with open("/proc/loadavg") as f:
        load_before = f.read().split()[0]
    won = None
    if "garage" in names:
        won = tempfile.mkdtemp(prefix="furrow-bench-won-")
        finish_first_level(exe, url, won, w, h)
    for _ in range(a.rounds):
        for name in names:
            r = measure(exe, url, name, w, h, a.ratio, a.seconds, a.uncapped,
                        won if name == "garage" else None)
            runs[name].append(r)
            print("%s at %s, ratio %g (buffer %s): %.1f fps, frame median %.1f ms, 90%% %.1f ms,"
                  " browser CPU %.1f ms a frame" % (name, a.size, a.ratio, r["buffer"], r["fps"],
                                                    r["median"], r["p90"], r["cpu"]), flush=True)
    server.shutdown()
    if won:
        shutil.rmtree(won, ignore_errors=True)
    with open("/proc/loadavg") as f:
        load_after = f.read().split()[0]
    if a.rounds > 1:
        print("medians of %d rounds (load average %s before, %s after, %d CPUs):"
              % (a.rounds, load_before, load_after, os.cpu_count()))
        for name in names:
            rs = runs[name]
            print("  %-8s %5.1f fps  frame %5.1f ms  90%% %5.1f ms  browser CPU %5.1f ms a frame"
                  "  (fps: %s)" % (name, statistics.median(r["fps"] for r in rs),
                                   statistics.median(r["median"] for r in rs),
                                   statistics.median(r["p90"] for r in rs),
                                   statistics.median(r["cpu"] for r in rs),
                                   " ".join("%.0f" % r["fps"] for r in rs)))


if __name__ == "__main__":
    main()
