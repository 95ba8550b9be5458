/*
 * Checks the display layer from two sides: what a program is told about screen size, colours and
 * metrics, and which pixels end up in exit snapshots or on the composed screen. Tests that depend
 * on environment variables or on process exit run themselves again through RunChild. The child
 * takes the IsChildRole branch and ends there, while the parent inspects its output, exit code or
 * PNG files. The last test needs no child and reads the screen directly.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/display/Desktop.h"
#include "platform/testing/TestDriver.h"
#include "platform/user/ChildProcess.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CPixelImage;
using Corv::Platform::CTestDriver;

namespace {

uint32_t PngPixel(cairo_surface_t* png, int x, int y) {
    // Rows are stride bytes apart, which can exceed width times four, so the row is found in bytes
    // before indexing by pixel. The mask drops the top byte, leaving 0xRRGGBB. COLORREF keeps red
    // in the low byte instead, so RGB(255, 0, 0) is compared with 0xFF0000 here.
    auto* row =
        cairo_image_surface_get_data(png) + static_cast<size_t>(y) * cairo_image_surface_get_stride(png);
    return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST(Display, TheScreenSizeComesFromTheEnvironment) {
    if (IsChildRole("screen")) {
        RECT desktop;
        GetClientRect(GetDesktopWindow(), &desktop);
        HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ShowWindow(hwnd, SW_MAXIMIZE);
        RECT r;
        GetWindowRect(hwnd, &r);
        // The five numbers are the two screen metrics, the desktop's client width, and the
        // maximised window's width and height, so one line shows whether they all agree.
        printf("screen %d %d %ld %ld %ld\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               static_cast<long>(desktop.right), static_cast<long>(r.right - r.left),
               static_cast<long>(r.bottom - r.top));
        // _exit neither flushes stdio nor runs exit handlers, so without this flush the line could
        // be lost when output goes to a pipe.
        fflush(stdout);
        _exit(0);
    }
    auto custom = RunChild("Display.TheScreenSizeComesFromTheEnvironment", "screen", {"CORV_SCREEN=800x600"});
    EXPECT_NE(custom.output.find("screen 800 600 800 800 600"), std::string::npos) << custom.output;
    auto fallback =
        RunChild("Display.TheScreenSizeComesFromTheEnvironment", "screen", {"CORV_SCREEN=nonsense"});
    // A value that can't be read as a size gives 1920 x 1080 rather than an error or an empty
    // screen.
    EXPECT_NE(fallback.output.find("screen 1920 1080 1920 1920 1080"), std::string::npos) << fallback.output;
}

TEST(Display, SystemColoursAndMetricsAreTheLayersFixedValues) {
    struct Colour {
        int index;
        COLORREF value;
    };
    for (auto c : {Colour{COLOR_BTNFACE, RGB(240, 240, 240)}, Colour{COLOR_BTNTEXT, RGB(0, 0, 0)},
                   Colour{COLOR_WINDOW, RGB(255, 255, 255)}, Colour{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                   Colour{COLOR_APPWORKSPACE, RGB(171, 171, 171)}}) {
        EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), Corv::Platform::CFrameMetrics::kCaption);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), Corv::Platform::CFrameMetrics::kMenu);
    // The virtual screen is as wide as the main one and starts at 0, as with a single monitor.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXMENUCHECK), 0);
}

TEST(Display, SnapshotsOfVisibleTopLevelWindowsAreWrittenAtExit) {
    if (IsChildRole("snapshot")) {
        HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 216, 139);  // client 200 x 100
        // The title becomes part of the snapshot's name, with the space turned into an underscore:
        // 01-Shown_window.png.
        SetWindowTextW(shown, L"Shown window");
        Fill(shown, RGB(255, 0, 0));
        HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 50, 20, 30, 30, shown);
        Fill(child, RGB(0, 0, 255));
        // Never shown, so it must add no file; the parent expects exactly one.
        HWND hidden = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
        Fill(hidden, RGB(0, 255, 0));
        exit(0);  // a normal exit runs the exit handlers
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corv-snapshots-" + std::to_string(getpid()));
    // The process id keeps parallel runs apart, but ids are reused, so leftovers of an earlier run
    // are cleared before files are counted.
    std::filesystem::remove_all(dir);
    auto child = RunChild("Display.SnapshotsOfVisibleTopLevelWindowsAreWrittenAtExit", "snapshot",
                          {"CORV_SNAPSHOT_DIR=" + dir.string()});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    // Fatal on failure, because files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "01-Shown_window.png");
    cairo_surface_t* png = cairo_image_surface_create_from_png(files[0].c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The image covers the client area only: 216 less 8 on each side is 200, and 139 less 31 above
    // and 8 below is 100.
    EXPECT_EQ(cairo_image_surface_get_width(png), 200);
    EXPECT_EQ(cairo_image_surface_get_height(png), 100);
    EXPECT_EQ(PngPixel(png, 5, 5), 0xFF0000u);
    EXPECT_EQ(PngPixel(png, 60, 30), 0x0000FFu);  // the child over its parent
    // The child spans x 50 to 79, so 80 is the first column to its right and shows the parent
    // again.
    EXPECT_EQ(PngPixel(png, 80, 30), 0xFF0000u);
    cairo_surface_destroy(png);
    std::filesystem::remove_all(dir);
}

// Paints its client area in the colour kept in its first window word, as a control does on its turn.
LRESULT PaintInOwnColour(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, 0)));
    // Larger than the windows used here; painting is clipped to the window, so its size need not
    // be asked for.
    RECT all{0, 0, 4000, 4000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
}

HWND MakePaintingChild(HWND parent, int x, COLORREF colour) {
    // A class name can be registered only once per process, so the static initialiser does it on
    // the first call and keeps the result.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = PaintInOwnColour;
        // Reserves the slot at offset 0 that holds the colour; without it SetWindowLongPtrW would
        // have nowhere to store it.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.lpszClassName = L"CorvTestPaintsOnItsTurn";
        return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // Created without WS_VISIBLE so that the colour is stored before a paint can ask for it.
    HWND hwnd = CreateWindowExW(0, L"CorvTestPaintsOnItsTurn", L"", WS_CHILD, x, 20, 30, 30, parent, nullptr,
                                nullptr, nullptr);
    SetWindowLongPtrW(hwnd, 0, static_cast<LONG_PTR>(colour));
    ShowWindow(hwnd, SW_SHOW);  // asks for its first paint
    return hwnd;
}

// A program may end before the windows it made had their paints: here a control made by another
// thread that has not had its turn yet. The snapshot waits for it.
TEST(Display, SnapshotsShowThePaintsStillWaitingAtExit) {
    if (IsChildRole("late paints")) {
        HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 216, 139);  // client 200 x 100
        SetWindowTextW(shown, L"Late paints");
        Fill(shown, RGB(255, 0, 0));
        std::atomic<bool> made{false};
        std::thread other([&] {
            // A window's messages go to the thread that created it, so only this thread's loop can
            // dispatch the child's WM_PAINT. During the sleep that paint stays pending.
            MakePaintingChild(shown, 100, RGB(0, 0, 255));
            made.store(true);
            Sleep(300);  // busy elsewhere when the program ends
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        });
        // The lambda holds references to locals of this function. They stay valid because exit
        // does not unwind the stack, and the main thread waits for made before calling it, so the
        // child exists by then.
        other.detach();
        while (!made.load()) Sleep(1);
        exit(0);
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corv-late-paints-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto child = RunChild("Display.SnapshotsShowThePaintsStillWaitingAtExit", "late paints",
                          {"CORV_SNAPSHOT_DIR=" + dir.string()});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    const auto file = dir / "01-Late_paints.png";
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
    EXPECT_EQ(PngPixel(png, 5, 5), 0xFF0000u);
    // The child covers x 100 to 129 and y 20 to 49, so this point is blue only if its pending
    // paint reached the snapshot.
    EXPECT_EQ(PngPixel(png, 115, 35), 0x0000FFu);
    cairo_surface_destroy(png);
    std::filesystem::remove_all(dir);
}

TEST(Display, TheScreenShowsWindowsWithTheirFramesInZOrder) {
    HWND lower = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 216, 139);
    HWND upper = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 350, 50, 50);
    Fill(lower, RGB(255, 0, 0));
    Fill(upper, RGB(0, 255, 0));
    CPixelImage screen;
    // The rectangle starts at 0,0, so image coordinates equal screen coordinates below.
    CTestDriver::ReadScreen(RECT{0, 0, 1000, 1000}, &screen);
    // The client area starts 8 right of and 31 below the window's corner at 300,300.
    EXPECT_EQ(screen.At(308 + 5, 331 + 5), 0xFF0000u);    // lower's client area
    // This point lies in lower's client area too, so green proves the stacking order and not just
    // the position.
    EXPECT_EQ(screen.At(410, 360), 0x00FF00u);            // upper covers it
    EXPECT_NE(screen.At(300 + 50, 300 + 10), 0xFF0000u);  // the caption is not client
    EXPECT_NE(screen.At(299, 299), 0xFF0000u);            // the desktop around it
    DestroyWindow(upper);
    DestroyWindow(lower);
}

}  // namespace
