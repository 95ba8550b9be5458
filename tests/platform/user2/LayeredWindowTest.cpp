/*
 * Puts a red layered popup over a green one and reads the composed screen to see how much of each
 * shows. One group of tests goes through SetLayeredWindowAttributes, with a constant alpha and a
 * key colour, the other through UpdateLayeredWindow, with a picture that has its own alpha. The
 * expected colours depend on the fixture's fixed places: the backdrop covers 1200 to 1399 by 600
 * to 799, the layered window 1250 to 1349 by 650 to 749. Refused calls are checked to return
 * false, and a window given attributes no longer takes pictures.
 */
#include <gtest/gtest.h>

#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// Popups (no frame) over a green backdrop, far from other tests' windows.
class LayeredWindows : public WindowTest {
protected:
    // The backdrop is made before the layered window, so the later popup lies above it and the
    // green is what shows through.
    void SetUp() override {
        WindowTest::SetUp();
        backdrop = Make(WS_POPUP | WS_VISIBLE, 1200, 600, 200, 200);
        Fill(backdrop, RGB(0, 255, 0));
    }
    // Without a frame, client and screen points differ just by the window's place: screen (1300,
    // 700) is client (50, 50). The extra bits are added to WS_EX_LAYERED.
    HWND Layered(DWORD extra = 0) {
        HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 1250, 650, 100, 100, nullptr, WS_EX_LAYERED | extra);
        Fill(hwnd, RGB(255, 0, 0));
        return hwnd;
    }
    HWND backdrop = nullptr;
};

TEST_F(LayeredWindows, AttributesAreStoredAndReadBack) {
    HWND hwnd = Layered();
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    // The three variables are still uninitialised here, so they may be read only after a call that
    // succeeds.
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));  // nothing set yet
    ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, RGB(1, 2, 3), 77, LWA_ALPHA | LWA_COLORKEY));
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(1, 2, 3));
    EXPECT_EQ(alpha, 77);
    EXPECT_EQ(flags, LWA_ALPHA | LWA_COLORKEY);
    // Taking the style away forgets them.
    SetWindowLongW(hwnd, GWL_EXSTYLE, 0);
    SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
}

TEST_F(LayeredWindows, BadWindowsAndFlagsAreRefused) {
    HWND plain = Make(WS_POPUP, 0, 0, 10, 10);
    HWND gone = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, WS_EX_LAYERED);
    DestroyWindow(gone);
    HWND hwnd = Layered();
    struct Case {
        HWND hwnd;
        DWORD flags;
        DWORD error;
    };
    // Each row goes to both functions, but the error code is checked just for
    // SetLayeredWindowAttributes.
    const Case cases[] = {
        {nullptr, LWA_ALPHA, ERROR_INVALID_WINDOW_HANDLE},
        {gone, LWA_ALPHA, ERROR_INVALID_WINDOW_HANDLE},
        {plain, LWA_ALPHA, ERROR_INVALID_PARAMETER},  // not layered
        {GetDesktopWindow(), LWA_ALPHA, ERROR_INVALID_PARAMETER},
        {hwnd, 0x10, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Clearing the error keeps the code left by the row before from passing for this one's.
        SetLastError(0);
        EXPECT_FALSE(SetLayeredWindowAttributes(c.hwnd, 0, 128, c.flags)) << c.flags;
        EXPECT_EQ(GetLastError(), c.error);
        // Rows with LWA_ALPHA pass flags 0 here, so their window is what gets refused; the last
        // row has a good layered window and passes 0x10 on.
        EXPECT_FALSE(UpdateLayeredWindow(c.hwnd, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                         c.flags == 0x10 ? 0x10 : 0));
    }
}

TEST_F(LayeredWindows, TheScreenShowsAlphaAndColourKeyButTheWindowKeepsItsPixels) {
    HWND hwnd = Layered();
    HDC dc = GetDC(hwnd);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // The hole covers client 0 to 19 both ways. Screen (1255, 655) is client (5, 5), inside it,
    // and (1300, 700) lies outside.
    RECT hole{0, 0, 20, 20};
    FillRect(dc, &hole, black);
    DeleteObject(black);
    ReleaseDC(hwnd, dc);

    EXPECT_EQ(ScreenPixel(1300, 700), Rgb(255, 0, 0));  // no attributes yet: drawn as it is
    ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, RGB(0, 0, 0), 102, LWA_ALPHA | LWA_COLORKEY));
    // Alpha 102 of 255 is 0.4: red gives 255 * 0.4 = 102 and the green behind gives 255 * 0.6 =
    // 153.
    EXPECT_TRUE(Near(ScreenPixel(1300, 700), Rgb(102, 153, 0))) << std::hex << ScreenPixel(1300, 700);
    EXPECT_EQ(ScreenPixel(1255, 655), Rgb(0, 255, 0));  // the key colour lets the backdrop through
    ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, 0, 0, LWA_ALPHA));
    EXPECT_EQ(ScreenPixel(1300, 700), Rgb(0, 255, 0));  // fully transparent
    // The same two points read from the window itself are still red and black: alpha and key act
    // when the screen is composed, not on the stored pixels.
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 50, 50), RGB(255, 0, 0));
    EXPECT_EQ(CTestDriver::WindowPixel(hwnd, 5, 5), RGB(0, 0, 0));
}

