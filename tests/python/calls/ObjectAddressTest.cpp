// The registry's answers for an object's address: an object keeps its first id while it lives, and
// once the toolkit has deleted it its address may come back for a new object, which is then a new
// registration that every search by address finds in place of the old one.
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "python/module/ObjectRegistry.h"

namespace CorvTest {
namespace {

constexpr int kButton = static_cast<int>(Corv::ObjectKind::Button);
constexpr int kSlider = static_cast<int>(Corv::ObjectKind::Slider);

// How often visit saw object among the registered objects of kind.
int TimesVisited(int kind, const void* object) {
    int times = 0;
    Corv::ForEachRegisteredObject(kind, [&](void* visited) { times += visited == object ? 1 : 0; });
    return times;
}

TEST(ObjectAddress, AnAddressComesBackAsANewObjectOnlyOnceTheOldOneIsDeleted) {
    int place = 0;  // the address the two objects have in turn
    auto firstAlive = std::make_shared<std::atomic<bool>>(true);
    const int first = Corv::RegisterScriptControl(kButton, &place, nullptr, false, firstAlive);
    EXPECT_EQ(Corv::RegisterScriptControl(kSlider, &place, nullptr, false), first);  // alive: its id
    EXPECT_EQ(Corv::FindRegisteredObject(kButton, &place), &place);
    EXPECT_EQ(Corv::FindRegisteredObject(kSlider, &place), nullptr);  // registered as a button

    firstAlive->store(false);
    EXPECT_EQ(Corv::FindRegisteredObject(kButton, &place), nullptr);
    EXPECT_EQ(TimesVisited(kButton, &place), 0);
    auto secondAlive = std::make_shared<std::atomic<bool>>(true);
    const int second = Corv::RegisterScriptControl(kSlider, &place, nullptr, false, secondAlive);
    EXPECT_GT(second, first);
    EXPECT_EQ(Corv::RegisterScriptControl(kButton, &place, nullptr, false), second);
    EXPECT_EQ(Corv::FindRegisteredObject(kSlider, &place), &place);
    EXPECT_EQ(Corv::FindRegisteredObject(kButton, &place), nullptr);
    EXPECT_EQ(TimesVisited(kSlider, &place), 1);

    secondAlive->store(false);
    EXPECT_EQ(Corv::FindRegisteredObject(kSlider, &place), nullptr);
    EXPECT_EQ(TimesVisited(kSlider, &place), 0);
    EXPECT_GT(Corv::RegisterScriptControl(kButton, &place, nullptr, false), second);
    EXPECT_EQ(Corv::FindRegisteredObject(kButton, &place), &place);
}

}  // namespace
}  // namespace CorvTest
