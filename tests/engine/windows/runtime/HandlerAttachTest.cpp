// Handlers on window records: attaching and detaching them (also while one of their slots runs),
// what they learn before each event, user messages and broadcasts, and the events of a window whose
// record is linked to another window (its listeners, callbacks and waiters).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/host/EngineServices.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

int Count(CRecordingHandler& h, int code, int value = INT32_MIN) {
    int n = 0;
    for (const SlotCall& call : h.Calls()) n += call.code == code && (value == INT32_MIN || call.a == value);
    return n;
}

// A handler that counts Init calls and remembers what it was told before its last event.
class CInitHandler : public CRecordingHandler {
public:
    using CRecordingHandler::CRecordingHandler;
    std::atomic<int> inits{0};
    void* initData = nullptr;
    std::string lastName;
    int32_t lastId = 0;
    void Init(void* data) override {
        inits.fetch_add(1);
        initData = data;
    }
    int OnEvent() override {
        lastName = info.name != nullptr ? info.name : "";
        lastId = info.controlId;
        return CRecordingHandler::OnEvent();
    }
};

// Holds its OnEvent slot until released: lets a test destroy the handler while the slot runs. Its
// flags live outside it, since the base destructor waits after the derived part is gone.
struct BlockingFlags {
    std::atomic<bool> entered{false}, release{false}, left{false};
};
class CBlockingHandler : public CWindowHandler {
public:
    explicit CBlockingHandler(BlockingFlags& flags) : m_flags(flags) {}
    int OnEvent() override {
        BlockingFlags& flags = m_flags;
        flags.entered = true;
        while (!flags.release.load()) Sleep(1);
        flags.left = true;
        return kHandlerNormal;
    }

private:
    BlockingFlags& m_flags;
};

// Every step of one event raise, in order.
std::mutex g_orderLock;
std::vector<std::string> g_order;
void Note(const std::string& step) {
    std::lock_guard<std::mutex> lock(g_orderLock);
    g_order.push_back(step);
}

class CNamedHandler : public CWindowHandler {
public:
    explicit CNamedHandler(std::string tag) : tag(std::move(tag)) {}
    int OnEvent() override {
        Note(tag);
        return kHandlerNormal;
    }
    std::string tag;
};

}  // namespace

TEST(HandlerAttach, AttachingInitialisesAndANullHandlerOnlyEmptiesTheSlot) {
    CEngineCore* e = Engine();
    const int32_t number = NewWindow("hidden");
    CInitHandler primary(1), secondary(2);
    int data = 0;
    ASSERT_TRUE(e->Windows().AttachHandler(number - 1, &primary, &data));
    EXPECT_EQ(primary.inits.load(), 1);
    EXPECT_EQ(primary.initData, &data);
    EXPECT_EQ(primary.info.engine, e);
    EXPECT_EQ(primary.info.userData, &data);
    ASSERT_TRUE(e->Windows().AttachSecondaryHandler(number - 1, &secondary, nullptr));
    EXPECT_EQ(secondary.inits.load(), 1);

    // Before an event each handler learns the record's id (none set: -1) and name.
    {
        CRecordPin record = e->FindControl(number - 1);
        record->name.Assign("Main");
    }
    SendMessageW(HandleOf(number), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_EQ(primary.lastName, "Main");
    EXPECT_EQ(primary.lastId, -1);
    EXPECT_EQ(secondary.lastName, "Main");

    ASSERT_TRUE(e->Windows().AttachHandler(number - 1, nullptr, &data));
    EXPECT_EQ(primary.inits.load(), 1);  // nothing called
    EXPECT_EQ(e->FindControl(number - 1)->primaryHandler, nullptr);
    EXPECT_EQ(e->FindControl(number - 1)->secondaryHandler, &secondary);

    // Unknown and deleted ids: false, the handler untouched.
    CInitHandler unused;
    EXPECT_FALSE(e->Windows().AttachHandler(-1, &unused, nullptr));
    EXPECT_FALSE(e->Windows().AttachSecondaryHandler(1 << 28, &unused, nullptr));
    e->Windows().DeleteControl(e->FindControl(number - 1).get());
    EXPECT_FALSE(e->Windows().AttachHandler(number - 1, &unused, nullptr));
    EXPECT_EQ(unused.inits.load(), 0);
    EXPECT_EQ(unused.info.engine, nullptr);
    e->Windows().AttachSecondaryHandler(number - 1, nullptr, nullptr);  // deleted: not found, the slot stays
    DestroyEngineWindow(number);
}

TEST(HandlerAttach, DetachingAPrimaryHandlerAlsoEmptiesTheSecondarySlot) {
    CEngineCore* e = Engine();
    const int32_t a = NewWindow("hidden"), b = NewWindow("hidden");
    CRecordingHandler other(3);
    {
        auto* primary = new CRecordingHandler(1);
        e->Windows().AttachHandler(a - 1, primary, nullptr);
        e->Windows().AttachSecondaryHandler(a - 1, &other, nullptr);
        e->Windows().AttachHandler(b - 1, primary, nullptr);
        delete primary;  // detaches itself from every record
    }
    EXPECT_EQ(e->FindControl(a - 1)->primaryHandler, nullptr);
    EXPECT_EQ(e->FindControl(a - 1)->secondaryHandler, nullptr);
    EXPECT_EQ(e->FindControl(b - 1)->primaryHandler, nullptr);
    SendMessageW(HandleOf(a), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_EQ(Count(other, 21), 0);
    DestroyEngineWindow(a);
    DestroyEngineWindow(b);
}

// A handler destroyed on another thread while the GUI thread runs one of its slots: it leaves every
// record at once, and its destruction waits until the slot has returned (the object is not freed
// under the running slot).
TEST(HandlerAttach, DestroyingAHandlerWhileItsSlotRunsWaitsForTheSlot) {
    CEngineCore* e = Engine();
    const int32_t number = NewWindow("hidden");
    BlockingFlags flags;
    auto* handler = new CBlockingHandler(flags);
    ASSERT_TRUE(e->Windows().AttachHandler(number - 1, handler, nullptr));
    PostMessageW(HandleOf(number), kEngineMessage, kSubRaiseEvent, 15);
    while (!flags.entered.load()) Sleep(1);

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        delete handler;
        destroyed = true;
    });
    // Detached at once, waiting for the slot.
    for (int i = 0; i < 200 && e->FindControl(number - 1)->primaryHandler != nullptr; ++i) Sleep(1);
    EXPECT_EQ(e->FindControl(number - 1)->primaryHandler, nullptr);
    Sleep(50);
    EXPECT_FALSE(destroyed.load());
    EXPECT_FALSE(flags.left.load());
    flags.release = true;
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    CTestDriver::WaitIdle();
    DestroyEngineWindow(number);
}

