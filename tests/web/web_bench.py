#!/usr/bin/env python3
"""Frames per second of a scene in headless Chromium (software GL), for docs/PERFORMANCE.md.

    tests/web/web_bench.py build/web [--scene 5] [--seconds 8] [--size 1280x720] [--ratio 3]
                           [--uncapped]

Opens the page at the scene straight away (offline, so no house ad covers it), lets it settle,
then counts the game's frames over the given wall time. The page runs on the browser's
animation frames, so 60 is the ceiling. --ratio emulates a screen of that many device pixels
to a CSS pixel (a phone's is 2 to 3); --uncapped lifts the quality level's cap on the drawing
buffer's ratio, to see what it saves. Not a test: it prints figures.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--scene", type=int, action="append")
    ap.add_argument("--seconds", type=float, default=8.0)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--ratio", type=float, default=1.0)
    ap.add_argument("--uncapped", action="store_true")
    a = ap.parse_args()
    w, h = (int(v) for v in a.size.split("x"))
    server = bt.serve(a.page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    exe = bt.find_chromium()
    for scene in a.scene or [5, 4]:
        profile = tempfile.mkdtemp(prefix="furrow-bench-")
        browser = bt.Browser(exe, profile, w, h)
        try:
            page = bt.Page(browser, w, h)
            if a.ratio != 1.0:
                page.call("Emulation.setDeviceMetricsOverride",
                          {"width": w, "height": h, "deviceScaleFactor": a.ratio, "mobile": True})
            page.call("Page.navigate", {"url": "%s?scene=%d&seed=1&offline" % (url, scene)})
            page.wait("typeof Module == 'object' && Module.calledRun && "
                      "Module._furrow_scene_index() == %d && Module._furrow_frame_count() > 30"
                      % scene, "scene %d did not start" % scene, 120)
            if a.uncapped:
                page.js("Module.furrowPixelRatioCap = 0; window.dispatchEvent(new Event('resize'))")
            time.sleep(1)
            buffer = page.js("Module.canvas.width + 'x' + Module.canvas.height")
            f0, t0 = page.frames(), time.time()
            time.sleep(a.seconds)
            f1, t1 = page.frames(), time.time()
            print("scene %d at %s, ratio %g (buffer %s): %.1f fps (%d frames in %.1f s)" %
                  (scene, a.size, a.ratio, buffer, (f1 - f0) / (t1 - t0), f1 - f0, t1 - t0))
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    server.shutdown()


if __name__ == "__main__":
    main()
