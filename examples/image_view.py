"""Image views of a numpy array: a Mandelbrot set computed with numpy, shown in a zoomable image view,
and beside a filtered copy of it (its edges) in a before/after view.

Zoom with the mouse wheel; the views stay until you close them. Headless (CORV_DISPLAY=headless, or
no display) the program ends by itself and leaves a PNG of each view in demo-output/ (or in
$CORV_SNAPSHOT_DIR).
"""

import os

import numpy as np

# Without a display the windows live in memory and are saved as pictures when the program ends.
HAS_DISPLAY = os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")
HEADLESS = os.environ.get("CORV_DISPLAY", "sdl" if HAS_DISPLAY else "headless") == "headless"
if HEADLESS:
    os.environ.setdefault("CORV_SNAPSHOT_DIR", os.path.join(os.getcwd(), "demo-output"))

import _pycorv as corv  # noqa: E402  (starts the toolkit)

# One complex number c per pixel: x from -2.2 to 0.8 across, y from -1.2 to 1.2 down.
height, width = 480, 600
c = np.linspace(-2.2, 0.8, width)[np.newaxis, :] + 1j * np.linspace(-1.2, 1.2, height)[:, np.newaxis]

# Repeat z = z * z + c and count, for each pixel, the steps before z leaves the circle of radius 2.
# The points that never leave it belong to the Mandelbrot set.
z = np.zeros_like(c)
steps = np.zeros(c.shape)
for _ in range(80):
    inside = np.abs(z) <= 2
    z[inside] = z[inside] ** 2 + c[inside]
    steps += inside
t = steps / steps.max()  # from near 0 far outside to 1 inside the set

# Colours: red, green and blue rise and fall at different places of t (0 and 1 give black); made
# three times brighter, then cut at 255.
rgb = np.dstack([9 * (1 - t) * t**3, 15 * (1 - t) ** 2 * t**2, 8.5 * (1 - t) ** 3 * t])
image = np.clip(rgb * 3 * 255, 0, 255).astype(np.uint8)  # a (height, width, 3) array of bytes

# A filter: how much each pixel differs from its neighbours below and to the right. Smooth areas
# become dark, the borders between colour bands light up.
level = image.astype(float)
below = np.diff(level, axis=0, append=level[-1:])  # the last row and column repeat themselves
right = np.diff(level, axis=1, append=level[:, -1:])
edges = np.abs(below) + np.abs(right)
edges = np.clip(edges * 4, 0, 255).astype(np.uint8)

# The R forms show row 0 of an array at the top (as numpy prints it).
view = corv.ImgViewR(image, title="Mandelbrot set")
compare = corv.ImgBeforeAfterR(image, edges, title="Before and after", beforetitle="Before",
                               aftertitle="Edges")

if not HEADLESS:  # wait until both windows are closed
    corv.ImgBeforeAfterWaitforClose(compare)
    corv.ImgViewWaitforClose(view)
