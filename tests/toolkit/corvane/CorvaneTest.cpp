/*
 * Exercises the toolkit's start-up and shared objects, its forced process ends and the spin lock.
 * The in-process tests work on one toolkit and host shared by the whole process, so they tolerate
 * an earlier Create and put back or switch off several of the settings they change. Cases that end
 * the process, or need a fresh start-up, run as child processes: the parent half of a test starts
 * this executable again with the same test name and a role. The child half recognises its role,
 * acts, prints its findings and leaves through _exit. The parent then judges the exit code and the
 * captured output.
 */
#include "engine/windows/EngineWindows.h"
#include "toolkit/Corvane.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/NamedColors.h"
#include "engine/base/SpinLock.h"
#include "engine/extras/LibraryInfo.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "engine/start/GuiThread.h"
#include "engine/start/WinEngineHost.h"
#include "platform/base/FailureHook.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "tests/platform/user/ChildProcess.h"
#include "toolkit/ConsoleOutput.h"

using namespace Corv;
using Corv::Platform::CTestDriver;
using CorvTest::IsChildRole;
using CorvTest::RunChild;

namespace {

// The zeroed buffer makes a failed GetClassNameW yield an empty string, so a comparison fails
// cleanly. Names longer than 63 characters would be cut to leave room for the terminator.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

}  // namespace

TEST(CorvaneStartup, StartsOnceAndBecomesReady) {
    CCorvane::Create();
    CCorvane* first = CCorvane::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CCorvane::IsReady());
    EXPECT_EQ(CCorvane::GetStaticCorvane(), first);
    // A second Create must neither replace the instance nor start another engine, because other
    // code may already hold the pointer.
    CCorvane::Create();
    EXPECT_EQ(CCorvane::Current(), first);

    EngineGlobals& globals = GetEngineGlobals();
    EXPECT_EQ(globals.ready.load(), 1);
    CWinEngineHost* host = globals.host.load();
    ASSERT_NE(host, nullptr);
    CEngineCore* engine = host->GetEngine();
    ASSERT_EQ(engine, first->engine);
    EXPECT_EQ(ClassOf(globals.hiddenWindow.load()), L"WINTREL");
    EXPECT_FALSE(IsWindowVisible(globals.hiddenWindow.load()));

    // Record 0 (window number 1) is the hidden status engine window.
    CRecordPin status = engine->FindControl(0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->type, kControlWindow);
    EXPECT_EQ(status->win.engineWindow, host->GetStatusWindow());
    EXPECT_EQ(ClassOf(status->handle), L"ce_UserWin");
    EXPECT_FALSE(IsWindowVisible(status->handle));
    EXPECT_STREQ(status->win.options.GetText(), "initial border hide hidden title,(null)");
    EXPECT_EQ(ClassOf(engine->Status().Window()), L"ce_LabTevWin");

    // The main window "__" is a hidden top-level window under the status window.
    ASSERT_GT(first->mainWindowNumber, 1);
    CRecordPin main = engine->FindControl(first->mainWindowNumber - 1);
    ASSERT_TRUE(main);
    EXPECT_FALSE(IsWindowVisible(main->handle));
    EXPECT_EQ(main->win.parentHandle, status->handle);

    // Only one GUI thread owns all of them.
    DWORD gui = globals.guiThreadId.load();
    EXPECT_EQ(GetWindowThreadProcessId(status->handle, nullptr), gui);
    EXPECT_EQ(GetWindowThreadProcessId(main->handle, nullptr), gui);

    ToolkitPackage* package = first->GetPackage();
    EXPECT_EQ(package->version, 1);
    EXPECT_EQ(package->singleton, first);
    EXPECT_EQ(package->engine, engine);
    EXPECT_EQ(package->host, host);

    // A record is taken back only when it names this toolkit; another toolkit's is refused.
    EXPECT_EQ(CCorvane::ExchangePackage(nullptr), package);
    // Acceptance depends on the record's contents, not on its address: an equal copy passes, and
    // the caller gets its own pointer back.
    ToolkitPackage copy = *package;
    EXPECT_EQ(CCorvane::ExchangePackage(&copy), &copy);
    // Serves only as an address that differs from the real engine. It is no engine object, so the
    // check may compare the pointer but must not follow it.
    int otherEngine = 0;
    // Each row spoils exactly one field of a valid record: the version, the singleton, the engine,
    // then the host. A check dropped from ExchangePackage therefore shows up as one accepted row.
    const ToolkitPackage refused[] = {
        {2, copy.singleton, copy.engine, copy.host},
        {1, nullptr, copy.engine, copy.host},
        {1, copy.singleton, reinterpret_cast<CEngineCore*>(&otherEngine), copy.host},
        {1, copy.singleton, copy.engine, nullptr},
    };
    // The loop variable is a copy because ExchangePackage needs a pointer to a modifiable record,
    // while the table is const.
    for (ToolkitPackage record : refused) EXPECT_EQ(CCorvane::ExchangePackage(&record), nullptr);
}

