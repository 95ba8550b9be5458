// The windows the dialogs run in: a freed dialog's window is kept for the next dialog, except one
// its user closed, which has been through the engine's close. Every dialog shows its caption strip,
// caption and texts while it waits for its user, whichever way the one before it ended.
#include <chrono>
#include <cstdlib>
#include <string>

#include "DialogTestSupport.h"
#include "engine/host/DialogLook.h"

using namespace CorvTest;
using namespace Corv;

namespace {

class DialogWindowsTest : public DialogTest {
protected:
    static uint32_t Packed(const RgbColor& colour) {
        return static_cast<uint32_t>(colour.r << 16 | colour.g << 8 | colour.b);
    }
    static bool Near(uint32_t pixel, uint32_t colour) {
        auto channel = [](uint32_t value, int shift) { return static_cast<int>((value >> shift) & 0xFF); };
        for (int shift : {0, 8, 16})
            if (std::abs(channel(pixel, shift) - channel(colour, shift)) > 40) return false;
        return true;
    }
    // Pixels of the colour inside an item's rectangle of the dialog.
    static int InkOf(const Platform::CPixelImage& image, const RECT& box, uint32_t colour) {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(box.top));
             y < std::min(image.height, static_cast<int>(box.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(box.left));
                 x < std::min(image.width, static_cast<int>(box.right)); ++x)
                count += Near(image.At(x, y), colour) ? 1 : 0;
        return count;
    }
};

// The user's close of a dialog window comes from the window manager as the system command.
void CloseAsTheUserDoes(HWND window) {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

TEST_F(DialogWindowsTest, TenBoxesClosedAlternatelyByTheirCloseAndAButtonEachShowTheirTexts) {
    const DialogLook& look = Host()->GetDialogLayout();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        CDialogRecord record;
        auto box = RunHeld([] { return Dialogs().YesNoCancel("+Q3\nSave the file?"); }, &record);
        CTestDriver::WaitIdle();
        Platform::CPixelImage image;
        ASSERT_TRUE(CTestDriver::ReadWindow(record.window, &image));
        EXPECT_EQ(image.At(image.width - 4, 2), Packed(look.stripColour));
        const CDialogItemRecord* caption = ItemOf(record, kDialogCaption);
        const CDialogItemRecord* heading = ItemOf(record, 1);
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(heading, nullptr);
        EXPECT_GT(InkOf(image, caption->rect, Packed(look.captionColour)), 10);
        EXPECT_GT(InkOf(image, heading->rect, Packed(look.textColour[1])), 20);

        if (i % 2 == 0)
            CloseAsTheUserDoes(record.window);
        else
            ClickControl(ItemOf(record, kDialogButton, kDialogYes));
        ASSERT_EQ(box.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(box.get(), i % 2 == 0 ? 0 : 1);  // closed: No
    }
}

}  // namespace
