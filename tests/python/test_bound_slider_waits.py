"""The event wait of a program with dev sliders bound to lists: it looks at the bound sliders only,
so its cost stays the same however many other objects the program made; sliders bound and
unbound on another thread while the program waits are taken safely. Each in a fresh interpreter:
the objects made here never leave the registry."""

from conftest import run_python

ROUNDS = """
    import time
    import _corvtest, _pycorv

    window = _corvtest.WindowHandle(_pycorv.NewWindow("clicked", width=100, height=100))

    def rounds_us(count=40, batch=10):
        # The least over batches of one round (a click injected, GetEvent taking it): what the
        # wait costs, without what other programs on the machine took from it.
        costs = []
        for _ in range(count):
            start = time.perf_counter()
            for _ in range(batch):
                _corvtest.Click(window, 5, 5)
                _pycorv.GetEvent()
            costs.append((time.perf_counter() - start) / batch * 1e6)
        return min(costs)
"""


def test_among_many_objects_a_wait_with_a_bound_slider_costs_about_what_one_without_does():
    done = run_python(ROUNDS + """
    values = [0.0]
    slider = _pycorv.DevSlider("bound", range=(0, 100), posvalue=values)
    for i in range(200_000):
        _corvtest.Register(3, i + 1)  # stand-in objects
    import os, sys
    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)  # the lines each wait prints: not what is timed
    rounds_us(10)  # warm-up
    # Taken in turns, so both see the same load of the machine.
    bound, unbound = [], []
    for _ in range(20):
        bound.append(rounds_us(1))
        _corvtest.UnbindSliderList(slider)
        unbound.append(rounds_us(1))
        _corvtest.BindSliderList(slider, values)
    print("figures", min(bound), min(unbound), file=sys.stderr)
    """, timeout=120)
    assert done.returncode == 0, done.stderr
    bound, unbound = map(float, done.stderr.split("figures")[1].split())
    # A walk over every object made the wait with the slider about fifteen times as long.
    assert bound < 2 * unbound, (bound, unbound)


def test_sliders_bound_on_another_thread_while_the_program_waits_are_taken_safely():
    done = run_python(ROUNDS + """
    import threading

    panel = _pycorv.NewDevWindow()
    sliders = [_pycorv.DevControlSlider(panel, range=(0, 100), default=i) for i in range(40)]
    lists = {slider: [None] for slider in sliders}
    stop = threading.Event()

    def binder():  # binds and unbinds all the time, while the main thread walks the bound list
        while not stop.is_set():
            for slider in sliders:
                _corvtest.BindSliderList(slider, lists[slider])
            for slider in sliders[::2]:
                _corvtest.UnbindSliderList(slider)

    thread = threading.Thread(target=binder)
    thread.start()
    end = time.monotonic() + 2
    while time.monotonic() < end:
        rounds_us(1, 5)
    stop.set()
    thread.join()
    for slider in sliders:
        _pycorv.SliderSetPos(slider, 70)  # a bound slider's list is written at the next pass
    rounds_us(1, 2)
    bound = [_corvtest.SliderRecord(slider)[0] for slider in sliders]
    print("bound", bound == [0, 1] * 20, "lists", [lists[s][0] for s in sliders[1::2]] == [70.0] * 20)
    """, timeout=60)
    assert done.returncode == 0, done.stderr
    assert "bound True lists True" in done.stdout, done.stdout[-2000:]