// Threads ask for the package while others read it: the record is filled once and never written
// again.
TEST(CorvanePackage, ThreadsAskingTogetherShareOneRecordThatStaysAsFilled) {
    CCorvane::Create();
    CCorvane* corvane = CCorvane::Current();
    ASSERT_NE(corvane, nullptr);
    // Threads count mismatches here instead of asserting in the loop, so 2000 reads give one
    // result. It is atomic because all four threads may increment it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                const ToolkitPackage* package = corvane->GetPackage();
                if (package->version != 1 || package->singleton != corvane ||
                    package->engine != corvane->engine)
                    ++wrong;
            }
        });
    // The threads capture locals by reference, so they must be joined before the count is read and
    // before those locals go away.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(CorvaneStartup, EngineColoursKeepTheirFirstValue) {
    CCorvane::Create();
    CEngineCore* engine = CCorvane::Current()->engine;
    bool found = false;
    EXPECT_EQ(NamedColors::GetRgb("LG", &found), 0x80FF80u);  // light green, not the later grey
    EXPECT_TRUE(found);
    EXPECT_NE(NamedColors::GetRgb("LightBlue", nullptr), NamedColors::GetRgb("LB", nullptr));
    EXPECT_EQ(NamedColors::GetRgb("DefaultBgColor", nullptr), 0x792814u);
    // The lower-case spelling finds the entry made as DefaultBgColor, so names are matched without
    // regard to case. The return value tells whether the table now holds the requested colour, not
    // whether something was added.
    EXPECT_EQ(engine->AddEngineColor("defaultbgcolor", 0x792814u), 1);  // present and equal
    EXPECT_EQ(engine->AddEngineColor("defaultbgcolor", 0x123456u), 0);  // present, unchanged
    EXPECT_EQ(NamedColors::GetRgb("DefaultBgColor", nullptr), 0x792814u);
    // An empty name is refused with the same 0 as a conflicting value.
    EXPECT_EQ(engine->AddEngineColor("", 1), 0);
}

TEST(CorvaneStartup, ControlBreakCreatesTheAcceleratorOnce) {
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    EngineGlobals& globals = GetEngineGlobals();
    EXPECT_TRUE(corvane->EnableControlBreak(true));
    HACCEL table = globals.breakAccelerator.load();
    ASSERT_NE(table, nullptr);
    // The result reports that the switch worked, not the new state; turning the break off also
    // returns true. The state itself is read through ControlBreak.
    EXPECT_TRUE(corvane->EnableControlBreak(false));
    EXPECT_FALSE(corvane->ControlBreak());
    EXPECT_TRUE(corvane->EnableControlBreak(true));
    EXPECT_EQ(globals.breakAccelerator.load(), table);
    // The toolkit outlives this test, so the break is switched off again for whatever runs next in
    // the process.
    corvane->EnableControlBreak(false);
}

