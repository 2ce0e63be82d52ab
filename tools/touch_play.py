#!/usr/bin/env python3
"""Plays farm Level 1 in the page with fingers only, as a new player on a phone would.

Opens build/web in headless Chromium (real multi-touch over the DevTools protocol, the tilt
from emulated device orientation), with a fresh profile: the name box, the settings' control
scheme picked by a tap, Play, the mode and its first level, then the level itself. In the level
the fingers go only on what is drawn: the walking stick, the chosen scheme's pedals and steering
(arrows, wheel, stick or the phone's roll), the task and tool buttons. What steers is what the
screen shows: the marker's pin (or its arrow at the edge) and the task card.

    tools/touch_play.py build/web --mode 0 --scheme wheel --size 720x1280 [--shots DIR]

Prints the game seconds (the game's own scaled clock, so a paused game does not count) and
wall seconds from the level's first frame to its win panel, and what happened on the way.
Exit 0 when the level was won, 1 when not.
"""
import argparse
import json
import math
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import Browser, Failure, Page, find_chromium, serve  # noqa: E402

SCHEMES = {"buttons": 0, "tilt": 1, "wheel": 2, "joystick": 3}
TASKS = ["DoorBtn", "AttachBtn", "TransportBtn", "FuelBtn", "RepairBtn", "GrainFillOutBtn"]
TOOLS = ["PloughBtn", "HarvestBtn"]
FARM = 4
# Finger ids: one for the pedal (or the stick), one for the steering, one for taps.
PEDAL, STEER, TAP = 1, 2, 3


class Player:
    def __init__(self, page, scheme, log):
        self.p = page
        self.scheme = scheme
        self.log = log
        self.fingers = {}       # id -> (x, y) held now
        self.wheel_angle = 0.0  # where the steering finger has turned the wheel, degrees
        self.steer_held = None  # the arrow held (buttons)

    # --- what is on the screen ----------------------------------------------------------------
    def at(self, name):
        return self.p.widget_point(name)

    def shown(self, name):
        return self.at(name) is not None

    def text(self, name):
        return self.p.js("Module.UTF8ToString(Module.ccall('furrow_object_text','number',"
                         "['string'],[%s]))" % json.dumps(name)) or ""

    def game_time(self):
        return self.p.js("Module._furrow_game_time()")

    # --- fingers ------------------------------------------------------------------------------
    def send(self, kind):
        self.p.fingers(kind, dict(self.fingers))

    def put(self, ident, xy):
        new = ident not in self.fingers
        self.fingers[ident] = (float(xy[0]), float(xy[1]))
        self.send("touchStart" if new else "touchMove")

    def lift(self, ident):
        # The browser's touchEnd lifts the points it lists (a list of the fingers left down
        # would lift those instead).
        if ident in self.fingers:
            x, y = self.fingers.pop(ident)
            self.p.call("Input.dispatchTouchEvent",
                        {"type": "touchEnd", "touchPoints": [{"x": x, "y": y, "id": ident}]})

    def lift_all(self):
        for ident in list(self.fingers):
            self.lift(ident)
        self.steer_held = None
        self.wheel_angle = 0.0

    def tap(self, name):
        xy = self.at(name)
        if not xy:
            return False
        self.put(TAP, xy)
        self.p.wait_frames(2)
        self.lift(TAP)
        self.p.wait_frames(2)
        return True

    # --- driving by the scheme's controls ------------------------------------------------------
    def drive(self, steer, throttle, brake=False):
        """steer -1..1, throttle 0..1 (a pedal is on or off), brake held."""
        if self.scheme == "joystick":
            self._stick("Stick", steer * 0.9, 0.95 * throttle - (0.95 if brake else 0))
            if brake:
                self.put(STEER, self.at("Brake"))
            else:
                self.lift(STEER)
            return
        pedal = "Brake" if brake else ("Accelerator" if throttle > 0.5 else None)
        if pedal:
            want = self.at(pedal)
            held = self.fingers.get(PEDAL)
            # A finger slides from one pedal to the other as a thumb would.
            if want and (not held or math.dist(held, want) > 20):
                self.put(PEDAL, want)
        else:
            self.lift(PEDAL)
        if self.scheme == "buttons":
            side = "Steer Right" if steer > 0.25 else "Steer Left" if steer < -0.25 else None
            if side != self.steer_held:
                self.lift(STEER)
                if side:
                    self.put(STEER, self.at(side))
                self.steer_held = side
        elif self.scheme == "wheel":
            self._wheel(steer)
        elif self.scheme == "tilt":
            self.tilt(steer)

    def _stick(self, name, x, y):
        c = self.at(name)
        radius = self.stick_radius.get(name, 100)
        if abs(x) < 0.01 and abs(y) < 0.01:
            self.lift(PEDAL)
            return
        self.put(PEDAL, (c[0] + radius * x, c[1] - radius * y))

    def _wheel(self, steer):
        c = self.at("Wheel")
        r = 0.8 * self.wheel_radius
        target = max(-115.0, min(115.0, steer * 120.0))
        if STEER not in self.fingers:
            self.wheel_angle = 0.0
            self.put(STEER, (c[0], c[1] - r))  # the top of the rim
            self.p.wait_frames(1)
        # The finger goes round the rim in steps a finger's drag makes between two frames.
        while abs(target - self.wheel_angle) > 1:
            step = max(-25.0, min(25.0, target - self.wheel_angle))
            self.wheel_angle += step
            phi = math.radians(90 - self.wheel_angle)
            self.put(STEER, (c[0] + r * math.cos(phi), c[1] - r * math.sin(phi)))
            self.p.wait_frames(1)

    def tilt(self, steer):
        """The phone turned like a steering wheel: its roll is steer * 30 degrees (less than the
        game's full lock when asked for less)."""
        roll = max(-1.0, min(1.0, steer)) * self.tilt_roll
        if self.p.width > self.p.height:  # landscape, screen turned 90: the roll is beta
            beta, gamma = roll, -70.0
        else:  # upright, held at 60 degrees: the roll comes from gamma
            beta = 60.0
            gamma = math.degrees(math.asin(max(-1, min(1, math.sin(math.radians(roll)) /
                                                       math.cos(math.radians(beta))))))
        self.p.call("DeviceOrientation.setDeviceOrientationOverride",
                    {"alpha": 0, "beta": beta, "gamma": gamma})


