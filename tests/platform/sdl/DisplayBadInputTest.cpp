// The display under strain: windows larger than the screen, a thousand windows at once, the X
// server going away under open windows, and no display at all.
#include "platform/sdl/SdlTestSupport.h"

using namespace CorvSdlTest;

namespace {

// The program of the child processes: a window with the scene, painted.
HWND ShowScene() {
    HWND hwnd = MakeScene(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 300, 220);
    // Paints now, so that callers can read the circle's pixel at (60, 60) as soon as this returns.
    UpdateWindow(hwnd);
    CTestDriver::WaitIdle();
    return hwnd;
}

TEST(SdlBadInput, AWindowLargerThanTheScreenShowsAsLargeAsTheScreen) {
    if (IsChild()) GTEST_SKIP();
    // Starting left of and above the screen at three times its size, the window reaches past all
    // four edges.
    HWND hwnd = MakeScene(WS_POPUP | WS_VISIBLE, -30, -40, 3 * kScreenWidth, 3 * kScreenHeight);
    ASSERT_TRUE(ShowAndFlush(hwnd));
    SIZE size;
    bool mapped = false;
    ASSERT_TRUE(Server().WindowState(CTestDriver::DisplayWindow(hwnd), &size, &mapped));
    EXPECT_TRUE(mapped);
    EXPECT_EQ(size.cx, kScreenWidth);
    EXPECT_EQ(size.cy, kScreenHeight);
    // Client point (60, 60) lies at screen (30, 20): the picture is cut at the screen's edge, not
    // shifted or scaled to fit.
    EXPECT_EQ(Server().ScreenPixel(-30 + 60, -40 + 60), kCirclePixel);
    // Still the window's own coordinates for input.
    ClearLog();
    // The client origin is still at (-30, -40), so screen (500, 400) is client (530, 440). Taking
    // the origin of the cut display window instead would give (500, 400).
    Server().Click(500, 400);
    ASSERT_TRUE(PumpUntil([&] { return !Logs(hwnd, WM_LBUTTONDOWN).empty(); }));
    auto down = Logs(hwnd, WM_LBUTTONDOWN)[0];
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 530);
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 440);
    DestroyWindow(hwnd);
    CTestDriver::FlushDisplay();
}

TEST(SdlBadInput, AThousandWindowsShowAtOnceAndGo) {
    if (IsChild()) GTEST_SKIP();
    std::vector<HWND> windows;
    for (int i = 0; i < 1000; ++i) {
        // Fifty columns in steps of 24 leave 4 pixels between the 20 x 20 windows, so none covers
        // another. The last, i = 999, is in column 49 and row 19, at (1176, 456).
        int x = (i % 50) * 24, y = (i / 50) * 24;
        windows.push_back(MakeScene(WS_POPUP | WS_VISIBLE, x, y, 20, 20, WS_EX_NOACTIVATE));
    }
    CTestDriver::WaitIdle();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CTestDriver::FlushDisplay());
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);
    int shown = 0;
    for (HWND hwnd : windows) {
        SIZE size;
        bool mapped = false;
        // Counts 1 only if the server knows the window and reports it mapped. The call must stay
        // on the left, since it fills `mapped`.
        shown += Server().WindowState(CTestDriver::DisplayWindow(hwnd), &size, &mapped) && mapped;
    }
    EXPECT_EQ(shown, 1000);
    // The last one's circle: the scene's box is cut to 20 x 20, so its corner is the background.
    EXPECT_EQ(Server().ScreenPixel(49 * 24 + 19, 19 * 24 + 19), kWhitePixel);
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    ASSERT_TRUE(CTestDriver::FlushDisplay());
    int left = 0;
    // The handles are of destroyed windows by now and serve only to ask whether a display window
    // is still kept for them.
    for (HWND hwnd : windows) left += CTestDriver::DisplayWindow(hwnd) != 0;
    EXPECT_EQ(left, 0);
}

// Parent and child run in step through the child's output: the child prints that it is shown, the
// parent kills the server on reading that line, and the child prints its final state once it has
// noticed the loss.
TEST(SdlBadInput, TheDisplayGoingAwayLeavesTheProgramRunningHeadless) {
    if (IsChildRole("display-lost")) {
        HWND hwnd = ShowScene();
        // A code of its own tells a window that was never shown from a failure after the display
        // went.
        if (!CTestDriver::FlushDisplay(hwnd)) _exit(2);
        printf("shown on %s\n", CTestDriver::DisplayName().c_str());
        // Output to a pipe is held back until flushed. Without this the parent would not see the
        // line in time and the server would stay up until the deadline below.
        fflush(stdout);
        // Goes on drawing and waiting for frames until the display is gone, then once more.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The name changes from "sdl" once the loss is noticed. The 10 seconds are less than the
        // 20 the parent allows, so a loss that goes unnoticed still ends in a printed line, with
        // the wrong name in it.
        while (CTestDriver::DisplayName() == "sdl" && std::chrono::steady_clock::now() < deadline) {
            InvalidateRect(hwnd, nullptr, TRUE);
            PumpUntil([] { return true; }, 0);
            DwmFlush();
        }
        // With no display left to deliver frames, these waits must still return.
        for (int i = 0; i < 5; ++i) DwmFlush();
        int answer = MessageBoxW(hwnd, L"still here", L"after", MB_OKCANCEL);
        printf("went on as %s, box answered %d, circle %06x\n", CTestDriver::DisplayName().c_str(), answer,
               static_cast<unsigned>(CTestDriver::WindowPixel(hwnd, 60, 60)));
        fflush(stdout);
        DestroyWindow(hwnd);
        _exit(0);
    }
    if (IsChild()) GTEST_SKIP();
    // A server of its own, because killing the shared one would take the display from the other
    // tests.
    CXServer doomed;
    std::string why;
    ASSERT_TRUE(doomed.Start(640, 480, &why)) << why;
    auto child =
        RunChild("SdlBadInput.TheDisplayGoingAwayLeavesTheProgramRunningHeadless", "display-lost",
                 {"DISPLAY=" + doomed.Name(), "CORV_DISPLAY=sdl"}, {}, 20000, [&](const std::string& line) {
                     if (line.rfind("shown on sdl", 0) == 0) doomed.Kill();
                 });
    EXPECT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("shown on sdl"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("display: the connection to the display was lost"), std::string::npos)
        << child.output;
    // The answer 1 is IDOK, and the colour is the circle's, read from the window's own surface
    // after the display is gone.
    EXPECT_NE(child.output.find("went on as headless, box answered 1, circle 1e1edc"), std::string::npos)
        << child.output;
}