TEST(CorvaneStartup, HostKeepsIdentifiersAndCleanups) {
    CCorvane::Create();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    int32_t cell = 0;
    int32_t id = host->RegisterIdCell(&cell);
    // Registration both returns the identifier and writes it into the cell.
    EXPECT_EQ(id, cell);
    EXPECT_EQ(host->RegisterIdCell(&cell), id);  // the same cell twice: one entry
    int32_t other = 0;
    EXPECT_EQ(host->RegisterIdCell(&other), id + 1);

    // Static, because the clean-up functions are plain function pointers: their lambdas cannot
    // capture a local. It is cleared next since it keeps its contents if the test is repeated in
    // one process.
    static std::vector<int> ran;
    ran.clear();
    // These are made-up addresses used purely as keys. The host may compare them but must never
    // dereference them.
    auto windowA = reinterpret_cast<CWindow*>(0x10);
    auto windowB = reinterpret_cast<CWindow*>(0x20);
    int objects[3];
    // The host may already hold entries from start-up, so the later counts are taken relative to
    // this one.
    size_t before = host->CleanupCount();
    host->AddCleanup(windowA, &objects[0], [](void*) { ran.push_back(0); });
    host->AddCleanup(windowA, &objects[0], [](void*) { ran.push_back(99); });  // already listed: first kept
    host->AddCleanup(windowA, &objects[1], [](void*) { ran.push_back(1); });
    host->AddCleanup(windowB, &objects[2], [](void*) { ran.push_back(2); });
    host->RunCleanups(reinterpret_cast<CWindow*>(0x30));  // no entries: nothing
    EXPECT_TRUE(ran.empty());
    // Window A owns two entries, for objects 0 and 1, as the duplicate was dropped. Running them
    // removes both: before + 3 - 2 leaves before + 1.
    host->RunCleanups(windowA);
    EXPECT_EQ(ran, (std::vector<int>{1, 0}));     // last entry first
    EXPECT_EQ(host->CleanupCount(), before + 1);  // window B's entry stays
    // An entry is found by its object alone; the window is not needed.
    host->RemoveCleanup(&objects[2]);
    EXPECT_EQ(host->CleanupCount(), before);

    int32_t value = 5;
    // Mixed-case digits are accepted: 1aF is 1*256 + 10*16 + 15 = 431.
    EXPECT_TRUE(CWinEngineHost::ParseHex("1aF", &value));
    EXPECT_EQ(value, 431);
    EXPECT_FALSE(CWinEngineHost::ParseHex("g1", &value));
    // A failed parse leaves the output untouched, so the 431 from the previous call is still
    // there.
    EXPECT_EQ(value, 431);
}

