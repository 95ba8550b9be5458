// Console-style text output into an engine window, checked by the write position and by pixels.
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TextFixture.h"
#include "engine/fonts/FontCache.h"
#include "engine/windows/EngineWindows.h"

namespace CorvTest {
namespace {

class WriteText : public TextWindowTest {};

HGDIOBJ SelectedFont(HDC dc) {
    HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, font);
    return font;
}

TEST_F(WriteText, LineFeedsAndCarriageReturnsMoveTheCursor) {
    Open();
    w->WriteText("abc", false);
    EXPECT_EQ(w->Text().State().cursorX, 3 * charWidth);
    EXPECT_EQ(w->Text().State().cursorY, 0);
    EXPECT_TRUE(Inked(0, 0, 3 * charWidth, lineHeight));
    EXPECT_FALSE(Inked(3 * charWidth + 1, 0, 10 * charWidth, lineHeight));

    w->WriteText("de\nfg", false);
    EXPECT_EQ(w->Text().State().cursorY, lineHeight);
    EXPECT_EQ(w->Text().State().cursorX, 2 * charWidth);

    // A line feed at the very end leaves the cursor at the start of the next line.
    w->WriteText("\n", false);
    EXPECT_EQ(w->Text().State().cursorX, 0);
    EXPECT_EQ(w->Text().State().cursorY, 2 * lineHeight);

    // A carriage return writes from the left margin over what is there.
    w->WriteText("\r__", false);
    EXPECT_EQ(w->Text().State().cursorX, 2 * charWidth);
    w->Text().State().leftMargin = 2 * charWidth;
    w->WriteText("xyz\rQ", false);
    EXPECT_EQ(w->Text().State().cursorX, 3 * charWidth);
}

TEST_F(WriteText, WrapsAtTheLastCharacterThatFits) {
    Open(10 * 12 + 5);  // room for a whole number of characters plus a few pixels
    const int fits = (w->Text().State().textArea.right) / charWidth;
    w->Text().State().wrapSwitch = 1;
    const std::string text(fits + 3, 'x');
    w->WriteText(text.c_str(), false);
    EXPECT_EQ(w->Text().State().cursorY, lineHeight);
    EXPECT_EQ(w->Text().State().cursorX, 3 * charWidth);
    EXPECT_TRUE(Inked(0, lineHeight, 3 * charWidth, 2 * lineHeight));
    EXPECT_FALSE(Inked(3 * charWidth + 1, lineHeight, w->Text().State().textArea.right, 2 * lineHeight));

    // Not at a word boundary: "ab cd..." breaks inside the word that does not fit.
    w->WriteText("\n", false);
    const std::string words = std::string(fits - 2, 'a') + " bcdef";
    w->WriteText(words.c_str(), false);
    EXPECT_EQ(w->Text().State().cursorY, 3 * lineHeight);
    EXPECT_EQ(w->Text().State().cursorX, (int(words.size()) - fits) * charWidth);

    // Without wrapping the text runs on past the right edge.
    w->Text().State().wrapSwitch = 0;
    w->WriteText("\n", false);
    w->WriteText(text.c_str(), false);
    EXPECT_EQ(w->Text().State().cursorY, 4 * lineHeight);
    EXPECT_EQ(w->Text().State().cursorX, int(text.size()) * charWidth);
}

TEST_F(WriteText, ScrollsWhenTheCursorPassesTheBottom) {
    Open(300, 5 * 18);
    const int bottom = w->Text().State().textArea.bottom;
    const int rows = bottom / lineHeight;
    for (int i = 0; i < rows; ++i) w->WriteText(i == 1 ? "MARK\n" : "-\n", false);
    EXPECT_EQ(w->Text().State().cursorY,
              rows * lineHeight);  // below the last full line; nothing scrolled yet
    std::vector<COLORREF> marked;
    for (int y = lineHeight; y < 2 * lineHeight; ++y)
        for (int x = 0; x < 4 * charWidth; ++x) marked.push_back(Pixel(x, y));

    // The next line does not fit: the text area moves up by the overflow and the line is drawn at
    // the bottom.
    w->WriteText("last", false);
    const int shift = std::min(rows * lineHeight + lineHeight - bottom, lineHeight);
    EXPECT_EQ(w->Text().State().cursorY, bottom - lineHeight);
    std::vector<COLORREF> moved;
    for (int y = lineHeight - shift; y < 2 * lineHeight - shift; ++y)
        for (int x = 0; x < 4 * charWidth; ++x) moved.push_back(Pixel(x, y));
    EXPECT_EQ(moved, marked);
    EXPECT_TRUE(Inked(0, bottom - lineHeight, 4 * charWidth, bottom));

    // With the no-scroll flag the cursor runs on below the bottom.
    w->Text().State().noScroll = 1;
    w->WriteText("\n\nmore", false);
    EXPECT_GT(w->Text().State().cursorY, bottom);
}

TEST_F(WriteText, MarkupColoursAreUndoneByCloseAndAtTheEnd) {
    Open();
    w->WriteText("{red}RRRR{/}KKKK{blue}BB", false);
    EXPECT_TRUE(HasColour(0, 0, 4 * charWidth, lineHeight, RGB(255, 0, 0)));
    EXPECT_FALSE(HasColour(4 * charWidth, 0, 8 * charWidth, lineHeight, RGB(255, 0, 0)));
    EXPECT_TRUE(Inked(4 * charWidth, 0, 8 * charWidth, lineHeight));
    EXPECT_TRUE(HasColour(8 * charWidth, 0, 10 * charWidth, lineHeight, RGB(0, 0, 255)));
    EXPECT_EQ(w->Text().State().cursorX, 10 * charWidth);  // the tags take no room

    // Without the keep flag an open colour is not in force for the next text ...
    w->WriteText("\nKKKK", false);
    EXPECT_FALSE(HasColour(0, lineHeight, 4 * charWidth, 2 * lineHeight, RGB(0, 0, 255)));
    // ... with it the text colour stays, but the background colour is put back.
    w->WriteText("{0,200,0}{bg=yellow}", true);
    EXPECT_EQ(w->Surface().TextColor(), RGB(0, 200, 0));
    EXPECT_EQ(GetTextColor(w->Surface().CurrentDc()), RGB(0, 200, 0));
    EXPECT_EQ(GetBkColor(w->Surface().CurrentDc()), w->Surface().BgColor());
}

TEST_F(WriteText, BoldAndFontEscapes) {
    Open(400, 200, "Arial,16");
    Corv::FontRecord* record = w->Fonts().Record();
    ASSERT_NE(record, nullptr);
    w->WriteText("{bold}", false);  // a record without a bold variant: nothing changes
    EXPECT_EQ(SelectedFont(w->Surface().CurrentDc()), w->Fonts().Current());

    // The default font carries every variant: bold text, then normal text again.
    ASSERT_NE(w->GetFont("defaultfont", nullptr, 0), nullptr);
    record = w->Fonts().Record();
    w->WriteText("{bold}WWW{/}WWW", false);
    EXPECT_EQ(w->Fonts().Record(), record);
    EXPECT_EQ(SelectedFont(w->Surface().CurrentDc()), w->Fonts().Current());
    SIZE boldWidth{}, plainWidth{};
    SelectObject(w->Surface().CurrentDc(), record->bold);
    GetTextExtentPoint32A(w->Surface().CurrentDc(), "WWW", 3, &boldWidth);
    SelectObject(w->Surface().CurrentDc(), record->normal);
    GetTextExtentPoint32A(w->Surface().CurrentDc(), "WWW", 3, &plainWidth);
    EXPECT_EQ(w->Text().State().cursorX, boldWidth.cx + plainWidth.cx);

    // A size tag selects "Arial,<size>", made on first use; the line grows to its height.
    w->WriteText("\n{40}Big{/}small\nnext", false);
    Corv::FontRecord* big = Engine()->Fonts().FindByKey("Arial,40");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(w->Fonts().Record(), record);
    EXPECT_GE(w->Text().State().cursorY, lineHeight + 40);
}

// A write in the middle of a line gets a taller size from the caller's font for that write, from a
// size tag left open, or from one closed again: the line feed of a later write clears it each way,
// on the window's top line as on any other.
TEST_F(WriteText, ALineFeedClearsTheTallestTextOfItsLine) {
    Open(400, 300, "Arial,12");
    const HFONT small = w->Fonts().Current();
    const HFONT big = w->GetFont("Arial,40", nullptr, 1);
    ASSERT_NE(big, nullptr);
    HDC dc = w->Surface().CurrentDc();
    HGDIOBJ old = SelectObject(dc, big);
    SIZE bigLine{};
    GetTextExtentPoint32W(dc, L"gH", 2, &bigLine);
    SelectObject(dc, old);
    ASSERT_GT(bigLine.cy, 2 * lineHeight);

    const std::function<void()> middles[] = {
        [&] {
            w->SetFont(big);
            w->WriteText("BIG", false);
            w->SetFont(small);
        },
        [&] { w->WriteText("{40}BIG", false); },
        [&] { w->WriteText("{40}BIG{/}", false); },
    };
    for (const bool topLine : {true, false}) {
        for (size_t i = 0; i < std::size(middles); ++i) {
            SCOPED_TRACE(testing::Message() << (topLine ? "top line, " : "second line, ") << i);
            w->ClearClient(kWhite, -1);
            ASSERT_EQ(w->Text().State().cursorY, 0);
            if (!topLine) w->WriteText("first\n", false);
            const int top = w->Text().State().cursorY;
            w->WriteText("small ", false);
            middles[i]();
            w->WriteText(" end\n", false);
            EXPECT_EQ(w->Text().State().cursorY, top + bigLine.cy);
            w->WriteText("next\n", false);  // a line of small text alone carries nothing taller
            EXPECT_EQ(w->Text().State().cursorY, top + bigLine.cy + lineHeight);
        }
    }
}

// The height carried along a line belongs to that line: a write placed near the bottom, on a line
// of its own, makes room for its own text only. Carrying a taller line's height there scrolled the
// window and wiped a strip below the placed text.
TEST_F(WriteText, AWritePlacedOnAnotherLineCarriesNoHeightFromTheLastOne) {
    Open(400, 300, "Arial,12");
    w->WriteText("first\nsmall {40}BIG", false);
    const int bottom = w->Text().State().textArea.bottom;
    const int placedY = bottom - lineHeight - 2;  // room for one small line, not for a 40-pixel one
    HDC dc = w->Surface().CurrentDc();
    const RECT below{0, placedY, 400, bottom};
    HBRUSH black = CreateSolidBrush(0);
    FillRect(dc, &below, black);
    DeleteObject(black);
    w->SetWritePos(200, placedY);
    w->WriteText("x", false);
    EXPECT_EQ(w->Text().State().cursorY, placedY);  // nothing scrolled
    EXPECT_TRUE(Inked(0, placedY, 100, bottom));    // the black strip left of the text is still there
}

TEST_F(WriteText, FontChangeCentringIsUndoneByClose) {
    Open(400, 300, "Arial,30");
    w->Text().State().centerOnFontChange = 1;
    w->WriteText("\n", false);
    const int y = w->Text().State().cursorY;
    const int big = w->Text().State().lineHeight;
    HFONT smallFont = w->GetFont("Arial,12", "Small12", 1);
    ASSERT_NE(smallFont, nullptr);
    HGDIOBJ old = SelectObject(w->Surface().CurrentDc(), smallFont);
    SIZE gH{};
    GetTextExtentPoint32W(w->Surface().CurrentDc(), L"gH", 2, &gH);
    SelectObject(w->Surface().CurrentDc(), old);
    const int small = gH.cy;
    ASSERT_LT(small, big);

    // The close puts the cursor back where it was.
    w->WriteText("{Small12}x{/}", false);
    EXPECT_EQ(w->Text().State().cursorY, y);
    EXPECT_EQ(w->Text().State().lineHeight, big);
    // Left open, the smaller font lowers the cursor by half the height difference.
    w->WriteText("{Small12}", true);
    EXPECT_EQ(w->Text().State().cursorY, y + (big - small) / 2);
}

TEST_F(WriteText, UserTextCannotSmuggleEscapes) {
    Open();
    // A font escape with an address of the caller's choosing, and a colour escape: byte 1 is
    // removed, so the rest is drawn as text and nothing is dereferenced.
    const std::string hostile =
        std::string("A\x01\x08", 3) + "\x7f\x7f\x7f\x7f\x10\x20\x30\x40" + "\x01\x01zz";
    w->WriteText(hostile.c_str(), false);
    EXPECT_GT(w->Text().State().cursorX, charWidth);
    EXPECT_EQ(GetTextColor(w->Surface().CurrentDc()), kBlack);

    // Texts of 1000 characters or more are drawn as they stand.
    const std::string longText = "{red}" + std::string(1000, 'y');
    w->WriteText("\n", false);
    w->WriteText(longText.c_str(), false);
    EXPECT_EQ(w->Text().State().cursorX, int(longText.size()) * charWidth);
    EXPECT_FALSE(HasColour(0, lineHeight, 30 * charWidth, 2 * lineHeight, RGB(255, 0, 0)));
}

TEST_F(WriteText, WriteToWindowGivesUpWhenTheTextLockIsBusy) {
    Open();
    ASSERT_TRUE(w->TryLockText());
    EXPECT_EQ(Engine()->Windows().WriteToWindow(number, "busy"), 1);
    EXPECT_EQ(w->Text().State().cursorX, 0);
    w->UnlockText();
    EXPECT_EQ(Engine()->Windows().WriteToWindow(number, "free"), 0);
    EXPECT_EQ(w->Text().State().cursorX, 4 * charWidth);
    EXPECT_EQ(Engine()->Windows().WriteToWindow(0, "x"), 0);
    EXPECT_EQ(Engine()->Windows().WriteToWindow(number, ""), 0);

    // Write releases the lock its caller took, also for an empty text.
    w->LockText();
    EXPECT_EQ(w->Write("", false), 0);
    EXPECT_TRUE(w->TryLockText());
    w->UnlockText();
}

TEST_F(WriteText, WritingWaitsForAnUpdateStepOfAnotherThread) {
    Open();
    w->TakeUpdateBusy(1);  // as an update step on another thread holds it
    std::atomic<bool> written{false};
    std::thread writer([&] {
        w->WriteText("abc", false);
        written = true;
    });
    Sleep(50);
    EXPECT_FALSE(written.load()) << "the write must wait for the step";
    EXPECT_EQ(w->Updates().Busy(), 1) << "and must not take over or clear its hold";
    w->ReleaseUpdateBusy();
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(w->Updates().Busy(), 0);
    EXPECT_EQ(w->Text().State().cursorX, 3 * charWidth);
}

TEST_F(WriteText, ShadowTextLiesDownAndRightOfTheText) {
    Open(300, 120, "Arial,40");
    w->SetTextColor(RGB(255, 0, 0));
    Engine()->Look().ShadowText().blur = 0;  // a hard shadow, so its edge is exact
    w->WriteShadowText(40, 30, "I");
    Engine()->Look().ShadowText().blur = 7;
    // Find the red stem of the "I" and the dark shadow beside it.
    int redLeft = -1;
    const int row = 30 + 15;
    for (int x = 0; x < 120 && redLeft < 0; ++x)
        if (Pixel(x, row) == RGB(255, 0, 0)) redLeft = x;
    ASSERT_GE(redLeft, 0);
    int redRight = redLeft;
    while (Pixel(redRight + 1, row) == RGB(255, 0, 0)) ++redRight;
    // Right of the stem: the shadow, 3 pixels wide, dark grey; then white again.
    const COLORREF shadow = Pixel(redRight + 2, row + 3);
    EXPECT_LT(shadow & 0xFF, 40u);
    EXPECT_EQ(GetRValue(shadow), GetGValue(shadow));
    EXPECT_EQ(Pixel(redRight + 6, row), kWhite);
    EXPECT_EQ(Pixel(redLeft - 2, row), kWhite);  // nothing left of the text
}

}  // namespace
}  // namespace CorvTest
