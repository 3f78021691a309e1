#!/usr/bin/env python3
"""Writes Stackyard's authored game into content/: the scene, the carrier, prop,
coin and obstacle templates, the level templates and the assets.

    python3 tools/generate_content.py [--out DIR] [--only-level N]

The JSON it writes is committed; run this after changing it and check the tree
with `build/debug/app/stackyard check content`. `--only-level N` writes a tree
whose level list holds level N alone (for measuring one level in the
simulator). Standard library only.

World: y up, z forward (up the screen), x right. Carriers start at z = 0
(opponent A left, the player in the middle, opponent B right); every level has
its three building sites further up and its supply zones in between.
"""

import argparse
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_kit import (box_collider, comp, coverage, disc, image, mesh, obj, press, rect, stretch,  # noqa: E402
                         template_ref, text, widget, write_json, write_png)

# ---------------------------------------------------------------------------
# Look

BRICK, METAL, WOOD = "#c4553a", "#8e9fae", "#c8924a"
KIND_NAMES = ["Brick", "Metal", "Wood"]
KIND_COLOURS = [BRICK, METAL, WOOD]
# Paint colours: houseColorList and houseMaterialList by colour index.
HOUSE = [("Coral", "#ef6f6c"), ("Sunflower", "#f4c542"), ("Mint", "#4fc98a"),
         ("Sky", "#4aa3ee"), ("Plum", "#b07ad8")]
PLAYER_COLOUR = "#2f6fe4"
OPPONENTS = [  # template file, name, colour, carrier index
    ("templates/opponent_orange.json", "Rosa", "#f08a24", 2),
    ("templates/opponent_purple.json", "Milo", "#9b4fd6", 3),
]

# Where the carriers start (the scene's spawn points, in personPrefabList order).
SPAWN_X = [-4.5, 0.0, 4.5]
SPAWN_Z = 0.0

# Play values (tuned with tools/measure_race.py).
PLAYER_MOVEMENT_SPEED = 1.5      # "yDir" while a finger is down (the shop's speed boost sets 2)
RUN_PACE = 1.6                   # metres a second per unit of "yDir"
PLAYER_SLOTS = 30                # the carry boost raises maxCollectCount to 30
PLAYER_MAX_COLLECT = 10
OPPONENT_SPEED = 2.8             # metres a second
OPPONENT_ACCELERATION = 10.0
# The rivals' human slips (EnemyDisplay): a pause before setting off for a new
# prop, and now and then a prop of a kind their house does not need next.
# Twelve slots: an opponent heads home once it holds 11 or 12 (it never does
# with 10 or fewer), so how many trips a house takes hardly varies. Paint goes
# home in trips of `paintPerTrip` units (one a piece, five a paint), so a paint
# house grows as the race goes instead of all at once at its end.
RIVALS = dict(slots=12, speed=2.4, hesitateChance=0.5, hesitateSeconds=0.6, wrongPickChance=0.03,
              paintPerTrip=5)
WALL_OPEN_COUNT = 1.05
CARRY_PRICE, SPEED_PRICE = 150, 100
CAMERA_DISTANCE, CAMERA_HEIGHT = 11.5, 13.0
# Metres ahead of the player the camera looks: the houses sit below the HUD
# strip instead of under it.
CAMERA_LOOK_AHEAD = 6.0
# The screen shape whose side-to-side reach every narrower screen gets: a
# little wider than 540x960, whose view alone cuts the corners of the outer
# zones at the start.
FIT_ASPECT = 0.62


def materials():
    assets = [
        ("Brick", BRICK), ("Metal", METAL), ("Wood", WOOD),
        ("Ground", "#cfb98e"), ("Path", "#e6dcc2"), ("Wall", "#8a8f96"),
        ("Grass", "#86b04f"), ("Leaves", "#5f9a3c"), ("Trunk", "#7a5534"), ("Deck", "#b9a67e"),
        ("Ramp", "#a99870"),
        ("PlayerBody", PLAYER_COLOUR), ("Visor", "#1d2433"),
        ("Glass", "#dfe9ef"), ("PaintFill", "#ffffff"), ("Bucket", "#9aa4ad"),
        ("Coin", "#f6c343"), ("Pin", "#ffd43b"), ("GoPin", "#39d98a"),
        ("Crate", "#b07a3c"), ("Barrier", "#e8443a"), ("BarrierStripe", "#f4f4f4"),
        ("Flag", "#ffffff"), ("FinishPad", "#f7f3e8"), ("Gem", "#58d0e8"),
        ("Plaster", "#f1ede4"), ("RoofTile", "#c8553f"),
    ]
    for k, name in enumerate(KIND_NAMES):
        assets.append((name + "Pad", blend(KIND_COLOURS[k], "#ffffff", 0.45)))
    assets.append(("PaintPad", "#e9e4f2"))
    for name, colour in HOUSE:
        assets.append((name, colour))
        assets.append(("Pale" + name, blend(colour, "#ffffff", 0.7)))
    for _, name, colour, _ in OPPONENTS:
        assets.append((name + "Body", colour))
    # Each building site's own model materials: its owner tints them.
    for index in (1, 2, 3):
        assets.append(("Site%d" % index, "#b8b8b8"))
    return {"assets": [{"name": n, "type": "Material", "fields": {"color": c}} for n, c in assets]
            + theme_materials()}


