"""A long-running program's window cycle: a window with a button, a slider and an input box is made
and closed by the user, over and over. A closed window keeps its id and its record for the life of
the program; what a cycle costs must not grow with the windows closed before it. Runs in its own
interpreter, so the count of closed windows is the test's own."""

from conftest import run_python


def test_a_window_cycle_costs_no_more_after_hundreds_of_closed_windows():
    # The engine used to walk every kept record to find a window or control by its handle, many
    # times a cycle: the 700th cycle cost about five times the 50th, and more after every cycle.
    result = run_python("""
        import time
        import _pycorv, _corvtest
        _corvtest.WaitIdle()
        costs = []
        for n in range(700):
            start = time.perf_counter()
            window = _pycorv.NewWindow('cycle', width=320, height=200)
            _pycorv.WindowNewButton(window, 'OK', 10, 10)
            _pycorv.WindowNewSlider(window, 'Size', 10, 50, 150)
            _pycorv.WindowNewInputBox(window, 10, 100, 100)
            _corvtest.PressClose(window)
            costs.append(time.perf_counter() - start)
        assert _pycorv.WindowClosing(window)
        # The fourth-cheapest of 40 cycles: what a cycle costs when the machine's other work lets it.
        print('early', sorted(costs[10:50])[3] * 1000)
        print('late', sorted(costs[-40:])[3] * 1000)
    """, timeout=300)
    assert result.returncode == 0, result.stderr[-2000:]
    figures = dict(line.split() for line in result.stdout.splitlines())
    early, late = float(figures["early"]), float(figures["late"])
    assert late <= 2 * early, result.stdout