TEST_F(LayeredWindows, UpdateLayeredWindowShowsAPremultipliedBottomUpPictureAndPlacesTheWindow) {
    HWND hwnd = Layered(WS_EX_TRANSPARENT);
    // Quadrants: opaque red top left, half blue top right, transparent bottom left, a quarter
    // white bottom right.
    CDibPicture picture(40, 30, true);
    // Pixel counts y from the top: the rows below 15 are expected in the upper half on screen.
    // Premultiplied colours hold each channel already scaled by alpha, so half blue is stored with
    // a blue of 128 and a quarter white as 64 in all three.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool left = x < 20, top = y < 15;
            picture.Pixel(x, y) = top ? (left ? CDibPicture::Premultiplied(255, 0, 0, 255)
                                              : CDibPicture::Premultiplied(0, 0, 255, 128))
                                      : (left ? 0 : CDibPicture::Premultiplied(255, 255, 255, 64));
        }
    }
    // Both place and size differ from the 100 by 100 window at (1250, 650), so the rectangle below
    // proves that the call moved and resized it.
    POINT position{1220, 620};
    SIZE size{40, 30};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(
        UpdateLayeredWindow(hwnd, nullptr, &position, &size, picture.Dc(), &origin, 0, &blend, ULW_ALPHA));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 1220);
    EXPECT_EQ(r.top, 620);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(ScreenPixel(1225, 625), Rgb(255, 0, 0));
    // Picture pixel (35, 5): the blue adds its stored 128, and the green behind keeps 255 * 127 /
    // 255 = 127.
    EXPECT_TRUE(Near(ScreenPixel(1255, 625), Rgb(0, 127, 128))) << std::hex << ScreenPixel(1255, 625);
    EXPECT_EQ(ScreenPixel(1225, 645), Rgb(0, 255, 0));
    // Picture pixel (35, 25): white adds 64 to each channel and the green keeps 191 of its 255, so
    // green is 64 + 191 = 255.
    EXPECT_TRUE(Near(ScreenPixel(1255, 645), Rgb(64, 255, 64))) << std::hex << ScreenPixel(1255, 645);
    // This point was inside the old 100 by 100 window, so green here also shows that the old red
    // area is gone.
    EXPECT_EQ(ScreenPixel(1265, 655), Rgb(0, 255, 0));  // outside the picture

    // Half the constant alpha halves the whole picture.
    blend.SourceConstantAlpha = 128;
    // With no source given, the picture, place and size stay as they were and just the blend
    // changes.
    ASSERT_TRUE(UpdateLayeredWindow(hwnd, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
    EXPECT_TRUE(Near(ScreenPixel(1225, 625), Rgb(128, 127, 0))) << std::hex << ScreenPixel(1225, 625);

    // The click-through picture sends a click to the window below it.
    Log().Clear();
    // The point is in the red quadrant, which still shows, so WS_EX_TRANSPARENT and not an empty
    // pixel lets the click through.
    CTestDriver::MoveMouse(1225, 625);
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    Pump();
    EXPECT_EQ(Log().Messages(backdrop, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_TRUE(Log().Messages(hwnd, {WM_LBUTTONDOWN}).empty());
}

TEST_F(LayeredWindows, UpdateLayeredWindowRefusesWhatItCannotShow) {
    HWND hwnd = Layered();
    CDibPicture picture(10, 10, false);
    // Each call below departs in one point from a valid 10 by 10 update: 11 columns are more than
    // the picture has, an origin of 1 would need column 10 where the last is 9, and a width of 0
    // shows nothing.
    SIZE size{10, 10}, big{11, 10}, empty{0, 10};
    POINT origin{0, 0}, shifted{1, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BLENDFUNCTION badOp{1, 0, 255, AC_SRC_ALPHA};
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &big, picture.Dc(), &origin, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, picture.Dc(), &shifted, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &empty, picture.Dc(), &origin, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, nullptr, picture.Dc(), &origin, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, picture.Dc(), &origin, 0, nullptr, ULW_ALPHA));
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, picture.Dc(), &origin, 0, &badOp, ULW_ALPHA));
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    EXPECT_FALSE(UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, deleted, &origin, 0, &blend, ULW_ALPHA));
    // A window given attributes is not given pictures.
    ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA));
    // These arguments are the valid set, so the attributes set just before are the reason for the
    // refusal.
    EXPECT_FALSE(
        UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, picture.Dc(), &origin, 0, &blend, ULW_ALPHA));
    // Still red at the old place: none of the refused calls moved, resized or repainted the
    // window.
    EXPECT_EQ(ScreenPixel(1300, 700), Rgb(255, 0, 0));
}

TEST(LayeredWindowLibrary, UpdateLayeredWindowIsFoundInTheUserLibrary) {
    HMODULE user = LoadLibraryW(L"USER32.DLL");
    ASSERT_NE(user, nullptr);
    // A program that looks the function up at run time must get the same address as one that links
    // to it.
    EXPECT_EQ(GetProcAddress(user, "UpdateLayeredWindow"),
              reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&UpdateLayeredWindow)));
}

}  // namespace
