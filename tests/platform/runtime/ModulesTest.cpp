// The module functions and the built-in run-time libraries (platform/runtime/).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

using Corv::Platform::CTestDriver;

namespace {

TEST(Modules, TheExecutableAndItsPath) {
    wchar_t path[2048];
    DWORD length = GetModuleFileNameW(nullptr, path, 2047);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(path[0], L'/');
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    // The path returned above goes back in as a module name and has to lead to the same handle as
    // null, which also shows that it came back whole.
    EXPECT_EQ(GetModuleHandleW(path), GetModuleHandleW(nullptr));
    wchar_t tiny[4];
    // A cut path is reported by returning the buffer size itself, not the length needed: four wide
    // characters hold three of the path and the terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 4), 4u);  // truncated, terminated
    EXPECT_EQ(tiny[3], L'\0');
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(RuntimeLibraries, BuiltInLibrariesLoadWhateverTheCaseAndCanBeMadeMissing) {
    // The missing-library switches outlast a single call, so the test starts from a reset and
    // resets again before its last checks.
    CTestDriver::ResetLibraries();
    for (const wchar_t* name : {L"dwmapi.dll", L"uxTheme.dll", L"Msimg32.dll", L"USER32.DLL", L"user32"}) {
        EXPECT_NE(LoadLibraryW(name), nullptr) << name;
    }
    EXPECT_EQ(LoadLibraryW(L"kernel99.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE user = LoadLibraryW(L"USER32.DLL");
    EXPECT_EQ(user, LoadLibraryW(L"user32.dll"));
    // The cast through void (*)() avoids the compiler's warning about casting between unlike
    // function types.
    EXPECT_EQ(GetProcAddress(user, "SendMessageW"),
              reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SendMessageW)));
    EXPECT_EQ(GetProcAddress(user, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    CTestDriver::SetLibraryEntryMissing("USER32.dll", "SendMessageW", true);
    // The handle was taken before the switch was set, so the entry must be looked up anew at each
    // call. PostMessageW shows that only the named entry is gone.
    EXPECT_EQ(GetProcAddress(user, "SendMessageW"), nullptr);
    EXPECT_NE(GetProcAddress(user, "PostMessageW"), nullptr);
    CTestDriver::SetLibraryMissing("msimg32.dll", true);
    EXPECT_EQ(LoadLibraryW(L"MSIMG32.DLL"), nullptr);
    CTestDriver::ResetLibraries();
    EXPECT_NE(GetProcAddress(user, "SendMessageW"), nullptr);
    EXPECT_NE(LoadLibraryW(L"Msimg32.dll"), nullptr);
    EXPECT_TRUE(FreeLibrary(user));
}

TEST(RuntimeLibraries, TheEnvironmentSwitchMakesLibrariesAndEntriesMissing) {
    // The test runs its own executable again, and this variable sends that second run into the
    // branch that only reports.
    if (getenv("CORV_TEST_CHILD_ROLE")) {
        bool dwm = LoadLibraryW(L"dwmapi.dll") != nullptr;
        bool send = GetProcAddress(LoadLibraryW(L"user32.dll"), "SendMessageW") != nullptr;
        bool post = GetProcAddress(LoadLibraryW(L"user32.dll"), "PostMessageW") != nullptr;
        // One bit for each thing found: 1 for dwmapi, 2 for SendMessageW, 4 for PostMessageW. With
        // the first two missing the code is 0 | 0 | 4 = 4.
        _exit((dwm ? 1 : 0) | (send ? 2 : 0) | (post ? 4 : 0));
    }
    // The parent's process id is written out because /proc/self would mean the shell that runs the
    // command. The variables stand before the program, so they apply to the child alone.
    std::string command =
        "CORV_TEST_CHILD_ROLE=libs CORV_MISSING_LIBRARIES=DWMAPI.DLL,user32.dll!SendMessageW "
        "/proc/" +
        std::to_string(getpid()) +
        "/exe "
        "--gtest_filter=RuntimeLibraries.TheEnvironmentSwitchMakesLibrariesAndEntriesMissing "
        ">/dev/null 2>&1";
    int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);  // only PostMessageW found
}

}  // namespace
