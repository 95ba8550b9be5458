// Engine windows for the text-output tests: the toolkit is started once per process (never torn
// down) and each test opens its own window with a white background, black text and a fixed-pitch
// font, so positions follow from the character width.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

namespace CorvTest {

class TextWindowTest : public ::testing::Test {
protected:
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kBlack = 0x000000;

    void Open(int width = 300, int height = 200, const char* font = "Courier New,16") {
        number =
            Engine()->Windows().CreateWindowFromOptions(0, 30, 30, width, height, "text", "noautoupdate");
        ASSERT_GT(number, 0);
        Corv::CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        w = record->win.engineWindow;
        ASSERT_NE(w, nullptr);
        // Creation leaves the first show and paint to the GUI thread; they must be over before the
        // test draws and reads the surface, or they would run while it does.
        ASSERT_TRUE(Corv::Platform::CTestDriver::WaitIdle());
        w->ClearClient(kWhite, -1);
        w->SetTextColor(kBlack);
        ASSERT_NE(w->GetFont(font, nullptr, 0), nullptr);
        SIZE cell{};
        GetTextExtentPoint32A(w->Surface().CurrentDc(), "M", 1, &cell);
        charWidth = cell.cx;
        lineHeight = w->Text().State().lineHeight;
        ASSERT_GT(charWidth, 0);
        ASSERT_GT(lineHeight, 0);
    }

    void TearDown() override {
        if (number > 0) {
            HWND hwnd = w->Handle();
            SendMessageW(Engine()->Status().Window(), 0x0400 + 22, 7, reinterpret_cast<LPARAM>(hwnd));
        }
    }

    COLORREF Pixel(int x, int y) const { return GetPixel(w->Surface().MemoryDc(), x, y); }

    // Whether any pixel of the box is darker than light grey (text was drawn there).
    bool Inked(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                COLORREF c = Pixel(x, y);
                if ((c & 0xFF) < 160 && ((c >> 8) & 0xFF) < 160 && ((c >> 16) & 0xFF) < 160) return true;
            }
        return false;
    }

    // Whether some pixel of the box is strongly of this hue (r, g, b each within 60 of it).
    bool HasColour(int left, int top, int right, int bottom, COLORREF colour) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                COLORREF c = Pixel(x, y);
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) < 60;
                if (near) return true;
            }
        return false;
    }

    int32_t number = 0;
    Corv::CEngineWindow* w = nullptr;
    int charWidth = 0;
    int lineHeight = 0;
};

}  // namespace CorvTest
