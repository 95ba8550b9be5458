#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/win32.h"

using Corv::Platform::ClockCoarseMs;
using Corv::Platform::ClockMs;

namespace {

DWORD ReturnParameter(LPVOID parameter) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

TEST(Threads, CreateThreadRunsAndItsHandleSignalsTheEnd) {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 100000, ReturnParameter, reinterpret_cast<LPVOID>(42), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(CloseHandle(thread));
}

std::atomic<bool> g_ran{false};
DWORD MarkRan(LPVOID) {
    g_ran = true;
    return 0;
}

TEST(Threads, ACreateSuspendedThreadWaitsForResume) {
    g_ran = false;
    HANDLE thread = CreateThread(nullptr, 0, MarkRan, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(g_ran.load());
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(g_ran.load());
    CloseHandle(thread);
}

TEST(Threads, ADuplicatedPseudoHandleNamesTheCallingThread) {
    HANDLE mine = nullptr;
    std::atomic<HANDLE> theirs{nullptr};
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mine, 0, TRUE,
                                DUPLICATE_SAME_ACCESS));
    std::thread other([&] {
        HANDLE h = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &h, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
        theirs = h;
    });
    other.join();
    EXPECT_NE(mine, theirs.load());
    EXPECT_EQ(WaitForSingleObject(theirs.load(), 1000), WAIT_OBJECT_0);  // that thread has ended
    EXPECT_EQ(WaitForSingleObject(mine, 0), WAIT_TIMEOUT);               // this one has not
    CloseHandle(mine);
    CloseHandle(theirs.load());
}

TEST(Waits, EventsAndSleepFollowTheClock) {
    HANDLE autoReset = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    int32_t start = ClockMs();
    EXPECT_EQ(WaitForSingleObject(autoReset, 40), WAIT_TIMEOUT);
    int32_t waited = ClockMs() - start;
    EXPECT_GE(waited, 39);
    EXPECT_LT(waited, 1000);
    std::thread setter([&] {
        Sleep(20);
        SetEvent(autoReset);
    });
    EXPECT_EQ(WaitForSingleObject(autoReset, INFINITE), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);  // reset by the wait
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    start = ClockMs();
    Sleep(30);
    EXPECT_GE(ClockMs() - start, 29);
    CloseHandle(autoReset);
    CloseHandle(manual);
}

// The coarse clock is the process clock read at the kernel's last tick: never ahead of it, a tick
// behind at most, and it moves on with it.
TEST(Waits, TheCoarseClockFollowsTheProcessClockATickBehind) {
    const int32_t start = ClockCoarseMs();
    for (int i = 0; i < 20; ++i) {
        const int32_t coarse = ClockCoarseMs(), fine = ClockMs();
        EXPECT_LE(coarse - fine, 0);
        EXPECT_LT(fine - coarse, 50);
        Sleep(2);
    }
    EXPECT_GE(ClockCoarseMs() - start, 20);
}

// The blocking hooks stand for the interpreter lock of the Python module: the hook that ends a
// wait may block until another thread gives that lock back, and that thread may meanwhile need the
// object waited on. So the hook must run once the wait has let go of the object's own lock.
DWORD g_hookedThread = 0;
HANDLE g_hookedObject = nullptr;
std::atomic<int> g_blockedHelpers{0};

void* NoEnter() {
    return nullptr;
}
void ReachObjectFromAnotherThread(void*) {
    if (GetCurrentThreadId() != g_hookedThread) return;
    // What the lock holder would do: touch the object the waiter just waited on. A helper that
    // cannot get through is counted and left to finish on its own once the wait lets go (joining
    // it here would hang the test instead of failing it).
    auto done = std::make_shared<std::atomic<bool>>(false);
    HANDLE object = g_hookedObject;
    std::thread helper([done, object] {
        DWORD code = 0;
        if (GetExitCodeThread(object, &code) == FALSE) SetEvent(object);
        *done = true;
    });
    const int32_t start = ClockMs();
    while (!done->load() && ClockMs() - start < 2000) std::this_thread::yield();
    if (done->load()) {
        helper.join();
    } else {
        g_blockedHelpers.fetch_add(1);
        helper.detach();
    }
}

DWORD Quick(LPVOID) {
    Sleep(20);
    return 0;
}

TEST(Waits, TheHookEndingAWaitRunsOutsideTheObjectsLock) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, Quick, nullptr, 0, nullptr);
    g_hookedThread = GetCurrentThreadId();
    g_blockedHelpers = 0;
    Corv::Platform::SetBlockingCallHooks(NoEnter, ReachObjectFromAnotherThread);
    for (HANDLE object : {event, thread}) {
        g_hookedObject = object;
        std::thread signaller([event] {
            Sleep(20);
            SetEvent(event);
        });
        EXPECT_EQ(WaitForSingleObject(object, 5000), WAIT_OBJECT_0);
        signaller.join();
    }
    Corv::Platform::SetBlockingCallHooks(nullptr, nullptr);
    g_hookedThread = 0;
    EXPECT_EQ(g_blockedHelpers.load(), 0);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(Environment, VariablesFollowTheBufferRules) {
    setenv("CorvTestVar", "value", 1);
    char buffer[16] = "untouched";
    EXPECT_EQ(GetEnvironmentVariableA("CorvTestVar", buffer, 16), 5u);
    EXPECT_STREQ(buffer, "value");
    char small[5] = "abcd";
    EXPECT_EQ(GetEnvironmentVariableA("CorvTestVar", small, 5), 6u);  // needed size, zero included
    EXPECT_STREQ(small, "abcd");
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableA("CorvTestMissingVar", buffer, 16), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    unsetenv("CorvTestVar");

    wchar_t directory[2048];
    DWORD length = GetCurrentDirectoryW(2047, directory);
    EXPECT_GT(length, 0u);
    EXPECT_EQ(length, wcslen(directory));
    EXPECT_EQ(GetCurrentDirectoryW(1, directory), length + 1);
}

TEST(Clock, IsMonotonicMillisecondsSinceLoad) {
    int32_t a = ClockMs();
    EXPECT_GE(a, 0);
    Sleep(15);
    int32_t b = ClockMs();
    EXPECT_GE(b - a, 14);
    EXPECT_LT(b - a, 1000);
}

}  // namespace