// A clean-up running on one thread while its owner, on another, unregisters it and frees the
// object: the unregister must not return before the function has.
TEST(CorvaneStartup, RemovingACleanupWaitsForItsRunningFunction) {
    CCorvane::Create();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    // A handshake between the threads: the function reports that it has entered, waits to be
    // released, and marks itself finished as its last act.
    struct Guard {
        std::atomic<bool> entered{false}, release{false}, finished{false};
    };
    Guard guard;
    auto window = reinterpret_cast<CWindow*>(0x40);
    host->AddCleanup(window, &guard, [](void* object) {
        auto* g = static_cast<Guard*>(object);
        g->entered = true;
        while (!g->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Widens the gap between release and finish, so a RemoveCleanup that returned too early
        // would be caught with finished still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g->finished = true;
    });
    std::thread gui([&] { host->RunCleanups(window); });
    while (!guard.entered.load()) std::this_thread::yield();
    std::atomic<bool> removed{false};
    std::thread owner([&] {
        host->RemoveCleanup(&guard);
        EXPECT_TRUE(guard.finished.load());  // returned only after the function did
        removed = true;
    });
    // Gives the owner thread time to reach RemoveCleanup and block there. The function has not
    // been released yet, so removed must still be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(removed.load());
    // Must come before the joins: the function spins until this is set, and the owner waits for
    // the function, so joining first would hang.
    guard.release = true;
    owner.join();
    gui.join();
    EXPECT_TRUE(removed.load());

    // A function that removes its own object does not wait for itself.
    static int selfRuns = 0;
    host->AddCleanup(window, &selfRuns, [](void* object) {
        GetEngineGlobals().host.load()->RemoveCleanup(object);
        // Counting after the removal proves that RemoveCleanup returned. If it waited for the
        // running function, which is this one, the test would hang here.
        ++*static_cast<int*>(object);
    });
    host->RunCleanups(window);
    EXPECT_EQ(selfRuns, 1);
}

TEST(CorvaneStartup, HostServesHoverTextsStylesFontsAndErrorReports) {
    CCorvane::Create();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    CEngineCore* engine = host->GetEngine();

    // The hover window exists from start-up; a control record gets the host's hover callback.
    ASSERT_NE(host->hoverWindow, nullptr);
    ControlRecord control{};
    EXPECT_TRUE(host->AttachHoverWindow(&control));
    EXPECT_TRUE(control.hover.show);
    EXPECT_EQ(control.hover.show.data, host);
    EXPECT_FALSE(host->AttachHoverWindow(nullptr));

    // Button styles go to the controls layer's reader, unless the name is empty or taken.
    static int reads = 0;
    static bool readable = true;
    EngineServices& services = GetEngineServices();
    // The services table is shared by the process, so the real reader is kept and put back once
    // the style checks are done.
    auto saved = services.readButtonStyle;
    services.readButtonStyle = [](CWinEngineHost*, const char*, const void*) {
        ++reads;
        return readable;
    };
    engine->StyleRegistry().AddGroup(1, 1, "TakenStyle", nullptr, 0);
    EXPECT_FALSE(host->AddButtonStyle("", nullptr));
    // Differs from the registered TakenStyle only in case and is still refused, so the name check
    // ignores case.
    EXPECT_FALSE(host->AddButtonStyle("takenstyle", nullptr));
    EXPECT_EQ(reads, 0);  // not read
    EXPECT_TRUE(host->AddButtonStyle("NewStyle", nullptr));
    readable = false;
    EXPECT_FALSE(host->AddButtonStyle("BadStyle", nullptr));
    // Only NewStyle and BadStyle reached the reader. For those two the reader's own answer becomes
    // the result.
    EXPECT_EQ(reads, 2);
    services.readButtonStyle = saved;

    // The dialog fonts and the windows' default fonts are cached under their names.
    for (HFONT font : host->dialogFonts) EXPECT_NE(font, nullptr);
    for (const char* key : {"Default", "DefaultSliderText", "DefaultButtonText"})
        EXPECT_NE(engine->Fonts().FindByKey(key), nullptr) << key;

    // The fatal error report is shown and returned.
    CTestDriver::ResetMessageBoxes();
    CTextString text;
    host->FormatErrorText(text, nullptr, "broken", "File.cpp", 12);
    EXPECT_STREQ(text.GetText(), "broken\n\nFile: File.cpp\nLine: 12\n\nProgram execution will discontinue");
    auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Program Exception Error");
    // A null message gives a fixed text and shows nothing, so the count stays at the one box from
    // the call before.
    host->FormatErrorText(text, "T", nullptr, nullptr, 0);
    EXPECT_STREQ(text.GetText(), "Empty Except Msg.");
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);  // no box
}

TEST(CorvaneStartup, MissingLibraryTextListsLibrariesInOrder) {
    // A zero flag marks a missing library: index 0 is dwmapi.dll, 1 is UxTheme.dll and 2 is
    // MsiMg32.dll. The text lists them in its own order, not by index, as the row with three zeros
    // shows.
    struct Case {
        uint8_t flags[4];
        const char* list;
    } cases[] = {
        {{1, 1, 0, 1}, "    MsiMg32.dll\n\n"},
        {{0, 0, 0, 1}, "    dwmapi.dll, MsiMg32.dll, UxTheme.dll\n\n"},
        {{0, 1, 1, 1}, "    dwmapi.dll\n\n"},
    };
    for (const Case& c : cases) {
        CTextBuffer text{};
        CWinEngineHost::BuildMissingLibraryText(c.flags, &text);
        EXPECT_NE(std::string(text.GetText()).find(c.list), std::string::npos) << c.list;
        // The text buffer belongs to the caller and has to be released in each round.
        text.Free();
    }
}

