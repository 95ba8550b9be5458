// The toolkit's console and debug-window functions, a second toolkit instance and the dev-panel
// hook, on the process's own singleton (the tests of this file share it, in this order).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/TextString.h"
#include "engine/host/EngineCore.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/platform/console/ConsoleCapture.h"
#include "tests/platform/user/ChildProcess.h"
#include "toolkit/Corvane.h"
#include "toolkit/ProcessWindow.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

std::string LineText(const CProcessWindow& window, int32_t number) {
    ProcessLine line;
    if (!window.Lines().CopyLine(number, line)) return "<gone>";
    return reinterpret_cast<const char*>(line.items);
}

TEST(DebugFunctions, StartShowAndWriteTheProcessWindow) {
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    ASSERT_TRUE(CCorvane::IsReady());
    CProcessWindow* window = corvane->processWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsStarted());  // made by start-up, started on demand
    EXPECT_FALSE(CCorvane::IsDebugWindowVisible());

    // A hide request starts the window hidden; every start turns the line numbers on.
    EXPECT_TRUE(CCorvane::DebugShow(false, false));
    EXPECT_TRUE(window->IsStarted());
    EXPECT_FALSE(CCorvane::IsDebugWindowVisible());
    EXPECT_TRUE(window->LineNumbersOn());
    EXPECT_FALSE(CCorvane::DebugLineNumbers(false));
    EXPECT_FALSE(window->LineNumbersOn());

    EXPECT_TRUE(CCorvane::DebugWrite(""));
    EXPECT_TRUE(CCorvane::DebugWrite(nullptr));
    EXPECT_EQ(window->Lines().Count(), 0);
    EXPECT_TRUE(CCorvane::DebugPrintf("%s=%d\n", "value", 42));
    EXPECT_EQ(LineText(*window, 1), "value=42");
    CTestDriver::WaitIdle();
    EXPECT_TRUE(window->IsExpanded());
    EXPECT_FALSE(CCorvane::IsDebugWindowVisible());  // hidden before the first output: stays so

    // Formatted texts are cut at the main window's text capacity; debug messages pass on their
    // object.
    EXPECT_TRUE(CCorvane::DebugPrintf("%s\n", std::string(500, 'x').c_str()));
    EXPECT_EQ(LineText(*window, 2), std::string(CTextString::kInlineCapacity - 1, 'x'));
    EXPECT_TRUE(CCorvane::DebugWrite("\n"));  // the cut took the line feed with it
    EXPECT_EQ(CCorvane::DebugMessage(7, "note\n"), 7);
    EXPECT_EQ(std::string(CCorvane::DebugMessage("same", nullptr)), "same");
    EXPECT_EQ(LineText(*window, 3), "note");
    EXPECT_TRUE(CCorvane::DebugWindowWrite("{r}last"));
    EXPECT_EQ(window->Lines().Count(), 4);

    EXPECT_TRUE(CCorvane::DebugShow(true, false));
    EXPECT_TRUE(CCorvane::IsDebugWindowVisible());
    EXPECT_TRUE(CCorvane::DebugShow(false, false));
    EXPECT_FALSE(CCorvane::IsDebugWindowVisible());

    // System-menu item 48 of any engine window shows it again.
    CRecordPin main = corvane->engine->FindControl(corvane->mainWindowNumber - 1);
    ASSERT_TRUE(main);
    PostMessageW(main->handle, WM_SYSCOMMAND, 48, 0);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(CCorvane::IsDebugWindowVisible());

    // The module's start-up call: the running window stays as it is, the control break comes on.
    corvane->EnableControlBreak(false);
    EXPECT_TRUE(CCorvane::DebugWindow(0));
    EXPECT_TRUE(corvane->ControlBreak());
    EXPECT_TRUE(CCorvane::IsDebugWindowVisible());
    corvane->EnableControlBreak(false);
}