def blend(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def animators():
    player = {
        "parameters": [{"name": "Run", "type": "trigger"}, {"name": "yDir", "type": "float"}],
        "states": [
            {"name": "Idle", "motion": "Stand"},
            # Stand, walk or run by "yDir", moving forward at that pace.
            {"name": "Locomotion", "blendParameter": "yDir", "rootMotionPace": RUN_PACE,
             "paceParameter": "yDir",
             "blend": [{"motion": "Stand", "threshold": 0}, {"motion": "Walk", "threshold": 1},
                       {"motion": "Run", "threshold": 2}]},
        ],
        "transitions": [{"from": "Any", "to": "Locomotion", "trigger": "Run", "duration": 0.1}],
        "defaultState": "Idle",
    }
    opponent = {
        "parameters": [{"name": "Run", "type": "trigger"}, {"name": "Idle", "type": "trigger"}],
        "states": [{"name": "Idle", "motion": "Stand"}, {"name": "Run", "motion": "Run"}],
        "transitions": [
            {"from": "Any", "to": "Run", "trigger": "Run", "duration": 0.1},
            {"from": "Any", "to": "Idle", "trigger": "Idle", "duration": 0.1},
        ],
        "defaultState": "Idle",
    }
    return {"assets": [
        {"name": "RunnerAnimator", "type": "AnimationGraph", "fields": player},
        {"name": "OpponentAnimator", "type": "AnimationGraph", "fields": opponent},
    ]}


def sounds():
    return {"assets": [
        {"name": "Collect", "type": "SoundClip", "fields": {"path": "audio/collect.wav", "volume": 0.8}},
        # A run of deliveries climbs a semitone a piece, as the pickups do.
        {"name": "Drop", "type": "SoundClip",
         "fields": {"path": "audio/drop.wav", "volume": 0.9, "rise": 1.0, "riseWithin": 0.6,
                    "riseMost": 12.0}},
    ] + feedback_sounds() + music_sounds()}


# The sounds FeedbackManager plays, all from tools/make_sounds. The win is the
# loudest moment of a level; the fail stays well below it.
FEEDBACK_SOUNDS = [("Coins", "coins", 0.8), ("Win", "win", 1.0), ("Fail", "fail", 0.7),
                   ("Click", "click", 0.7), ("Beep", "beep", 0.7), ("Go", "go", 0.8),
                   ("CountTick", "count_tick", 0.55), ("CountChime", "count_chime", 0.8)]
# The finish panel's count-up climbs a semitone a tick, as the pickups do.
FEEDBACK_SOUND_RISE = {"CountTick": {"rise": 1.0, "riseWithin": 0.3, "riseMost": 12.0}}
MUSIC_VOLUME = 0.35


def feedback_sounds():
    return [{"name": name, "type": "SoundClip",
             "fields": {"path": "audio/%s.wav" % file, "volume": volume, **FEEDBACK_SOUND_RISE.get(name, {})}}
            for name, file, volume in FEEDBACK_SOUNDS]


# The music: 16 bars at 120 beats a minute (32 s) sequenced by the game from
# four one-note sounds. Semitones are from the sound's own note: A2 for the
# bass, A4 for the lead. The form is A (sparse), A, B, A' over the chords.
MUSIC_INSTRUMENTS = [("MusicBass", "bass"), ("MusicLead", "lead"), ("MusicKick", "kick"),
                     ("MusicShaker", "shaker")]
BASS, LEAD, KICK, SHAKER = range(4)
EIGHTH = 0.25
CHORDS = {  # bass root from A2, then the chord's voicing from A4 around middle C
    "C": (3, (-9, -5, -2)), "Am": (0, (-9, -5, 0)), "F": (-4, (-9, -4, 0)),
    "G": (-2, (-7, -2, 2)), "Em": (-5, (-5, -2, 2)),
}
BASS_FIGURE = (0, 12, 7, 12, 0, 12, 7, 12)  # on the eighths of a bar
# Melodies: per bar, (eighth, semitones from A4) in C major pentatonic and chord tones.
MELODY_A = [[(0, 10), (2, 7), (3, 10), (4, 12), (6, 10)],
            [(0, 7), (2, 3), (3, 7), (4, 12), (6, 7)],
            [(0, 12), (2, 10), (3, 12), (4, 15), (6, 12)],
            [(0, 10), (2, 5), (4, 7), (5, 5), (6, 2)]]
MELODY_A2 = MELODY_A[:3] + [[(0, 10), (2, 12), (3, 10), (4, 5), (6, 7), (7, 5)]]
MELODY_B = [[(0, 3), (1, 5), (2, 7), (4, 12), (6, 7)],
            [(0, 5), (1, 7), (2, 10), (4, 14), (6, 10)],
            [(0, 7), (2, 10), (4, 14), (6, 10)],
            [(0, 12), (2, 10), (3, 7), (4, 3), (6, 0)]]
MUSIC_FORM = [  # chords of four bars, the melody over them, whether it is sparse
    (("C", "Am", "F", "G"), MELODY_A, True),
    (("C", "Am", "F", "G"), MELODY_A, False),
    (("F", "G", "Em", "Am"), MELODY_B, False),
    (("C", "Am", "F", "G"), MELODY_A2, False),
]


def music_notes():
    notes = []

    def note(at, sound, semitones, gain):
        notes.append({"at": round(at, 4), "sound": sound, "semitones": semitones, "gain": gain})

    bar = 0
    for chords, melody, sparse in MUSIC_FORM:
        for chord, tune in zip(chords, melody):
            start = bar * 8 * EIGHTH
            root, voicing = CHORDS[chord]
            for eighth, step in enumerate(BASS_FIGURE):
                note(start + eighth * EIGHTH, BASS, root + step, 0.6 if eighth % 2 == 0 else 0.4)
            for beat in (2, 6):  # the chord on the off-beats, strummed
                for k, semis in enumerate(voicing):
                    note(start + beat * EIGHTH + 0.012 * k, LEAD, semis, 0.2)
            for eighth in (0, 4):
                note(start + eighth * EIGHTH, KICK, 0, 0.75)
            for eighth in range(8):
                if eighth % 2 == 1 or not sparse:
                    note(start + eighth * EIGHTH, SHAKER, 0, 0.22 if eighth % 2 == 1 else 0.1)
            for eighth, semis in tune:
                if not sparse or eighth in (0, 4):
                    note(start + eighth * EIGHTH, LEAD, semis, 0.5)
            bar += 1
    return notes, bar * 8 * EIGHTH


def music_sounds():
    notes, seconds = music_notes()
    instruments = [{"name": name, "type": "SoundClip", "fields": {"path": "audio/%s.wav" % file}}
                   for name, file in MUSIC_INSTRUMENTS]
    return instruments + [{"name": "Music", "type": "SoundClip", "fields": {
        "sounds": [name for name, _ in MUSIC_INSTRUMENTS], "notes": notes, "seconds": seconds}}]


def feedback_objects():
    """The feedback manager (effects and haptics) and the music, which loops from
    the start; the sound toggle mutes both with everything else."""
    feedback = obj("Feedback", comps=[
        comp("SoundPlayer", id="feedbackSource", volume=1.0),
        comp("FeedbackManager", source="feedbackSource", coinSound="Coins", winSound="Win",
             failSound="Fail", clickSound="Click", countdownSound="Beep", goSound="Go",
             pickUpPop="pickUpPop", deliverySparkles="deliverySparkles", misfitPuff="misfitPuff",
             winCoins="winCoins"),
    ], children=feedback_effects())
    music = obj("Music", comps=[comp("SoundPlayer", clip="Music", volume=MUSIC_VOLUME, loop=True,
                                     playOnAwake=True)])
    return [feedback, music]


PROP_FLYERS = 8


def prop_flights():
    """Picked-up props fly from the pad into the carrier's stack (PropFlights):
    a few flyers drawn like a carried piece, put to use in turn."""
    flyers = [obj("Flyer%d" % k, id="propFlyer%d" % k, active=False, scale=(0.55, 0.18, 0.4),
                  comps=[prop_model("Brick")]) for k in range(PROP_FLYERS)]
    return obj("PropFlights", comps=[comp("PropFlights", flyers=["propFlyer%d" % k for k in range(PROP_FLYERS)],
                                          seconds=0.3, arc=0.9)], children=flyers)


FLAGS = [("FlagBlue", ["#2f6fe4", "#ffffff", "#2f6fe4"]),
         ("FlagSun", ["#f4c542", "#ef6f6c", "#f4c542"]),
         ("FlagLeaf", ["#4fc98a", "#ffffff", "#9b4fd6"])]


def sprites_assets():
    assets = [
        {"name": "TouchRing", "type": "Sprite", "fields": {"image": "sprites/touch_ring.png"}},
        {"name": "TouchDot", "type": "Sprite", "fields": {"image": "sprites/touch_dot.png"}},
        {"name": "CoinIcon", "type": "Sprite", "fields": {"image": "sprites/coin.png"}},
        {"name": "MenuGlow", "type": "Sprite", "fields": {"image": "sprites/menu_glow.png"}},
        {"name": "EdgePointer", "type": "Sprite", "fields": {"image": "sprites/edge_pointer.png"}},
        {"name": "Disc", "type": "Sprite", "fields": {"image": "sprites/disc.png"}},
        {"name": "Gear", "type": "Sprite", "fields": {"image": "sprites/gear.png"}},
        {"name": "Standard", "type": "CanvasTemplate", "fields": {"mainManuBackground": "MenuGlow"}},
    ]
    for name, _ in FLAGS:
        assets.append({"name": name, "type": "Sprite",
                       "fields": {"image": "sprites/" + name.lower() + ".png"}})
    return {"assets": assets}


def edge_pointer(size):
    """A wedge at the right-hand edge pointing right, round the middle of the
    square: turned about the middle, it points at what the edge arrow leads to."""
    tip, base, half = size - 2.0, size * 0.66, size * 0.26

    def inside(x, y):
        # Within the triangle (base, c - half), (base, c + half), (tip, c).
        if x < base or x > tip:
            return False
        reach = half * (tip - x) / (tip - base)
        return abs(y - size / 2) <= reach

    def shade(x, y):
        hits = sum(inside(x - 0.5 + (i + 0.5) / 4, y - 0.5 + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return (1, 1, 1, hits / 16)

    return shade


def draw_sprites(root):
    size = 96
    c = size / 2
    write_png(root, "sprites/touch_ring.png", size, size,
              lambda x, y: (1, 1, 1, min(disc(c, c, 44)(x, y), 1 - disc(c, c, 34)(x, y)) * 0.95))
    write_png(root, "sprites/touch_dot.png", size, size,
              lambda x, y: (1, 1, 1, max(disc(c, c, 26)(x, y),
                                         0.45 * min(disc(c, c, 46)(x, y), 1 - disc(c, c, 38)(x, y)))))

    def coin(x, y):
        outer = disc(c, c, 44)(x, y)
        inner = disc(c, c, 34)(x, y)
        shine = disc(c - 10, c - 10, 10)(x, y) * 0.5
        r, g, b = 0.96, 0.76, 0.26
        if inner > 0:
            r, g, b = 1.0, 0.84 + 0.1 * shine, 0.35 + 0.4 * shine
        return (r, g, b, outer)

    write_png(root, "sprites/coin.png", size, size, coin)
    write_png(root, "sprites/edge_pointer.png", size, size, edge_pointer(size))
    write_png(root, "sprites/disc.png", size, size, lambda x, y: (1, 1, 1, disc(c, c, 46)(x, y)))
    def gear(x, y):
        # A cog of eight teeth with a hole in the middle.
        dx, dy = x - c, y - c
        r, angle = math.hypot(dx, dy), math.atan2(dy, dx)
        tooth = 0.5 + 0.5 * math.cos(angle * 8)
        edge = 30 + 12 * min(1.0, max(0.0, (tooth - 0.35) * 3))
        return (1, 1, 1, min(coverage(edge - r), coverage(r - 13)))

    write_png(root, "sprites/gear.png", size, size, gear)
    write_png(root, "sprites/menu_glow.png", 64, 128,
              lambda x, y: (1, 1, 1, 0.55 * (1 - y / 128.0) ** 2))
    for name, stripes in FLAGS:
        cols = [tuple(int(s[i:i + 2], 16) / 255 for i in (1, 3, 5)) for s in stripes]
        write_png(root, "sprites/" + name.lower() + ".png", 72, 48,
                  lambda x, y, cols=cols: (*cols[min(2, int(y // 16))], 1))


# ---------------------------------------------------------------------------
# Carriers

def stack_slots(count, prefix, height0=0.35, step=0.2):
    """Stack slots on the back, one above the other, free (inactive); each shows
    the model of the kind it carries."""
    return [obj("%s%02d" % (prefix, i), id="%s%02d" % (prefix, i), active=False,
                pos=(0, height0 + step * i, 0), scale=(0.55, 0.18, 0.4),
                comps=[prop_model("Brick"), comp("PropTyper"), kind_look()])
            for i in range(count)]


def tank(prefix):
    """The paint tank on the back: an open frame round the fill body, whose
    height shows the fill (blend shape 0: 0 empty, 100 full) in the paint's colour."""
    posts = [obj("Post%d" % i, pos=(x, 0, z), scale=(0.05, 0.5, 0.05), comps=[mesh("Cube", "Wall")])
             for i, (x, z) in enumerate([(-0.26, -0.26), (0.26, -0.26), (-0.26, 0.26), (0.26, 0.26)])]
    return obj("Tank", id=prefix + "Tank", active=False, pos=(0, 1.05, -0.62), children=[
        obj("Base", pos=(0, -0.52, 0), scale=(0.62, 0.03, 0.62), comps=[mesh("Cylinder", "Wall")]),
        obj("Lid", pos=(0, 0.52, 0), scale=(0.62, 0.02, 0.62), comps=[mesh("Cylinder", "Glass")]),
        *posts,
        obj("Fill", id=prefix + "Fill", active=False, scale=(0.5, 0.5, 0.5),
            comps=[comp("MorphRenderer", id=prefix + "FillMesh", mesh="Cylinder", material="PaintFill",
                        morphWeights=[0.0])]),
    ])


def spacing(prefix):
    """Two carriers at one spot are drawn side by side, not inside each other
    (CarrierSpacing moves only what is drawn: the race runs as it would)."""
    return comp("CarrierSpacing", parts=[prefix + "Look", prefix + "Stack", prefix + "Tank"], distance=1.1,
                speed=2.5)


def character_body(prefix, body_material):
    """A capsule body with a visor that shows where it faces, under a look that
    squashes on pick-ups and deliveries; a dust trail and a shadow beside it."""
    return [look([character_model(prefix, body_material)], id=prefix + "Look"), dust_trail()]


def confetti():
    """Shown when the player wins: one burst of confetti from above the head
    (small: the screen's own confetti is the big one, and the house must show)."""
    return obj("Confetti", id="confetti", active=False, pos=(0, 2.4, 0), comps=[
        emitter("Cube", CONFETTI_COLOURS, burstCount=40, burstOnActivate=True, lifetime=2.4,
                lifetimeJitter=0.3, speed=8.0, speedJitter=0.6, spread=55, gravity=6.0, drag=1.6,
                startSize=0.1, endSize=0.07, spinSpeed=720, maxParticles=120, seed=7)])


def next_out_marker():
    """Over the top of the player's stack, facing the camera: the piece the
    house takes next (NextOutMarker moves it)."""
    # The marker moves a plain object holding the label, so the label's own
    # widgets stay still and the UI has nothing to lay out again.
    badge = obj("Badge", comps=[
        rect(size=(1.7, 0.46)), comp("Canvas", worldSpace=True), image("#000000c0", press_target=False),
        *under_panels()],
        children=[widget("Text", stretch(), [text("NEXT OUT", 0.3, "#ffe08a")]),
                  # A small wedge under the badge pointing down at the piece.
                  widget("Tip", rect((0.5, 0), size=(0.5, 0.5)),
                         [image("#000000c0", sprite="EdgePointer", press_target=False)], rot=(0, 0, -90))])
    return obj("NextOut", id="nextOut", active=False, children=[badge])


def player_template():
    slots = stack_slots(PLAYER_SLOTS, "slot")
    you = obj(
        "You", id="you", tag="Player",
        comps=[
            comp("CapsuleVolume", radius=0.4, height=1.8, center=[0, 0.9, 0]),
            comp("CharacterBody"),
            comp("Animator", controller="RunnerAnimator"),
            comp("AnimatorDisplay"),
            shadow(0.62, 0.38),
            comp("CarryPose", look="youBodyMesh"),
            comp("NextOutMarker", player="you", marker="nextOut", lift=0.62, nearer=1.6),
            comp("PlayerDisplay", movementSpeed=PLAYER_MOVEMENT_SPEED, myIndex=1, myFloor=0,
                 maxCollectCount=PLAYER_MAX_COLLECT, fillExponent=1, myMesh="youBodyMesh",
                 myTank="youTank", paintFill="youFillMesh", myMoneyText="moneyPoint",
                 confettiVfx="confetti", myCollectPos=[s["id"] for s in slots]),
            spacing("you"),
        ],
        children=character_body("you", "PlayerBody") + [
            obj("Stack", id="youStack", pos=(0, 0, -0.62), comps=[comp("StackSway")], children=slots),
            tank("you"),
            obj("MoneyPoint", id="moneyPoint", pos=(0, 2.7, 0)),
            confetti(),
            next_out_marker(),
        ])
    # The camera rides in the player's template, beside (not under) the
    # character: it follows the character's position without turning with it,
    # so screen up stays world forward and the drag steers as it looks.
    camera = obj("Camera", tag="MainCamera", pos=(0, CAMERA_HEIGHT, -CAMERA_DISTANCE), rot=(52, 0, 0),
                 comps=[comp("Camera", fieldOfView=60, nearClip=0.3, farClip=200, backgroundColor="#9fd3f0"),
                        comp("SmoothFollow", target="you", distance=CAMERA_DISTANCE, height=CAMERA_HEIGHT,
                             heightDamping=3.0, rotationDamping=0.0, lookAhead=CAMERA_LOOK_AHEAD),
                        comp("CameraPunch"),
                        # A narrow or tall phone sees the yard's whole width too.
                        comp("CameraDisplay", fitAspect=FIT_ASPECT)])
    return {"root": obj("PlayerRig", children=[you, camera])}


def opponent_template(name, colour_material, index):
    prefix = name.lower()
    slots = stack_slots(int(RIVALS["slots"]), prefix + "Slot")
    return {"root": obj(
        name, id=prefix, tag="Enemy",
        comps=[
            comp("NavAgent", speed=RIVALS["speed"], acceleration=OPPONENT_ACCELERATION,
                 turnSpeed=720, arrivalDistance=0.05, radius=0.4, height=1.8),
            comp("DynamicBody", kinematic=True, useGravity=False),
            # A trigger, so opponents reach props and sites without shoving the player.
            comp("CapsuleVolume", isTrigger=True, radius=0.4, height=1.8, center=[0, 0.9, 0]),
            comp("Animator", controller="OpponentAnimator", followRootMotion=False),
            shadow(0.62, 0.38),
            comp("CarryPose", look=prefix + "BodyMesh"),
            comp("EnemyDisplay", myIndex=index, myFloor=0, myMesh=prefix + "BodyMesh",
                 myTank=prefix + "Tank", paintFill=prefix + "FillMesh",
                 myCollectPos=[s["id"] for s in slots], hesitateChance=RIVALS["hesitateChance"],
                 hesitateSeconds=RIVALS["hesitateSeconds"], wrongPickChance=RIVALS["wrongPickChance"],
                 paintPerTrip=int(RIVALS["paintPerTrip"])),
            spacing(prefix),
        ],
        children=character_body(prefix, colour_material) + [
            obj("Stack", id=prefix + "Stack", pos=(0, 0, -0.62), comps=[comp("StackSway")], children=slots),
            tank(prefix),
        ])}


# ---------------------------------------------------------------------------
# Feel: particles, shadows, squash and sway

CONFETTI_COLOURS = ["#ef6f6c", "#f4c542", "#4fc98a", "#5aa9e6", "#9b4fd6", "#ffffff"]
PROP_SHADOW_LIFT = -0.19  # a prop's pivot is its middle, 0.22 up; the pad's top is 0.03 up


def emitter(mesh_name, colours, **fields):
    return comp("ParticleEmitter", mesh=mesh_name, colors=colours, **fields)


def shadow(radius, strength, lift=0.0):
    return comp("BlobShadow", radius=radius, strength=strength, lift=lift)


# Headwear tells the carriers apart as much as their colours do.
HEADWEAR = {"you": "HardHat", "rosa": "Hair", "milo": "Beanie"}
KIND_PARTS = ["Brick", "Bar", "Plank"]  # by kind index: brick, metal, wood
# A house's pieces by kind index: brick, metal, wood, paint. A piece's kind is
# authored and never changes, so its part is written with it.
PIECE_PARTS = ["BrickCourse", "MetalSheet", "WoodBoards", "PlasterBlock"]


def models_assets():
    return {"assets": [
        {"name": "Character", "type": "Model", "fields": {"path": "models/character.glb"}},
        {"name": "Props", "type": "Model", "fields": {"path": "models/props.glb"}},
        {"name": "Pieces", "type": "Model", "fields": {"path": "models/pieces.glb"}},
        {"name": "House", "type": "Model", "fields": {"path": "models/house.glb"}},
    ]}


def character_model(prefix, body_material):
    """The builder model in the carrier's colour, wearing its own headwear; the
    animator above picks its clips, and CarryPose raises its arms."""
    wear = HEADWEAR[prefix]
    return obj("Body", id=prefix + "Body", comps=[
        comp("ModelRenderer", id=prefix + "BodyMesh", model="Character", material=body_material,
             hiddenParts=[h for h in HEADWEAR.values() if h != wear])])


def prop_model(part, material=None):
    fields = dict(model="Props", part=part)
    if material:
        fields["material"] = material
    return comp("ModelRenderer", **fields)


def kind_look():
    return comp("KindLook", parts=KIND_PARTS)


def look(children, id=None):
    """A character's drawn parts, which squash and stretch about the feet."""
    return obj("Look", id=id, comps=[comp("SquashStretch")], children=children)


def dust_trail():
    """Puffs kicked up behind the feet, a few every metre run."""
    return obj("Dust", pos=(0, 0.08, -0.25), comps=[
        emitter("Sphere", ["#e9dfc870", "#f2ebdc60"], perMetre=2.2, burstCount=0, lifetime=0.5,
                lifetimeJitter=0.4, speed=0.7, spread=70, gravity=-0.6, drag=2.5,
                startSize=0.16, endSize=0.42, radius=0.15, maxParticles=40)])


def feedback_effects():
    """The world-space emitters FeedbackManager bursts where things happen."""
    return [
        obj("PickUpPop", id="pickUpPop", comps=[
            emitter("Sphere", ["#ffffff", "#fff2b8"], burstCount=8, lifetime=0.35, speed=3.2,
                    spread=75, gravity=7.0, startSize=0.17, endSize=0.0, seed=11)]),
        obj("DeliverySparkles", id="deliverySparkles", comps=[
            emitter("Cube", ["#fff6b0", "#ffffff", "#ffd24a"], burstCount=10, lifetime=0.55,
                    speed=3.6, spread=80, gravity=4.0, drag=1.0, startSize=0.13, endSize=0.02,
                    spinSpeed=540, seed=13)]),
        obj("MisfitPuff", id="misfitPuff", comps=[
            emitter("Sphere", ["#efe9dec0", "#f4c542d0"], burstCount=12, lifetime=0.55, speed=2.2,
                    spread=180, drag=3.0, startSize=0.3, endSize=0.5, seed=17)]),
        obj("WinCoins", id="winCoins", comps=[
            emitter("Cylinder", ["#f4c542", "#ffd86a"], burstCount=16, lifetime=1.2, speed=7.5,
                    speedJitter=0.3, spread=60, gravity=13.0, startSize=0.2, endSize=0.16,
                    spinSpeed=600, seed=19)]),
    ]


# ---------------------------------------------------------------------------
# Props, coin, obstacles

def material_prop_template():
    # A brick-shaped block; its zone gives it its kind and the level dresses it.
    scale = (0.8, 0.42, 0.55)
    return {"root": obj(
        "MaterialProp", tag="Collect", scale=scale,
        comps=[prop_model("Brick"), kind_look(),
               box_collider(size=(1.1 / scale[0], 1.2 / scale[1], 1.1 / scale[2]), trigger=True),
               comp("PropTyper"),
               comp("PropDisplay", startScale=list(scale)),
               shadow(0.75, 0.3, lift=PROP_SHADOW_LIFT)])}


def paint_prop_template():
    scale = (0.62, 0.32, 0.62)
    return {"root": obj(
        "PaintProp", tag="Collect", scale=scale,
        comps=[prop_model("Bucket", "Bucket"),
               box_collider(size=(1.1 / scale[0], 1.2 / scale[1], 1.1 / scale[2]), trigger=True),
               comp("PropTyper", myIndex=3),
               shadow(0.85, 0.3, lift=PROP_SHADOW_LIFT),
               comp("PropDisplay", startScale=list(scale), paint=True, myPaintMesh="paintMesh")],
        children=[obj("Paint", pos=(0, 1.0, 0), scale=(0.86, 0.35, 0.86),
                      comps=[comp("MorphRenderer", id="paintMesh", mesh="Sphere",
                                  material="PaintFill")])])}


def coin_template():
    # Pops up over the player for each reward and retires itself after 2 s.
    return {"root": obj("Coin", rot=(90, 0, 0), scale=(0.5, 0.06, 0.5),
                        comps=[mesh("Cylinder", "Coin"), comp("Disable")])}


def obstacle_templates():
    crate = {"root": obj("Crate", pos=(0, 0, 0), children=[
        obj("Box", pos=(0, 0.45, 0), scale=(0.9, 0.9, 0.9),
            comps=[mesh("Cube", "Crate"), box_collider()])],
        comps=[comp("NavBlocker")])}
    barrier = {"root": obj("Barrier", comps=[comp("NavBlocker")], children=[
        obj("Bar", pos=(0, 0.5, 0), scale=(2.2, 0.35, 0.3), comps=[mesh("Cube", "Barrier"), box_collider()]),
        obj("Stripe", pos=(0, 0.5, -0.16), scale=(0.5, 0.36, 0.02), comps=[mesh("Cube", "BarrierStripe")]),
        obj("LegL", pos=(-0.9, 0.2, 0), scale=(0.15, 0.4, 0.5), comps=[mesh("Cube", "Wall"), box_collider()]),
        obj("LegR", pos=(0.9, 0.2, 0), scale=(0.15, 0.4, 0.5), comps=[mesh("Cube", "Wall"), box_collider()]),
    ])}
    return {"templates/obstacles/crate.json": crate, "templates/obstacles/barrier.json": barrier}


# ---------------------------------------------------------------------------
# Levels

class Ids:
    """Unique ids within one file."""

    def __init__(self):
        self.used = {}

    def __call__(self, base):
        n = self.used.get(base, 0)
        self.used[base] = n + 1
        return base if n == 0 else "%s%d" % (base, n + 1)


INK = "#24242e"  # world labels stand on the light yard: dark text reads best


def world_label(name, id, value, size, pos, colour=INK, rot=(40, 0, 0), width=3.0,
                icon=None, active=True, rich=True, pixels=20, keep_on_screen=False, label_id=None):
    """A label standing in the level: a world canvas whose own text is the label.
    Its text reads `pixels` tall as on a 540x960 screen at any distance
    (SteadyLabel); `size` and `width` only give its proportions."""
    children = []
    if icon:
        children.append(widget("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(size, size), pos=(0.05, 0)),
                               [icon]))
    label = outlined(text(value, size=size, color=colour, id=id, rich=rich), 0.13)
    return obj(name, active=active, pos=pos, rot=rot, comps=[
        rect(size=(width, size * 1.35)), comp("Canvas", worldSpace=True), label, *under_panels(),
        comp("SteadyLabel", id=label_id, pixels=pixels, keepOnScreen=keep_on_screen)], children=children)


def under_panels():
    """What a world label needs to fade out under the screen's panels."""
    return [comp("FadeGroup"), comp("HidesUnderPanels", fadeSeconds=0.15)]


def pin(name, material, pos, active=False, id=None):
    """A floating marker: a post with a diamond on top, pointing down at a spot."""
    return obj(name, id=id, active=active, pos=pos, children=[
        obj("Post", pos=(0, 0.55, 0), scale=(0.12, 0.55, 0.12), comps=[mesh("Cube", material)]),
        obj("Head", pos=(0, 1.35, 0), rot=(0, 0, 45), scale=(0.5, 0.5, 0.2), comps=[mesh("Cube", material)]),
    ])


def perimeter(cols, deep):
    cells = []
    for iz in range(deep):
        for ix in range(cols):
            if iz in (0, deep - 1) or ix in (0, cols - 1):
                cells.append((ix, iz))
    return cells


def slab(cols, deep, inset=0):
    return [(ix, iz) for iz in range(inset, deep - inset) for ix in range(inset, cols - inset)]


class House:
    """Layers of blocks, bottom up: each layer a list of cells and a kind (0..2),
    or, on a paint site, a colour index."""

    def __init__(self, cols, deep, block=0.62, height=0.44):
        self.cols, self.deep, self.block, self.height = cols, deep, block, height
        self.layers = []

    def layer(self, cells, kind=None, colour=None):
        self.layers.append((cells, kind, colour))
        return self

    def count(self):
        return sum(len(c) for c, _, _ in self.layers)

    def kinds(self):
        return sorted({k for _, k, _ in self.layers if k is not None})

    def width(self):
        return self.cols * self.block

    def top(self):
        return len(self.layers) * self.height


def house_shape(ids, gate_id, house, depth0):
    """What makes the pile of pieces a house (HouseShape): a door on the front
    once its courses stand, windows on the courses above as each is built, and
    the roof with its chimney on the last piece. The themes swap the window and
    roof parts and the tiles' colour."""
    b, h = house.block, house.height
    layers = len(house.layers)
    front = depth0 - b * 0.48  # the face of the front row, toward the street
    parts, objects = [], []

    def front_xs(li):
        return sorted((ix - (house.cols - 1) / 2) * b for ix, iz in house.layers[li][0] if iz == 0)

    def add(name, part, layer, pos, scale, material=None, rot=None):
        pid = ids("housePart")
        look = dict(model="House", part=part)
        if material:
            look["material"] = material
        objects.append(obj(name, id=pid, active=False, pos=pos, rot=rot, scale=scale,
                           comps=[comp("ModelRenderer", **look)]))
        parts.append({"object": pid, "layer": layer})

    door_top = min(1, layers - 1)  # the door stands two courses tall where there are two
    door_x = None
    doorway = (house.cols // 2, 0)
    if layers >= 2 and doorway not in house.layers[0][0] and doorway in house.layers[1][0]:
        # The way in left in the bottom course: the door fills it once that course stands.
        door_top = 0
        door_x = (doorway[0] - (house.cols - 1) / 2) * b
        add("Door", "Door", 0, (door_x, 0, front + 0.03), (b * 0.9, h * 0.97, 1.0))
    elif layers >= 1:
        spans = [set(front_xs(li)) for li in range(door_top + 1)]
        shared = sorted(set.intersection(*spans), key=abs)
        if shared:
            door_x = shared[0]
            add("Door", "Door", door_top, (door_x, 0, front),
                (min(b * 0.86, 0.6), (door_top + 1) * h * 0.92, 1.0))
    for li in range(1 if layers >= 2 else layers, max(layers - 1, 2 if layers == 2 else 0)):
        xs = [x for x in front_xs(li) if door_x is None or li > door_top or abs(x - door_x) > b * 0.6]
        inner = [x for x in xs if abs(x) < house.width() / 2 - b * 0.9]
        for x in (inner or xs)[:4]:
            add("Window", "Window", li, (x, li * h + h * 0.52, front), (min(b * 0.8, 0.55), h * 0.8, 1.0))
    width, depth = house.width(), house.deep * b
    rise = min(0.7, 0.3 * width + 0.15)
    roof_z = depth0 + (house.deep - 1) * b / 2
    add("Roof", "GableRoof", -1, (0, house.top(), roof_z), (width + 0.3, rise, depth + 0.34), "RoofTile")
    add("Chimney", "Chimney", -1, (width * 0.26, house.top() + rise * 0.35, roof_z + depth * 0.18),
        (0.9, rise * 0.75, 0.9))
    return comp("HouseShape", gate=gate_id, parts=parts), obj("HouseParts", children=objects)


def site(ids, index, house, pos, paint=False, floor=0, extra_children=(), blocker=None,
         next_floor=None):
    """A building site: the "Gate" volume with its pieces, labels, markers and arrow."""
    g = ids("site%d" % index)
    pieces = []
    b, h = house.block, house.height
    depth0 = 1.4  # the house stands behind the doorstep (the site's own position)
    for li, (cells, kind, colour) in enumerate(house.layers):
        for (ix, iz) in cells:
            pid = ids("piece")
            x = (ix - (house.cols - 1) / 2) * b
            z = depth0 + iz * b
            typing = {}
            if paint:
                typing = {"myIndex": 3, "colorIndex": colour, "myMaterial": "Pale" + HOUSE[colour][0]}
            else:
                typing = {KIND_NAMES[kind].lower(): True}
            look = comp("ModelRenderer", model="Pieces", part=PIECE_PARTS[3 if paint else kind],
                        material="Plaster")
            pieces.append(obj("Piece%02d" % len(pieces), id=pid, pos=(x, h / 2 + li * h, z),
                              scale=(b * 0.96, h * 0.96, b * 0.96),
                              comps=[look, comp("PropTyper", **typing)]))
    width = house.width()
    back = depth0 + (house.deep - 1) * b
    top = house.top()
    label_y = top + 1.05
    brick_text, metal_text, wood_text = ids("brickText"), ids("metalText"), ids("woodText")
    brick_img, metal_img, wood_img = ids("brickImage"), ids("metalImage"), ids("woodImage")
    labels = []
    column = []  # HouseLabels keeps these clear of the house, from the bottom up
    # The player's own counts read first: larger than the rivals'.
    count_pixels = 24 if index == 1 else 20
    if paint:
        # One count and one swatch serve both references on a paint site.
        count_id = ids("countLabel")
        labels.append(world_label("PaintLabel", brick_text, "0/%d" % house.count(), 0.85,
                                  (0, label_y, back), icon=image("#ffffff", id=brick_img), width=3.6,
                                  pixels=count_pixels, label_id=count_id))
        column.append(count_id)
        wood_text, wood_img = brick_text, brick_img
        labels.append(world_label("MetalLabel", metal_text, "", 0.4, (0, label_y, back), active=False,
                                  icon=image(METAL, id=metal_img)))
    else:
        # Bricks are counted on the lower line, wood on the line above.
        count_size = 0.72 if index == 1 else 0.56
        brick_label, wood_label = ids("countLabel"), ids("countLabel")
        labels.append(world_label("BrickLabel", brick_text, "", count_size, (0, label_y, back),
                                  icon=image(BRICK, id=brick_img), width=3.2, pixels=count_pixels,
                                  label_id=brick_label))
        labels.append(world_label("WoodLabel", wood_text, "", count_size,
                                  (0, label_y + count_size * 1.25, back),
                                  icon=image(WOOD, id=wood_img), width=3.2, pixels=count_pixels,
                                  label_id=wood_label))
        labels.append(world_label("MetalLabel", metal_text, "", 0.4, (0, label_y, back + 1.5),
                                  active=False, icon=image(METAL, id=metal_img)))
        column += [brick_label, wood_label]
    markers = []
    for k, kind_name in enumerate(["BRICKS", "METAL", "WOOD"]):
        mid = ids("marker")
        # The player's sign (below) says more than one kind at a time; the
        # markers stay, empty, for the gate to show and hide.
        markers.append(obj("Needs" + KIND_NAMES[k], id=mid, active=False))
    sign_comps, signs = [], []
    if index == 1:
        # Over the player's own house: what it takes next, in the order it
        # takes it, and whose house it is; one line holds two runs.
        sign_text, sign_label, name_label = ids("signText"), ids("signLabel"), ids("nameLabel")
        signs.append(world_label("NextSign", sign_text, "", 0.6, (0, top + 0.2, depth0 - 1.0), width=7.0,
                                 pixels=20, keep_on_screen=True, label_id=sign_label))
        signs.append(world_label("YourHouse", None, "<b>YOUR HOUSE</b>", 0.45, (0, label_y + 2.2, back),
                                 colour="#163f94", width=3.6, pixels=20, keep_on_screen=True,
                                 label_id=name_label))
        column += [sign_label, name_label]
        sign_comps.append(comp("NextKindsSign", gate=g, label=sign_text, runs=2,
                               kindNames=["BRICKS", "METAL", "WOOD", "PAINT"],
                               kindNamesOne=["BRICK", "METAL", "WOOD", "PAINT"],
                               kindColors=[blend(c, "#000000", 0.35) for c in KIND_COLOURS + ["#d0489a"]]))
    # Under the HUD's strip and the rivals' rows; the player's column stands over the others.
    sign_comps.append(comp("HouseLabels", gate=g, labels=column, gap=10.0, topInset=132.0, roof=0.9,
                           drawnAt=2.0, leads=index == 1))
    arrow_id = ids("arrow")
    stand_id = ids("stand")
    volume_depth = back + b / 2 + 1.2
    fields = dict(
        myIndex=index, paint=paint, myFloor=floor,
        pieceList=[p["id"] for p in pieces], boingDuration=0.25,
        myMaterialsList=["Site%d" % index],
        arrow=arrow_id, myPersonPos=stand_id,
        myBrickText=brick_text, myMetalText=metal_text, myWoodText=wood_text,
        brick=brick_img, metal=metal_img, wood=wood_img,
        arrowList=[m["id"] for m in markers],
    )
    if blocker:
        fields["playerBlocker"] = blocker
    if next_floor:
        fields["goNextFloorPosition"] = next_floor
    shape, house_parts = house_shape(ids, g, house, depth0)
    children = [
        obj("Pieces", children=pieces), house_parts,
        # The foundation and the flag wear the owner's colour.
        obj("Foundation", pos=(0, 0.03, (depth0 + back) / 2), scale=(width + 0.5, 0.06, back - depth0 + b + 0.5),
            comps=[mesh("Cube", "Site%d" % index, casts=False)]),
        obj("FlagPole", pos=(width / 2 + 0.35, 1.2, depth0), scale=(0.08, 1.2, 0.08), comps=[mesh("Cylinder", "Wall")]),
        obj("Flag", pos=(width / 2 + 0.75, 2.1, depth0), scale=(0.7, 0.42, 0.05), comps=[mesh("Cube", "Site%d" % index)]),
        obj("Doorstep", pos=(0, 0.02, 0.1), scale=(1.6, 0.04, 1.2), comps=[mesh("Cube", "Path", casts=False)]),
        obj("Stand", id=stand_id, pos=(0, 0, 0.2)),
        # Over the doorstep: bring the load here.
        pin("Arrow", "GoPin", (0, 1.2, 0.2), id=arrow_id),
        *labels, *markers, *signs, *extra_children,
    ]
    return obj("Site%d" % index, id=g, tag="Gate", pos=pos, comps=[
        box_collider(size=(width + 1.4, 2.4, volume_depth + 0.8), center=(0, 1.2, volume_depth / 2 - 0.4 + 0.1),
                     trigger=True),
        comp("GateDisplay", **fields), shape, *sign_comps], children=children)


def zone(ids, kind, pos, slots=(3, 3), spacing=1.05, count_extra=3, colour=None, label_rot=(40, 0, 0)):
    """A supply zone: slots in a grid, its pad, label and the arrow above it."""
    zid = ids("zone")
    cols, rows = slots
    slot_objs = []
    for r in range(rows):
        for c in range(cols):
            slot_objs.append(obj("Slot%02d" % len(slot_objs),
                                 pos=((c - (cols - 1) / 2) * spacing, 0.22, (r - (rows - 1) / 2) * spacing)))
    slots_id, label_id, arrow_id = ids("slots"), ids("zoneLabel"), ids("zoneArrow")
    w, d = cols * spacing + 0.6, rows * spacing + 0.6
    fields = dict(propPrefab=template_ref("templates/material_prop.json"),
                  paintPropPrefab=template_ref("templates/paint_prop.json"),
                  spawnPositions=slots_id, spawnPropCount=len(slot_objs) + count_extra,
                  myTypeText=label_id, arrow=arrow_id)
    if kind == 3:
        fields.update(myIndex=3, colorIndex=colour, myColorForPaint=HOUSE[colour][1])
        pad, label = "PaintPad", "Paints"
    else:
        fields[KIND_NAMES[kind].lower()] = True
        pad, label = KIND_NAMES[kind] + "Pad", KIND_NAMES[kind] + "s"
    pad_children = []
    if kind == 3:
        # A stripe of the paint's colour along the pad's front edge.
        pad_children.append(obj("Swatch", pos=(0, 0.02, -d / 2 + 0.15), scale=(w, 0.03, 0.3),
                                comps=[mesh("Cube", HOUSE[colour][0], casts=False)]))
    return obj(label + "Zone", id=zid, pos=pos, comps=[comp("ZoneDisplay", **fields)], children=[
        obj("Pad", pos=(0, 0.015, 0), scale=(w, 0.03, d), comps=[mesh("Cube", pad, casts=False)]),
        *pad_children,
        obj("Slots", id=slots_id, children=slot_objs),
        world_label("Label", label_id, label, 0.5, (0, 0.9, d / 2 + 0.3), rot=label_rot),
        pin("Arrow", "Pin", (0, 1.9, d / 2 + 0.3), id=arrow_id),
    ])


def tree(pos, s=1.0):
    return obj("Tree", pos=pos, scale=(s, s, s), comps=[prop_model("Tree", "Leaves"), shadow(1.1, 0.3)])


def ground(width, z0, z1, walls=True, wall_h=1.0):
    """The yard: a solid floor from z0 to z1 (x from -width/2 to width/2), a low
    wall round it, and grass outside."""
    depth = z1 - z0
    zc = (z0 + z1) / 2
    parts = [
        # Grass round the yard, not under it: every pixel of the yard would
        # otherwise be shaded twice.
        *[obj("Grass", pos=p, scale=sc, comps=[mesh("Cube", "Grass", casts=False)]) for p, sc in (
            ((-width / 2 - 7.5, -0.06, zc), (15, 0.1, depth + 30)),
            ((width / 2 + 7.5, -0.06, zc), (15, 0.1, depth + 30)),
            ((0, -0.06, z0 - 7.5), (width, 0.1, 15)),
            ((0, -0.06, z1 + 7.5), (width, 0.1, 15)))],
        obj("Ground", pos=(0, -0.5, zc), scale=(width, 1.0, depth), comps=[mesh("Cube", "Ground", casts=False), box_collider()]),
    ]
    if walls:
        t = 0.4
        for name, p, s in [("WallW", (-width / 2 - t / 2, wall_h / 2, zc), (t, wall_h, depth + 2 * t)),
                           ("WallE", (width / 2 + t / 2, wall_h / 2, zc), (t, wall_h, depth + 2 * t)),
                           ("WallS", (0, wall_h / 2, z0 - t / 2), (width, wall_h, t)),
                           ("WallN", (0, wall_h / 2, z1 + t / 2), (width, wall_h, t))]:
            parts.append(obj(name, pos=p, scale=s, comps=[mesh("Cube", "Wall"), box_collider()]))
    # A row of trees down each side, a little irregular.
    i = 0
    z = z0 + 2.0
    while z < z1:
        for side in (-1, 1):
            x = side * (width / 2 + 2.2 + 0.8 * ((i * 7) % 3))
            parts.append(tree((x, 0, z + side * 1.5), 0.9 + 0.15 * (i % 3)))
            i += 1
        z += 7.0
    return parts


def path_strip(x0, z0, x1, z1, w=1.2):
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return obj("Path", pos=((x0 + x1) / 2, 0.01, (z0 + z1) / 2), rot=(0, yaw, 0), scale=(w, 0.02, length),
               comps=[mesh("Cube", "Path", casts=False)])


def exchange_display(name, pos, children, scale=(1, 1, 1)):
    """A bobbing display object (lifts a unit, grows in, bobs)."""
    return obj(name, pos=pos, comps=[box_collider(size=(1, 1, 1), trigger=True),
                                     comp("ExchangeDisplay", startScale=list(scale))], children=children)


def you_sign(pos):
    """A gem bobbing low in the player's empty site, swallowed as the house
    grows (the words YOUR HOUSE stand in the house's own column of labels,
    clear of it: see site())."""
    pos = (pos[0], 0.9, pos[2])
    return exchange_display("YourSite", pos, [
        obj("Gem", rot=(45, 0, 45), scale=(0.35, 0.35, 0.35), comps=[mesh("Cube", "Gem")]),
    ])


def coin_sign(pos):
    return exchange_display("CoinSign", pos, [
        obj("Coin", rot=(90, 0, 0), scale=(0.6, 0.08, 0.6), comps=[mesh("Cylinder", "Coin")]),
    ])


def start_mark(x):
    """A disc where a carrier starts; it shrinks away at GO (StartDisc)."""
    return obj("StartMark", pos=(x, 0.012, SPAWN_Z), scale=(1.2, 0.02, 1.2),
               comps=[mesh("Cylinder", "Path", casts=False), comp("StartDisc", seconds=0.45)])


def standard_level(n, title, houses, zones, gate_z=19.0, site_x=5.6, z_end=None, paint=False,
                   extras=(), width=18.0, rival_dz=0.0, z_start=-3.0):
    """A one-floor yard: three sites in a row at gate_z (opponent A, player,
    opponent B), the zones in between and the start at z = 0."""
    ids = Ids()
    z_end = z_end if z_end is not None else max(gate_z, gate_z + rival_dz) + 7.0
    children = ground(width, z_start, z_end)
    for x in SPAWN_X:
        children.append(start_mark(x))
    # A light road from the start to the player's own house.
    children.append(path_strip(0.0, 1.0, 0.0, gate_z, w=1.4))
    for index, x in [(2, -site_x), (1, 0.0), (3, site_x)]:
        z = gate_z if index == 1 else gate_z + rival_dz
        children.append(site(ids, index, houses[index], (x, 0, z), paint=paint))
    for z in zones:
        children.append(zone(ids, **z))
    children.extend(extras(ids) if callable(extras) else extras)
    return {"root": obj(title, comps=[comp("NavSurface", agentRadius=0.4, maxClimb=0.3)],
                        children=children)}


def same(house):
    return {1: house, 2: house, 3: house}


def with_door(cells, cols):
    """The front row without its middle block: the way in."""
    return [c for c in cells if c != (cols // 2, 0)]


def h_hut():
    # 8 brick, 4 wood
    return House(2, 2, block=0.78, height=0.5).layer(perimeter(2, 2), 0).layer(perimeter(2, 2), 0) \
        .layer(slab(2, 2), 2)


def h_cottage():
    # 11 brick, 6 wood
    return House(3, 2, block=0.7, height=0.48).layer(with_door(perimeter(3, 2), 3), 0) \
        .layer(perimeter(3, 2), 0).layer(slab(3, 2), 2)


def h_paint_cottage(colour):
    # 12, all of one colour
    return House(3, 2, block=0.7, height=0.48).layer(perimeter(3, 2), colour=colour) \
        .layer(perimeter(3, 2), colour=colour)


def h_tin_roof():
    # 11 brick, 8 metal
    return House(3, 2, block=0.7, height=0.46).layer(with_door(perimeter(3, 2), 3), 0) \
        .layer(perimeter(3, 2), 0).layer(slab(3, 2), 1).layer([(1, 0), (1, 1)], 1)


def h_two_floor():
    # 11 brick, 6 wood, 8 metal
    return House(3, 2, block=0.7, height=0.46).layer(with_door(perimeter(3, 2), 3), 0) \
        .layer(perimeter(3, 2), 0).layer(perimeter(3, 2), 2).layer(slab(3, 2), 1).layer([(1, 0), (1, 1)], 1)


def h_workshop():
    # 15 brick, 8 wood, 8 metal
    return House(4, 2, block=0.62, height=0.44).layer(with_door(perimeter(4, 2), 4), 0) \
        .layer(perimeter(4, 2), 0).layer(perimeter(4, 2), 2).layer(slab(4, 2), 1)


def h_paint_street(colour):
    # 16, all of one colour
    return House(4, 2, block=0.62, height=0.44).layer(perimeter(4, 2), colour=colour) \
        .layer(perimeter(4, 2), colour=colour)


def h_big_house():
    # 19 brick, 10 wood, 14 metal
    return House(4, 3, block=0.6, height=0.42).layer(with_door(perimeter(4, 3), 4), 0) \
        .layer(perimeter(4, 3), 0).layer(perimeter(4, 3), 2).layer(slab(4, 3), 1).layer([(1, 1), (2, 1)], 1)


def obstacle_spawner(ids, pos, points, reveal_distance=None):
    """Obstacles on spawn points: at once (reveal_distance None) or all
    together when the player comes near."""
    sid = ids("spawnPoints")
    return obj("Obstacles", pos=pos, comps=[comp(
        "ObstacleDisplay", spawnPositions=sid,
        spawnObjectPrefabList=[template_ref("templates/obstacles/crate.json"),
                               template_ref("templates/obstacles/barrier.json")],
        randomSpawn=True, directOpenObject=reveal_distance is None,
        spawnDetectDistance=reveal_distance or 0.0)],
        children=[obj("SpawnPoints", id=sid, children=[
            obj("Point%d" % i, pos=p, rot=(0, r, 0)) for i, (p, r) in enumerate(points)])])


def two_floor_level(n, gate_z=14.0, rival_dz=0.0, deck_z0=22.0, player_up=0.0, ground_zones=None,
                    metal_dz=2.5, rivals_up=0.0):
    """Ground floor with the rivals' sites and the brick and wood zones; a wide
    ramp up to a deck (floor 1) with the player's site, the metal for the roofs
    (`metal_dz` in from the deck's front) and, at its back behind a barrier,
    the finish."""
    ids = Ids()
    title = "Level %02d Two Floors" % n
    house = h_two_floor()
    deck_y = 1.6
    deck_z1 = deck_z0 + 18.0
    ramp_len, ramp_w = 5.5, 8.0
    children = ground(18.0, -3.0, deck_z1)
    for x in SPAWN_X:
        children.append(start_mark(x))
    # The deck across the back, and the ramp up to it in the middle.
    children.append(obj("Deck", pos=(0, deck_y / 2, (deck_z0 + deck_z1) / 2), scale=(18.0, deck_y, deck_z1 - deck_z0),
                        comps=[mesh("Cube", "Deck"), box_collider()]))
    slope = math.degrees(math.atan2(deck_y, ramp_len))
    length = math.hypot(deck_y, ramp_len)
    children.append(obj("Ramp", pos=(0, deck_y / 2 - 0.14, deck_z0 - ramp_len / 2 + 0.05), rot=(-slope, 0, 0),
                        scale=(ramp_w, 0.3, length + 0.2), comps=[mesh("Cube", "Ramp"), box_collider()]))
    # Floor checkpoints: the ground in front of the ramp is floor 0; the way
    # to the finish at the back of the deck is floor 1.
    children.append(obj("FloorCheck0", pos=(0, 1.0, deck_z0 - ramp_len - 1.0),
                        comps=[box_collider(size=(ramp_w, 2.0, 0.6), trigger=True), comp("FloorChecker", myFloor=0)]))
    floor1 = ids("floorCheck1")
    fz = deck_z1 - 2.0
    children.append(obj("FloorCheck1", id=floor1, pos=(0, deck_y + 1.0, fz - 5.0),
                        comps=[box_collider(size=(10.0, 2.0, 0.6), trigger=True), comp("FloorChecker", myFloor=1)]))
    children.append(obj("FinishLine", pos=(0, deck_y + 1.0, fz - 1.2),
                        comps=[box_collider(size=(6.0, 2.0, 0.6), trigger=True),
                               comp("FloorChecker", myFloor=1, finish=True)]))
    children.append(obj("FinishPlatform", pos=(0, deck_y + 0.05, fz), scale=(5.0, 0.1, 2.4),
                        comps=[mesh("Cube", "FinishPad"), box_collider(size=(1, 12, 1), center=(0, 6, 0), trigger=True),
                               comp("FinishPlatform")]))
    children.append(obj("FinishFlag", pos=(2.8, deck_y + 1.3, fz), scale=(0.08, 1.3, 0.08), comps=[mesh("Cylinder", "Wall")]))
    children.append(obj("FinishFlagCloth", pos=(3.25, deck_y + 2.3, fz), scale=(0.8, 0.5, 0.05), comps=[mesh("Cube", "Flag")]))
    blocker = ids("blocker")
    children.append(obj("Blocker", id=blocker, pos=(0, deck_y, fz - 3.4), children=[
        obj("Bar", pos=(0, 0.55, 0), scale=(18.0, 0.35, 0.3), comps=[mesh("Cube", "Barrier"), box_collider()]),
        obj("Posts", pos=(0, 0.3, 0), scale=(18.0, 0.6, 0.25), comps=[box_collider()]),
    ], comps=[comp("NavBlocker")]))
    children.append(world_label("FinishText", None, "<b>FINISH</b>", 0.7, (0, deck_y + 2.6, fz), width=4.0))
    children.append(you_sign((0, deck_y + 2.9, gate_z + 2.4)))
    for index, x in [(2, -5.6), (1, 0.0), (3, 5.6)]:
        # The player's house may stand up on the deck (player_up): its site
        # still counts as floor 0, the floor every carrier starts on.
        # So may the rivals' (rivals_up), beside the player's.
        y = deck_y if (player_up if index == 1 else rivals_up) else 0.0
        z = gate_z if index == 1 else gate_z + rival_dz
        children.append(site(ids, index, house, (x, y, z), blocker=blocker if index == 1 else None,
                             next_floor=floor1 if index == 1 else None))
    for z in ground_zones or mirrored([0, 2], z=6.0, gap=4.0):
        children.append(zone(ids, **z))
    # Metal for the roofs is upstairs, straight up the ramp.
    children.append(zone(ids, 1, (-6.3, deck_y, deck_z0 + metal_dz), slots=(3, 3)))
    children.append(zone(ids, 1, (6.3, deck_y, deck_z0 + metal_dz), slots=(3, 3)))
    return {"root": obj(title, comps=[comp("NavSurface", agentRadius=0.4, maxClimb=0.3, maxSlope=35)],
                        children=children)}


def paint_sites(make):
    # Each site is painted in one colour of its own: the player's sky blue,
    # Rosa's sunflower, Milo's plum.
    return {1: make(3), 2: make(1), 3: make(4)}


# Per level: where the player's site stands (gate_z) and how much further up
# the yard the rivals' sites stand (rival_dz, negative: nearer the zones). The
# zones stand in one row, so no carrier walks through one zone on its way
# between another and its site. Level 5 puts the rivals' houses up on the deck
# beside the player's (rivals_up); level 8 spaces its six pads zones_gap apart
# on a yard `width` wide, so a walk between two takes nothing of a third.
# Tuned with tools/measure_race.py.
# Seconds each of 3, 2, 1 shows before GO.
COUNTDOWN_STEP = 0.79

TUNING = {
    1: dict(gate_z=30.0, rival_dz=24.0),  # rivals build far up the yard: a first race a newcomer wins
    2: dict(gate_z=33.0, rival_dz=22.0),  # still forgiving
    3: dict(gate_z=42.0, rival_dz=-17.0, paint_cols=2, paint_rows=1, paint_z=-6.0),
    4: dict(gate_z=26.0, rival_dz=12.0),
    5: dict(gate_z=27.5, rival_dz=8.0, deck_z0=26.0, player_up=1.0, rivals_up=1.0),
    6: dict(gate_z=30.0, rival_dz=0.5),
    7: dict(gate_z=46.0, rival_dz=-10.0, paint_cols=2, paint_rows=1, paint_z=12.0, paint_gap=7.5),
    8: dict(gate_z=32.0, rival_dz=-0.5, zones_z=10.0, zones_gap=4.4, width=26.0),
}


def mirrored(kinds, z=8.0, gap=3.6, slots=(2, 3)):
    """Zones in one row, the same on both sides: `kinds` from the outside in,
    so each rival has every kind on its own side and the player in the middle
    is as near to each pair as they are."""
    zones = []
    for i, kind in enumerate(kinds):
        x = gap * (len(kinds) - i - 0.5)
        zones.append(dict(kind=kind, pos=(-x, 0, z), slots=slots))
        zones.append(dict(kind=kind, pos=(x, 0, z), slots=slots))
    return zones


def paint_zones(tuning):
    """A small paint zone of each site's colour, by the start: paint is
    scarce, so the player fetches no more than its house needs."""
    slots = (int(tuning.get("paint_cols", 2)), int(tuning.get("paint_rows", 1)))
    z = tuning.get("paint_z", 5.0)
    gap = tuning.get("paint_gap", 5.5)
    return [dict(kind=3, colour=3, pos=(0.0, 0, z), slots=slots),
            dict(kind=3, colour=1, pos=(-gap, 0, z), slots=slots),
            dict(kind=3, colour=4, pos=(gap, 0, z), slots=slots)]


def site_tuning(tuning):
    placed = {k: tuning[k] for k in ("gate_z", "rival_dz") if k in tuning}
    placed["z_start"] = min(-3.0, tuning.get("paint_z", 5.0) - 3.5)
    return placed


def levels():
    L = {}
    t = TUNING
    L[1] = standard_level(1, "Level 01 First Hut", same(h_hut()), mirrored([0, 2], gap=4.0),
                          extras=lambda ids: [you_sign((0, 2.6, t[1]["gate_z"] + 2.6))], **t[1])
    # Two rows: bricks out on the flanks by the start, wood further up in the middle.
    L[2] = standard_level(2, "Level 02 Cottage", same(h_cottage()),
                          mirrored([0], z=6.0, gap=12.0) + mirrored([2], z=14.0, gap=4.0),
                          extras=lambda ids: [you_sign((0, 2.8, t[2]["gate_z"] + 2.4)), coin_sign((-7.5, 0.5, 17)),
                                              coin_sign((7.5, 0.5, 17))], **t[2])
    L[3] = standard_level(3, "Level 03 Fresh Paint", paint_sites(h_paint_cottage), paint_zones(t[3]), paint=True,
                          extras=lambda ids: [you_sign((0, 2.6, t[3]["gate_z"] + 2.4))], **site_tuning(t[3]))
    # Crates along the walls, there from the start.
    L[4] = standard_level(4, "Level 04 Tin Roof", same(h_tin_roof()), mirrored([0, 1], gap=4.0),
                          extras=lambda ids: [obstacle_spawner(ids, (0, 0, 0), [((-8.2, 0, 15.0), 0), ((8.2, 0, 15.0), 0),
                                                                                 ((-8.2, 0, 21.0), 15), ((8.2, 0, 21.0), -15)])],
                          **t[4])
    L[5] = two_floor_level(5, **t[5])
    # Fences spring up beside the way to the player's house as it comes near.
    L[6] = standard_level(6, "Level 06 Workshop", same(h_workshop()), mirrored([0, 2, 1]),
                          width=22.0,
                          extras=lambda ids: [obstacle_spawner(ids, (0, 0, t[6]["gate_z"] - 5.5),
                                                               [((-3.2, 0, 0), 90), ((3.2, 0, 0), 90),
                                                                ((-3.2, 0, -3.0), 90), ((3.2, 0, -3.0), 90)],
                                                               reveal_distance=7.0),
                                              coin_sign((-9.0, 0.5, 15)), coin_sign((9.0, 0.5, 15))], **t[6])
    # A wide street: the paint half-way up, spread out to the sides, crates
    # between it and the houses.
    L[7] = standard_level(7, "Level 07 Colour Street", paint_sites(h_paint_street), paint_zones(t[7]), paint=True,
                          width=22.0,
                          extras=lambda ids: [obstacle_spawner(ids, (0, 0, 0), [((-3.6, 0, t[7]["paint_z"] + 5.0), 90),
                                                                                 ((3.6, 0, t[7]["paint_z"] + 5.0), 90)])],
                          **site_tuning(t[7]))
    # One row as on level 6, but the metal for the roof out on the flanks and
    # the wood in the middle, further up the yard.
    L[8] = standard_level(8, "Level 08 Big House", same(h_big_house()),
                          mirrored([1, 0, 2], z=t[8]["zones_z"], gap=t[8]["zones_gap"]),
                          width=t[8]["width"],
                          extras=lambda ids: [coin_sign((0, 0.5, 3.0))], **site_tuning(t[8]))
    return {"levels/level%02d.json" % n: data for n, data in L.items()}


# ---------------------------------------------------------------------------
# Themes: each level's palette (ground, path, walls, grass, leaves) and the
# props round its yard. Applied to the finished level, so the layouts above
# stay as they are; the props stand outside the walls, with no collider.

# `decor` stands between the trees beside the yard, `field` in the field
# beyond its far wall; `parts` swaps model parts (the snow's trees are firs).
THEMES = {
    "Yard": dict(materials={}, decor=["Tree", "Bush", "Flowers"], field=["Flowers", "Barrel", "Bush", "Flowers"],
                 parts={}, sky="#9fd3f0"),
    "Autumn": dict(materials={"Ground": "AutumnGround", "Path": "AutumnPath", "Wall": "AutumnWall",
                              "Grass": "AutumnGrass", "Leaves": "AutumnLeaves", "Fence": "AutumnFence",
                              "RoofTile": "AutumnRoof"},
                   decor=["Tree", "Bush", "Rock", "Pumpkin"], field=["HayBale", "Pumpkin", "Barrel", "Pumpkin"],
                   parts={"Window": "ShutteredWindow"}),
    "Snow": dict(materials={"Ground": "SnowGround", "Path": "SnowPath", "Wall": "SnowWall",
                            "Grass": "SnowGrass", "Leaves": "SnowLeaves", "Fence": "SnowFence",
                            "RoofTile": "SnowRoof"},
                 decor=["Tree", "Rock", "Snowman"], field=["Snowman", "Rock", "Barrel", "Rock"],
                 parts={"Tree": "Pine", "Window": "SnowyWindow", "GableRoof": "SnowyRoof"}),
}
THEME_COLOURS = [
    ("AutumnGround", "#d9b98a"), ("AutumnPath", "#f0dfbf"), ("AutumnWall", "#9a6a4a"),
    ("AutumnGrass", "#b98a3e"), ("AutumnLeaves", "#d8702c"),
    ("SnowGround", "#b9c5d2"), ("SnowPath", "#e9eff6"), ("SnowWall", "#7d8ba0"),
    ("SnowGrass", "#dfe7ef"), ("SnowLeaves", "#3d6b58"),
    ("Stone", "#9a9a94"), ("Shrub", "#4f8f3a"),
    ("Fence", "#f3efe6"), ("AutumnFence", "#a8774f"), ("SnowFence", "#8a6546"), ("Scarf", "#e8443a"),
    ("AutumnRoof", "#6e4a36"), ("SnowRoof", "#4f6f8f"),
]
# Which theme each level wears, by level number.
LEVEL_THEMES = {1: "Yard", 2: "Autumn", 3: "Yard", 4: "Snow", 5: "Yard", 6: "Autumn", 7: "Snow", 8: "Autumn"}


# Four more layouts, cycled after the first eight. Tuned like TUNING, apart
# from it, so the race's own tuning there stays in one place.
EXTRA_TUNING = {
    9: dict(gate_z=44.0, rival_dz=-3.5),
    10: dict(gate_z=32.0, rival_dz=2.0),
    11: dict(gate_z=63.0, rival_dz=-24.5, paint_cols=2, paint_rows=1, paint_z=12.0),
    12: dict(gate_z=33.0, rival_dz=-14.0, deck_z0=28.0, player_up=1.0, metal_dz=8.0),
}
LEVEL_THEMES.update({9: "Snow", 10: "Autumn", 11: "Yard", 12: "Snow"})


def h_long_hut():
    # 10 brick, 5 wood: a long, low house
    return House(4, 1, block=0.7, height=0.5).layer(perimeter(4, 1), 0).layer(
        [(0, 0), (3, 0)], 0).layer(slab(4, 1), 2)


def extra_levels():
    t = EXTRA_TUNING
    L = {}
    # Two rows of zones: bricks near the start, wood far up by the houses.
    L[9] = standard_level(9, "Level 09 Long Row", same(h_long_hut()),
                          mirrored([0], z=6.0, gap=3.0) + mirrored([2], z=20.0, gap=3.0),
                          extras=lambda ids: [you_sign((0, 2.6, t[9]["gate_z"] + 2.6))], **t[9])
    # Metal in the middle of the yard, bricks out on the flanks, fences of crates between.
    L[10] = standard_level(10, "Level 10 Scrap Yard", same(h_tin_roof()),
                           [dict(kind=1, pos=(0.0, 0, 12.0), slots=(3, 2)),
                            dict(kind=0, pos=(-6.5, 0, 8.0), slots=(2, 3)),
                            dict(kind=0, pos=(6.5, 0, 8.0), slots=(2, 3))],
                           width=20.0,
                           extras=lambda ids: [obstacle_spawner(ids, (0, 0, 0), [((-3.6, 0, 17.0), 90), ((3.6, 0, 17.0), 90)]),
                                               coin_sign((0, 0.5, 3.0))], **t[10])
    # The paint waits half-way up the yard rather than at the start.
    L[11] = standard_level(11, "Level 11 Paint Stop", paint_sites(h_paint_cottage), paint_zones(t[11]), paint=True,
                           extras=lambda ids: [you_sign((0, 2.6, t[11]["gate_z"] + 2.4))], **site_tuning(t[11]))
    # A second two-floor yard: a deeper ground floor and the deck further back.
    L[12] = two_floor_level(12, ground_zones=mirrored([0], z=5.0, gap=12.0) + mirrored([2], z=11.0, gap=5.0),
                            **t[12])
    return {"levels/level%02d.json" % n: data for n, data in L.items()}


def theme_materials():
    return [{"name": n, "type": "Material", "fields": {"color": c}} for n, c in THEME_COLOURS]


def _recolour(node, swaps, parts):
    for component in node.get("components", []):
        fields = component.get("fields", {})
        if fields.get("material") in swaps:
            fields["material"] = swaps[fields["material"]]
        if component.get("type") == "ModelRenderer" and fields.get("part") in parts:
            fields["part"] = parts[fields["part"]]
    for child in node.get("children", []):
        _recolour(child, swaps, parts)


def _yard_bounds(root):
    for child in root.get("children", []):
        if child.get("name") == "Ground":
            (x, _, z), (w, _, d) = child["transform"]["position"], child["transform"]["scale"]
            return w, z - d / 2, z + d / 2
    return None


# Scenery: drawn only. No collider, no navigation blocker, no tag: it stands
# outside the walls and changes nothing of the race.
DECOR_MATERIALS = {"Tree": "Leaves", "Pine": "Leaves", "Bush": "Shrub", "Rock": "Stone", "Flowers": "Shrub",
                   "Snowman": "Scarf"}
DECOR_SHADOWS = {"Tree": 1.1, "Pine": 1.0, "Flowers": 0.9, "HayBale": 0.8, "Snowman": 0.55, "Barrel": 0.5,
                 "Pumpkin": 0.5}


def decor_prop(kind, pos, s, turn):
    return obj(kind, pos=pos, rot=(0, turn, 0), scale=(s, s, s),
               comps=[prop_model(kind, DECOR_MATERIALS.get(kind)), shadow(DECOR_SHADOWS.get(kind, 0.8), 0.3)])


def fence_run(x0, z0, x1, z1):
    """Fence panels (2 m each) from one point to another, on the ground."""
    length = math.hypot(x1 - x0, z1 - z0)
    count = max(1, round(length / 2.0))
    yaw = math.degrees(math.atan2(z1 - z0, x1 - x0))
    panels = []
    for k in range(count):
        t = (k + 0.5) / count
        panels.append(obj("Fence", pos=(x0 + (x1 - x0) * t, 0, z0 + (z1 - z0) * t), rot=(0, -yaw, 0),
                          scale=(length / count / 2.0, 1, 1), comps=[prop_model("Fence", "Fence")]))
    return panels


def field_beyond(width, z1, kinds):
    """A fenced field past the far wall, its fence turning back along both
    sides, and a few of the theme's things in it."""
    edge = width / 2 + 5.2
    back = z1 + 3.4
    parts = fence_run(-edge, back, edge, back)
    for side in (-1, 1):
        parts += fence_run(side * edge, back, side * edge, z1 - 12.0)
    # Far enough past the wall to show over it.
    spots = [(-width / 2 + 1.5, z1 + 6.0), (-width / 4, z1 + 8.5), (width / 5, z1 + 5.5), (width / 2 - 1.2, z1 + 7.5),
             (-width / 2 - 3.2, z1 + 1.2), (width / 2 + 3.4, z1 + 0.8)]
    for i, (x, z) in enumerate(spots):
        kind = kinds[i % len(kinds)]
        parts.append(decor_prop(kind, (x, 0, z), 0.8 + 0.1 * (i % 3), (i * 61) % 360))
    return parts


def themed(level, theme_name):
    """The level in a theme's palette, with a few of its props between the
    trees on each side of the yard and a fenced field beyond its far wall."""
    theme = THEMES[theme_name]
    root = level["root"]
    bounds = _yard_bounds(root)
    if bounds:
        width, z0, z1 = bounds
        kinds = theme["decor"]
        i = 0
        z = z0 + 5.5
        while z < z1:
            for side in (-1, 1):
                kind = kinds[(i * 5 + 1) % len(kinds)]
                x = side * (width / 2 + 1.4 + 0.6 * ((i * 3) % 4))
                root["children"].append(decor_prop(kind, (x, 0, z), 0.7 + 0.1 * (i % 4), (i * 47) % 360))
                i += 1
            z += 7.0
        root["children"] += field_beyond(width, z1, theme["field"])
    _recolour(root, theme["materials"], theme["parts"])
    return level


# ---------------------------------------------------------------------------
# The scene

# Buttons: rounded, standing proud on a darker edge, in colours a white label
# reads on at 4.5:1 or better even before its outline.
GREEN_BUTTON, BLUE_BUTTON, ORANGE_BUTTON = "#168043", "#2f66cc", "#b9561a"
BUTTON_CORNER, BUTTON_DEPTH = 22, 8
PANEL_CORNER = 16


def button(name, id, label, size, pos, colour, on_click, anchor=(0.5, 0), label_size=34, extra=(), children=(),
           active=True, button_id=None):
    # The label sits on the face, above the edge.
    labels = [widget("Label", rect((0, 0), (1, 1), size=(0, -BUTTON_DEPTH), pos=(0, BUTTON_DEPTH / 2)),
                     [text(label, label_size)])] if label else []
    return widget(name, rect(anchor, pivot=(0.5, 0.5), size=size, pos=pos),
                  [image(colour, corner=BUTTON_CORNER, depth=BUTTON_DEPTH),
                   comp("Button", id=button_id, onPress=on_click), *extra],
                  children=[*labels, *children], id=id, active=active)


def edge_arrows():
    """An arrow at the screen's edge toward the house (while carrying) or the
    nearest zone of the kind the house takes next, while that is off screen."""
    pointer = widget("Pointer", stretch(), [image(PLAYER_COLOUR, sprite="EdgePointer", id="edgePointer",
                                                  press_target=False)])
    badge = widget("Badge", rect((0.5, 0.5), size=(66, 66)), [image("#000000b8", sprite="Disc", press_target=False)],
                   children=[widget("Caption", stretch(), [text("HOUSE", 15, id="edgeCaption")])])
    return widget("EdgeArrows", stretch(), [
        comp("EdgeArrow", arrow="edgeArrow", pointer="edgePointer", caption="edgeCaption",
             inset=52.0, topInset=112.0, bottomInset=170.0, houseColor=PLAYER_COLOUR, houseName="HOUSE",
             kindNames=["BRICKS", "METAL", "WOOD", "PAINT"], kindColors=KIND_COLOURS + ["#d0489a"])],
        children=[widget("Arrow", rect((0, 0), size=(96, 96)), id="edgeArrow", active=False,
                         children=[badge, pointer])])


COIN_FLIGHTS = 4


def coin_flights():
    """Coins earned in the world fly to the coin counter, which counts up as
    they land; the first misfit ever also shows the rule that made it."""
    flights = [widget("Flight%d" % k, rect((0, 0), size=(110, 44)), id="coinFlight%d" % k, active=False,
                      children=[widget("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(34, 34)),
                                       [image("#ffffff", sprite="CoinIcon", press_target=False)]),
                                widget("Amount", rect((0, 0), (1, 1), size=(-38, 0), pos=(19, 0)),
                                       [text("+10", 28, "#ffd75e", align="Left")])])
               for k in range(COIN_FLIGHTS)]
    # Under the progress bar and the rivals' rows.
    hint = widget("RuleHint", rect((0.5, 1), pivot=(0.5, 1), size=(510, 84), pos=(0, -72 - 28 * len(OPPONENTS))), id="ruleHint",
                  active=False, comps=[image("#0b1a2ce0", press_target=False, corner=PANEL_CORNER), comp("FadeGroup", alpha=0.0,
                                                                               catchesPresses=False)],
                  children=[widget("Text", rect((0, 0), (1, 1), size=(-20, -8)),
                                   [text("Your house takes the TOP piece of your stack.\n"
                                         "A wrong one is lost: only 10 coins for it.", 21, "#fff6d8")])])
    return widget("CoinFlights", stretch(), [
        comp("CoinFlights", counter="coinText", target="coinIconBox",
             flights=["coinFlight%d" % k for k in range(COIN_FLIGHTS)], flightSeconds=0.8, countSeconds=0.4,
             rise=90.0),
        comp("MisfitHint", panel="ruleHint", seconds=5.0, everyMisfitLevels=3)], children=[hint, *flights])


MISFIT_MARKS = 3


def misfit_marks():
    """A piece the house could not use reads as lost: "-1 WOOD" rises over the
    player beside the coins it paid."""
    marks = [widget("Mark%d" % k, rect((0, 0), size=(200, 40)), id="misfitMark%d" % k, active=False,
                    children=[widget("Text", stretch(), [text("-1", 28, "#ff6b5a")])])
             for k in range(MISFIT_MARKS)]
    return widget("MisfitMarks", stretch(), [
        comp("MisfitMarks", marks=["misfitMark%d" % k for k in range(MISFIT_MARKS)],
             kindNames=["BRICK", "METAL", "WOOD"], kindNamesMany=["BRICKS", "METAL", "WOOD"], paintName="PAINT", seconds=1.1, rise=60.0, lift=1.6,
             shift=[-120.0, 0.0])],
        children=marks)


def outlined(label, share):
    """A label standing over the world with an outline `share` of its size
    (bolder than the HUD's own), so it reads over whatever passes behind it."""
    label["fields"]["outlineWidth"] = float("%.3g" % (label["fields"]["fontSize"] * share))
    return label


def carried_count():
    """Over the player's stack: what it carries of what it can, "3/10"."""
    return widget("CarriedCount", stretch(), [
        comp("CarriedCount", box="carriedBox", label="carriedText", lift=1.25, color="#ffffff",
             fullColor="#ffd75e")],
        children=[widget("Count", rect((0, 0), size=(120, 36)), id="carriedBox", active=False,
                         children=[widget("Text", stretch(), [outlined(text("0/10", 26, id="carriedText"), 0.13)])])])


def race_rows():
    """Under the progress bar, each rival's house: its name, a small bar in its
    colour and its count (RaceProgress fills them in)."""
    rows = []
    for k in range(len(OPPONENTS)):
        rows.append(widget("Rival%d" % k, rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-12, 26), pos=(0, -5 - 28 * k)),
                           id="rivalRow%d" % k, active=False, children=[
            widget("Name", rect((0, 0), (0, 1), pivot=(0, 0.5), size=(66, 0), pos=(4, 0)),
                   [text("", 20, "#ffffff", "Left", id="rivalName%d" % k)]),
            widget("Track", rect((0, 0.5), pivot=(0, 0.5), size=(78, 12), pos=(72, 0)),
                   [image("#ffffff40", press_target=False, corner=5)], children=[
                widget("Fill", stretch(), [image("#ffffff", id="rivalFill%d" % k, press_target=False, filled=True,
                                                 fill=0.0, corner=5)])]),
            widget("Count", rect((1, 0), (1, 1), pivot=(1, 0.5), size=(52, 0), pos=(-2, 0)),
                   [text("0/0", 20, "#ffffff", "Right", id="rivalCount%d" % k)]),
        ]))
    return widget("Rivals", rect((0.5, 1), pivot=(0.5, 1), size=(210, 10 + 28 * len(OPPONENTS)), pos=(0, -56)),
                  [image("#000000a6", press_target=False, corner=PANEL_CORNER)], children=rows)


def shop_button(name, id, title, price, colour, pos, collect_boost, size=(235, 130)):
    """A shop button with its three looks (ShopButtonLook): to buy, too dear, owned."""
    shop_id, price_id = id + "Shop", id + "Price"
    return widget(name, rect((0.5, 0), pivot=(0.5, 0.5), size=size, pos=pos),
                  [image(colour, id=id + "Body", corner=BUTTON_CORNER, depth=BUTTON_DEPTH),
                   # White: the looks' own colours show as they are, opaque.
                   comp("Button", onPress=[press(shop_id, "ButtonAction")], disabledColor="#ffffffff"),
                   comp("ButtonDisplay", id=shop_id, collectBoost=collect_boost, myPrice=price,
                        myPriceText=price_id),
                   comp("ShopButtonLook", body=id + "Body", priceTag=id + "PriceTag", ownedTag=id + "Owned",
                        buyColor=colour, tooDearColor="#474d57")],
                  children=[widget("Title", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 60), pos=(0, -8)),
                                   [text(title, 24)]),
                            widget("Price", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 44), pos=(0, 6)),
                                   [text("%d$" % price, 28, "#ffe08a", id=price_id)], id=id + "PriceTag"),
                            widget("Owned", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 44), pos=(0, 6)),
                                   [text("OWNED", 28, "#ffffff")], id=id + "Owned", active=False)],
                  id=id)


def settings_panel():
    """The settings: a dimmed screen that takes every press, a card with the
    sound and haptics switches (SettingsPanel on the canvas) and DONE."""
    def switch(name, id, pos, on_press):
        return widget(name, rect((0.5, 0.5), size=(300, 68), pos=pos),
                      [image(GREEN_BUTTON, id=id + "Switch", corner=BUTTON_CORNER, depth=BUTTON_DEPTH - 2), comp("Button", onPress=[press("settingsPanel", on_press)])],
                      children=[widget("Label", stretch(), [text("", 30, id=id + "Label")])])
    card = widget("SettingsCard", rect((0.5, 0.5), size=(360, 330)), [image("#1b3a5c", corner=PANEL_CORNER * 1.5)], children=[
        widget("Heading", rect((0.5, 1), pivot=(0.5, 1), size=(320, 56), pos=(0, -14)),
               [text("SETTINGS", 36, "#ffe08a")]),
        switch("Sound", "sound", (0, 55), "ToggleSound"),
        switch("Haptics", "haptics", (0, -25), "ToggleHaptics"),
        button("Done", "settingsDone", "DONE", (200, 60), (0, -117), BLUE_BUTTON,
               [press("hideSettings", "Deactivate")], anchor=(0.5, 0.5), label_size=30),
    ])
    return widget("Settings", stretch(), [image("#000000b3")], id="settings", active=False,
                  children=[widget("Safe", stretch(), [comp("SafeArea")], children=[card])])


SCREEN_CONFETTI = 64


def main_canvas():
    hud = widget("Hud", stretch(), [comp("SafeArea")], children=[
        widget("LevelBadge", rect((0, 1), pivot=(0, 1), size=(150, 46), pos=(12, -12)),
               [image("#000000a6", press_target=False, corner=PANEL_CORNER)],
               children=[widget("LevelText", stretch(), [text("Level 1", 28, id="levelText")])]),
        widget("CoinBadge", rect((1, 1), pivot=(1, 1), size=(150, 46), pos=(-12, -12)),
               [image("#000000a6", press_target=False, corner=PANEL_CORNER)],
               children=[widget("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(34, 34), pos=(8, 0),
                                             id="coinIconBox"),
                                [image("#ffffff", sprite="CoinIcon", press_target=False)]),
                         widget("CoinText", rect((0, 0), (1, 1), size=(-60, 0), pos=(20, 0)),
                                [text("0$", 28, color="#ffd75e", align="Right", id="coinText", rich=True)])]),
        coin_flights(),
    ])
    # The menu keeps clear of the player's character (in the middle, a third of
    # the way up) and of the houses (across the top, under the HUD): the boosts
    # stand either side of the character, the title and the buttons under it.
    shop = widget("Shop", stretch(), children=[
        shop_button("CarryBoost", "carryBoost", "BIGGER\nLOAD", CARRY_PRICE, BLUE_BUTTON, (-176, 368), True,
                    size=(178, 124)),
        shop_button("SpeedBoost", "speedBoost", "FASTER\nRUN", SPEED_PRICE, ORANGE_BUTTON, (176, 368), False,
                    size=(178, 124)),
    ])
    # What the boosts are bought with, under the HUD's coin counter.
    wallet = widget("Wallet", rect((1, 1), pivot=(1, 1), size=(206, 38), pos=(-12, -66)),
                    [image("#0f2236", press_target=False, corner=PANEL_CORNER)], children=[
        widget("Caption", rect((0, 0), (0.62, 1), size=(0, 0)), [text("YOUR COINS", 20, "#fff3c4", "Right")]),
        widget("Amount", rect((0.65, 0), (1, 1), size=(-8, 0)),
               [text("0$", 24, "#ffe08a", "Left", id="coinScreenText")]),
    ])
    tap_click = [press("versusMode", "TapToPlay"), press("hideMenu", "Deactivate"),
                 press("showInGame", "Activate"), press("tutorialManager", "OpenTutorialAction")]
    # The same way into play, as a head-to-head race on the versus canvas.
    versus_click = [press("versusMode", "PlayVersus"), press("hideMenu", "Deactivate"),
                    press("showInGame", "Activate"), press("tutorialManager", "OpenTutorialAction")]
    # The title on a card of its own, so nothing of the world shows behind it;
    # over it the level about to be played, by number and name.
    menu = widget("MainMenu", stretch(), [comp("SafeArea")], id="mainMenu", children=[
        widget("TitleCard", rect((0.5, 0), pivot=(0.5, 0), size=(500, 104), pos=(0, 184)),
               [image("#1b3a5c", press_target=False, corner=PANEL_CORNER)], children=[
            widget("Title", rect((0.5, 1), pivot=(0.5, 1), size=(490, 64), pos=(0, -4)),
                   [text("<b>STACKYARD</b>", 54, rich=True)]),
            widget("Subtitle", rect((0.5, 0), pivot=(0.5, 0), size=(490, 32), pos=(0, 8)),
                   [text("Build your house before your rivals do!", 22, "#fff6d8")]),
        ]),
        widget("LevelName", rect((0.5, 0), pivot=(0.5, 0), size=(420, 44), pos=(0, 132)),
               [image("#0f2236", press_target=False, corner=PANEL_CORNER), comp("LevelNameLabel", label="menuLevelName")],
               children=[widget("Text", stretch(), [text("Level 1", 28, "#ffe08a", id="menuLevelName")])]),
        shop,
        wallet,
        button("TapToPlay", "tapToPlay", "TAP TO PLAY", (280, 100), (0, 70), GREEN_BUTTON, tap_click,
               label_size=38),
        button("Versus", "versusButton", "VERSUS", (112, 72), (207, 70), BLUE_BUTTON, versus_click,
               label_size=24),
        # The settings: sound and haptics, in a panel of their own.
        widget("SettingsButton", rect((0, 0), pivot=(0, 0), size=(72, 72), pos=(14, 34)),
               [image("#1b3a5c", corner=BUTTON_CORNER, depth=BUTTON_DEPTH - 2),
                comp("Button", onPress=[press("showSettings", "Activate")])],
               children=[widget("Icon", rect((0.5, 0.5), size=(52, 52)),
                                [image("#ffffff", sprite="Gear", press_target=False)])]),
    ])
    tutorial = widget("Tutorial", stretch(), [comp("SafeArea")], id="tutorial", children=[
        widget("Card", rect((0.5, 0.5), size=(400, 56), pos=(0, 170)), [image("#000000a6", press_target=False, corner=PANEL_CORNER)],
               children=[widget("Text", stretch(), [text("Hold and drag to run", 28)])]),
        widget("HandArea", rect((0.5, 0.5), size=(10, 10), pos=(0, 75)),
               [comp("TapTutorail", clickHandImage="handPressed", basicHandImage="handResting",
                     origin="handOrigin", alwaysFollow=False, resetMouse=True, offset=90.0)],
               children=[
                   widget("Origin", rect((0.5, 0.5), size=(10, 10)), id="handOrigin"),
                   widget("Resting", rect((0.5, 0.5), size=(92, 92)), [image("#ffffffdd", sprite="TouchRing", press_target=False)],
                          id="handResting"),
                   widget("Pressed", rect((0.5, 0.5), size=(92, 92)), [image("#ffffffee", sprite="TouchDot", press_target=False)],
                          id="handPressed", active=False),
               ]),
    ])
    steps = [
        "Run into the supplies\nto pick them up",
        "Walk into your house\nto build it, piece by piece",
        "The sign over your house\nsays what it needs next",
    ]
    step_panels = []
    for i, line in enumerate(steps):
        sid = "stepSwitch%d" % i
        step_panels.append(widget(
            "Step%d" % i, rect((0.5, 0), pivot=(0.5, 0), size=(510, 96), pos=(0, 16)),
            # Done by doing it (TutorialByDoing), not by a button.
            [image("#000000b3", press_target=False, corner=PANEL_CORNER), comp("ActiveSwitch", id=sid),
             comp("FadeGroup", catchesPresses=False)],
            children=[widget("Text", rect((0, 0), (1, 1), size=(-20, -8)), [text(line, 23)])],
            active=False))
    in_game = widget("InGame", stretch(), [comp("SafeArea")], id="inGame", active=False, children=[
        # The player's progress, with the stage of the building written on it.
        widget("Bar", rect((0.5, 1), pivot=(0.5, 1), size=(210, 34), pos=(0, -18)),
               [image("#000000a6", press_target=False, corner=PANEL_CORNER),
                comp("RaceProgress", playerCount="playerCount",
                     rivalRows=["rivalRow%d" % k for k in range(len(OPPONENTS))],
                     rivalNames=["rivalName%d" % k for k in range(len(OPPONENTS))],
                     rivalFills=["rivalFill%d" % k for k in range(len(OPPONENTS))],
                     rivalCounts=["rivalCount%d" % k for k in range(len(OPPONENTS))])],
               children=[widget("Fill", rect((0, 0), (1, 1), size=(-6, -6)),
                                [image("#5fd35a", id="progressFill", press_target=False, filled=True, fill=0.0, corner=PANEL_CORNER - 4)]),
                         widget("Caption", rect((0, 0), (1, 1), size=(-24, 0)),
                                [text("ROOF", 22, "#ffffff", "Left", id="stageCaption")]),
                         widget("Count", rect((0, 0), (1, 1), size=(-24, 0)),
                                [text("0/0", 22, "#ffffff", "Right", id="playerCount")])]),
        race_rows(),
        widget("FloorBanner", rect((0.5, 0.5), size=(420, 80), pos=(0, 180)),
               [text("GO UP!", 54, "#ffe08a", id="floorBanner"), comp("FadeGroup", catchesPresses=False)],
               active=False, id="floorBannerBox"),
        widget("HandHint", rect((0.5, 0), pivot=(0.5, 0), size=(420, 190), pos=(0, 110)), id="handIcon",
               active=False, comps=[comp("Disable"), comp("FadeGroup", catchesPresses=False)], children=[
                   widget("Ring", rect((0.5, 1), pivot=(0.5, 1), size=(96, 96)),
                          [image("#ffffffdd", sprite="TouchRing", press_target=False)]),
                   widget("Text", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 60)),
                          [text("Drag to steer", 32)]),
               ]),
        widget("TutorialSteps", stretch(), id="tutorialSteps", children=step_panels),
        carried_count(),
        misfit_marks(),
        edge_arrows(),
    ])
    # 3, 2, 1, GO between the tap and the start: nobody moves before GO.
    countdown = widget("Countdown", rect((0.5, 0.5), size=(420, 260), pos=(0, 140)),
                       [text("3", 190, "#ffe08a", id="countdownText")], active=False)
    # Lets the finished house show through, dimmed, under the words.
    finish = widget("Finish", stretch(), id="finish", active=False,
                    comps=[image("#0b1a2cc8"), comp("FadeGroup", alpha=0.0)], children=[
      widget("Safe", stretch(), [comp("SafeArea")], children=[
        # The words and the button in the upper half: the house shows below.
        widget("LevelName", rect((0.5, 0.5), size=(480, 44), pos=(0, 350)),
               [text("", 30, "#dfe8f2", id="finishLevelName")]),
        widget("Headline", rect((0.5, 0.5), size=(530, 96), pos=(0, 275)),
               [text("Congratulations", 64, "#ffe08a", id="finishInfo")]),
        widget("Coins", rect((0.5, 0.5), size=(500, 50), pos=(0, 200)),
               [text("", 36, "#ffd75e", id="finishCoins")]),
        widget("Detail", rect((0.5, 0.5), size=(500, 40), pos=(0, 145)),
               [text("", 26, "#dfe8f2", id="finishDetail")]),
        button("NextLevel", "nextLevel", "NEXT LEVEL", (360, 104), (0, 40), GREEN_BUTTON,
               [press("hideFinish", "Deactivate"), press("resetCurtain", "Activate"),
                press("canvasManager", "NextLevel")],
               anchor=(0.5, 0.5), label_size=38),
        button("Retry", "retryLevel", "RETRY", (360, 104), (0, 40), ORANGE_BUTTON,
               [press("hideFinish", "Deactivate"), press("resetCurtain", "Activate"),
                press("canvasManager", "RestartGame")],
               anchor=(0.5, 0.5), label_size=38),
      ]),
        # Takes every press for the 2 s of the fade, so a tap meant for the
        # game does not skip the result; the buttons put it back for next time.
        widget("Curtain", stretch(), [image("#00000001"), comp("Disable")], id="finishCurtain"),
    ])
    # Over the picture, under the finish panel: the win's confetti.
    confetti_pieces = [
        widget("Piece%02d" % k, rect((0, 0), size=(26, 13) if k % 3 else (17, 17)), id="confettiPiece%d" % k,
               active=False, comps=[image(CONFETTI_COLOURS[k % len(CONFETTI_COLOURS)], press_target=False)])
        for k in range(SCREEN_CONFETTI)]
    screen_confetti = widget("Confetti", stretch(), [
        comp("ScreenConfetti", pieces=["confettiPiece%d" % k for k in range(SCREEN_CONFETTI)], seconds=3.2,
             launchSpeed=2300.0, gravity=1500.0, drag=0.85, fallSpeed=160.0, seed=7)], children=confetti_pieces)
    canvas = obj("MainCanvas", id="mainCanvas", comps=[
        stretch(),
        comp("Canvas", referenceResolution=[540, 960], matchWidthOrHeight=0.0, fitsInside=True, sortingOrder=0),
        comp("CanvasManager", id="canvasManager",
             tapToPlayButton="tapToPlay", nextLevelButton="nextLevel", retryLevelButton="retryLevel",
             tutorialRect="tutorial", mainMenuRect="mainMenu", inGameRect="inGame", finishRect="finish",
             handIcon="handIcon", levelText="levelText", coinText="coinText", coinScreenText="coinScreenText",
             finishInfoText="finishInfo", playerFillImage="progressFill", goNextFloorText="floorBanner",
             fillAreaTypeText="stageCaption", countdownText="countdownText",
             countdownStepSeconds=COUNTDOWN_STEP),
        comp("FinishReport", headline="finishInfo", coins="finishCoins", detail="finishDetail",
             levelName="finishLevelName", countSeconds=1.0, countDelay=0.45, source="finishSound",
             tickSound="CountTick", chimeSound="CountChime"),
        comp("SoundPlayer", id="finishSound", volume=1.0),
        # The camera shows the house that decided the level before the panel
        # opens, 102 frames later at 60 Hz (a whole number of physics steps).
        comp("FinishShowcase", panelDelay=1.69, moveSeconds=0.9, viewPitch=60.0, viewTurn=30.0,
             houseShare=0.58, houseHeight=0.38),
        comp("SettingsPanel", id="settingsPanel", onColor=GREEN_BUTTON, offColor="#59606b",
             soundLabel="soundLabel", hapticsLabel="hapticsLabel",
             soundSwitch="soundSwitch", hapticsSwitch="hapticsSwitch"),
        comp("TutorialManager", id="tutorialManager", tutorialSteps="tutorialSteps"),
        # Steps: the first pick-up, the first piece built, then the sign read.
        comp("TutorialByDoing", stepDoneBy=[0, 1, 2], readSeconds=4.0),
        # What the buttons show and hide beside what the canvas does itself.
        comp("ActiveSwitch", id="hideMenu", target="mainMenu"),
        comp("ActiveSwitch", id="showInGame", target="inGame"),
        comp("ActiveSwitch", id="hideFinish", target="finish"),
        comp("ActiveSwitch", id="resetCurtain", target="finishCurtain"),
        comp("ActiveSwitch", id="showSettings", target="settings"),
        comp("ActiveSwitch", id="hideSettings", target="settings"),
    ], children=[hud, menu, tutorial, in_game, countdown, screen_confetti, finish, settings_panel()])
    # World labels fade out where these lie over them.
    canvas["components"].append(comp("ScreenPanels", panels=name_widgets(canvas, COVERING_PANELS) + ["ruleHint"],
                                     fullScreen=["finish", "vsStart", "vsWinner", "settings"]))
    # One instruction at a time, the most important first: why a piece was
    # lost, the way up, how to steer, then the tutorial's steps.
    canvas["components"].append(comp("OneHint", hints=["ruleHint", "floorBannerBox", "handIcon"] +
                                     ["stepCard%d" % i for i in range(len(steps))]))
    return canvas


