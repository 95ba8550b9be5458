"""Ready-made dialogs from Python: message boxes, the one-button prompt and the end-of-program button,
entry dialogs, file dialogs and the please-wait window, answered by a script as a user would answer them,
with what each showed read back from the dialog records."""

import threading

import pytest

from pycorv_standin import Options

OK, CANCEL, YES, NO = 0, 1, 2, 3
VK_RETURN = 0x0D
NO_TEXT = "Did not find text string as first parameter."


@pytest.fixture
def dialogs(corvtest):
    """Dialog records and scripted answers start empty and are left empty."""
    def reset():
        corvtest.SetDialogHold(False)
        corvtest.ResetDialogs()
        corvtest.ResetFileDialogs()
        corvtest.ResetMessageBoxes()
    reset()
    yield corvtest
    reset()


def last_dialog(corvtest):
    return corvtest.Dialogs()[-1]


def shown_text(record):
    return "\n".join(record["texts"])


def buttons(record):
    return [item["button"] for item in record["items"] if item["button"] >= 0]


# ---- Message boxes ----

def test_info_window_takes_a_second_str_as_its_title(pycorv, dialogs):
    dialogs.ScriptDialogAnswers([OK])
    assert pycorv.InfoWindow("Saved the file.", "Saving") is True
    record = last_dialog(dialogs)
    assert record["caption"] == "Saving" and "Saved the file." in shown_text(record)
    assert record["scripted"] and buttons(record) == [OK]


def test_yes_no_window_ignores_a_second_str(pycorv, dialogs):
    dialogs.ScriptDialogAnswers([YES, NO])
    assert pycorv.YesNoWindow("Go on?", "Not a title") is True
    assert pycorv.YesNoWindow("Go on?") is False
    record = last_dialog(dialogs)
    assert record["caption"] != "Not a title" and "Go on?" in shown_text(record)
    assert buttons(record) == [YES, NO]


@pytest.mark.parametrize("answer, result, canceled", [(YES, 1, False), (NO, 0, False), (CANCEL, 2, True)])
def test_yes_no_cancel_window_answers_and_cancelled_flag(pycorv, dialogs, answer, result, canceled):
    dialogs.ScriptDialogAnswers([answer])
    assert pycorv.YesNoCancelWindow("Save changes?") == result
    assert pycorv.Canceled() is canceled
    assert buttons(last_dialog(dialogs)) == [YES, NO, CANCEL]


def test_ok_cancel_window_and_cancelled_flag(pycorv, dialogs):
    dialogs.ScriptDialogAnswers([CANCEL, OK, CANCEL])
    assert pycorv.OkCancelWindow("Delete it?") is False
    assert pycorv.Canceled() is True
    assert pycorv.OkCancelWindow("Delete it?") is True
    assert pycorv.Canceled() is False
    assert pycorv.OkCancelWindow("Delete it?", title="Careful") is False
    assert last_dialog(dialogs)["caption"] == "Careful"
    # An empty text fails, and the flag stays cleared from the start of the call.
    with pytest.raises(AttributeError, match=f"^{NO_TEXT}$"):
        pycorv.OkCancelWindow("")
    assert pycorv.Canceled() is False


@pytest.mark.parametrize("name", ["InfoWindow", "YesNoWindow", "YesNoCancelWindow", "OkCancelWindow",
                                  "QuickButton"])
def test_message_boxes_refuse_a_missing_or_empty_text(pycorv, dialogs, name):
    function = getattr(pycorv, name)
    shown = len(dialogs.Dialogs())
    for text in ("", 5, None, "\ud800"):
        with pytest.raises(AttributeError, match=f"^{NO_TEXT}$"):
            function(text)
    usage = "(text string, [optional] Pycorv Options)"
    with pytest.raises(AttributeError, match=r"^Not Enough Parameters\. Pycorv::" + name + r"\(text string"):
        function()
    with pytest.raises(LookupError) as raised:
        function(*range(20))
    assert str(raised.value) == f"{name}() - Parse returned fail. --> Need {name}{usage}"
    assert len(dialogs.Dialogs()) == shown  # nothing more was shown


def test_quick_button_is_titled_by_its_options_and_keeps_the_flag_on_failure(pycorv, dialogs):
    dialogs.ScriptDialogAnswers([OK, OK])
    assert pycorv.QuickButton("Press to go on", Options("Quick")) is True
    record = last_dialog(dialogs)
    assert record["caption"] == "Quick" and "Press to go on" in shown_text(record)
    assert pycorv.Canceled() is False
    assert pycorv.QuickButton("Again", "not a title") is True
    assert last_dialog(dialogs)["caption"] != "not a title"
    with pytest.raises(AttributeError, match=f"^{NO_TEXT}$"):
        pycorv.QuickButton("")
    assert pycorv.Canceled() is True