// Destroys itself inside its event slot and makes a replacement in the same storage, as a program
// that deletes and news a handler usually gets the same address back.
class CReplacingHandler : public CWindowHandler {
public:
    explicit CReplacingHandler(bool replace) : m_replace(replace) {}
    int OnEvent() override {
        if (!m_replace) return kHandlerNormal;
        this->~CReplacingHandler();
        new (this) CReplacingHandler(false);
        return kHandlerNormal;
    }

private:
    bool m_replace;
};

// The use that ends belongs to the destroyed handler: the replacement's count stays 0, so deleting
// the replacement later waits for its own running slots again.
TEST(HandlerAttach, AReplacementMadeAtTheSameAddressInsideTheSlotKeepsItsCount) {
    CEngineCore* e = Engine();
    const int32_t number = NewWindow("hidden");
    alignas(CReplacingHandler) unsigned char storage[sizeof(CReplacingHandler)];
    auto* handler = new (storage) CReplacingHandler(true);
    ASSERT_TRUE(e->Windows().AttachHandler(number - 1, handler, nullptr));
    SendMessageW(HandleOf(number), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_EQ(e->FindControl(number - 1)->primaryHandler, nullptr);  // the old one left the record
    EXPECT_EQ(handler->info.inUse.load(), 0);
    handler->~CReplacingHandler();
    DestroyEngineWindow(number);
}

TEST(HandlerAttach, UserMessagesReachTheTargetOnceEachWithTheirOwnValues) {
    CEngineCore* e = Engine();
    const int32_t from = NewWindow("hidden"), to = NewWindow("hidden");
    CRecordingHandler target(1), targetSecondary(2);
    e->Windows().AttachHandler(to - 1, &target, nullptr);
    e->Windows().AttachSecondaryHandler(to - 1, &targetSecondary, nullptr);
    CEngineWindow* source = WindowOf(from);

    EXPECT_TRUE(CEngineWindow::SendUserMessage(source, HandleOf(to), nullptr, 41));
    EXPECT_EQ(Count(target, 17, 41), 1);  // the send has waited for the target
    EXPECT_EQ(Count(targetSecondary, 17, 41), 1);
    // Two posts in a row: each keeps its own value.
    EXPECT_TRUE(CEngineWindow::PostUserMessage(source, HandleOf(to), nullptr, 42));
    EXPECT_TRUE(CEngineWindow::PostUserMessage(source, HandleOf(to), nullptr, 43));
    CTestDriver::WaitIdle();
    EXPECT_EQ(Count(target, 17, 42), 1);
    EXPECT_EQ(Count(target, 17, 43), 1);
    EXPECT_EQ(Count(target, 17), 3);

    EXPECT_FALSE(CEngineWindow::SendUserMessage(nullptr, HandleOf(to), nullptr, 1));
    EXPECT_FALSE(CEngineWindow::SendUserMessage(source, nullptr, nullptr, 1));
    EXPECT_FALSE(CEngineWindow::PostUserMessage(source, nullptr, nullptr, 1));
    EXPECT_EQ(Count(target, 17), 3);
    e->Windows().AttachHandler(to - 1, nullptr, nullptr);
    e->Windows().AttachSecondaryHandler(to - 1, nullptr, nullptr);
    DestroyEngineWindow(from);
    DestroyEngineWindow(to);
}

TEST(HandlerAttach, ABroadcastReachesEveryHandlerOfEveryLiveWindowOnce) {
    CEngineCore* e = Engine();
    const int32_t a = NewWindow("hidden"), b = NewWindow("hidden"), gone = NewWindow("hidden");
    CRecordingHandler pa(1), sa(2), pb(3), pGone(4);
    e->Windows().AttachHandler(a - 1, &pa, nullptr);
    e->Windows().AttachSecondaryHandler(a - 1, &sa, nullptr);
    e->Windows().AttachHandler(b - 1, &pb, nullptr);
    e->Windows().AttachHandler(gone - 1, &pGone, nullptr);
    e->Windows().DeleteControl(e->FindControl(gone - 1).get());
    // A window of the calling thread ("localwindow") hears it through a send of its own.
    const int32_t local = NewWindow("localwindow hidden");
    CRecordingHandler pLocal(5);
    e->Windows().AttachHandler(local - 1, &pLocal, nullptr);
    ASSERT_TRUE(e->Windows().BroadcastEvent(77));
    for (CRecordingHandler* h : {&pa, &sa, &pb, &pLocal}) EXPECT_EQ(Count(*h, 26, 77), 1);
    EXPECT_EQ(Count(pGone, 26), 0);
    e->Windows().AttachHandler(local - 1, nullptr, nullptr);
    DestroyWindow(HandleOf(local));
    e->Windows().AttachHandler(a - 1, nullptr, nullptr);
    e->Windows().AttachSecondaryHandler(a - 1, nullptr, nullptr);
    e->Windows().AttachHandler(b - 1, nullptr, nullptr);
    DestroyEngineWindow(a);
    DestroyEngineWindow(b);
    DestroyEngineWindow(gone);
}

// The raise of an event for a window linked to another (SetSourceWindow): the listeners first, then
// the linked window's handlers and owner-event function, then the window's own sub-code 23 (its
// handlers, the global callback, its window-event function). Unlinking stops the linked steps.
TEST(HandlerAttach, ALinkedWindowHearsTheEventsOfTheWindowLinkedToIt) {
    CEngineCore* e = Engine();
    const int32_t parent = NewWindow("hidden");
    const int32_t child = e->Windows().CreateWindowFromOptions(parent, 0, 0, 50, 50, "c", "child");
    ASSERT_GT(child, 0);
    CNamedHandler parentHandler("parent handler"), childHandler("child handler");
    e->Windows().AttachHandler(parent - 1, &parentHandler, nullptr);
    e->Windows().AttachHandler(child - 1, &childHandler, nullptr);
    static int ownerTag = 0;
    WindowOf(parent)->Callbacks().SetOwnerEvent([](CWindow*, void*) { Note("parent owner event"); },
                                                reinterpret_cast<CWindow*>(&ownerTag), nullptr);
    WindowOf(child)->Callbacks().SetWindowEvent([](CEngineWindow*, void*) { Note("child window event"); },
                                                nullptr);
    static HWND listened = nullptr;
    listened = HandleOf(child);
    e->Windows().AddEventListener(EventListener{[](HWND window, void*, void*) {
                                                    if (window == listened) Note("listener");
                                                },
                                                nullptr, nullptr, 0});
    auto previous = e->Windows().GlobalCallback();
    e->Windows().SetEventCallback([](void*) { Note("global callback"); });
    EngineServices& services = GetEngineServices();
    const auto previousRegion = services.updateMouseRegion;
    services.updateMouseRegion = [](CWindow*) { Note("mouse region"); };

    ASSERT_TRUE(WindowOf(child)->SetSourceWindow(WindowOf(parent)));
    {
        std::lock_guard<std::mutex> lock(g_orderLock);
        g_order.clear();
    }
    SendMessageW(HandleOf(child), kEngineMessage, kSubRaiseEvent, 15);
    {
        std::lock_guard<std::mutex> lock(g_orderLock);
        const std::vector<std::string> expected = {
            "listener",      "parent handler",  "parent owner event", "mouse region",
            "child handler", "global callback", "child window event"};
        EXPECT_EQ(g_order, expected);
        g_order.clear();
    }

    ASSERT_TRUE(WindowOf(child)->SetSourceWindow(nullptr));
    SendMessageW(HandleOf(child), kEngineMessage, kSubRaiseEvent, 15);
    {
        std::lock_guard<std::mutex> lock(g_orderLock);
        const std::vector<std::string> expected = {"listener", "child handler", "global callback",
                                                   "child window event"};
        EXPECT_EQ(g_order, expected);
    }
    // A link to a window that goes away is dropped with it.
    WindowOf(child)->SetSourceWindow(WindowOf(parent));
    const int32_t other = NewWindow("hidden");
    WindowOf(other)->SetSourceWindow(WindowOf(child));
    e->Windows().AttachHandler(child - 1, nullptr, nullptr);
    DestroyEngineWindow(child);
    SendMessageW(HandleOf(other), kEngineMessage, kSubRaiseEvent, 15);
    EXPECT_EQ(e->FindControl(other - 1)->eventLink.kind, 0);

    listened = nullptr;
    services.updateMouseRegion = previousRegion;
    e->Windows().SetEventCallback(previous);
    e->Windows().AttachHandler(parent - 1, nullptr, nullptr);
    DestroyEngineWindow(other);
    DestroyEngineWindow(parent);
}

TEST(HandlerAttach, OneRaiseWakesTwoWaitersAtOnce) {
    CEngineCore* e = Engine();
    const int32_t a = NewWindow("hidden"), b = NewWindow("hidden");
    e->Windows().RaiseEvent(0, HandleOf(a), nullptr);
    e->Windows().WaitForWindowEvent(a);  // nothing pending from here on
    std::atomic<int> woken{0};
    std::thread first([&] { woken += e->Windows().WaitForWindowEvent(a) == 0; });
    std::thread second([&] { woken += e->Windows().WaitForWindowEvent(b) == 0; });
    // Both are waiting before the raise (a thread that starts its first wait after a raise that
    // others took does not see it), however slowly the threads start.
    for (int i = 0; i < 5000 && e->Windows().Events().WaiterCount() < 2; ++i) Sleep(1);
    Sleep(50);
    EXPECT_EQ(woken.load(), 0);
    PostMessageW(HandleOf(b), kEngineMessage, kSubRaiseEvent, 15);
    for (int i = 0; i < 2000 && woken.load() < 2; ++i) Sleep(1);
    EXPECT_EQ(woken.load(), 2);
    if (woken.load() < 2) e->Windows().RaiseEvent(0, HandleOf(a), nullptr);  // a failure, not a hang
    first.join();
    second.join();
    DestroyEngineWindow(a);
    DestroyEngineWindow(b);
}

TEST(HandlerAttach, ForwardsReachThePrimaryHandlerOfALiveRecordOnly) {
    CEngineCore* e = Engine();
    const int32_t number = NewWindow("hidden");
    CRecordingHandler handler;
    handler.hookMessage = WM_USER + 5;
    handler.hookWParam = 9;
    CRecordPin record = e->FindControl(number - 1);
    LRESULT result = 0;
    EXPECT_EQ(record->ForwardMessage(WM_USER + 5, 9, 0, &result), 0);  // no handler
    e->Windows().AttachHandler(number - 1, &handler, nullptr);
    EXPECT_EQ(record->ForwardMessage(WM_USER + 5, 9, 0, &result), 0);
    EXPECT_EQ(handler.hookMessages.load(), 1);
    e->Windows().DeleteControl(record.get());
    record->ForwardMessage(WM_USER + 5, 9, 0, &result);
    EXPECT_EQ(handler.hookMessages.load(), 1);         // deleted: not forwarded
    EXPECT_EQ(record->CallCustomDraw(8, nullptr), 1);  // not a slider: nothing to draw with
    record.Release();
    e->Windows().AttachHandler(number - 1, nullptr, nullptr);
    DestroyEngineWindow(number);
}