// ---- Processes that end -------------------------------------------------------------------------

TEST(CorvaneChild, MissingLibraryOkEndsWithMinusTwo) {
    if (IsChildRole("missing-ok")) {
        // Has to precede Create, since start-up is what looks for the libraries and shows the box.
        CTestDriver::SetLibraryMissing("msimg32.dll", true);
        CTestDriver::ScriptMessageBoxAnswers({IDOK});
        CCorvane::Create();
        _exit(0);  // not reached: OK ends the process
    }
    if (IsChildRole("missing-cancel")) {
        CTestDriver::SetLibraryMissing("uxtheme.dll", true);
        // Cancel lets start-up carry on without the library, so this child lives to report what it
        // found.
        CTestDriver::ScriptMessageBoxAnswers({IDCANCEL});
        CCorvane::Create();
        CEngineCore* engine = CCorvane::Current()->engine;
        uint8_t flags[4];
        bool complete = engine->CheckLibraries(flags);
        printf("ready=%d complete=%d theme=%d gradient=%d\n", CCorvane::IsReady(), complete, flags[1],
               engine->Libraries().GradientFill() != nullptr);
        // _exit does not flush stdio buffers, so without this the parent could miss the line.
        fflush(stdout);
        _exit(0);
    }
    auto ok = RunChild("CorvaneChild.MissingLibraryOkEndsWithMinusTwo", "missing-ok");
    // An exit status keeps only the low eight bits, so -2 arrives as 254.
    EXPECT_EQ(ok.exitCode, 254);
    EXPECT_NE(ok.output.find("Required DLLs not found or loaded."), std::string::npos) << ok.output;
    EXPECT_NE(ok.output.find("Some DLLs were not loaded succesfully."), std::string::npos);
    EXPECT_NE(ok.output.find("    MsiMg32.dll\n\nMake sure"), std::string::npos) << ok.output;

    auto cancel = RunChild("CorvaneChild.MissingLibraryOkEndsWithMinusTwo", "missing-cancel");
    EXPECT_EQ(cancel.exitCode, 0) << cancel.output;
    // Only the theme library was hidden, so its flag is 0 while the gradient function from
    // msimg32.dll is still available.
    EXPECT_NE(cancel.output.find("ready=1 complete=0 theme=0 gradient=1"), std::string::npos)
        << cancel.output;
}

namespace {

// Ends the child with "still running" once `graceMs` passed after the trigger without the program
// having been ended (the roles that must end get more time, for slow instrumented builds).
void RunBreakChild(bool hookSwitch, bool accelerator, void (*trigger)(HWND), int graceMs = 300) {
    // Set before Create so that start-up already sees the switch.
    GetEngineGlobals().keyboardHookSwitch = hookSwitch;
    CCorvane::Create();
    CCorvane* corvane = CCorvane::Current();
    if (accelerator) corvane->EnableControlBreak(true);
    int32_t number = corvane->engine->Windows().CreateWindowFromOptions(1, 10, 10, 100, 80, "break", "");
    CRecordPin record = corvane->engine->FindControl(number - 1);
    // Typed text goes to the foreground window, so the new window must be in front, and its
    // pending messages handled, before the trigger fires.
    SetForegroundWindow(record->handle);
    CTestDriver::WaitIdle();
    trigger(record->handle);
    CTestDriver::WaitIdle();
    Sleep(static_cast<DWORD>(graceMs));
    printf("still running\n");
    fflush(stdout);
    _exit(0);
}

}  // namespace

