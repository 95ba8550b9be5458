"""The dispatch template, the control-call rows and the direct call form: argument counts, lookups,
the worker contract, and the rule that a call never returns NULL without an exception nor a value
with one pending."""

import warnings

import pytest

WINDOW, COMBOBOX, INPUTBOX, SLIDER, LISTBOX, BUTTONGROUP = 0, 4, 5, 8, 10, 6
DRAW_CIRCLE = ("DrawCircle", "(id,iX,iY,radius,color,open/closed)", 6, None)


@pytest.mark.parametrize("count, outcome", [
    (5, AttributeError("Not Enough Parameters. Pycorv::DrawCircle(id,iX,iY,radius,color,open/closed).")),
    (6, None),
    (19, None),
    (20, LookupError("DrawCircle() - Parse returned fail. --> Need DrawCircle(id,iX,iY,radius,color,open/closed)")),
    (0, AttributeError("Not Enough Parameters. Pycorv::DrawCircle(id,iX,iY,radius,color,open/closed).")),
])
def test_argument_count(corvtest, count, outcome):
    args = tuple(range(count))
    if outcome is None:
        assert corvtest.DispatchProbe(DRAW_CIRCLE, "echo", args) == args
        return
    with pytest.raises(type(outcome)) as raised:
        corvtest.DispatchProbe(DRAW_CIRCLE, "echo", args)
    assert type(raised.value) is type(outcome) and str(raised.value) == str(outcome)


def test_none_counts_as_an_argument(corvtest):
    assert corvtest.DispatchProbe(DRAW_CIRCLE, "echo", (None,) * 6) == (None,) * 6


def test_minimum_zero_reaches_the_lookup_with_no_id(corvtest):
    with pytest.raises(IndexError, match=r"^Probe\(\) --> Bad Control Type\.  Should be a Window"):
        corvtest.DispatchProbe(("Probe", "()", 0, WINDOW), "echo", ())


def test_object_instance_hands_the_worker_the_registered_object(corvtest, new_token):
    token = new_token()
    window_id = corvtest.Register(WINDOW, token)
    assert corvtest.DispatchProbe(("SetPenSize", "(id,size)", 2, WINDOW), "echo", (window_id, 3)) == (token, window_id, 3)
    assert corvtest.CurrentFunctionName() == "SetPenSize"


@pytest.mark.parametrize("action, error_type, text", [
    ("throw", AttributeError, "X and Y values must be either integer or float values."),
    ("own", ValueError, "set by the worker"),                 # the exception set first stays
    ("slot_value", KeyError, "'stored, then a value returned'"),  # a stored type discards the value
    ("throw_untyped", AttributeError, "no type stored"),      # never NULL without an exception
    ("nothing", AttributeError, "Worker() failed without a message"),
    ("cpp", RuntimeError, "Worker(): broken invariant"),
    ("bad_alloc", MemoryError, "Worker(): out of memory"),
])
def test_worker_failures_become_python_exceptions(corvtest, action, error_type, text):
    with pytest.raises(error_type) as raised:
        corvtest.DispatchProbe(("Worker", "()", 0, None), action, ())
    assert type(raised.value) is error_type and str(raised.value) == text


def test_a_value_never_leaves_an_exception_pending(corvtest):
    # CPython would raise SystemError for a value returned with an exception pending.
    assert corvtest.DispatchProbe(("Worker", "()", 0, None), "pending", (1,)) == (1,)


def test_a_warning_made_an_error_by_the_filters_wins_over_the_value(corvtest):
    # Filters name the category: AttributeError is no subclass of Warning.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", AttributeError)
        assert corvtest.DispatchProbe(("Careful", "()", 0, None), "warn", ()) == ()
    assert [(w.category, str(w.message)) for w in caught] == [(AttributeError, "Careful(): careful with this")]
    with warnings.catch_warnings():
        warnings.simplefilter("error", AttributeError)
        with pytest.raises(AttributeError, match=r"^Careful\(\): careful with this$"):
            corvtest.DispatchProbe(("Careful", "()", 0, None), "warn", ())


@pytest.mark.parametrize("row, args, expected", [
    ("InputBoxSetMin", ("ID",), AttributeError("Not Enough Parameters. Pycorv::SetMin(Input Box ID,,min).")),
    ("InputBoxSetMin", ("ID", None), True),
    ("SliderSetPosf", ("ID",), AttributeError("Not Enough Parameters. Pycorv::SetPosf(id).")),
    ("SliderGetPosf", ("ID",), ("TOKEN", "ID")),
    ("InputBoxGetText", ("ID",) * 20, LookupError("GetText() - Parse returned fail. --> Need GetText(Input Box ID)")),
    ("InputBoxGetFloat", ("ID",), 1.5),
    ("ListboxGetNumItems", ("ID",), 7),
    ("_ButtonGroupPressed", ("ID",), True),
])
def test_control_call_rows(corvtest, new_token, row, args, expected):
    kinds = {"InputBoxSetMin": INPUTBOX, "SliderSetPosf": SLIDER, "SliderGetPosf": SLIDER,
             "InputBoxGetText": INPUTBOX, "InputBoxGetFloat": INPUTBOX, "ListboxGetNumItems": LISTBOX,
             "_ButtonGroupPressed": BUTTONGROUP}
    token = new_token()
    object_id = corvtest.Register(kinds[row], token)
    args = tuple(object_id if a == "ID" else a for a in args)
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)) as raised:
            corvtest.ControlCall(row, "echo", args)
        assert str(raised.value) == str(expected)
        return
    result = corvtest.ControlCall(row, "echo", args)
    if isinstance(expected, tuple):
        expected = tuple(token if e == "TOKEN" else object_id if e == "ID" else e for e in expected)
    assert result == expected and type(result) is type(expected)