def test_exit_button_shows_the_end_text_and_returns_0(pycorv, dialogs):
    dialogs.ScriptDialogAnswers([OK, OK])
    assert pycorv.ExitButton() == 0
    assert "Program Finished. Press Button to Continue" in shown_text(last_dialog(dialogs))
    assert pycorv.ExitButton("All done") == 0
    assert "All done" in shown_text(last_dialog(dialogs))
    with pytest.raises(LookupError) as raised:
        pycorv.ExitButton(*range(20))
    assert str(raised.value) == "Global::ExitButton() - Parse returned fail. --> Global::ExitButton([optional] msg)"


def test_a_dialog_waits_for_the_user_while_other_python_threads_run(pycorv, dialogs, tmp_path):
    # The dialog is held until the test clicks its Yes button: the click comes from this thread
    # while the other one waits in the dialog, which is only possible with the lock released.
    dialogs.SetDialogHold(True)
    answers = []
    thread = threading.Thread(target=lambda: answers.append(pycorv.YesNoWindow("Really quit?", title="Quit")))
    thread.start()
    record = dialogs.WaitForDialog(10000)
    assert record is not None and record["caption"] == "Quit"
    yes = next(item for item in record["items"] if item["button"] == YES)
    left, top, right, bottom = yes["rect"]
    dialogs.Click(yes["control"], (right - left) // 2, (bottom - top) // 2)
    thread.join(10)
    assert not thread.is_alive() and answers == [True]


# ---- Entry dialogs ----

def test_get_integer_reads_the_typed_number_and_cancel(pycorv, dialogs):
    dialogs.ScriptDialogAnswers(["42", ("17", CANCEL)])
    assert pycorv.GetInteger("How many?") == 42
    assert pycorv.Canceled() is False
    assert "How many?" in shown_text(last_dialog(dialogs))
    assert pycorv.GetInteger("How many?") == 0
    assert pycorv.Canceled() is True


def test_get_integer_refuses_a_value_outside_its_range(pycorv, dialogs):
    dialogs.ScriptDialogAnswers(["500", "5"])
    assert pycorv.GetInteger("Pick one", range=(1, 10)) == 5  # 500 was refused


def test_get_float_reads_its_range_from_option_objects(pycorv, dialogs):
    dialogs.ScriptDialogAnswers(["2.5", "7.5", "0.25"])
    assert pycorv.GetFloat("Ratio") == 2.5
    assert pycorv.GetFloat("Ratio", Options("range(0,1)")) == 0.25  # 7.5 was refused


def test_get_string_asks_for_a_text_string_without_a_message(pycorv, dialogs):
    dialogs.ScriptDialogAnswers(["héllo wörld", ("typed", CANCEL)])
    assert pycorv.GetString() == "héllo wörld"
    assert "Enter a text string" in shown_text(last_dialog(dialogs))
    assert pycorv.Canceled() is False
    assert pycorv.GetString("Name") == ""
    assert pycorv.Canceled() is True


@pytest.mark.parametrize("ask, typed, result", [
    (lambda p: p.GetInteger("How many?", default=5), "20", 20),
    (lambda p: p.GetFloat("Ratio", default=2.5), "20", 20.0),
    (lambda p: p.GetString("Name", default="five"), "twenty", "twenty"),
], ids=["GetInteger", "GetFloat", "GetString"])
def test_typing_into_an_entry_dialog_replaces_its_default(pycorv, dialogs, ask, typed, result):
    # The default shows selected: what the user types replaces it instead of adding to it (the
    # caret before the default gave 205, 202.5 and "twentyfive").
    dialogs.SetDialogHold(True)
    answers = []
    thread = threading.Thread(target=lambda: answers.append(ask(pycorv)))
    thread.start()
    assert dialogs.WaitForDialog(10000) is not None
    dialogs.WaitIdle()
    dialogs.TypeText(typed)
    dialogs.PressKey(VK_RETURN)
    thread.join(10)
    assert not thread.is_alive() and answers == [result]


@pytest.mark.parametrize("name, result", [("GetInteger", 0), ("GetFloat", 0.0), ("GetString", "")])
def test_entry_dialogs_cancelled_give_their_empty_value(pycorv, dialogs, name, result):
    dialogs.ScriptDialogAnswers([("1", CANCEL)])
    value = getattr(pycorv, name)("Anything")
    assert value == result and type(value) is type(result)
    assert pycorv.Canceled() is True
    with pytest.raises(LookupError) as raised:
        getattr(pycorv, name)(*range(20))
    assert str(raised.value) == \
        f"{name}() - Parse returned fail. --> Need {name}([optional] msg,[optional] pycorv.Opt options)"


# ---- File dialogs ----

@pytest.mark.parametrize("name, save", [("GetOpenFile", False), ("GetSaveFile", True)])
def test_file_dialogs_give_the_chosen_path_or_cancel(pycorv, dialogs, tmp_path, name, save):
    chosen = tmp_path / "chosen é.txt"
    if not save:
        chosen.write_text("x")  # opened: it exists; saved: a new file (no replace question)
    dialogs.ScriptFileDialogAnswers([str(chosen), None])
    function = getattr(pycorv, name)
    assert function("*.txt") == str(chosen)
    assert pycorv.Canceled() is False
    record = dialogs.FileDialogs()[-1]
    assert record["save"] is save and record["filters"] == [("*.txt", "*.txt")]
    assert function() == ""
    assert pycorv.Canceled() is True
    assert len(dialogs.FileDialogs()) == 2


# ---- The please-wait window ----

BAR_ROW = 1  # the top row of the bar: above its percent text


def filled_width(corvtest, bar, fill):
    """How many pixels of the bar's top row, from the left, have the fill colour."""
    x = 0
    while corvtest.WindowPixel(bar, x, BAR_ROW) == fill:
        x += 1
    return x


def test_please_wait_progress_is_held_between_0_and_100(pycorv, dialogs):
    assert pycorv.PleaseWaitWindow("Copying files", progressbar=True, cancelok=True) is True
    try:
        state = dialogs.PleaseWait()
        assert state["visible"] and state["bar"] is not None
        bar = state["bar"]
        assert pycorv.PleaseWaitSetProgress(100) is False
        dialogs.WaitIdle()
        fill = dialogs.WindowPixel(bar, 0, BAR_ROW)
        full = filled_width(dialogs, bar, fill)
        assert full > 100
        for value, percent in [(150, 100), (-3, 0), (42.9, 42), ("x", 0), (2**80, 100), (-2**80, 0),
                               (float("nan"), 0), (50, 50), (True, 1), (None, 0)]:
            assert pycorv.PleaseWaitSetProgress(value) is False
            dialogs.WaitIdle()
            assert abs(filled_width(dialogs, bar, fill) - full * percent // 100) <= 1, value
    finally:
        assert pycorv.ClosePleaseWait() is True
    assert dialogs.PleaseWait()["visible"] is False


def test_please_wait_cancel_button_is_read_once(pycorv, dialogs):
    assert pycorv.PleaseWaitWindow(cancelok=True) is True
    try:
        assert pycorv.PleaseWaitCanceled() is False
        assert pycorv.Canceled() is False
        record = last_dialog(dialogs)
        cancel = next(item for item in record["items"] if item["button"] == CANCEL)
        left, top, right, bottom = cancel["rect"]
        dialogs.Click(cancel["control"], (right - left) // 2, (bottom - top) // 2)
        dialogs.WaitIdle()
        assert pycorv.PleaseWaitCanceled() is True
        assert pycorv.Canceled() is True
        assert pycorv.PleaseWaitCanceled() is False  # read and cleared
    finally:
        pycorv.ClosePleaseWait()


# ---- Texts of any bytes ----

ODD_TEXTS = ["\x00hidden", "a\x00b", "é" * 5000, "+Title only", "+\n\n\n", "{r}{{{", "%s%n%d", "\r\n\t\x1b[2J",
             "\U0001F600" * 100, "\n" * 300]


BOXES = {"InfoWindow", "YesNoWindow", "YesNoCancelWindow", "OkCancelWindow", "QuickButton"}


@pytest.mark.parametrize("text", ODD_TEXTS)
def test_dialogs_take_texts_of_any_bytes(pycorv, dialogs, text):
    calls = [("InfoWindow", OK, True), ("YesNoWindow", YES, True), ("YesNoCancelWindow", NO, 0),
             ("OkCancelWindow", OK, True), ("QuickButton", OK, True), ("ExitButton", OK, 0),
             ("GetInteger", "1", 1), ("GetFloat", "1.5", 1.5), ("GetString", "typed", "typed")]
    for name, answer, result in calls:
        function = getattr(pycorv, name)
        if text.startswith("\x00") and name in BOXES:
            with pytest.raises(AttributeError):  # the text ends at its first zero: empty
                function(text, Options(text))
            continue
        dialogs.ScriptDialogAnswers([answer])
        if name in BOXES or name == "ExitButton":
            assert function(text, Options(text)) == result, name
        else:
            assert function(text, Options(text), title=text) == result, name
    dialogs.ScriptFileDialogAnswers([None, None])
    assert pycorv.GetOpenFile(text) == "" and pycorv.GetSaveFile(text) == ""
    assert pycorv.PleaseWaitWindow(text, Options(text), title=text) is True
    assert pycorv.ClosePleaseWait() is True