TEST(DebugFunctions, FirstWriteStartsTheWindowVisible) {
    if (CorvTest::IsChildRole("first-write")) {
        bool written = CCorvane::DebugWrite("hello\n");
        CTestDriver::WaitIdle();
        CProcessWindow* window = CCorvane::Current()->processWindow;
        RECT r{};
        GetWindowRect(window->Window(), &r);
        printf("written=%d visible=%d right=%d height=%d\n", written, CCorvane::IsDebugWindowVisible(),
               static_cast<int>(r.right), static_cast<int>(r.bottom - r.top));
        fflush(stdout);
        _exit(0);
    }
    if (CorvTest::IsChildRole("start-types")) {
        // Type 2 is shown at once; type 3 also turns the line numbers on after the start's own.
        bool started = CCorvane::DebugWindow(3);
        CTestDriver::WaitIdle();
        CProcessWindow* window = CCorvane::Current()->processWindow;
        printf("started=%d visible=%d numbers=%d expanded=%d\n", started, CCorvane::IsDebugWindowVisible(),
               window->LineNumbersOn(), window->IsExpanded());
        fflush(stdout);
        _exit(0);
    }
    auto first = CorvTest::RunChild("DebugFunctions.FirstWriteStartsTheWindowVisible", "first-write");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    std::string expected = "written=1 visible=1 right=" + std::to_string(GetSystemMetrics(SM_CXSCREEN));
    EXPECT_NE(first.output.find(expected + " height=300"), std::string::npos) << first.output;
    auto types = CorvTest::RunChild("DebugFunctions.FirstWriteStartsTheWindowVisible", "start-types");
    EXPECT_NE(types.output.find("started=1 visible=1 numbers=1 expanded=0"), std::string::npos)
        << types.output;
}

TEST(ConsoleFunctions, BoxAndPrintf) {
    {
        ConsoleCapture capture(ConsoleCapture::Mode::kRedirected);
        EXPECT_FALSE(CCorvane::ConsoleBox("", "r", nullptr));
        EXPECT_FALSE(CCorvane::ConsoleBox(nullptr, nullptr, nullptr));
        EXPECT_EQ(capture.Finish(), "");
    }
    {
        ConsoleCapture capture(ConsoleCapture::Mode::kRedirected);
        EXPECT_TRUE(CCorvane::ConsoleBox("boxed", nullptr, "blue"));
        EXPECT_EQ(capture.Finish(), " boxed \n");  // the frame's grid lines are not shown here
    }
    {
        // Longer than the writer's buffer: it grows and the whole text is written.
        ConsoleCapture capture(ConsoleCapture::Mode::kRedirected);
        std::string text(2000, 'y');
        EXPECT_TRUE(CCorvane::ConsolePrintf("[%s]%d", text.c_str(), 7));
        EXPECT_EQ(capture.Finish(), "[" + text + "]7");
    }
}

TEST(Corvane, ASecondInstanceSharesTheFirstOnesObjects) {
    CCorvane* first = CCorvane::GetStaticCorvane();
    CTestDriver::ResetMessageBoxes();
    {
        CCorvane second("second");
        EXPECT_EQ(second.engine, first->engine);
        EXPECT_EQ(second.mainWindowNumber, first->mainWindowNumber);
        EXPECT_EQ(second.consoleWindow, first->consoleWindow);
        EXPECT_NE(second.processWindow, nullptr);
        EXPECT_NE(second.processWindow, first->processWindow);
        EXPECT_EQ(CCorvane::Current(), first);
    }
    auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Multiple Corvane Instantiations");
    EXPECT_EQ(CCorvane::Current(), first);
}

TEST(Corvane, DevWindowComesFromItsFactoryOnce) {
    EXPECT_FALSE(CCorvane::EnsureDevWindow());  // nothing makes panels yet
    static int made = 0;
    static int panel = 0;
    CCorvane::SetDevWindowFactory([](CCorvane&) {
        ++made;
        return reinterpret_cast<CDevControls*>(&panel);
    });
    EXPECT_TRUE(CCorvane::EnsureDevWindow());
    EXPECT_TRUE(CCorvane::EnsureDevWindow());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(CCorvane::Current()->devControls, reinterpret_cast<CDevControls*>(&panel));
    CCorvane::Current()->devControls = nullptr;
    CCorvane::SetDevWindowFactory(nullptr);
}

}  // namespace
}  // namespace Corv
