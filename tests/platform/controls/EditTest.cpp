/*
 * Exercises single-line and multi-line edit boxes through typed keys, mouse input, clipboard
 * chords and EM_ messages, and checks text, selection, scrolling, colours and notifications. Edit
 * makes the box under test with the focus and an empty log; further boxes come from Control and
 * get the focus only where a test sets it. Selection and CharPoint turn the replies of the box
 * into values to compare, and pixel positions are taken from CharPoint or system metrics where
 * they depend on the font or the scroll bar. Simulated input is queued and needs Settle before the
 * result is read, while SendMessageW takes effect before it returns.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Edits : public ControlTest {
protected:
    // Clearing the log last drops the notifications caused by creation and by taking the focus, so
    // the tests count from zero.
    HWND Edit(DWORD style, LPCWSTR text = L"", int w = 200, int h = 24) {
        HWND e = Control(L"Edit", text, style | WS_BORDER, 20, 20, w, h, 5);
        SetFocus(e);
        Settle();
        Log().Clear();
        return e;
    }
    static std::pair<DWORD, DWORD> Selection(HWND e) {
        DWORD start = 0, end = 0;
        // The positions are read through the two pointers, which hold full 32-bit values; the
        // packed return value has only 16 bits for each.
        SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static POINT CharPoint(HWND e, int index) {
        LRESULT pos = SendMessageW(e, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        // The macros sign-extend both halves. A character scrolled out to the left has a negative
        // x, which a plain LOWORD would turn into a large positive number.
        return POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    }
    // The modifier is held down around the key, so the box finds it pressed when the key arrives.
    static void Chord(UINT modifier, UINT key) {
        CTestDriver::KeyDown(modifier);
        CTestDriver::PressKey(key);
        CTestDriver::KeyUp(modifier);
    }
    int Changes() {
        auto codes = CommandCodes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), EN_CHANGE));
    }
    // Puts text on the clipboard the way a user would: copied from another box.
    void SeedClipboard(LPCWSTR text) {
        // The text is copied by sending character 3 straight to a second box, so the focus stays
        // where it is. The source is gone before anyone pastes, so the clipboard has to hold the
        // text itself. Clearing the log also restarts the count of Changes.
        HWND source = Control(L"Edit", text, ES_AUTOHSCROLL, 0, 200, 100, 20, 99);
        SendMessageW(source, EM_SETSEL, 0, -1);
        SendMessageW(source, WM_CHAR, 3, 0);
        DestroyWindow(source);
        Log().Clear();
    }
};

TEST_F(Edits, TypingInsertsAtTheCaretAndReportsEveryChange) {
    HWND e = Edit(ES_AUTOHSCROLL);
    CTestDriver::TypeText(L"hello");
    Settle();
    EXPECT_EQ(Text(e), L"hello");
    EXPECT_EQ(CommandCodes(), std::vector<UINT>(5, EN_CHANGE));
    EXPECT_EQ(Commands()[0].control, e);
    // The caret moves from 5 to 3, so the two characters go in between "hel" and "lo" and leave it
    // at 5. Backspace then removes the é before the caret, and Delete the l after it.
    CTestDriver::PressKey(VK_LEFT);
    CTestDriver::PressKey(VK_LEFT);
    CTestDriver::TypeText(L"Xé");
    Settle();
    EXPECT_EQ(Text(e), L"helXélo");
    CTestDriver::PressKey(VK_BACK);
    CTestDriver::PressKey(VK_DELETE);
    Settle();
    EXPECT_EQ(Text(e), L"helXo");
    CTestDriver::PressKey(VK_HOME);
    CTestDriver::PressKey(VK_BACK);  // nothing before the caret: no change
    Settle();
    // Five letters, two more, one Backspace and one Delete make nine; the Backspace at the start
    // of the text adds none.
    EXPECT_EQ(Changes(), 9);
    EXPECT_EQ(Selection(e), std::make_pair(0u, 0u));
}

TEST_F(Edits, ShiftSelectsAndTheClipboardCutsCopiesAndPastes) {
    HWND e = Edit(ES_AUTOHSCROLL, L"hello world");
    SendMessageW(e, EM_SETSEL, 11, 11);
    CTestDriver::PressKey(VK_HOME);
    CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::KeyDown(VK_CONTROL);
    CTestDriver::PressKey(VK_RIGHT);  // the word and its blank
    // Control is released while Shift stays down, so the next Right extends the selection by one
    // character instead of a word: from 6 to 7.
    CTestDriver::KeyUp(VK_CONTROL);
    CTestDriver::PressKey(VK_RIGHT);
    CTestDriver::KeyUp(VK_SHIFT);
    Settle();
    EXPECT_EQ(Selection(e), std::make_pair(0u, 7u));
    Chord(VK_CONTROL, 'X');
    Settle();
    EXPECT_EQ(Text(e), L"orld");
    CTestDriver::PressKey(VK_END);
    Chord(VK_CONTROL, 'V');
    Chord(VK_CONTROL, 'V');
    Settle();
    // The cut took "hello w", and pasting it twice after "orld" gives 4 + 7 + 7 = 18 characters.
    // The first paste leaves the caret at its end, so the second follows it directly.
    EXPECT_EQ(Text(e), L"orldhello whello w");
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    CTestDriver::PressKey(VK_DELETE);
    Chord(VK_SHIFT, VK_INSERT);
    Settle();
    EXPECT_EQ(Text(e), L"orldhello whello w") << "copied before the delete, pasted back";
    CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::PressKey(VK_LEFT);
    CTestDriver::PressKey(VK_LEFT);
    CTestDriver::KeyUp(VK_SHIFT);
    CTestDriver::PressKey(VK_LEFT);  // collapses to the selection's start
    Settle();
    // Two steps back from 18 select 16 to 18. A plain Left then goes to 16, where it would reach
    // 15 if it also moved one character.
    EXPECT_EQ(Selection(e), std::make_pair(16u, 16u));
}

TEST_F(Edits, TheMouseSelectsByPressDragAndDoubleClick) {
    HWND e = Edit(ES_AUTOHSCROLL, L"alpha beta gamma");
    // A few pixels below the top of the line, so that every click lands on the text.
    int y = CharPoint(e, 0).y + 5;
    CTestDriver::Click(e, CharPoint(e, 6).x + 1, y);
    Settle();
    EXPECT_EQ(Selection(e), std::make_pair(6u, 6u));
    CTestDriver::KeyDown(VK_SHIFT);
    CTestDriver::MoveMouseTo(e, CharPoint(e, 10).x, y);  // far enough in time from the first click
    Settle();
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    CTestDriver::KeyUp(VK_SHIFT);
    Settle();
    // Shift with a click keeps the anchor of the earlier click at 6 and moves only the other end,
    // selecting "beta".
    EXPECT_EQ(Selection(e), std::make_pair(6u, 10u));

    CTestDriver::MoveMouseTo(e, CharPoint(e, 11).x, y);
    CTestDriver::MouseDown();
    CTestDriver::MoveMouseTo(e, CharPoint(e, 16).x + 20, y);  // past the end
    CTestDriver::MouseUp();
    Settle();
    // The pointer ended to the right of the last character, so the selection stops at the text
    // length of 16.
    EXPECT_EQ(Selection(e), std::make_pair(11u, 16u));
    EXPECT_EQ(GetCapture(), nullptr);

    CTestDriver::DoubleClick(e, CharPoint(e, 2).x, y);
    Settle();
    // A double click selects the word alone, 0 to 5 for "alpha", without the blank that follows
    // it.
    EXPECT_EQ(Selection(e), std::make_pair(0u, 5u));
}

TEST_F(Edits, SetSelTable) {
    HWND e = Edit(ES_AUTOHSCROLL, L"abcdef");
    // The rows run in order: the row with -1 expects the caret at 1, where the reversed row before
    // it left it. EM_GETSEL reports the smaller position first, so it does not show at which end
    // the caret is.
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD selStart, selEnd;
        DWORD caret;  // where typing goes
    } cases[] = {
        {0, -1, 0, 6, 6},  // everything
        {2, 4, 2, 4, 4},
        {4, 1, 1, 4, 1},                        // reversed: the caret at the end argument
        {static_cast<WPARAM>(-1), 0, 1, 1, 1},  // -1: no selection, the caret stays
        {100, 200, 6, 6, 6},                    // beyond the text: its end
        {3, -5, 3, 6, 6},
    };
    for (const Case& c : cases) {
        SendMessageW(e, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Selection(e), std::make_pair(c.selStart, c.selEnd)) << c.start << "," << c.end;
        // Dropping the selection collapses it at the caret, which makes the caret's position
        // readable: after 4, 1 the selection is 1 to 4, and this gives 1.
        SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_EQ(Selection(e), std::make_pair(c.caret, c.caret)) << c.start << "," << c.end;
    }
    EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELRESULT(6, 6));
    std::wstring big(70000, L'a');
    SetWindowTextW(e, big.c_str());
    SendMessageW(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), -1) << "positions past 65535 do not fit the result";
    EXPECT_EQ(Selection(e), std::make_pair(0u, 70000u));
}

TEST_F(Edits, TextMessagesAndTheirNotifications) {
    HWND single = Edit(ES_AUTOHSCROLL, L"start");
    HWND multi = Control(L"Edit", L"", ES_MULTILINE, 20, 60, 200, 60, 6);
    Log().Clear();
    // Selects everything first, so that the later check for 0, 0 shows that setting the text moved
    // the caret.
    SendMessageW(single, EM_SETSEL, 0, -1);
    SetWindowTextW(single, L"replaced");
    SetWindowTextW(multi, L"one\r\ntwo");
    EXPECT_EQ(Commands(), (std::vector<Command>{{5, EN_CHANGE, single}})) << "a multi-line box sends none";
    EXPECT_EQ(Selection(single), std::make_pair(0u, 0u)) << "the caret goes to the start";
    wchar_t small[4];
    // A buffer of 4 holds 3 characters and the final zero, so the text is cut and the count leaves
    // out the zero.
    EXPECT_EQ(GetWindowTextW(single, small, 4), 3);
    EXPECT_STREQ(small, L"rep");
    char utf8[32];
    SetWindowTextA(single, "Café");
    // The narrow functions work in UTF-8 here: é takes two bytes, so the four characters of the
    // word count as 5.
    EXPECT_EQ(GetWindowTextA(single, utf8, sizeof(utf8)), 5);
    EXPECT_STREQ(utf8, "Café");
    // The line break counts as two characters: 3 + 2 + 3 = 8.
    EXPECT_EQ(GetWindowTextLengthW(multi), 8);
    EXPECT_EQ(SendMessageW(multi, EM_GETLINECOUNT, 0, 0), 2);
    SendMessageW(single, EM_SETSEL, 1, 3);
    SendMessageW(single, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!"));
    // The selection from 1 to 3 covers "af", which the single character replaces.
    EXPECT_EQ(Text(single), L"C!é");
}

TEST_F(Edits, TheLimitStopsTypingButNotSetText) {
    HWND e = Edit(ES_AUTOHSCROLL);
    SendMessageW(e, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 5);
    CTestDriver::TypeText(L"abcdefgh");
    Settle();
    EXPECT_EQ(Text(e), L"abcde");
    // Three of the eight keys were refused, and a refused key sends no EN_CHANGE.
    EXPECT_EQ(Changes(), 5);
    SeedClipboard(L"XYZ");
    // The box is full at 5 characters. Selecting the b frees one place, so only the X of "XYZ"
    // fits.
    SendMessageW(e, EM_SETSEL, 1, 2);
    Chord(VK_CONTROL, 'V');
    Settle();
    EXPECT_EQ(Text(e), L"aXcde") << "a paste is cut to the room left";
    SetWindowTextW(e, L"longer than five");
    EXPECT_EQ(Text(e), L"longer than five");
    SendMessageW(e, EM_LIMITTEXT, 0, 0);
    // A limit of 0 does not forbid typing but sets the largest limit.
    EXPECT_GT(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 0x7FFF0000);
}

TEST_F(Edits, PasswordBoxesShowBulletsAndNeverCopy) {
    HWND narrow = Edit(ES_AUTOHSCROLL | ES_PASSWORD, L"iiii");
    HWND wide = Control(L"Edit", L"WWWW", ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER, 20, 60, 200, 24, 6);
    // The two boxes share their left edge, width and border, so equal x values mean equal text
    // widths, although i is far narrower than W in the usual fonts.
    EXPECT_EQ(CharPoint(narrow, 4).x, CharPoint(wide, 4).x) << "every character shows as the same bullet";
    EXPECT_GT(CharPoint(narrow, 4).x, CharPoint(narrow, 0).x);
    EXPECT_EQ(Text(narrow), L"iiii");
    // Puts a known text on the clipboard. Had the copy or cut from the password box worked, the
    // paste at the end would bring in "iiii" instead.
    SeedClipboard(L"before");
    SendMessageW(narrow, EM_SETSEL, 0, -1);
    SendMessageW(narrow, WM_CHAR, 3, 0);   // Ctrl+C
    SendMessageW(narrow, WM_CHAR, 24, 0);  // Ctrl+X
    EXPECT_EQ(Text(narrow), L"iiii");
    SendMessageW(narrow, EM_SETSEL, 4, 4);
    SendMessageW(narrow, WM_CHAR, 22, 0);  // Ctrl+V
    EXPECT_EQ(Text(narrow), L"iiiibefore");
}

TEST_F(Edits, ReadOnlyBoxesRefuseChangesButCopy) {
    HWND e = Edit(ES_AUTOHSCROLL | ES_READONLY, L"fixed");
    CTestDriver::TypeText(L"xy");
    CTestDriver::PressKey(VK_BACK);
    CTestDriver::PressKey(VK_DELETE);
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    Settle();
    EXPECT_EQ(Text(e), L"fixed");
    EXPECT_TRUE(Commands().empty());
    HWND other = Control(L"Edit", L"", ES_AUTOHSCROLL, 20, 60, 200, 24, 6);
    SendMessageW(other, WM_CHAR, 22, 0);
    // The clipboard got "fixed" from Ctrl+C; the refused Ctrl+X did not take the text out of the
    // box.
    EXPECT_EQ(Text(other), L"fixed");
    SendMessageW(e, EM_SETREADONLY, FALSE, 0);
    SendMessageW(e, EM_SETSEL, 5, 5);
    SendMessageW(e, WM_CHAR, L'!', 0);
    EXPECT_EQ(Text(e), L"fixed!");
}

TEST_F(Edits, ASingleLineBoxScrollsToTheCaretOnlyWithAutoHScroll) {
    HWND scrolling = Edit(ES_AUTOHSCROLL, L"", 60);
    CTestDriver::TypeText(L"a long line of text that cannot fit");
    Settle();
    EXPECT_EQ(Text(scrolling), L"a long line of text that cannot fit");
    // For a single-line box this message returns the index of the first visible character, not a
    // line number.
    EXPECT_GT(SendMessageW(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 5) << "first visible character";
    RECT client;
    GetClientRect(scrolling, &client);
    // The text has 35 characters, so index 35 is the place after the last one, where typing left
    // the caret.
    POINT caret = CharPoint(scrolling, 35);
    EXPECT_GE(caret.x, 0);
    EXPECT_LT(caret.x, client.right);
    CTestDriver::PressKey(VK_HOME);
    Settle();
    EXPECT_EQ(SendMessageW(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // Without ES_AUTOHSCROLL the box takes characters only as long as they fit its width, so the
    // rest of the typing is refused.
    HWND fixed = Control(L"Edit", L"", WS_BORDER, 20, 60, 60, 24, 6);
    SetFocus(fixed);
    CTestDriver::TypeText(L"a long line of text that cannot fit");
    Settle();
    std::wstring kept = Text(fixed);
    EXPECT_EQ(kept.substr(0, 4), L"a lo");
    EXPECT_LT(kept.size(), 20u) << "no text past the width";
    GetClientRect(fixed, &client);
    EXPECT_LT(CharPoint(fixed, static_cast<int>(kept.size())).x, client.right);
    EXPECT_EQ(SendMessageW(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(Edits, MultiLineBoxesBreakWrapAndMoveBetweenLines) {
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL, L"", 120, 60);
    CTestDriver::TypeText(L"one");
    CTestDriver::PressKey(VK_RETURN);
    CTestDriver::TypeText(L"two");
    Settle();
    EXPECT_EQ(Text(e), L"one\r\ntwo");
    // The caret stands after "two" in column 3, so Up lands after "one", where the exclamation
    // mark goes in.
    CTestDriver::PressKey(VK_UP);
    CTestDriver::TypeText(L"!");
    Settle();
    EXPECT_EQ(Text(e), L"one!\r\ntwo");
    // The caret goes from 4 to 6 over the two characters of the break, then to 7 behind the t. The
    // first Backspace removes the t, the second the whole break, which joins the lines to
    // "one!wo".
    CTestDriver::PressKey(VK_RIGHT);  // over the line break at once
    CTestDriver::PressKey(VK_RIGHT);
    CTestDriver::PressKey(VK_BACK);
    CTestDriver::PressKey(VK_BACK);  // the break goes as one
    Settle();
    EXPECT_EQ(Text(e), L"one!wo");
    SetWindowTextW(e, L"words that wrap at the edge of a narrow box, over and over again");
    EXPECT_GT(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(CharPoint(e, 0).y, CharPoint(e, 5).y);
    EXPECT_GT(CharPoint(e, 60).y, CharPoint(e, 0).y) << "a later word is on a later line";
    std::wstring text = Text(e);
    // The text contains no breaks of its own, so each increase in y between two neighbouring
    // characters marks a place where the box wrapped a line.
    for (int i = 1; i < static_cast<int>(text.size()); ++i) {
        if (CharPoint(e, i).y > CharPoint(e, i - 1).y) {
            EXPECT_EQ(text[i - 1], L' ') << "lines break after a blank, at " << i;
            EXPECT_EQ(CharPoint(e, i).x, CharPoint(e, 0).x) << "a wrapped line starts at the left";
        }
    }

    HWND wide = Control(L"Edit", L"words that do not wrap because the box scrolls sideways",
                        ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER, 20, 100, 120, 60, 6);
    // With ES_AUTOHSCROLL a multi-line box scrolls sideways instead of wrapping, so text without
    // breaks stays on one line.
    EXPECT_EQ(SendMessageW(wide, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(Edits, AutoVScrollScrollsWithoutItTheBoxIsFull) {
    HWND scrolling = Edit(ES_MULTILINE | ES_AUTOVSCROLL, L"", 120, 40);
    for (int i = 0; i < 6; ++i) {
        CTestDriver::TypeText(L"x");
        CTestDriver::PressKey(VK_RETURN);
    }
    Settle();
    // Six breaks make seven lines, the last one empty with the caret in it.
    EXPECT_EQ(SendMessageW(scrolling, EM_GETLINECOUNT, 0, 0), 7);
    EXPECT_GT(SendMessageW(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    Chord(VK_CONTROL, VK_HOME);
    Settle();
    EXPECT_EQ(SendMessageW(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // Without ES_AUTOVSCROLL, Enter is refused once another line would not fit the height, and the
    // view stays at the first line.
    HWND full = Control(L"Edit", L"", ES_MULTILINE | WS_BORDER, 20, 80, 120, 40, 6);
    SetFocus(full);
    for (int i = 0; i < 6; ++i) {
        CTestDriver::TypeText(L"x");
        CTestDriver::PressKey(VK_RETURN);
    }
    Settle();
    int lines = static_cast<int>(SendMessageW(full, EM_GETLINECOUNT, 0, 0));
    EXPECT_LT(lines, 4) << "no line beyond the height";
    EXPECT_EQ(SendMessageW(full, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(Edits, AlignmentPlacesTheText) {
    HWND left = Control(L"Edit", L"ab", ES_LEFT, 20, 20, 200, 24, 1);
    HWND centre = Control(L"Edit", L"ab", ES_CENTER, 20, 60, 200, 24, 2);
    HWND right = Control(L"Edit", L"ab", ES_RIGHT, 20, 100, 200, 24, 3);
    // The width of "ab" is measured in the left-aligned box, so the other checks do not depend on
    // the font. With a width of 14, the centred text would start near (200 - 14) / 2 = 93.
    int width = CharPoint(left, 2).x - CharPoint(left, 0).x;
    EXPECT_LT(CharPoint(left, 0).x, 5);
    EXPECT_NEAR(CharPoint(centre, 0).x, (200 - width) / 2, 3);
    // Index 2 is the place after the last character, so this is the right edge of the text,
    // expected between 195 and 199.
    EXPECT_NEAR(CharPoint(right, 2).x, 200 - 3, 2);
}

TEST_F(Edits, ColoursComeFromTheParentStaticWhenDisabled) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(red);
        if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(blue);
        return std::nullopt;
    };
    // The box has no text and no focus, so neither letters nor a caret can cover the pixel that is
    // read.
    HWND e = Control(L"Edit", L"", ES_AUTOHSCROLL, 20, 20, 200, 24, 1);
    Settle();
    EXPECT_EQ(Pixel(e, 100, 12), kRed);
    // A disabled edit box asks its parent with WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT, which
    // changes the brush from red to blue.
    EnableWindow(e, FALSE);
    Settle();
    EXPECT_EQ(Pixel(e, 100, 12), kBlue);
    // Removed before the brushes are deleted, because the lambda refers to both of them.
    Answers() = nullptr;
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(Edits, TheCaretShowsWhileFocused) {
    HWND e = Edit(ES_AUTOHSCROLL, L"");
    POINT caret = CharPoint(e, 0);
    int y = caret.y + 4;
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
    // The box is empty, so only the caret can give this pixel the text colour. Once the focus is
    // gone, the same place shows the background.
    EXPECT_EQ(Pixel(e, caret.x, y), text);
    SetFocus(parent);
    Settle();
    EXPECT_EQ(Pixel(e, caret.x, y), window);
}

TEST_F(Edits, TheWheelGoesToTheParentUnlessAMultiLineBoxCanScroll) {
    HWND single = Edit(ES_AUTOHSCROLL, L"text");
    CTestDriver::MoveMouseTo(single, 20, 10);
    CTestDriver::Wheel(-120);
    Settle();
    // The single-line box has nothing to scroll, so the one wheel message goes on to the parent.
    EXPECT_EQ(Log().Of(parent, WM_MOUSEWHEEL).size(), 1u);
    std::wstring lines;
    for (int i = 0; i < 20; ++i) lines += L"line\r\n";
    HWND multi =
        Control(L"Edit", lines.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 20, 60, 200, 60, 6);
    Log().Clear();
    CTestDriver::MoveMouseTo(multi, 20, 10);
    // The focus is still in the single-line box, so the wheel has to follow the pointer to the
    // multi-line one. One notch scrolls three lines, and the parent gets nothing.
    CTestDriver::Wheel(-120);
    Settle();
    EXPECT_EQ(SendMessageW(multi, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_TRUE(Log().Of(parent, WM_MOUSEWHEEL).empty());
}

TEST_F(Edits, TheScrollBarOfAMultiLineBoxScrollsIt) {
    std::wstring lines;
    for (int i = 0; i < 30; ++i) lines += L"line\r\n";
    HWND e = Control(L"Edit", lines.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 20, 20, 200, 80, 6);
    Settle();
    // The arrow button is taken to be as high as the bar is wide. With a width of 17, the click
    // below lands at 192, 72, in the bottom right corner of the 200 by 80 box.
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    CTestDriver::Click(e, 200 - bar / 2, 80 - bar / 2);  // the down arrow
    Settle();
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    // With a bar width of 17 this is y 53, above the arrow that begins at 63. The thumb is still
    // near the top, since the box has scrolled by only one line.
    CTestDriver::MoveMouseTo(e, 200 - bar / 2, 70 - bar);  // the track below the thumb
    Settle();
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    Settle();
    EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 2) << "a page down";
}

TEST_F(Edits, BadInputNeverCrashes) {
    HWND e = Edit(ES_AUTOHSCROLL);
    std::wstring huge(2000000, L'w');
    // Setting the text is not bound by the typing limit, so all two million characters have to be
    // kept.
    EXPECT_TRUE(SetWindowTextW(e, huge.c_str()));
    EXPECT_EQ(GetWindowTextLengthW(e), 2000000);
    SendMessageW(e, EM_SETSEL, 0, -1);
    // Collapses the selection first; otherwise the typed letter would replace the whole text and
    // leave room instead of meeting the limit.
    CTestDriver::PressKey(VK_END);
    CTestDriver::TypeText(L"z");
    Settle();
    EXPECT_EQ(GetWindowTextLengthW(e), 2000000) << "over the limit: the key is refused";
    // Positions beyond the text, null buffers, a value above the last Unicode code point 0x10FFFF,
    // a lone surrogate and negative numbers. Each message has to return its expected value.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {EM_POSFROMCHAR, 3000000, 0, -1},
        {WM_GETTEXT, 0, 0, 0},
        {WM_GETTEXT, 10, 0, 0},
        {EM_REPLACESEL, 0, 0, 0},
        {WM_CHAR, 0x110000, 0, 0},
        {WM_CHAR, 0xD800, 0, 0},
        {EM_SETSEL, static_cast<WPARAM>(-7), -9, 0},
        {EM_LIMITTEXT, static_cast<WPARAM>(-1), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(e, c.message, c.wParam, c.lParam), c.expected) << c.message;
    // A null text empties the box, after which any requested selection is cut back to 0, 0.
    SetWindowTextW(e, nullptr);
    EXPECT_EQ(GetWindowTextLengthW(e), 0);
    SendMessageW(e, EM_SETSEL, 5, 9);
    EXPECT_EQ(Selection(e), std::make_pair(0u, 0u));
    // The point lies far outside the box. The result is not compared; the call just has to return
    // and the box has to go on handling its queue.
    SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(-500, 30000));
    Settle();
}

}  // namespace