@pytest.mark.parametrize("row, zero", [("ComboboxAddItem", False), ("ComboboxGetSelection", 0),
                                       ("InputBoxGetFloat", 0.0), ("InputBoxGetText", None)])
def test_a_text_thrown_without_a_type_gives_the_zero_of_the_result(corvtest, new_token, row, zero):
    kind = COMBOBOX if row.startswith("Combobox") else INPUTBOX
    object_id = corvtest.Register(kind, new_token())
    if zero is None:  # an object result: the text is raised instead of returning NULL
        with pytest.raises(AttributeError, match="^no type stored$"):
            corvtest.ControlCall(row, "throw_untyped", (object_id, "x"))
        return
    result = corvtest.ControlCall(row, "throw_untyped", (object_id, "x"))
    assert result == zero and type(result) is type(zero)


def test_bool_worker_returning_true_after_storing_a_type_raises(corvtest, new_token):
    object_id = corvtest.Register(COMBOBOX, new_token())
    with pytest.raises(KeyError):
        corvtest.ControlCall("ComboboxSetLocation", "slot_value", (object_id, 1, 2))


def test_lookup_of_another_kind_and_its_debug_lines(corvtest, capfd, debug_level, new_token):
    listbox_id = corvtest.Register(LISTBOX, new_token())
    debug_level("error")
    capfd.readouterr()
    with pytest.raises(IndexError) as raised:
        corvtest.ControlCall("ComboboxGetSelection", "echo", (listbox_id,))
    assert str(raised.value) == "GetSelection() --> Bad Control Type.  Should be a <<Unknown>>, but is something else."
    assert capfd.readouterr().out.splitlines() == [
        "pycorv debug: pycorv[Error] GetSelection()->Utils::GetScriptControl(): "
        "Bad Control Type.  Should be a <<Unknown>>, but is something else.",
        "pycorv debug: pycorv[Error] GetSelection(): Could not find Control Object.",
    ]
    with pytest.raises(IndexError):
        corvtest.DispatchProbe(("SetPenSize", "(id)", 1, WINDOW), "echo", (listbox_id,))
    assert capfd.readouterr().out.splitlines()[1] == \
        "pycorv debug: pycorv[Error] SetPenSize(): Input object was not a valid window."


def test_count_failures_are_reported_as_fatal_unless_off(corvtest, capfd, debug_level):
    debug_level("off")
    capfd.readouterr()
    with pytest.raises(AttributeError):
        corvtest.DispatchProbe(DRAW_CIRCLE, "echo", ())
    assert capfd.readouterr().out == ""
    debug_level("info")
    capfd.readouterr()
    with pytest.raises(LookupError):
        corvtest.DispatchProbe(DRAW_CIRCLE, "echo", tuple(range(20)))
    assert capfd.readouterr().out == ("pycorv debug: pycorv[Fatal] DrawCircle(): DrawCircle() - Parse returned fail. "
                                      "--> Need DrawCircle(id,iX,iY,radius,color,open/closed)\n")


def test_typed_control_calls(corvtest, new_token):
    cases = {"InputBoxGetFloat": (INPUTBOX, (), 2.5), "ListboxGetNumItems": (LISTBOX, (), 3),
             "_ButtonGroupPressed": (BUTTONGROUP, (), True), "SliderSetPosf": (SLIDER, (0.25,), 0.25)}
    for row, (kind, extra, expected) in cases.items():
        object_id = corvtest.Register(kind, new_token())
        result = corvtest.TypedControlCall(row, (object_id,) + extra)
        assert result == expected and type(result) is type(expected), row
    with pytest.raises(AttributeError, match=r"Pycorv::SetPosf\(id\)\.$"):
        corvtest.TypedControlCall("SliderSetPosf", (1,))


def test_single_argument_form(corvtest, new_token):
    window_id = corvtest.Register(WINDOW, new_token())
    assert corvtest.SingleProbe("GetEvent", WINDOW, window_id) is True
    with pytest.raises(IndexError, match=r"^GetEvent\(\) --> Bad Control Type\.  Should be a Window"):
        corvtest.SingleProbe("GetEvent", WINDOW, window_id + 10**6)


PLEASE_WAIT = ("PleaseWaitCanceled", "PleaseWaitCanceled() - Parse returned fail. --> Need PleaseWaitCanceled()",
               "()", 0)
GET_COLOR = ("GetColor", "GetColor() - Parse returned fail. --> Need GetColor(color string)", "(color string)", 1)


@pytest.mark.parametrize("spec, action, args, outcome", [
    (PLEASE_WAIT, "echo", (), ()),
    (PLEASE_WAIT, "echo", tuple(range(20)),
     LookupError("PleaseWaitCanceled() - Parse returned fail. --> Need PleaseWaitCanceled()")),
    (GET_COLOR, "echo", (), AttributeError("Not Enough Parameters. Pycorv::GetColor(color string).")),
    (GET_COLOR, "echo", ("red",), ("red",)),
    (GET_COLOR, "throw", ("red",), AttributeError("X and Y values must be either integer or float values.")),
    (GET_COLOR, "throw_untyped", ("red",), "default result"),
    (GET_COLOR, "cpp", ("red",), RuntimeError("GetColor(): broken invariant")),
])
def test_direct_form(corvtest, spec, action, args, outcome):
    if isinstance(outcome, Exception):
        with pytest.raises(type(outcome)) as raised:
            corvtest.DirectProbe(spec, action, args)
        assert str(raised.value) == str(outcome)
    else:
        assert corvtest.DirectProbe(spec, action, args) == outcome