# Screen panels world labels must not show through, by id and path in the main canvas.
COVERING_PANELS = [("levelBadge", "Hud/LevelBadge"), ("coinBadge", "Hud/CoinBadge"),
                   ("progressBar", "InGame/Bar"), ("rivalsBox", "InGame/Rivals"), ("stepCard0", "InGame/TutorialSteps/Step0"),
                   ("stepCard1", "InGame/TutorialSteps/Step1"), ("stepCard2", "InGame/TutorialSteps/Step2"),
                   ("menuTitle", "MainMenu/TitleCard"), ("menuLevelNameBox", "MainMenu/LevelName"),
                   ("settingsButton", "MainMenu/SettingsButton"),
                   ("carryBoost", "MainMenu/Shop/CarryBoost"), ("speedBoost", "MainMenu/Shop/SpeedBoost"),
                   ("menuWallet", "MainMenu/Wallet"), ("tapToPlay", "MainMenu/TapToPlay"),
                   ("versusButton", "MainMenu/Versus")]


def name_widgets(root, named):
    """Gives the widgets at these paths (names below `root`) these ids, unless
    they have one already; returns the ids they go by."""
    ids = []
    for id_, path in named:
        node = root
        for name in path.split("/"):
            node = next((c for c in node.get("children", []) if c["name"] == name), None)
            if node is None:
                raise SystemExit("generate_content: no widget %s in %s" % (path, root["name"]))
        node.setdefault("id", id_)
        ids.append(node["id"])
    return ids


