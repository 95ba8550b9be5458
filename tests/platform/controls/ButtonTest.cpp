/*
 * Drives button controls with simulated mouse and keyboard input and with messages sent directly,
 * then compares their push, check and focus state, the commands their parent received and the
 * pixels they drew. The fixture makes buttons of one fixed size under a common parent, whose
 * replies a test can supply through Answers. Input from the test driver is followed by Settle
 * before its effects are read, whereas a sent message has been handled by the time SendMessageW
 * returns. Tests that count commands clear the log after creating their windows, so that only the
 * input under test is counted.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class Buttons : public ControlTest {
protected:
    // Each button is 100 by 28, which the coordinates in the tests rely on: x 150 or y 60 is
    // outside, and (50, 14) is the centre.
    HWND Button(LPCWSTR text, DWORD style, int x = 20, int y = 20, UINT id = 7) {
        return Control(L"Button", text, style, x, y, 100, 28, id);
    }
    // BM_GETSTATE returns the check, push and focus bits together, so the push bit has to be
    // masked out.
    bool Pushed(HWND b) { return (SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    LRESULT Check(HWND b) { return SendMessageW(b, BM_GETCHECK, 0, 0); }
};

TEST_F(Buttons, AClickSendsBnClickedOnReleaseInsideOnly) {
    HWND b = Button(L"OK", BS_PUSHBUTTON);
    Settle();
    Log().Clear();
    CTestDriver::MoveMouseTo(b, 10, 10);
    CTestDriver::MouseDown();
    Settle();
    EXPECT_TRUE(Pushed(b));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(Commands().empty());
    // The button holds the capture, so it still gets mouse moves from outside its own area and can
    // change its look.
    CTestDriver::MoveMouseTo(b, 150, 10);  // off the button: released look
    Settle();
    EXPECT_FALSE(Pushed(b));
    CTestDriver::MoveMouseTo(b, 50, 10);  // back on it
    Settle();
    EXPECT_TRUE(Pushed(b));
    CTestDriver::MouseUp();
    Settle();
    EXPECT_EQ(Commands(), (std::vector<Command>{{7, BN_CLICKED, b}}));
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(GetCapture(), nullptr);

    Log().Clear();
    CTestDriver::MoveMouseTo(b, 10, 10);
    CTestDriver::MouseDown();
    CTestDriver::MoveMouseTo(b, 10, 60);
    CTestDriver::MouseUp();
    Settle();
    EXPECT_TRUE(Commands().empty()) << "released outside";
}

// A label laid over a button: without SS_NOTIFY the click goes through it to the button; with
// SS_NOTIFY the label keeps it.
TEST_F(Buttons, ALabelOverAButtonLetsClicksThroughUnlessItNotifies) {
    for (DWORD labelStyle : {DWORD{SS_LEFT}, DWORD{SS_LEFT | SS_NOTIFY}}) {
        HWND b = Button(L"Under", BS_PUSHBUTTON);
        // The label covers 30 to 90 across and 24 to 44 down, wholly within the button at 20 to
        // 120 and 20 to 48. A click at (10, 10) in the label is therefore at (20, 14) in the
        // button.
        HWND label = Control(L"Static", L"over", labelStyle, 30, 24, 60, 20, 8);
        SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Settle();
        Log().Clear();
        CTestDriver::Click(label, 10, 10);
        Settle();
        const std::vector<Command> expected =
            labelStyle & SS_NOTIFY ? std::vector<Command>{} : std::vector<Command>{{7, BN_CLICKED, b}};
        EXPECT_EQ(Commands(), expected) << "label style " << labelStyle;
        // Both windows go before the next style is tried, as the next pair takes the same places
        // and ids.
        DestroyWindow(label);
        DestroyWindow(b);
    }
}

TEST_F(Buttons, LosingTheCaptureUnpushesWithoutAClick) {
    HWND b = Button(L"OK", BS_PUSHBUTTON);
    CTestDriver::MoveMouseTo(b, 10, 10);
    CTestDriver::MouseDown();
    Settle();
    ASSERT_TRUE(Pushed(b));
    // Taking the capture away notifies the button before SetCapture returns, so the push state can
    // be read at once, without Settle. The later mouse release then finds no press to complete.
    SetCapture(parent);
    EXPECT_FALSE(Pushed(b));
    ReleaseCapture();
    CTestDriver::MouseUp();
    Settle();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Buttons, SentPressAndReleaseActLikeTheMouse) {
    HWND b = Button(L"OK", BS_DEFPUSHBUTTON);
    Settle();
    Log().Clear();
    // An lParam of zero is the point (0, 0), which is inside the button, so the release below
    // counts as a click.
    SendMessageW(b, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(Pushed(b));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetCapture(), b);
    SendMessageW(b, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Commands(), (std::vector<Command>{{7, BN_CLICKED, b}}));
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(Buttons, SpacePushesOnKeyDownAndClicksOnKeyUp) {
    HWND b = Button(L"OK", BS_PUSHBUTTON);
    SetFocus(b);
    Settle();
    Log().Clear();
    CTestDriver::KeyDown(VK_SPACE);
    Settle();
    EXPECT_TRUE(Pushed(b));
    EXPECT_TRUE(Commands().empty());
    CTestDriver::KeyUp(VK_SPACE);
    Settle();
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(CommandCodes(), std::vector<UINT>{BN_CLICKED});
}

TEST_F(Buttons, AutomaticKindsToggleThemselvesPlainOnesOnlyReport) {
    HWND automatic = Button(L"Auto", BS_AUTOCHECKBOX, 20, 20, 1);
    HWND plain = Button(L"Plain", BS_CHECKBOX, 20, 60, 2);
    HWND tri = Button(L"Three", BS_AUTO3STATE, 20, 100, 3);
    Settle();
    Log().Clear();
    CTestDriver::Click(automatic, 5, 5);
    Settle();
    EXPECT_EQ(Check(automatic), BST_CHECKED);
    CTestDriver::Click(automatic, 5, 5);  // a quick second click arrives as a double click: a press too
    Settle();
    EXPECT_EQ(Check(automatic), BST_UNCHECKED);
    CTestDriver::Click(plain, 5, 5);
    Settle();
    EXPECT_EQ(Check(plain), BST_UNCHECKED);
    // Each click moves the three-state box one step on, from unchecked to checked to indeterminate
    // and back to unchecked.
    for (LRESULT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        SendMessageW(tri, BM_CLICK, 0, 0);
        EXPECT_EQ(Check(tri), expected);
    }
    // The plain check box reports its click like the others although its check didn't change:
    // setting it is left to the parent.
    std::vector<Command> expected = {{1, BN_CLICKED, automatic}, {1, BN_CLICKED, automatic},
                                     {2, BN_CLICKED, plain},     {3, BN_CLICKED, tri},
                                     {3, BN_CLICKED, tri},       {3, BN_CLICKED, tri}};
    EXPECT_EQ(Commands(), expected);
}

// WS_GROUP starts a new group, so A, B and C belong together and D stands alone. Checking B has to
// clear A but leave D as it was.
TEST_F(Buttons, AutomaticRadioButtonsCheckOnlyOneOfTheirGroup) {
    HWND a = Button(L"A", BS_AUTORADIOBUTTON | WS_GROUP, 20, 20, 1);
    HWND b = Button(L"B", BS_AUTORADIOBUTTON, 20, 50, 2);
    HWND c = Button(L"C", BS_AUTORADIOBUTTON, 20, 80, 3);
    HWND other = Button(L"D", BS_AUTORADIOBUTTON | WS_GROUP, 20, 110, 4);
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_CHECKED);
    EXPECT_EQ(Check(c), BST_UNCHECKED);
    EXPECT_EQ(Check(other), BST_CHECKED) << "another group";
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(b), BST_CHECKED) << "a checked radio button stays checked";
}

TEST_F(Buttons, CheckAndStateMessages) {
    HWND push = Button(L"Push", BS_PUSHBUTTON, 20, 20, 1);
    HWND box = Button(L"Box", BS_CHECKBOX, 20, 60, 2);
    HWND tri = Button(L"Tri", BS_3STATE, 20, 100, 3);
    struct Case {
        HWND button;
        WPARAM set;
        LRESULT check;
    };
    const Case cases[] = {
        {push, BST_CHECKED, BST_UNCHECKED},  // push buttons have no check
        {box, BST_CHECKED, BST_CHECKED},
        {box, BST_INDETERMINATE, BST_CHECKED},
        {box, BST_UNCHECKED, BST_UNCHECKED},
        {box, 77, BST_UNCHECKED},
        {tri, BST_INDETERMINATE, BST_INDETERMINATE},
        {tri, BST_CHECKED, BST_CHECKED},
    };
    // The rows run in order on shared buttons, so each starts from what the one before left
    // behind. A two-state box takes indeterminate as checked, and the 77 reaches a box that is
    // already unchecked and has to stay so.
    for (const Case& c : cases) {
        SendMessageW(c.button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(Check(c.button), c.check) << "set " << c.set;
    }
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(box, BM_SETSTATE, TRUE, 0);
    SetFocus(box);
    // BM_SETSTATE touches the push bit alone. The check and the focus are still there while it is
    // set and after it is cleared.
    EXPECT_EQ(SendMessageW(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED | BST_FOCUS);
    SendMessageW(box, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
    EXPECT_TRUE(Commands().empty()) << "messages send no notification";
}

// Holds copies of the fields, because the DRAWITEMSTRUCT is only valid while WM_DRAWITEM is being
// handled.
struct DrawRecord {
    UINT type, id, action, state;
    HWND item;
    RECT rect;
};

TEST_F(Buttons, OwnerDrawnButtonsAreDrawnByTheParentWithTheirStates) {
    std::vector<DrawRecord> draws;
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_DRAWITEM) return std::nullopt;
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        draws.push_back(
            DrawRecord{d->CtlType, d->CtlID, d->itemAction, d->itemState, d->hwndItem, d->rcItem});
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(d->hDC, &d->rcItem, red);
        DeleteObject(red);
        return TRUE;
    };
    HWND b = Button(L"Owner", BS_OWNERDRAW, 20, 20, 9);
    Settle();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().type, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(draws.back().id, 9u);
    EXPECT_EQ(draws.back().item, b);
    EXPECT_EQ(draws.back().action, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(draws.back().state, 0u);
    EXPECT_EQ(draws.back().rect.right, 100);
    EXPECT_EQ(Pixel(b, 50, 14), kRed) << "what the parent drew shows";

    draws.clear();
    CTestDriver::MoveMouseTo(b, 10, 10);
    CTestDriver::MouseDown();
    Settle();
    CTestDriver::MouseUp();
    Settle();
    SetFocus(parent);
    Settle();
    // Leaves out the whole redraws, which any repaint can add, and keeps the focus and selection
    // changes in the order they came.
    auto actions = [&] {
        std::vector<std::pair<UINT, UINT>> out;
        for (auto& d : draws) {
            if (d.action != ODA_DRAWENTIRE) out.emplace_back(d.action, d.state);
        }
        return out;
    };
    // The press moves the focus before it pushes the button, so the selected state already carries
    // ODS_FOCUS.
    std::vector<std::pair<UINT, UINT>> expected = {
        {ODA_FOCUS, ODS_FOCUS},                  // focus gained by the press
        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},  // pushed
        {ODA_SELECT, ODS_FOCUS},                 // released
        {ODA_FOCUS, 0},                          // focus lost
    };
    EXPECT_EQ(actions(), expected);
    EXPECT_EQ(CommandCodes(), std::vector<UINT>{BN_CLICKED});

    draws.clear();
    EnableWindow(b, FALSE);
    Settle();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().state & ODS_DISABLED, static_cast<UINT>(ODS_DISABLED));
}

TEST_F(Buttons, ColoursComeFromTheParent) {
    HBRUSH red = CreateSolidBrush(kRed);
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(red);
        return std::nullopt;
    };
    // The captions are empty so that no text can cover the pixels sampled below.
    HWND push = Button(L"", BS_PUSHBUTTON, 20, 20, 1);
    HWND box = Button(L"", BS_CHECKBOX, 20, 60, 2);
    Settle();
    EXPECT_EQ(Pixel(push, 50, 14), kRed) << "the face";
    EXPECT_EQ(Pixel(box, 80, 14), kRed) << "beside the glyph";
    EXPECT_EQ(Log().Of(parent, WM_CTLCOLORBTN).size() > 0, true);
    // The reply that hands out the brush is removed before the brush is deleted, so a later
    // repaint can't be given a dead handle.
    Answers() = nullptr;
    DeleteObject(red);
}

TEST_F(Buttons, TheGlyphShowsTheCheckAndTheFocusShows) {
    HWND box = Button(L"Box", BS_CHECKBOX, 20, 20, 1);
    HWND push = Button(L"Push", BS_PUSHBUTTON, 20, 60, 2);
    Settle();
    // The glyph is 13 pixels high and centred in the 28 of the button: (28 - 13) / 2 = 7 in whole
    // numbers. The samples below count down from that row, so top + 10 is row 17.
    int top = (28 - 13) / 2;
    COLORREF window = GetSysColor(COLOR_WINDOW), accent = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Pixel(box, 2, top + 10), window);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    EXPECT_EQ(Pixel(box, 2, top + 10), accent);
    EXPECT_EQ(Pixel(box, 5, top + 8), window) << "the tick";
    HWND radio = Button(L"Radio", BS_RADIOBUTTON, 20, 100, 3);
    Settle();
    EXPECT_EQ(Pixel(radio, 2, top + 6), window);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    EXPECT_EQ(Pixel(radio, 2, top + 6), accent) << "the ring";
    EXPECT_EQ(Pixel(radio, 6, top + 6), window) << "the dot";
    EXPECT_NE(Pixel(push, 1, 14), accent);
    SetFocus(push);
    Settle();
    // Columns 0 and 1 both show the accent, so the focus border is at least two pixels wide.
    // Column 1 was checked before the focus came, to show that the colour is new.
    EXPECT_EQ(Pixel(push, 0, 14), accent) << "a focused button has an accent border";
    EXPECT_EQ(Pixel(push, 1, 14), accent);
}

TEST_F(Buttons, BadInputNeverCrashes) {
    HWND b = Button(L"B", BS_PUSHBUTTON);
    std::wstring huge(200000, L'x');
    EXPECT_TRUE(SetWindowTextW(b, huge.c_str()));
    EXPECT_EQ(GetWindowTextLengthW(b), 200000);
    // A null text counts as an empty one, so the 200000 characters set before are gone.
    EXPECT_TRUE(SetWindowTextW(b, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(b), 0);
    SendMessageW(b, WM_LBUTTONUP, 0, 0);   // a release without a press
    SendMessageW(b, WM_SETFONT, 0, TRUE);  // back to the default font
    // Zero stands for the default font, not for a failed call.
    EXPECT_EQ(SendMessageW(b, WM_GETFONT, 0, 0), 0);
    Settle();
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