TEST(CorvaneChild, ControlCEndsTheProgramWithMinusOne) {
    if (IsChildRole("sigint-hook"))
        RunBreakChild(
            true, false, [](HWND) { CTestDriver::RaiseSigint(); }, 5000);
    // Character 3 is what Control+C produces as typed text. Here the keyboard hook is off, so the
    // accelerator alone has to end the program.
    if (IsChildRole("accelerator"))
        RunBreakChild(
            false, true, [](HWND) { CTestDriver::TypeText(L"\x03"); }, 5000);
    if (IsChildRole("no-accelerator"))
        RunBreakChild(false, false, [](HWND) { CTestDriver::TypeText(L"\x03"); });
    if (IsChildRole("break-off")) {
        RunBreakChild(false, true, [](HWND) {
            // The accelerator stays enabled; the engine's own setting must overrule it.
            CCorvane::Current()->engine->SetBreakDisabled(true);
            CTestDriver::TypeText(L"\x03");
        });
    }
    const char* filter = "CorvaneChild.ControlCEndsTheProgramWithMinusOne";
    const std::string message = kBreakMessage;
    for (const char* role : {"sigint-hook", "accelerator"}) {
        auto child = RunChild(filter, role);
        // The exit status for -1, cut to eight bits, is 255. The helper's own way out gives 0, so
        // the two endings cannot be confused.
        EXPECT_EQ(child.exitCode, 255) << role << ": " << child.output;
        if (std::string(role) == "sigint-hook") {
            EXPECT_NE(child.output.find(message), std::string::npos) << child.output;
        }
        EXPECT_EQ(child.output.find("still running"), std::string::npos) << role;
    }
    for (const char* role : {"no-accelerator", "break-off"}) {
        auto plain = RunChild(filter, role);
        EXPECT_EQ(plain.exitCode, 0) << role << ": " << plain.output;
        EXPECT_NE(plain.output.find("still running"), std::string::npos) << role;
    }
}