def slider(name, id, colour, pos, width=300, value=0.0, label=None, anchor=(0.5, 1), height=24, handle=(26, 34)):
    fill, handle_id = id + "Fill", id + "Handle"
    children = [
        widget("Track", stretch(), [image("#00000066", press_target=False)]),
        widget("Fill", rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)), [image(colour, press_target=False)],
               children=[], id=fill),
        widget("Handle", rect((0, 0.5), size=handle), [image("#ffffff", press_target=False)], id=handle_id),
    ]
    if label:
        children.append(widget("Name", rect((0, 0.5), pivot=(1, 0.5), size=(70, 26), pos=(-8, 0)),
                               [text(label, 18, align="Right")]))
    return widget(name, rect(anchor, pivot=(anchor[0], 1), size=(width, height), pos=pos),
                  [comp("Slider", id=id, value=value, fillRect=fill, handleRect=handle_id)], children=children)


def versus_canvas(shown=False):
    start = widget("Start", stretch(), id="vsStart", active=False,
                   comps=[image("#0b1a2ce6"), comp("ActiveSwitch", id="vsHideStart")], children=[
        widget("Title", rect((0.5, 1), pivot=(0.5, 1), size=(500, 80), pos=(0, -120)),
               [text("<b>VERSUS</b>", 56, rich=True)]),
        widget("NickCaption", rect((0.5, 1), pivot=(0.5, 1), size=(400, 34), pos=(0, -230)),
               [text("Your name", 24, "#dfe8f2")]),
        widget("Nick", rect((0.5, 1), pivot=(0.5, 1), size=(360, 60), pos=(0, -270)),
               [image("#ffffff26"), comp("InputField", placeholder="Player", maxLength=12,
                                         textComponent="vsNickText")],
               children=[widget("Text", stretch(), [text("Player", 28, id="vsNickText")])]),
        widget("Country", rect((0.5, 1), pivot=(0.5, 1), size=(360, 60), pos=(0, -350)),
               [image("#ffffff26"), comp("Dropdown", id="vsCountry", options=["Blue Bay", "Sunfield", "Leafton"],
                                         captionText="vsCountryText")],
               children=[widget("Text", stretch(), [text("Blue Bay", 28, id="vsCountryText")])]),
        widget("SensitivityCaption", rect((0.5, 1), pivot=(0.5, 1), size=(400, 34), pos=(0, -440)),
               [text("Steering 1.0", 24, "#dfe8f2", id="vsSensitivityText")]),
        slider("Sensitivity", "vsSensitivity", "#7ee26b", (0, -490), value=0.5),
        button("Ready", None, "READY", (300, 96), (0, 200), GREEN_BUTTON, [press("vsHideStart", "Deactivate")],
               label_size=36),
    ])
    # The race at a glance under the main canvas's level badge: one bar a
    # carrier. Nothing fills these bars or labels, and the main canvas shows
    # every house's count already, so they stay put away.
    race_bar = dict(anchor=(0, 1), width=170, height=14, handle=(8, 20))
    in_game = widget("InGame", stretch(), id="vsInGame", children=[
        widget("Race", rect((0, 1), pivot=(0, 1), size=(270, 92), pos=(12, -66)), [image("#000000a6", press_target=False)],
               active=False, children=[
                   slider("You", "vsPlayerSlider", PLAYER_COLOUR, (86, -12), label="You", **race_bar),
                   slider("Rival1", "vsEnemySlider", OPPONENTS[0][2], (86, -40), label=OPPONENTS[0][1], **race_bar),
                   slider("Rival2", "vsEnemySlider2", OPPONENTS[1][2], (86, -68), label=OPPONENTS[1][1], **race_bar),
               ]),
        widget("Level", rect((1, 1), pivot=(1, 1), size=(200, 30), pos=(-14, -66)), [text("", 20, id="vsLevelText")],
               active=False),
        widget("Coins", rect((1, 1), pivot=(1, 1), size=(200, 30), pos=(-14, -96)), [text("", 20, id="vsCoinText")],
               active=False),
        # Shown and hidden by the wait itself, so it is its own object; in the
        # main countdown's colours, outlined, so the 3-2-1 reads over the yard.
        widget("Wait", rect((0.5, 0.5), size=(530, 120), pos=(0, 140)),
               [text("Waiting For Oppenent.", 44, "#ffe08a", id="vsWaitText")], active=False),
    ])
    winner = widget("Winner", stretch(), id="vsWinner", active=False,
                    comps=[image("#0b1a2ccc"), comp("FadeGroup", alpha=0.0), comp("ActiveSwitch", id="vsHideWinner")],
                    children=[
        widget("Headline", rect((0.5, 0.5), size=(500, 80), pos=(0, 220)), [text("Winner", 54, "#ffe08a", id="vsHeadline")]),
        widget("Flag", rect((0.5, 0.5), size=(144, 96), pos=(0, 110)), [image("#ffffff", sprite="FlagBlue", id="vsFlag")]),
        widget("Name", rect((0.5, 0.5), size=(500, 60), pos=(0, 20)), [text("", 40, id="vsWinnerName")]),
        # The main canvas's finish panel lies underneath with the right button.
        button("Continue", "vsNext", "CONTINUE", (320, 96), (0, -120), GREEN_BUTTON,
               [press("vsHideWinner", "Deactivate")], anchor=(0.5, 0.5), label_size=34),
        button("Retry", "vsRetry", "CONTINUE", (320, 96), (0, -120), ORANGE_BUTTON,
               [press("vsHideWinner", "Deactivate")], anchor=(0.5, 0.5), label_size=34, active=False),
    ])
    flags = widget("Flags", rect((0, 0), size=(10, 10)), active=False, children=[
        widget("PlayerFlag", rect(), [image("#ffffff", sprite="FlagBlue", id="vsPlayerFlag")]),
        widget("RivalFlag", rect(), [image("#ffffff", sprite="FlagSun", id="vsRivalFlag")]),
    ])
    menu = widget("MainMenu", stretch(), id="vsMenu", active=False)
    tap = button("TapToPlay", "vsTap", "PLAY", (300, 96), (0, 150), GREEN_BUTTON, [press("versusMode", "TapToPlay")],
                 active=False)
    # Off unless the versus mode is on: its start panel would cover the menu.
    return obj("VersusCanvas", id="versusCanvas", active=shown, comps=[
        stretch(),
        comp("Canvas", referenceResolution=[540, 960], matchWidthOrHeight=0.0, fitsInside=True, sortingOrder=10),
        comp("IoCanvasManager", flagsImageList=[n for n, _ in FLAGS], nickList=["Rosa", "Milo", "Ayse", "Bo", "Kit"],
             countryDropDown="vsCountry", mainMenuRect="vsMenu", startRect="vsStart", inGameRect="vsInGame",
             finishRect="vsWinner", tapToPlayButton="vsTap", nextLevelButton="vsNext", retryLevelButton="vsRetry",
             winnerPlayerFlag="vsFlag", playerSlider="vsPlayerSlider", enemySlider="vsEnemySlider",
             enemySlider02="vsEnemySlider2", sensivitySlider="vsSensitivity", levelText="vsLevelText",
             coinText="vsCoinText", nickInputFieldText="vsNickText", finishInfoText="vsHeadline",
             waitText="vsWaitText", sensivitySliderText="vsSensitivityText", winnerName="vsWinnerName"),
    ], children=[menu, start, in_game, winner, flags, tap])