def parse_size(s):
    w, h = s.lower().split("x")
    return int(w), int(h)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--mode", type=int, default=0)
    ap.add_argument("--scheme", choices=sorted(SCHEMES), default="buttons")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--shots")
    ap.add_argument("--limit", type=float, default=420, help="wall seconds in the level at most")
    ap.add_argument("--tilt-roll", type=float, default=30.0,
                    help="degrees the player rolls the phone for a full turn")
    a = ap.parse_args()
    width, height = parse_size(a.size)
    exe = find_chromium()
    if not exe:
        print("no Chromium")
        return 1
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="furrow-touch-")
    server = serve(a.page)
    url = "http://127.0.0.1:%d/index.html?seed=%d" % (server.server_address[1], a.seed)
    browser = Browser(exe, profile, width, height)
    t_start = time.time()
    events = []

    def log(msg):
        line = "%6.1f  %s" % (time.time() - t_start, msg)
        events.append(line)
        print(line, flush=True)

    shot_no = [0]

    def shot(name):
        if not a.shots:
            return
        data, _ = page.screenshot()
        shot_no[0] += 1
        with open(os.path.join(a.shots, "%02d-%s.png" % (shot_no[0], name)), "wb") as f:
            f.write(data)

    won = False
    try:
        page = Page(browser, width, height)
        landscape = width > height
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True,
                   "screenOrientation": {"type": "landscapePrimary" if landscape else
                                         "portraitPrimary", "angle": 90 if landscape else 0}})
        me = Player(page, a.scheme, log)
        me.tilt_roll = a.tilt_roll
        if a.scheme == "tilt":
            me.tilt(0)  # a phone held level before the page loads: its readings arrive
        page.navigate(url)
        page.wait("typeof Module == 'object' && Module.calledRun && Module._furrow_scene_index() == 1"
                  " && Module._furrow_frame_count() > 0", "the main menu did not open", 120)
        page.wait_frames(5)
        # The first run: the name box.
        if me.shown("SaveNameButton"):
            me.tap("NameInput")
            page.call("Input.insertText", {"text": "Tess"})
            page.wait_frames(2)
            me.tap("SaveNameButton")
            page.wait_frames(5)
            log("name typed and saved")
        page.close_ad()
        shot("menu")
        # The settings: the control scheme, by a tap.
        me.tap("SettingsButton")
        page.wait("!isNaN(Module.ccall('furrow_object_position','number',['string','number'],"
                  "['Control0',0]))", "no control scheme buttons in the settings")
        page.wait_frames(3)
        caption = me.text("Control1")
        me.tap("Control%d" % SCHEMES[a.scheme])
        page.wait_frames(3)
        shot("settings")
        stored = page.pref_int("Control")
        log("settings: picked %s (stored Control = %s; the tilt button reads %r)" %
            (a.scheme, stored, caption))
        me.tap("SettingsCloseButton")
        page.wait_frames(3)
        page.close_ad()
        me.tap("PlayButton")
        page.wait_scene(2, "Play did not open the mode screen")
        page.wait_frames(3)
        page.close_ad()
        me.tap("ModeButton%d" % a.mode)
        page.wait_frames(3)
        me.tap("Mode%dLevel0" % a.mode)
        page.wait_frames(3)
        shot("modes")
        me.tap("NextButton")
        # The garage comes first on the way: its Next, as a player would press it.
        deadline = time.time() + 120
        while page.scene() != FARM and time.time() < deadline:
            page.close_ad()
            if me.shown("GarageNextButton"):
                shot("garage")
                me.tap("GarageNextButton")
                log("garage: Next")
            time.sleep(0.5)
        page.wait_scene(FARM, "Next did not start the level", 10)
        t0_game, t0_wall = me.game_time(), time.time()
        log("level started (game clock %.1f)" % t0_game)
        won, end = play_level(page, me, log, shot, a.limit)
        if won:
            log("WON: won after %.1f game s, %.1f wall s (win panel at %.1f game s)" %
                (end[0] - t0_game, end[1] - t0_wall, me.game_time() - t0_game))
        else:
            log("not won after %.1f game s, %.1f wall s" % (me.game_time() - t0_game,
                                                            time.time() - t0_wall))
        shot("end")
    except Failure as e:
        log("FAIL " + str(e))
        log("scene %s" % page.scene())
        shot("failed")
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0 if won else 1


