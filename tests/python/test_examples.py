"""The example programs: each runs headless, ends by itself and leaves a snapshot of each of its windows
that shows what the program is there to show.

Every program in examples/ needs an entry in CHECKS: a function that gets the program's snapshots as
{file name: (height, width, 3) array of red, green, blue} and asserts on their pixels.
"""

import glob
import os
import subprocess
import sys

import numpy as np
import pytest

from conftest import MODULE_DIR, ROOT
from png_pixels import read_png

EXAMPLES_DIR = os.path.join(ROOT, "examples")


def run_example(name, snapshot_dir):
    """Runs examples/<name> as a user would, headless, and returns its snapshots by file name."""
    environment = dict(os.environ, CORV_DISPLAY="headless", CORV_SNAPSHOT_DIR=str(snapshot_dir),
                       PYTHONPATH=MODULE_DIR)
    result = subprocess.run([sys.executable, os.path.join(EXAMPLES_DIR, name)], env=environment,
                            capture_output=True, text=True, timeout=180, cwd=snapshot_dir)
    assert result.returncode == 0, result.stderr
    assert "Traceback" not in result.stderr and "Warning" not in result.stderr, result.stderr
    return {shot: read_png(snapshot_dir / shot)[:, :, :3].astype(int)
            for shot in sorted(os.listdir(snapshot_dir))}


def one_shot(shots, title):
    """The only snapshot of a window whose title starts with title (the file name is the window's
    number and its title with every character other than a letter or digit as '_')."""
    found = [pixels for name, pixels in shots.items() if name.split("-", 1)[1].startswith(title)]
    assert len(found) == 1, f"{title}: {sorted(shots)}"
    return found[0]


def near(pixels, colour, tolerance=40):
    return np.all(np.abs(pixels - colour) <= tolerance, axis=-1)


# --- the tour ------------------------------------------------------------------------------------

def check_tour(shots):
    """Its three windows, every pixel within 40/255 of the pictures in docs/ (anti-aliased edges may
    move by a fraction of a pixel; a shape drawn elsewhere or in another colour may not)."""
    assert sorted(shots) == ["01-Tour__text.png", "02-Tour__shapes.png", "03-Tour__controls.png"]
    for shot, picture in [("01-Tour__text.png", "tour-text.png"), ("02-Tour__shapes.png", "tour-shapes.png"),
                          ("03-Tour__controls.png", "tour-controls.png")]:
        expected = read_png(os.path.join(ROOT, "docs", picture))[:, :, :3].astype(int)
        assert shots[shot].shape == expected.shape, picture
        worst = abs(shots[shot] - expected).max()
        assert worst <= 40, f"{picture}: a pixel differs by {worst}"


# --- turtle drawing ------------------------------------------------------------------------------

SPIRAL_COLOURS = [(56, 189, 248), (167, 139, 250), (244, 114, 182), (250, 204, 21)]
GOLD, ORANGE, NIGHT = (250, 204, 21), (251, 146, 60), (15, 23, 42)


def spiral_corners():
    """The corners of the turtle's spiral, in window pixels. From 160 left of the window's centre
    (320, 200), looking right, it goes forward 4 + 2.4 * side and turns right by 91 degrees, 80
    times; a move goes a whole number of pixels and ends on a whole position (both cut toward 0)."""
    x, y, heading, corners = -160, 0, 0, [(-160, 0)]
    for side in range(80):
        step = int(4 + side * 2.4)
        x, y = int(x + step * np.cos(np.radians(heading))), int(y + step * np.sin(np.radians(heading)))
        corners.append((x, y))
        heading += 91
    return np.array(corners, float) + (320, 200)


def along(corners, shape):
    """A mask of the pixels that the straight lines between the corners pass through."""
    mask = np.zeros(shape, bool)
    for start, end in zip(corners, corners[1:]):
        for x, y in np.linspace(start, end, int(np.hypot(*(end - start))) * 2 + 2):
            mask[int(round(y)), int(round(x))] = True
    return mask