namespace {

// Runs one test of this executable in a child whose standard streams are a pseudo-terminal, and
// returns what it wrote there.
CorvTest::ChildResult RunChildOnTerminal(const std::string& filter, const std::string& role) {
    CorvTest::ChildResult result;
    // Built before the fork because putenv keeps the pointer instead of copying, and execv needs
    // writable argument strings. Both stay alive until the new program image takes over.
    std::string filterArg = "--gtest_filter=" + filter;
    std::string roleVariable = "CORV_TEST_CHILD_ROLE=" + role;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return result;
    if (pid == 0) {
        putenv(roleVariable.data());
        char* argv[] = {const_cast<char*>("/proc/self/exe"), filterArg.data(), nullptr};
        execv("/proc/self/exe", argv);
        // Reached only if execv fails. Leaving at once keeps the forked copy from running on as a
        // second test process.
        _exit(127);
    }
    char buffer[4096];
    ssize_t n;
    // The output is drained before waitpid: a child blocked on a full terminal buffer would never
    // exit. On Linux, read on the master fails once the child side is closed, so an error ends the
    // loop just like a zero.
    while ((n = read(master, buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(master);
    int status = 0;
    // If the child was killed by a signal, exitCode keeps its default value.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(CorvaneChild, TheBannerIsPrintedOnceOnATerminalAndNeverWhenRedirected) {
    if (IsChildRole("banner")) {
        CCorvane::Create();
        // The second call must not print the banner again; the count of one on the terminal checks
        // this.
        CCorvane::Create();
        CConsoleOutput::Instance().Bind(GetStdHandle(STD_OUTPUT_HANDLE));  // as the console calls do
        CConsoleOutput::Instance().Write("{r}after{/}\n");
        fflush(stdout);
        _exit(0);
    }
    const char* filter = "CorvaneChild.TheBannerIsPrintedOnceOnATerminalAndNeverWhenRedirected";
    const std::string banner = "Corvane Console Mode Started.";
    auto terminal = RunChildOnTerminal(filter, "banner");
    EXPECT_EQ(terminal.exitCode, 0) << terminal.output;
    EXPECT_EQ(CountOf(terminal.output, banner), 1u) << terminal.output;
    EXPECT_NE(terminal.output.find(GetLibraryVersionText().GetText()), std::string::npos) << terminal.output;
    EXPECT_LT(terminal.output.find(banner), terminal.output.find("after")) << terminal.output;

    auto redirected = RunChild(filter, "banner");
    EXPECT_EQ(redirected.exitCode, 0) << redirected.output;
    EXPECT_EQ(CountOf(redirected.output, banner), 0u) << redirected.output;
    EXPECT_NE(redirected.output.find("after"), std::string::npos) << redirected.output;
}

namespace {

// Holds up the first window made (the engine thread's hidden window) by longer than start-up ever
// waited before it would give up.
bool DelayFirstWindow(Platform::FailurePoint point) {
    static std::atomic<bool> delayed{false};
    // The exchange lets exactly one call sleep, even when several threads make windows. Returning
    // false lets the creation go ahead, so the start is slow but still succeeds.
    if (point == Platform::FailurePoint::CreateWindow && !delayed.exchange(true))
        std::this_thread::sleep_for(std::chrono::milliseconds(10500));
    return false;
}

// Creates the toolkit and prints whether it became ready and how long that took.
void StartAndReport() {
    const auto start = std::chrono::steady_clock::now();
    CCorvane::Create();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // ReportedMs and the "ready=" checks parse this line, so its wording must change together with
    // them.
    printf("ready=%d after=%lld ms\n", CCorvane::IsReady() ? 1 : 0, static_cast<long long>(ms));
    fflush(stdout);
    _exit(0);
}

long long ReportedMs(const std::string& output) {
    const size_t at = output.find("after=");
    // Skips the six characters of "after=" and reads digits up to the space: "after=10512 ms"
    // gives 10512. Without the marker the result is -1, which fails both lower-bound checks.
    return at == std::string::npos ? -1 : std::atoll(output.c_str() + at + 6);
}

}  // namespace

// Start-up waits for the engine while its thread lives, however slow, and stops waiting as soon as
// that thread has ended without the engine.
TEST(CorvaneChild, StartWaitsWhileTheEngineThreadLivesAndNoLonger) {
    if (IsChildRole("slow")) {
        Platform::SetFailureHook(DelayFirstWindow);
        StartAndReport();
    }
    if (IsChildRole("ended")) {
        CTestDriver::FailWindowCreation(1);  // the engine thread's hidden window: the thread returns
        StartAndReport();
    }
    const char* filter = "CorvaneChild.StartWaitsWhileTheEngineThreadLivesAndNoLonger";
    auto slow = RunChild(filter, "slow");
    EXPECT_EQ(slow.exitCode, 0) << slow.output;
    EXPECT_NE(slow.output.find("ready=1"), std::string::npos) << slow.output;
    EXPECT_GE(ReportedMs(slow.output), 10500) << slow.output;

    auto ended = RunChild(filter, "ended");
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    EXPECT_NE(ended.output.find("ready=0"), std::string::npos) << ended.output;
    EXPECT_NE(ended.output.find("the window engine did not start"), std::string::npos) << ended.output;
    const long long endedMs = ReportedMs(ended.output);
    EXPECT_GE(endedMs, 0) << ended.output;
    // Well below the delay in the slow case, so a start that sat out a long timeout after the
    // thread had ended would fail here.
    EXPECT_LT(endedMs, 5000) << ended.output;
}

// ---- SpinLock ---------------------------------------------------------------------------------

TEST(SpinLockTest, TwoThreadsCountExactly) {
    SpinLock lock;
    // Deliberately not atomic: if the lock let both threads in at once, lost increments would
    // leave the total below 2000000.
    int64_t counter = 0;
    auto work = [&] {
        for (int i = 0; i < 1000000; ++i) {
            lock.Lock();
            ++counter;
            lock.Unlock();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 2000000);
}

TEST(SpinLockTest, UnlockingAFreeLockLeavesItFree) {
    SpinLock lock;
    // A stray unlock must not leave a state that blocks or miscounts the next Lock.
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Lock());
    // The lock is not recursive: even the thread that holds it is refused a second time.
    EXPECT_FALSE(lock.TryLock());
    lock.Unlock();
    EXPECT_TRUE(lock.TryLock());
}