// Runs after the display has closed at exit (it was registered before the first window):
// a refusal from the X server arriving now must not end the program.
void RefusalAfterTheDisplayClosed() {
    const char* display = getenv("DISPLAY");
    // Xlib's default error handler ends the process, so a refusal that met it here would show as a
    // failing exit code in the parent.
    if (display && CXServer::RequestAboutAMissingWindow(display)) printf("the late refusal came back\n");
    fflush(stdout);
}

TEST(SdlBadInput, AnXErrorArrivingAsTheDisplayClosesDoesNotEndTheProgram) {
    if (IsChildRole("late-error")) {
        // Functions given to atexit run last registered first, so this line has to stay above
        // ShowScene.
        atexit(RefusalAfterTheDisplayClosed);
        HWND hwnd = ShowScene();
        printf("shown on %s\n", CTestDriver::DisplayName().c_str());
        DestroyWindow(hwnd);
        // Must be exit and not _exit, as in the other children: _exit would skip the atexit
        // functions that this test is about.
        exit(0);
    }
    if (IsChild()) GTEST_SKIP();
    auto child = RunChild("SdlBadInput.AnXErrorArrivingAsTheDisplayClosesDoesNotEndTheProgram", "late-error",
                          {"CORV_DISPLAY=sdl"}, {}, 20000);
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("shown on sdl"), std::string::npos) << child.output;
    // Exit code 0 alone would also come from a run in which no refusal arrived. This line proves
    // that one did.
    EXPECT_NE(child.output.find("the late refusal came back"), std::string::npos) << child.output;
}

TEST(SdlBadInput, WithNoDisplayReachableTheProgramRunsHeadless) {
    if (IsChildRole("no-display")) {
        HWND hwnd = ShowScene();
        printf("backend %s circle %06x flush %d\n", CTestDriver::DisplayName().c_str(),
               static_cast<unsigned>(CTestDriver::WindowPixel(hwnd, 60, 60)),
               CTestDriver::FlushDisplay(hwnd));
        fflush(stdout);
        _exit(0);
    }
    if (IsChild()) GTEST_SKIP();
    // A display number nobody serves.
    int free = 90;
    while (access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0) ++free;
    // The search above starts at 90 and passes each number that has a socket: with X90 and X91
    // present, this is "DISPLAY=:92".
    std::string nowhere = "DISPLAY=:" + std::to_string(free);
    struct Case {
        const char* name;
        std::vector<std::string> set;
        std::vector<std::string> unset;
        const char* said;  // on stderr, or null for nothing
    } cases[] = {
        {"no display named", {}, {"DISPLAY", "CORV_DISPLAY"}, nullptr},
        {"a display nobody serves", {nowhere}, {"CORV_DISPLAY"}, nullptr},
        {"sdl asked for, no display", {nowhere, "CORV_DISPLAY=sdl"}, {}, "display: cannot open the display"},
        {"headless asked for", {"CORV_DISPLAY=headless"}, {}, nullptr},
    };
    // Each case ends headless with the scene painted and nothing to flush to. They differ in what
    // is said: falling back is silent unless sdl was asked for by name.
    for (const Case& c : cases) {
        auto child = RunChild("SdlBadInput.WithNoDisplayReachableTheProgramRunsHeadless", "no-display", c.set,
                              c.unset, 20000);
        EXPECT_EQ(child.exitCode, 0) << c.name << "\n" << child.output;
        EXPECT_NE(child.output.find("backend headless circle 1e1edc flush 0"), std::string::npos)
            << c.name << "\n"
            << child.output;
        if (c.said) {
            EXPECT_NE(child.output.find(c.said), std::string::npos) << c.name << "\n" << child.output;
        } else {
            // Looks for the bare prefix, so that a display message of any wording fails the silent
            // cases.
            EXPECT_EQ(child.output.find("display:"), std::string::npos) << c.name << "\n" << child.output;
        }
    }
}

}  // namespace
