/*
 * Sends Windows messages to real engine windows and checks which handler slots run, with which
 * values, and what state the window is left in. The message tests build a WindowFixture whose
 * recording handler logs slot calls. SendMessageW returns once the window procedure is done, so
 * the log can be read straight away, while typed input is queued and needs WaitIdle first. The
 * last two tests create windows directly and check that destroying them removes their records and
 * drops their handle references.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/EngineTestSupport.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// The primary recorder is attached after the window exists; the secondary one stays unattached
// until a test needs it. Records are looked up by number - 1. The destructor body runs before the
// members are destroyed, so both recorders outlive the window.
struct WindowFixture {
    int32_t number;
    HWND hwnd;
    CRecordingHandler primary{1};
    CRecordingHandler secondary{2};
    explicit WindowFixture(const char* options = "") {
        number = NewWindow(options);
        hwnd = HandleOf(number);
        Engine()->Windows().AttachHandler(number - 1, &primary, nullptr);
    }
    ~WindowFixture() { DestroyEngineWindow(number); }
};

int CodesSeen(CRecordingHandler& h, int code) {
    int n = 0;
    for (const SlotCall& call : h.Calls()) n += call.code == code;
    return n;
}

}  // namespace

TEST(WindowProc, WindowsMessagesBecomeEngineEvents) {
    WindowFixture f;
    f.primary.answers[4] = kHandlerHandled;  // keep the window on WM_CLOSE
    // Passed by address in the kSubNotify case, which works because SendMessageW is finished with
    // it before this frame ends.
    Notification note{nullptr, 42, 0, 0};
    // One message and the slot call expected from it. Mouse and size values are unpacked from
    // lParam, low word first: (12 << 16) | 7 must arrive as a = 7, b = 12. Keys arrive as engine
    // numbers instead of virtual key codes, VK_LEFT as 7 and 'A' as 13. WM_SYSCOMMAND ends in two
    // different slots: 0x1230 gives code 19, 70 gives code 20.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int code, a, b;
    } cases[] = {
        {WM_CHAR, 'x', 1, 3, 'x', 1},
        {WM_CLOSE, 0, 0, 4, 0, 0},
        {WM_MOUSEMOVE, 0, (12 << 16) | 7, 5, 7, 12},
        {WM_LBUTTONUP, 0, (5 << 16) | 3, 9, 3, 5},
        {WM_LBUTTONDOWN, 0, (5 << 16) | 3, 10, 3, 5},
        {WM_RBUTTONUP, 0, (6 << 16) | 4, 12, 4, 6},
        {WM_RBUTTONDOWN, 0, (6 << 16) | 4, 13, 4, 6},
        {WM_KEYDOWN, VK_LEFT, 2, 14, 7, 2},
        {WM_KEYDOWN, 'A', 17, 14, 13, 1},
        {WM_CAPTURECHANGED, 0, 0, 15, 0, 0},
        {WM_COMMAND, 77, 0, 18, 77, 0},
        {WM_SYSCOMMAND, 0x1230, 0, 19, 0x1230, 0},
        {WM_SYSCOMMAND, 70, 0, 20, 70, 0},
        {kEngineMessage, kSubNotify, reinterpret_cast<LPARAM>(&note), 17, 42, 0},
        {kEngineMessage, kSubEvent, 0, 21, 0, 0},
        {kEngineMessage, kSubBroadcast, 9, 26, 9, 0},
        {WM_SIZE, SIZE_RESTORED, (50 << 16) | 60, 25, 60, 50},
    };
    for (const Case& c : cases) {
        // Without this, a call logged for an earlier case could satisfy the current one.
        f.primary.Clear();
        SendMessageW(f.hwnd, c.message, c.wParam, c.lParam);
        // Looks for a match anywhere in the log, since one message may lead to more than one slot
        // call.
        bool seen = false;
        for (const SlotCall& call : f.primary.Calls())
            seen |= call.code == c.code && call.a == c.a && call.b == c.b;
        EXPECT_TRUE(seen) << "message 0x" << std::hex << c.message << " -> event " << std::dec << c.code;
    }
    EXPECT_TRUE(IsWindow(f.hwnd));
}

TEST(WindowProc, SecondaryFirstHandledStopsCallAgainRepeatsThePrimary) {
    WindowFixture f;
    CEngineCore* engine = Engine();
    engine->Windows().AttachSecondaryHandler(f.number - 1, &f.secondary, nullptr);
    f.secondary.answers[3] = kHandlerHandled;
    SendMessageW(f.hwnd, WM_CHAR, 'b', 1);
    EXPECT_EQ(CodesSeen(f.secondary, 3), 1);
    EXPECT_EQ(CodesSeen(f.primary, 3), 0);  // answer 2 stops the chain
    f.secondary.answers[3] = kHandlerNormal;
    f.primary.Clear();
    f.secondary.Clear();

    // The recorder gives this answer to the repeated call as well, yet two calls are expected in
    // total: a second "call again" must not start a third.
    f.primary.answers[3] = kHandlerCallAgain;
    SendMessageW(f.hwnd, WM_CHAR, 'c', 1);
    std::vector<SlotCall> calls;  // the character's event raises OnEvent in between
    for (const SlotCall& call : f.primary.Calls())
        if (call.code == 3) calls.push_back(call);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].secondCall);
    EXPECT_TRUE(calls[1].secondCall);
    EXPECT_EQ(calls[1].a, 'c');
    EXPECT_EQ(CodesSeen(f.secondary, 3), 1);  // not called the second time
    engine->Windows().AttachSecondaryHandler(f.number - 1, nullptr, nullptr);
}

TEST(WindowProc, HandlersAreCalledInTheirOrder) {
    WindowFixture f;
    std::vector<int> order;
    // Both handlers write to one shared vector, which shows their relative order; two separate
    // recorders could only show that each was called.
    struct Tagging : CWindowHandler {
        std::vector<int>* order;
        int tag;
        int OnChar(int, int) override {
            order->push_back(tag);
            return kHandlerNormal;
        }
    } primary, secondary;
    primary.order = secondary.order = &order;
    primary.tag = 1;
    secondary.tag = 2;
    // Takes the primary slot over from the fixture's recorder, which is not put back afterwards.
    Engine()->Windows().AttachHandler(f.number - 1, &primary, nullptr);
    Engine()->Windows().AttachSecondaryHandler(f.number - 1, &secondary, nullptr);
    SendMessageW(f.hwnd, WM_CHAR, 'q', 1);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // These handlers are declared after the fixture and so are destroyed before its window;
    // emptying the slots first keeps the window from reaching them during its teardown.
    Engine()->Windows().AttachHandler(f.number - 1, nullptr, nullptr);
    Engine()->Windows().AttachSecondaryHandler(f.number - 1, nullptr, nullptr);
}

// Each block uses a fresh window, so no close state carries over. Requested and ButtonPressed
// differ only for "noclose", where the press is noted but no request is made.
TEST(WindowProc, CloseRequestFollowsTheHandlersAnswer) {
    {
        WindowFixture f;
        f.primary.answers[4] = kHandlerNormal;
        SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
        CEngineWindow* w = WindowOf(f.number);
        EXPECT_TRUE(IsWindow(f.hwnd));  // the window stays until the program deletes it
        EXPECT_TRUE(w->CloseState().Requested());
        EXPECT_TRUE(w->CloseState().ButtonPressed(true));
    }
    {
        WindowFixture f;
        f.primary.answers[4] = kHandlerHandled;
        SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
        CEngineWindow* w = WindowOf(f.number);
        EXPECT_FALSE(w->CloseState().Requested());
        EXPECT_FALSE(w->CloseState().ButtonPressed(true));
    }
    {
        WindowFixture f("noclose");
        SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
        CEngineWindow* w = WindowOf(f.number);
        EXPECT_FALSE(w->CloseState().Requested());  // keep-open
        EXPECT_TRUE(w->CloseState().ButtonPressed(true));
    }
    {
        // The window is already gone when this fixture's destructor runs, so DestroyEngineWindow
        // is also called here for a number that no longer has a window.
        WindowFixture f;
        f.primary.answers[4] = kHandlerSkip;
        static std::atomic<int> deleted{0};
        CRecordPin record = Engine()->FindControl(f.number - 1);
        Engine()->Windows().SetControlCallback(record.get(), &deleted,
                                               [](void* d) { static_cast<std::atomic<int>*>(d)->store(1); });
        // Gives up the pin before the close, so the test itself holds no reference to the record
        // while its window is destroyed.
        record.Release();
        SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(f.hwnd));  // answer 0: the default procedure destroys it
        EXPECT_EQ(deleted.load(), 1);    // the delete callback ran
        EXPECT_FALSE(Engine()->FindControl(f.number - 1));
    }
}

TEST(WindowProc, ControlCharacterReachesTheWindowBeforeTheBreakIsOn) {
    // The accelerator is process-wide state, so the test first makes sure that nothing has set it
    // yet.
    ASSERT_EQ(GetEngineGlobals().breakAccelerator.load(), nullptr);
    WindowFixture f;
    // Typed text goes to the foreground window, so the switch has to be complete before the
    // character is sent.
    SetForegroundWindow(f.hwnd);
    CTestDriver::WaitIdle();
    CTestDriver::TypeText(L"\x03");
    CTestDriver::WaitIdle();
    bool gotThree = false;
    for (const SlotCall& call : f.primary.Calls()) gotThree |= call.code == 3 && call.a == 3;
    EXPECT_TRUE(gotThree);
}

// The vector of numbers is filled before the walker starts and not changed afterwards, so both
// threads read it without a lock.
TEST(WindowProc, RecordsUnlinkWhileAnotherThreadWalksTheList) {
    CEngineCore* engine = Engine();
    constexpr int kWindows = 40;
    std::vector<int32_t> numbers;
    for (int i = 0; i < kWindows; ++i) numbers.push_back(NewWindow("hidden", 30, 30));
    std::atomic<bool> stop{false};
    std::atomic<int64_t> seen{0};
    std::thread walker([&] {
        while (!stop.load()) {
            for (int32_t n : numbers) {
                // The pin lasts for the whole if body, so the record stays readable even when its
                // window is destroyed in the middle of it.
                if (CRecordPin record = engine->FindControl(n - 1)) {
                    CEngineWindow* w = record->win.engineWindow;
                    seen.fetch_add(w != nullptr && record->handle != nullptr ? 1 : 0);
                    engine->Windows().IsControlVisible(n - 1);
                }
            }
        }
    });
    while (seen.load() == 0) std::this_thread::yield();  // the walker is under way
    // Destroy the first window first (the list head among these), then every other one.
    for (int i = 0; i < kWindows; i += 2) DestroyEngineWindow(numbers[i]);
    stop = true;
    walker.join();
    // With the walker joined, none of its pins remain. Even indexes were destroyed and must not be
    // found; odd ones must still be there.
    for (int i = 0; i < kWindows; ++i) {
        CRecordPin record = engine->FindControl(numbers[i] - 1);
        EXPECT_EQ(static_cast<bool>(record), i % 2 == 1) << i;
    }
    for (int i = 1; i < kWindows; i += 2) DestroyEngineWindow(numbers[i]);
}

// The count goes from 1 to 2 with AddRef, back to 1 when the window is destroyed, and the final
// Release removes the entry.
TEST(WindowProc, ADestroyedWindowsHandleLosesItsCreationReference) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("hidden");
    EngineHandle* entry = engine->Handles().Add(number - 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->refCount, 1);
    engine->Handles().AddRef(number - 1);  // a holder besides the creation reference
    DestroyEngineWindow(number);
    // The same entry must still be registered before its count is read; after the last Release
    // only the lookup is checked and the old pointer is left alone.
    ASSERT_EQ(engine->Handles().Find(number - 1), entry);
    EXPECT_EQ(entry->refCount, 1);  // only the holder's reference is left
    engine->Handles().Release(number - 1);
    EXPECT_EQ(engine->Handles().Find(number - 1), nullptr);
}
