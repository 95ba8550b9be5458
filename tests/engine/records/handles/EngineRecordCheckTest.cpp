// The engine's handle table checks its keys against the live records of the running engine.
#include <gtest/gtest.h>

#include "engine/base/EngineMessage.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

TEST(EngineRecordCheck, KeysMustNameLiveRecords) {
    CCorvane::Create();
    CEngineCore* engine = CCorvane::Current()->engine;
    ASSERT_NE(engine, nullptr);
    const int32_t number = engine->Windows().CreateWindowFromOptions(0, 10, 10, 100, 80, "handles", "");
    ASSERT_GT(number, 0);
    const int32_t id = number - 1;
    EngineHandleTable& table = engine->Handles();

    EngineHandle* entry = table.Add(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table.Find(id), entry);
    EXPECT_EQ(table.Add(engine->RecordCount() + 50), nullptr);

    // Removing the record drops the entry's creation reference (freeing it), and its key is refused.
    ASSERT_TRUE(engine->Windows().DestroyControl(id, nullptr));
    EXPECT_EQ(table.Find(id), nullptr);
    EXPECT_EQ(entry->inUse, 0);
    EXPECT_EQ(table.Add(id), nullptr);
    CRecordPin record = engine->FindRecordInUse(id);
    HWND hwnd = record ? record->handle : nullptr;
    record.Release();
    SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
    Platform::CTestDriver::WaitIdle();
}

}  // namespace
}  // namespace Corv