def play_level(page, me, log, shot, limit):
    me.stick_radius = {}
    me.wheel_radius = 100
    start = time.time()
    phase = None
    last_card = None
    stuck_since = None
    last_pos = None
    backing_until = 0
    next_shot = 0
    won_at = None  # game and wall clocks when the win sequence began (the HUD goes)
    while time.time() - start < limit:
        if me.shown("Winpanel"):
            shot("won")
            return True, won_at or (me.game_time(), time.time())
        if phase and won_at is None and not me.shown("PauseBtn") and not me.shown("Pausepanel") \
                and not me.shown("SettingPanel"):
            won_at = (me.game_time(), time.time())
            log("the win sequence began")
            me.lift_all()
        if won_at:
            time.sleep(0.3)
            continue
        card = me.text("ObjectiveText")
        if card != last_card:
            log("task card: %r %s" % (card, me.text("ObjectiveProgress")))
            last_card = card
        if time.time() > next_shot:
            shot("play")
            next_shot = time.time() + 20
        # A task button on screen: take the fingers off, tap it.
        task = next((t for t in TASKS if me.shown(t)), None)
        if os.environ.get("TOUCH_TRACE"):
            log("trace: task %s pin %s tip %s dist %r fingers %s" % (
                task, me.at("Pin"), me.at("Tip"), me.text("Distance"), me.fingers))
        if task:
            if me.shown("VehicleUi"):
                me.drive(0, 0, brake=True)
                page.wait_frames(10)
            me.lift_all()
            if me.tap(task):
                log("tapped %s (%s)" % (task, me.text(task)))
                page.wait_frames(10)
            continue
        walking = me.shown("TpsControls")
        driving = me.shown("VehicleUi")
        if not walking and not driving:
            me.lift_all()
            time.sleep(0.2)
            continue
        now_phase = "walk" if walking else "drive"
        if now_phase != phase:
            me.lift_all()
            phase = now_phase
            log("now " + phase)
            if driving:
                me.wheel_radius = radius_of(page, "Wheel") or 100
                me.stick_radius["Stick"] = radius_of(page, "Stick") or 100
                shot("driving")
            else:
                me.stick_radius["Stick"] = radius_of(page, "Stick") or 100
        tool = next((t for t in TOOLS if me.shown(t)), None)
        if tool and driving:
            if me.tap(tool):
                log("tapped %s (%s)" % (tool, me.text(tool)))
            continue
        # Where the marker says to go.
        pin = me.at("Pin")
        tip = me.at("Tip")
        arrow = tip is not None and me.shown("Arrow")
        dist_text = me.text("Distance")
        if not pin:
            # Nothing to follow: a task is running (refuel, unload...): stand still.
            me.drive(0, 0) if driving else me.lift_all()
            time.sleep(0.3)
            continue
        cx, cy = page.width / 2, page.height / 2
        if arrow:
            dx, dy = tip[0] - pin[0], tip[1] - pin[1]
            ang = math.atan2(-dy, dx)  # up positive
            steer = 1.0 if dx > 0 else -1.0
            ahead = math.sin(ang) > 0.3
        else:
            steer = max(-1.0, min(1.0, 2.5 * (pin[0] - cx) / (page.width / 2)))
            ahead = True
        try:
            metres = float(dist_text.rstrip("m").strip())
        except ValueError:
            metres = 50.0
        if walking:
            # The stick pushed towards the pin: up is ahead on the screen.
            if arrow:
                # At an edge the target is behind: the thumb pulls back and to its side.
                v = (math.cos(ang), min(math.sin(ang), -0.6))
            else:
                # The pin above the screen's centre is ahead; below it the farmer would turn.
                v = (max(-1, min(1, (pin[0] - cx) / (page.width / 3))), 1.0)
            n = math.hypot(*v)
            me._stick("Stick", v[0] / n, v[1] / n)
            time.sleep(0.1)
            continue
        # Stuck against something: back off with the steering the other way.
        pos = page.position("Tractor *")
        if time.time() < backing_until:
            me.drive(-steer, 0, brake=True)
            time.sleep(0.15)
            continue
        if pos and last_pos and math.dist(pos, last_pos) < 0.05 and me.fingers.get(PEDAL):
            stuck_since = stuck_since or time.time()
            if time.time() - stuck_since > 3:
                log("stuck at %s: backing off" % [round(v, 1) for v in pos])
                backing_until = time.time() + 2.5
                stuck_since = None
        else:
            stuck_since = None
        last_pos = pos
        # Slow for a target close by that is not ahead.
        throttle = 1.0
        if not ahead and metres < 12:
            throttle = 0.0 if int(time.time() * 3) % 2 else 1.0
        elif abs(steer) > 0.8 and metres < 8:
            throttle = 0.0 if int(time.time() * 4) % 2 else 1.0
        me.drive(steer, throttle)
        time.sleep(0.1)
    shot("timeout")
    return False, None


def radius_of(page, name):
    """Half a round control's drawn width on the screen."""
    got = page.js("Module.ccall('furrow_object_position','number',['string','number'],[%s,4])"
                  % json.dumps(name))
    return got / 2 if got else None


if __name__ == "__main__":
    sys.exit(main())
