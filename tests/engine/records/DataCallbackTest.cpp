// A record's callback pair: the function gets its own data back, typed, with the call's arguments;
// an empty or cleared pair calls nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/records/DataCallback.h"

namespace Corv {
namespace {

struct HoverLog {
    int calls = 0;
    bool hidden = false;
    std::string text;
};

void Note(HoverLog* log, bool hide, const char* text) {
    ++log->calls;
    log->hidden = hide;
    log->text = text;
}

TEST(DataCallback, CallsBackWithItsDataTypedAndClearsToNothing) {
    HoverLog log;
    DataCallback<HoverLog, bool, const char*> show{Note, &log};
    ASSERT_TRUE(show);
    show(true, "tip");
    EXPECT_EQ(log.calls, 1);
    EXPECT_TRUE(log.hidden);
    EXPECT_EQ(log.text, "tip");

    // A copy calls the same function with the same data (a record is copied byte for byte).
    const auto copy = show;
    copy(false, "again");
    EXPECT_EQ(log.calls, 2);
    EXPECT_FALSE(log.hidden);

    show.Clear();
    EXPECT_FALSE(show);
    show(true, "nothing");
    EXPECT_EQ(log.calls, 2);
    DataCallback<HoverLog, bool, const char*> empty{};
    empty(true, "nothing");
    EXPECT_EQ(log.calls, 2);
}

}  // namespace
}  // namespace Corv
