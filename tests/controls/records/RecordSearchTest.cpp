// The controls' searches over engine records: a named control group across every window, and the
// handler registry's questions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/records/LiveObjectRegistry.h"
#include "engine/records/NamedHandlers.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowHandler.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

// Create() comes before Current() because the engine is reached through the instance that
// Current() returns.
CEngineCore* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

TEST(ControlGroupSearch, RepeatedSearchesVisitEveryWindowWithTheGroup) {
    CEngineCore* e = Engine();
    std::vector<int32_t> numbers;
    // CreateWindowFromOptions returns a number one above the record's id, so every look-up by id
    // below takes n - 1.
    for (int i = 0; i < 4; ++i)
        numbers.push_back(e->Windows().CreateWindowFromOptions(1, 0, 0, 80, 60, "g", "hidden"));
    auto windowOf = [&](int i) {
        return e->FindControl(numbers[static_cast<size_t>(i)] - 1)->win.engineWindow;
    };
    // Windows 0, 2 and 3 have the group (in any letter case); window 3 is then deleted.
    for (int i : {0, 2, 3}) windowOf(i)->GetGroupID(i == 2 ? "SHARED" : "Shared", 0, 0);
    // Window 3 received the group first, so the search has to pass over a deleted control and not
    // merely a window without the group.
    e->Windows().DeleteControl(e->FindControl(numbers[3] - 1).get());

    std::vector<int32_t> visited;
    int32_t id = -1;
    // The id is both cursor and result: -1 starts the search, each hit writes the id found, and
    // the next call goes on behind it. Here it goes from window 0 past window 1, which has no
    // group, to window 2, and then returns null.
    while (ControlGroup* group = e->Windows().FindControlGroup("shared", &id)) {
        visited.push_back(id);
        // The group and the id must belong to the same window, so the pointer is compared with
        // what that window finds itself.
        ASSERT_EQ(group, e->FindRecordInUse(id)->win.engineWindow->FindGroup("shared"));
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{numbers[0] - 1, numbers[2] - 1}));
    EXPECT_EQ(id, numbers[2] - 1);  // the last window found; none follows it
    // The id is set back to -1 so that the check after the failing searches shows that none of
    // them wrote to it.
    id = -1;
    EXPECT_EQ(e->Windows().FindControlGroup("", &id), nullptr);
    EXPECT_EQ(e->Windows().FindControlGroup(nullptr, &id), nullptr);
    EXPECT_EQ(e->Windows().FindControlGroup("shared", nullptr), nullptr);
    EXPECT_EQ(e->Windows().FindControlGroup("nowhere", &id), nullptr);
    EXPECT_EQ(id, -1);
    // Window 3 was deleted above, so a record is destroyed only if it is still in use.
    for (int32_t n : numbers)
        if (CRecordPin r = e->FindRecordInUse(n - 1))
            SendMessageW(e->Status().Window(), kEngineMessage, kSubDestroyWindow,
                         reinterpret_cast<LPARAM>(r->handle));
    Platform::CTestDriver::WaitIdle();
}

TEST(NamedHandlers, EntriesAreDeactivatedByKeyOrObjectAndEverythingCountsWhileOff) {
    LiveObjectRegistry registry;
    CWindowHandler a, b, c;
    // The registry needs two distinct key values here, not real windows.
    const HWND keyA = reinterpret_cast<HWND>(uintptr_t{0x10}), keyB = reinterpret_cast<HWND>(uintptr_t{0x20});
    registry.Register(keyA, &a);
    registry.Register(keyB, &b);
    // A null key asks about the object under whatever key it has.
    EXPECT_TRUE(IsNamedHandlerRegistered(registry, nullptr, &a));
    EXPECT_TRUE(IsNamedHandlerRegistered(registry, keyA, &a));
    EXPECT_FALSE(IsNamedHandlerRegistered(registry, keyB, &a));  // another key
    EXPECT_FALSE(IsNamedHandlerRegistered(registry, nullptr, &c));

    EXPECT_TRUE(UnregisterNamedHandler(registry, keyB, nullptr));  // by key
    EXPECT_FALSE(IsNamedHandlerRegistered(registry, nullptr, &b));
    EXPECT_TRUE(UnregisterNamedHandler(registry, nullptr, &a));  // by object
    EXPECT_FALSE(IsNamedHandlerRegistered(registry, nullptr, &a));
    EXPECT_TRUE(UnregisterNamedHandler(registry, keyA, &a));  // nothing left: still true

    // While valid is 0 the question is answered with true even for c, which was not registered.
    registry.valid = 0;
    EXPECT_TRUE(IsNamedHandlerRegistered(registry, keyA, &c));
    registry.valid = 1;
    registry.Register(keyA, &c);
    registry.valid = 0;
    // The call reports success but leaves the entry in place, which shows once valid is 1 again.
    EXPECT_TRUE(UnregisterNamedHandler(registry, keyA, &c));  // off: nothing changes
    registry.valid = 1;
    EXPECT_TRUE(IsNamedHandlerRegistered(registry, keyA, &c));
}

}  // namespace
}  // namespace Corv