def scene(level_files, carriers="all", versus=False):
    spawns = [obj("Spawn%d" % i, pos=(x, 0, SPAWN_Z)) for i, x in enumerate(SPAWN_X)]
    person_templates = [template_ref(OPPONENTS[0][0]), template_ref("templates/player.json"),
                        template_ref(OPPONENTS[1][0])]
    if carriers == "player":
        person_templates = [template_ref("templates/coin.json"), person_templates[1]]
    elif carriers == "rivals":
        person_templates = [person_templates[0], template_ref("templates/coin.json"), person_templates[2]]
    managers = obj("GameManager", comps=[
        comp("GameManager", handActive=True),
        # The tap-to-play button goes through here; with `versus` off it starts
        # play at once, as the main canvas would.
        comp("VersusMode", id="versusMode", versus=versus, playerFlag="vsPlayerFlag", opponentFlag="vsRivalFlag",
             versusCanvas="versusCanvas"),
    ])
    level_manager = obj("LevelManager", comps=[
        comp("SoundPlayer", volume=1.0),
        comp("LevelManager",
             personPrefabList=person_templates,
             levelPrefabsList=[template_ref(f) for f in level_files],
             personSpawnPositions="spawnPoints",
             wallOpenCount=WALL_OPEN_COUNT,
             materialList=["Brick", "Metal", "Wood"],
             houseColorList=[c for _, c in HOUSE],
             houseMaterialList=[n for n, _ in HOUSE],
             materialMode=False,
             moneyPrefab=template_ref("templates/coin.json"),
             buttonList=["carryBoostShop", "speedBoostShop"],
             sound01="Collect", sound02="Drop"),
    ], children=[obj("SpawnPoints", id="spawnPoints", children=spawns)])
    light = obj("Sun", pos=(0, 20, 0), rot=(55, -35, 0), comps=[comp("Light", intensity=1.05, color="#fff4e0")])
    return {"objects": [managers, level_manager, light, main_canvas(), versus_canvas(versus)]
            + feedback_objects() + [prop_flights()]}