def grown(mask, by):
    out = mask.copy()
    for dy in range(-by, by + 1):
        for dx in range(-by, by + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def check_turtle_drawing(shots):
    """The spiral's lines where the turtle walked them, each side in its colour, and a gold star with
    an orange outline right of it, its five points where a star of sides 200 from (390, 167) has them."""
    image = one_shot(shots, "Turtle_drawing")
    assert image.shape == (400, 640, 3)
    assert near(image[[0, 0, -1, -1], [0, -1, 0, -1]], NIGHT, 4).all()

    corners = spiral_corners()
    path = along(corners, image.shape[:2])
    drawn = ~near(image, NIGHT, 30)
    drawn[:, 360:] = False  # the star
    assert not (drawn & ~grown(path, 3)).any() and not (path & ~grown(drawn, 1)).any()
    for side in range(76, 80):  # the outermost sides, crossed by no other
        x, y = np.round((corners[side] + corners[side + 1]) / 2).astype(int)
        assert near(image[y - 1:y + 2, x - 1:x + 2], SPIRAL_COLOURS[side % 4]).any(), side

    centre = np.array([490, 199.6])
    points = [(390, 167), (590, 167), (428.2, 284.6), (490, 94.4), (551.8, 284.6)]
    for point in points:
        x, y = np.round(point + (centre - point) * 0.25).astype(int)
        assert near(image[y, x], GOLD), (point, image[y, x])
        x, y = np.round(point + (point - centre) * 0.1).astype(int)  # just beyond the point
        assert near(image[y, x], NIGHT, 8), (point, image[y, x])
    assert near(image[:, 360:], GOLD).sum() > 5000 and near(image[:, 360:], ORANGE, 30).sum() > 500


# --- image view ----------------------------------------------------------------------------------

def in_mandelbrot_set(c, steps=80):
    z = 0
    for _ in range(steps):
        z = z * z + c
        if abs(z) > 2:
            return False
    return True


def check_image_view(shots):
    """The image view shows the 600 x 480 Mandelbrot array at 100%: black where the set is, coloured
    elsewhere; the before/after view shows it at the same size beside its edges, which are dark where
    the picture is smooth and light along the set's border."""
    view = one_shot(shots, "Mandelbrot_set__100")
    assert view.shape == (480, 600, 3)
    black = view.max(axis=2) < 20
    for c in [-0.25, -1, 0.3 + 0.2j, -0.12 + 0.75j, -1.3 + 0.05j, 0.5, -2.1 + 1.1j, -0.8 + 0.6j, 0.4 - 0.4j]:
        column = round((c.real + 2.2) / 3 * 599)
        row = round((c.imag + 1.2) / 2.4 * 479)
        assert black[row, column] == in_mandelbrot_set(c), c
    corners = view[[0, 0, -1, -1], [0, -1, 0, -1]]  # far outside the set: blue
    assert (corners[:, 2] > 50).all() and (corners[:, :2] < 30).all(), corners

    both = one_shot(shots, "Before_and_after__100")
    half = both.shape[1] // 2
    before, after = both[:, :half], both[:, half:]
    set_pixels = black.sum()
    before_black = before.max(axis=2) < 20
    assert abs(before_black.sum() - set_pixels) < set_pixels * 0.02
    ys, xs = np.nonzero(black)
    by, bx = np.nonzero(before_black)
    assert abs((bx.max() - bx.min()) - (xs.max() - xs.min())) <= 2
    assert abs((by.max() - by.min()) - (ys.max() - ys.min())) <= 2
    after_black = after.max(axis=2) < 20
    assert after_black.sum() > 3 * set_pixels
    assert (after.max(axis=2) > 150).sum() > 3000


# --- draggable points ----------------------------------------------------------------------------

def check_draggable_points(shots):
    """A dot at each start point and a curve through them, unbroken from the first dot to the last,
    on a dark window."""
    image = one_shot(shots, "Draggable_points")
    assert image.shape == (400, 640, 3)
    dots, curve = near(image, (255, 115, 0)), near(image, (56, 189, 248))
    for x, y in [(80, 300), (200, 120), (320, 260), (440, 110), (560, 250)]:
        assert dots[y - 5:y + 6, x - 5:x + 6].all(), (x, y)
        assert curve[y - 20:y + 21, x - 20:x + 21].any(), (x, y)  # the curve leaves the dot
    assert all((curve | dots)[40:, x].any() for x in range(80, 561))
    assert 0.8 < near(image, NIGHT, 4).mean() < 0.99  # a thin curve on the dark window


# --- dev panel -----------------------------------------------------------------------------------

def check_dev_panel(shots):
    """The panel with its blue title bar, and the drawing it drives: the slider's start position (120)
    reached the program through the bound list, the ticked box filled the circle, the list's first
    colour (orange) coloured it."""
    panel = one_shot(shots, "Dev_Controls_Window")
    assert near(panel[3, 40], (14, 101, 198), 8).all()
    assert panel.shape[1] == 410 and 80 < panel.shape[0] < 250  # one column of three controls
    # Each control is made below the rows the panel shows yet and takes the pixels under it then:
    # the panel's background, never black, is behind the slider and the check box's caption.
    assert not (panel[20:, :, :3].max(axis=2) < 12).any()
    image = one_shot(shots, "Dev_panel_drawing")
    assert image.shape == (400, 400, 3)
    orange = near(image, (255, 115, 0))
    for radius in (0, 60, 110):
        assert orange[200, 200 + radius] and orange[200 - radius, 200] and orange[200, 200 - radius], radius
    assert near(image[200, 200 + 130], NIGHT, 4).all() and near(image[200 + 130, 200], NIGHT, 4).all()
    assert 0.25 < orange.mean() < 0.32  # a disc of radius about 120: pi * 120^2 / 400^2 = 0.28


# --- controls form -------------------------------------------------------------------------------

GOLD_DISC, PAPER = (250, 204, 21), (248, 250, 252)


def check_controls_form(shots):
    """The values the program set (size 64, four copies, the third colour) and the controls' own
    starting values (the first radio button, the ticked box, the list box before any double-click)
    came back through the read functions: four filled gold discs of diameter 64 on the paper
    backdrop, three in the top row and one below; the slider's track is filled to 64 of 20..80, the
    box is ticked, and the text widget wrote its summary."""
    image = one_shot(shots, "Controls_form")
    assert image.shape == (480, 720, 3)
    assert near(image[0, 0], NIGHT, 4).all()
    preview = image[72:328, 384:688]
    discs = near(preview, GOLD_DISC)
    centres = [(64, 51), (64, 152), (64, 253), (192, 152)]  # (row, column) in the preview
    for row, column in centres:
        assert discs[row - 21:row + 22, column - 21:column + 22].all(), (row, column)
        assert not discs[row - 36, column] and not discs[row, column + 36], (row, column)
    assert abs(discs.sum() - len(centres) * 3.1416 * 32 ** 2) < 400  # filled, not outlined
    assert near(preview[192, 51], PAPER, 4).all() and near(preview[192, 253], PAPER, 4).all()
    track = near(image[178, 41:323], (0, 120, 215), 30)
    assert abs(track.sum() - (64 - 20) / (80 - 20) * 282) < 12
    assert near(image[140:147, 36:48], (52, 120, 246), 40).any()  # the tick box is blue when ticked
    assert not near(image[104:111, 136:148], (52, 120, 246), 40).any()  # the second radio button is not
    assert (image[380:440, 384:700].max(axis=2) > 200).sum() > 300  # the summary's light text


CHECKS = {
    "controls_form.py": check_controls_form,
    "dev_panel.py": check_dev_panel,
    "draggable_points.py": check_draggable_points,
    "image_view.py": check_image_view,
    "tour.py": check_tour,
    "turtle_drawing.py": check_turtle_drawing,
}


PROGRAMS = {os.path.basename(path) for path in glob.glob(os.path.join(EXAMPLES_DIR, "*.py"))}


@pytest.mark.parametrize("name", sorted(set(CHECKS) | PROGRAMS))
def test_example_runs_headless_and_shows_what_it_must(name, tmp_path):
    assert os.path.exists(os.path.join(EXAMPLES_DIR, name)), f"{name} has a check but no program"
    assert name in CHECKS, f"examples/{name} needs a check of its snapshots in CHECKS"
    CHECKS[name](run_example(name, tmp_path))
