/*
 * Opens the library information window on the engine's GUI thread and checks its version text,
 * size, position, painted pixels and lifetime. Expected sizes and colours are taken from the
 * built-in container picture, loaded once and shared by the tests. Windows are opened through
 * OpenOnGuiThread and closed with a sent WM_CLOSE, and each step waits for the driver to go idle
 * before anything is checked. Window counts come from a walk over the top-level windows, so the
 * tests compare with an earlier count or first close what is still open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "core/Bitmap.h"
#include "engine/EngineTestSupport.h"
#include "engine/extras/LibraryInfo.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;
using Corv::Platform::CTestDriver;

namespace {

// The picture of the built-in container "LibraryInfo", as the window reads it.
const CBitmap& ContainerPicture() {
    // Loaded on first use, so the picture is ready even though kW and kH ask for it during static
    // initialisation. If the container is not found, the bitmap stays as constructed.
    static CBitmap picture = [] {
        CBitmap out;
        const BuiltinContainer* c = FindBuiltinContainer("LibraryInfo");
        if (c != nullptr) LoadContainerBitmap(out, "Image", c->data);
        return out;
    }();
    return picture;
}
const int kW = ContainerPicture().width, kH = ContainerPicture().height;

// The picture's pixel at (x, y from the top) as a COLORREF.
COLORREF PicturePixel(int x, int y) {
    const CBitmap& p = ContainerPicture();
    // Rows are stored bottom-up with three bytes per pixel, blue first: in a picture 100 rows
    // high, y 0 reads memory row 99.
    const uint8_t* px =
        p.pixels + static_cast<size_t>(p.height - 1 - y) * p.stride + static_cast<size_t>(x) * 3;
    return RGB(px[2], px[1], px[0]);
}

using CorvTest::Engine;

// Opens an information window on the GUI thread, as the system-menu item does.
HWND OpenOnGuiThread() {
    static HWND opened;
    // Cleared first, so a failed opening cannot return the previous call's handle. The variable is
    // static because the lambda has to be captureless to pass as a plain function pointer.
    opened = nullptr;
    Engine()->Windows().RunFunctionOnGuiThread(
        [](void*) { opened = OpenLibraryInfoWindow(GetEngineGlobals().instance.load()); }, nullptr);
    CTestDriver::WaitIdle();
    return opened;
}

void CloseOnGuiThread(HWND hwnd) {
    // Sent rather than posted, so the window procedure has handled the close by the time this
    // returns.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    CTestDriver::WaitIdle();
}

std::vector<HWND> InfoWindows() {
    std::vector<HWND> found;
    // Walks the top-level windows in Z order; a null parent makes GetTopWindow start at the
    // topmost one.
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(w, name, 64);
        if (std::wstring(name) == kLibraryInfoClass) found.push_back(w);
    }
    return found;
}

// A COLORREF keeps red in its low byte. The tolerance applies to each channel separately, and 0
// demands an exact match.
bool NearColour(COLORREF c, int r, int g, int b, int tolerance) {
    return std::abs(int(c & 0xFF) - r) <= tolerance && std::abs(int((c >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(int((c >> 16) & 0xFF) - b) <= tolerance;
}

TEST(LibraryInfo, VersionTextNamesTheVersionAndWordSize) {
    EXPECT_STREQ(GetLibraryVersionText().GetText(), "Corvane Library version 1.24 (64-bit)");
}

TEST(LibraryInfo, WindowIsCentredByItsClientSizeTopmostAndTitled) {
    HWND hwnd = OpenOnGuiThread();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    char title[128] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, kLibraryInfoTitle);

    RECT desktop{}, window{}, client{};
    GetClientRect(GetDesktopWindow(), &desktop);
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, kW);
    EXPECT_EQ(client.bottom, kH);
    // The window's outer corner sits where a client area of the picture's size would be centred.
    EXPECT_EQ(window.left, (desktop.right - kW) / 2);
    EXPECT_EQ(window.top, (desktop.bottom - kH) / 2);
    CloseOnGuiThread(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(LibraryInfo, VersionIsWrittenTenPixelsFromTheRightAndFiveFromTheBottom) {
    HWND hwnd = OpenOnGuiThread();
    ASSERT_NE(hwnd, nullptr);
    // Text pixels: near the version colour (red 190, green 190, blue 90) in the lower right area.
    int right = -1, bottom = -1, left = kW;
    Corv::Platform::CPixelImage image;
    ASSERT_TRUE(CTestDriver::ReadWindow(hwnd, &image));
    ASSERT_GE(image.width, kW);
    ASSERT_GE(image.height, kH);
    // Scans only the lower right 260 by 40 pixels and grows a bounding box around the matches. The
    // starting values lie outside the scanned range, so the first match replaces them and a right
    // of -1 means none was found.
    for (int y = kH - 40; y < kH; ++y)
        for (int x = kW - 260; x < kW; ++x)
            if (const uint32_t p = image.At(x, y);
                NearColour(RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF), 190, 190, 90, 30)) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
    ASSERT_GE(right, 0) << "no version text found";
    // Ranges rather than exact values, because only pixels within 30 of the text colour count and
    // the last glyph need not fill its cell.
    EXPECT_LE(right, kW - 10);
    EXPECT_GE(right, kW - 14);
    EXPECT_LE(bottom, kH - 5);
    EXPECT_GE(bottom, kH - 10);
    EXPECT_LT(left, kW - 120);  // a whole line of text, not a speck
    // Outside the text the container's picture itself shows.
    for (const POINT at : {POINT{1, 1}, POINT{kW / 2, kH / 3}, POINT{96, 104}, POINT{kW - 2, 2}}) {
        const COLORREF want = PicturePixel(at.x, at.y);
        EXPECT_TRUE(NearColour(CTestDriver::WindowPixel(hwnd, at.x, at.y), GetRValue(want), GetGValue(want),
                               GetBValue(want), 0))
            << at.x << "," << at.y;
    }
    CloseOnGuiThread(hwnd);
}

TEST(LibraryInfo, EachOpeningGivesItsOwnWindow) {
    // Counted relative to the start, so windows already open do not matter.
    size_t before = InfoWindows().size();
    HWND a = OpenOnGuiThread(), b = OpenOnGuiThread();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(InfoWindows().size(), before + 2);
    CloseOnGuiThread(a);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(IsWindowVisible(b));
    CloseOnGuiThread(b);
    EXPECT_EQ(InfoWindows().size(), before);
}

TEST(LibraryInfo, APictureLargerThanTheDesktopGivesANegativePosition) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    CTestDriver::SetScreenSize(400, 250);
    HWND hwnd = OpenOnGuiThread();
    // Restored before the first assertion, so a failure cannot leave the small desktop to later
    // tests.
    CTestDriver::SetScreenSize(width, height);
    ASSERT_NE(hwnd, nullptr);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // A picture 500 pixels wide would give (400 - 500) / 2 = -50; the position is not clamped to
    // the desktop.
    EXPECT_EQ(window.left, (400 - kW) / 2);
    EXPECT_EQ(window.top, (250 - kH) / 2);
    CloseOnGuiThread(hwnd);
}

TEST(LibraryInfo, AWindowWithoutPictureClosesItselfDuringCreation) {
    // Without a registered class CreateWindowExW would fail before any window procedure ran, and
    // the test would pass without exercising the closing.
    OpenOnGuiThread();  // registers the class
    for (HWND w : InfoWindows()) CloseOnGuiThread(w);
    static bool gone;
    Engine()->Windows().RunFunctionOnGuiThread(
        [](void*) {
            auto* record = new LibraryInfoRecord();  // no picture; the window frees it
            record->self = record;
            HWND hwnd = CreateWindowExW(0, kLibraryInfoClass, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                        GetEngineGlobals().instance.load(), record);
            // Creation may return null or a handle that is already dead; either counts as closed.
            gone = hwnd == nullptr || !IsWindow(hwnd);
        },
        nullptr);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(InfoWindows().empty());
}

TEST(LibraryInfo, SystemMenuItemSixteenOpensIt) {
    InstallLibraryInfoService();
    int32_t number = Engine()->Windows().CreateWindowFromOptions(1, 10, 10, 100, 80, "owner", "");
    // Window numbers start at one, while FindControl takes a zero-based index.
    CRecordPin record = Engine()->FindControl(number - 1);
    ASSERT_TRUE(record);
    size_t before = InfoWindows().size();
    // Posted, so the command reaches the window through its own thread's message loop, as a menu
    // choice would.
    PostMessageW(record->handle, WM_SYSCOMMAND, 16, 0);
    CTestDriver::WaitIdle();
    std::vector<HWND> windows = InfoWindows();
    ASSERT_EQ(windows.size(), before + 1);
    for (HWND w : windows) CloseOnGuiThread(w);
}

}  // namespace
