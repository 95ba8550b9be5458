// The registry of live handlers: a use that ends lowers the count of its own handler only, and a
// thread knows the handlers whose slots it runs, however deep the slot calls nest.
#include <gtest/gtest.h>

#include <vector>

#include "engine/records/HandlerInfo.h"

namespace Corv {
namespace {

TEST(HandlerRegistry, AUseEndingAfterItsHandlerWentLeavesTheCountAlone) {
    HandlerInfo first;
    CHandlerRegistry::Add(first);
    first.inUse = 1;
    CHandlerRegistry::EndCall(first.serial, &first.inUse);
    EXPECT_EQ(first.inUse.load(), 0);

    first.inUse = 1;
    CHandlerRegistry::Remove(first);
    CHandlerRegistry::EndCall(first.serial, &first.inUse);  // the handler went meanwhile
    EXPECT_EQ(first.inUse.load(), 1);

    HandlerInfo second;  // a new handler never answers to an old handler's serial
    CHandlerRegistry::Add(second);
    EXPECT_NE(second.serial, first.serial);
    CHandlerRegistry::Remove(second);
}

TEST(HandlerRegistry, SlotsNestedDeeperThanThirtyTwoAreKnownToTheirThread) {
    std::vector<HandlerInfo> handlers(40);
    for (HandlerInfo& handler : handlers) CHandlerRegistry::EnterSlot(handler.serial);
    for (const HandlerInfo& handler : handlers) EXPECT_TRUE(CHandlerRegistry::InsideOwnSlot(handler.serial));

    // The innermost handler destroys itself while its own use is counted: no wait for itself.
    HandlerInfo& innermost = handlers.back();
    CHandlerRegistry::Add(innermost);
    innermost.inUse = 1;
    RetireHandler<HandlerInfo>(&innermost, innermost, nullptr);

    for (size_t i = 0; i < handlers.size(); ++i) CHandlerRegistry::LeaveSlot();
    EXPECT_FALSE(CHandlerRegistry::InsideOwnSlot(handlers.front().serial));
    EXPECT_FALSE(CHandlerRegistry::InsideOwnSlot(innermost.serial));
}

}  // namespace
}  // namespace Corv
