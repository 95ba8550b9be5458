"""Radio buttons of a dev panel on a real display, clicked as a person clicks: the pointer rests on
the last button, the button is pressed and released, and the pointer stays there. The button is
checked, and every button of the group shows the same caption on the screen as before the click
(the clicked one used to show its filled mark and no text until another was checked). Both ways a
program makes such a group: the toolkit's own panel, and the panel of a quick form."""

import pytest

from xdisplay import x_display  # noqa: F401  (the fixture)

PROGRAM = """
    import time
    import _pycorv, _corvtest

    CAPTION_FROM = 16  # right of the mark
    {make}

    def caption(hwnd):
        _corvtest.WaitIdle()
        _corvtest.XFlush()
        width, height = _corvtest.HandleRect(hwnd)[2:]
        x, y = _corvtest.XClientPoint(hwnd, CAPTION_FROM, 0)
        return _corvtest.XReadScreen(x, y, width - CAPTION_FROM, height)

    def pixels(shot):
        _, _, rgb = shot
        return [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]

    def ink(shot):
        width = shot[0]
        rows = [pixels(shot)[i:i + width] for i in range(0, len(pixels(shot)), width)]
        return sum(max(abs(a - b) for a, b in zip(p, row[-1])) > 60 for row in rows for p in row)

    def changed(before, after):
        return sum(max(abs(a - b) for a, b in zip(p, q)) > 8 for p, q in zip(pixels(before), pixels(after)))

    _corvtest.WaitIdle()
    buttons = [next(w["hwnd"] for w in _corvtest.ListWindows() if w["title"] == label) for label in LABELS]
    before = [caption(hwnd) for hwnd in buttons]
    print("ink", [ink(shot) > 20 for shot in before], flush=True)

    last = buttons[-1]
    width, height = _corvtest.HandleRect(last)[2:]
    _corvtest.XMovePointer(*_corvtest.XClientPoint(last, width // 2, height // 2))
    time.sleep(0.3)
    _corvtest.XButton(1, True)
    time.sleep(0.1)
    _corvtest.XButton(1, False)
    time.sleep(0.3)
    _corvtest.WaitIdle()
    print("checked", _pycorv._ButtonGroupGetChecked(group), flush=True)
    print("changed", [changed(b, caption(hwnd)) for b, hwnd in zip(before, buttons)], flush=True)
"""

MAKERS = {
    "toolkit panel": """
    LABELS = ["One", "Two", "Three"]
    group = _pycorv.DevRadioButtons("One\\nTwo\\nThree")""",
    "quick form": """
    LABELS = ["Small", "Medium", "Large"]
    main, drawing, dev = _pycorv.QuickForm()
    group = _pycorv.DevControlRadioButtons(dev, "Small\\nMedium\\nLarge", title="Size")""",
}


@pytest.mark.parametrize("maker", sorted(MAKERS))
def test_a_radio_button_clicked_with_the_pointer_left_on_it_keeps_its_caption(x_display, maker):
    done = x_display.run(PROGRAM.replace("{make}", MAKERS[maker].strip()), timeout=60)
    assert done.returncode == 0, done.report()
    lines = done.stdout.splitlines()
    assert "ink [True, True, True]" in lines, done.report()
    assert "checked 2" in lines, done.report()
    assert "changed [0, 0, 0]" in lines, done.report()