# ---------------------------------------------------------------------------

HEADER = "Written by tools/generate_content.py; edit that and run it again."


# Each level's name as the menu and the finish panel show it: short and plain,
# no two alike (the objects keep their longer names).
LEVEL_TITLES = {1: "First Hut", 2: "Cottage", 3: "Fresh Paint", 4: "Tin Roof", 5: "Two Floors",
                6: "Workshop", 7: "Colour Street", 8: "Big House", 9: "Long Row", 10: "Scrap Yard",
                11: "Paint Stop", 12: "High Deck"}


def titled(level, number):
    level["root"].setdefault("components", []).append(comp("LevelTitle", title=LEVEL_TITLES[number]))
    return level


def generate(out, only_level=None, carriers="all", versus=False):
    level_map = {path: titled(themed(data, LEVEL_THEMES.get(int(path[-7:-5]), "Yard")), int(path[-7:-5]))
                 for path, data in {**levels(), **extra_levels()}.items()}
    files = sorted(level_map)
    if only_level is not None:
        files = [files[only_level - 1]]
    for sub in ("levels", "templates", "assets"):
        shutil.rmtree(os.path.join(out, sub), ignore_errors=True)
    write_json(out, "assets/materials.json", materials(), HEADER)
    write_json(out, "assets/animators.json", animators(), HEADER)
    write_json(out, "assets/sounds.json", sounds(), HEADER)
    write_json(out, "assets/models.json", models_assets(), HEADER)
    write_json(out, "assets/sprites.json", sprites_assets(), HEADER)
    draw_sprites(out)
    write_json(out, "templates/player.json", player_template(), HEADER)
    for path, name, colour, index in OPPONENTS:
        write_json(out, path, opponent_template(name, name + "Body", index), HEADER)
    write_json(out, "templates/material_prop.json", material_prop_template(), HEADER)
    write_json(out, "templates/paint_prop.json", paint_prop_template(), HEADER)
    write_json(out, "templates/coin.json", coin_template(), HEADER)
    for path, data in obstacle_templates().items():
        write_json(out, path, data, HEADER)
    for path in files:
        write_json(out, path, level_map[path], HEADER)
    write_json(out, "scene.json", scene(files, carriers, versus), HEADER)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content"))
    parser.add_argument("--only-level", type=int)
    # For measuring: race the player alone, or the two rivals alone (an empty
    # stand-in takes the other spawn points).
    parser.add_argument("--carriers", choices=["all", "player", "rivals"], default="all")
    # A tree with the versus canvas and mode switched on (the shipped one has them off).
    parser.add_argument("--versus", action="store_true")
    # For tuning: override a TUNING value, e.g. --set 3.rival_dz=-2.5, or a
    # RIVALS one, --set rivals.hesitateChance=0.3 (repeatable).
    parser.add_argument("--set", action="append", default=[], metavar="LEVEL.KEY=VALUE")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    for setting in args.set:
        where, value = setting.split("=", 1)
        level, key = where.split(".", 1)
        if level == "rivals":
            RIVALS[key] = float(value)
        elif int(level) in EXTRA_TUNING:
            EXTRA_TUNING[int(level)][key] = float(value)
        else:
            TUNING[int(level)][key] = float(value)
    if args.only_level is not None or args.versus or args.carriers != "all":
        # A tree beside the real one: the same audio and models, the chosen variations.
        os.makedirs(out, exist_ok=True)
        for data in ("audio", "models"):
            src = os.path.join(here, "..", "content", data)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(out, data), dirs_exist_ok=True)
    generate(out, args.only_level, args.carriers, args.versus)


if __name__ == "__main__":
    main()
