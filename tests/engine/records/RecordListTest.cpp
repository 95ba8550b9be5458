// The record list on its own: ids in creation order, typed look-ups that pin, a record unlinked
// while pinned freed only when its last pin goes, the index by window handle, and the open windows.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <vector>

#include "engine/records/RecordList.h"

namespace Corv {
namespace {

// Runs a CRecordList on its own, with no engine behind it. The fixture owns the records in a deque
// and hands their addresses to the list, which reports a record it gives up through NoteFreed, so
// a test can read from this vector what was freed and when. Look-ups take the list's mutex
// themselves, while the methods ending in Locked are called with it held. Two things must both
// happen before a record is freed: it is unlinked, and its last pin goes.
std::vector<ControlRecord*> freed;

// Passed to the list as its free function. It must not delete the record, which is an element of
// the fixture's deque.
void NoteFreed(ControlRecord* record) {
    freed.push_back(record);
}

struct RecordListTest : ::testing::Test {
    // The vector is shared by all tests in the process, so what an earlier test left has to go
    // first.
    RecordListTest() { freed.clear(); }
    ControlRecord* Append(int32_t type, HWND handle = nullptr) {
        // A deque keeps its elements where they are when one is added at the end, so the pointers
        // held by the list and by the tests stay valid.
        records.push_back(ControlRecord{});
        ControlRecord* r = &records.back();
        r->type = type;
        r->inUse = 1;
        r->handle = handle;
        // Type, use flag and handle are set before the link; a handle that comes later has to go
        // through SetHandleLocked to be found.
        list.Append(r);
        return r;
    }
    // The lock ends with this method, so the tests look up and release pins without holding the
    // mutex.
    void Unlink(ControlRecord* r) {
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.UnlinkLocked(r);
    }

    std::deque<ControlRecord> records;  // the list never owns them here: freeing is only noted
    // Declared after the deque and so destroyed before it, while the records it points to still
    // exist.
    CRecordList list{NoteFreed};
};

TEST_F(RecordListTest, RecordsTakeIdsInOrderAndLookUpsPin) {
    ControlRecord* a = Append(kControlButton);
    ControlRecord* b = Append(kControlSlider);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(list.Count(), 2);
    {
        CRecordPin found = list.FindFirst([](const ControlRecord& r) { return r.type == kControlSlider; });
        ASSERT_TRUE(found);
        EXPECT_EQ(found.get(), b);
        EXPECT_EQ(b->pins, 1);
        // Moving a pin carries the count over instead of adding to it: pins stays 1, the source is
        // empty, and the end of the block lowers it just once, to 0.
        CRecordPin moved = std::move(found);
        EXPECT_FALSE(found);
        EXPECT_EQ(b->pins, 1);
    }
    EXPECT_EQ(b->pins, 0);
    EXPECT_FALSE(list.FindFirst([](const ControlRecord& r) { return r.type == kControlListBox; }));
}

TEST_F(RecordListTest, AnUnlinkedRecordIsFreedAtItsLastPinAndNotFoundAgain) {
    ControlRecord* a = Append(kControlButton);
    ControlRecord* b = Append(kControlEditBox);
    // Two pins on one record, one from each way of pinning, so that two releases are needed below.
    CRecordPin first = list.Pin(b);
    CRecordPin second = list.PinIfListed(b);
    ASSERT_TRUE(first && second);
    Unlink(b);
    EXPECT_FALSE(list.Pin(b)) << "an unlinked record is not pinned again";
    EXPECT_FALSE(list.PinIfListed(b));
    EXPECT_FALSE(list.FindFirst([](const ControlRecord& r) { return r.type == kControlEditBox; }));
    // Takes the pins from 2 to 1. The record is already unlinked, but that alone does not free it.
    first.Release();
    EXPECT_TRUE(freed.empty()) << "another thread still holds it";
    second.Release();
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0], b);
    // Here the pins drop to 0 on a linked record, and the freed count stays at the 1 that b left.
    CRecordPin kept = list.Pin(a);  // a record still listed is never freed by its pins
    kept.Release();
    EXPECT_EQ(freed.size(), 1u);
}

TEST_F(RecordListTest, TheIndexByIdFindsWhatAWalkFindsAndForgetsUnlinkedRecords) {
    ControlRecord* a = Append(kControlButton);
    ControlRecord* b = Append(kControlSlider);
    ControlRecord* c = Append(kControlButton);
    auto live = [](const ControlRecord& r) { return r.IsLive(); };
    // The pin is a temporary that goes at the end of the statement; just the address is compared.
    EXPECT_EQ(list.FindById(1, live).get(), b);
    EXPECT_FALSE(list.FindById(-1, live));
    EXPECT_FALSE(list.FindById(3, live));
    b->deleted = 1;
    EXPECT_FALSE(list.FindById(1, live));  // a deleted record at the id: no record
    Unlink(a);
    // The condition accepts anything, so a record found here could only come from an index that
    // still held the unlinked one.
    EXPECT_FALSE(list.FindById(0, [](const ControlRecord&) { return true; }));
    EXPECT_EQ(list.FindById(2, live).get(), c);
    ControlRecord* d = Append(kControlButton);
    EXPECT_EQ(d->id, 3);  // ids are never given again
    EXPECT_EQ(list.FindById(3, live).get(), d);
    // Of ids 0 to 3, record 0 is unlinked and 1 is deleted, which leaves 2 and 3.
    EXPECT_EQ(list.PinEach(live).size(), 2u);
}

TEST_F(RecordListTest, TheIndexByHandleFindsTheFirstRecordALookUpAcceptsAndFollowsLinksAndHandles) {
    // Made-up values that serve as keys; no window stands behind them.
    const HWND x = reinterpret_cast<HWND>(uintptr_t{0x10}), y = reinterpret_cast<HWND>(uintptr_t{0x20});
    ControlRecord* a = Append(kControlButton, x);
    ControlRecord* menu = Append(kControlMenu, x);
    ControlRecord* c = Append(kControlButton, x);
    ControlRecord* slider = Append(kControlSlider);  // its window is made after the link
    auto any = [](const ControlRecord&, const void*) { return true; };
    auto button = [](const ControlRecord& r, const void*) { return r.type == kControlButton; };
    auto notA = [](const ControlRecord& r, const void* skipped) { return &r != skipped; };
    EXPECT_EQ(list.FindByHandle(x, any, nullptr).get(), a);
    // The records under x are a, menu and c in that order. With a refused the search goes on to
    // menu instead of giving up.
    EXPECT_EQ(list.FindByHandle(x, notA, a).get(), menu);  // the first one accepted, in list order
    EXPECT_FALSE(list.FindByHandle(nullptr, any, nullptr)) << "records without a window are not indexed";
    Unlink(a);
    EXPECT_EQ(list.FindByHandle(x, button, nullptr).get(), c);
    {
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.SetHandleLocked(slider, y);
    }
    EXPECT_EQ(list.FindByHandle(y, any, nullptr).get(), slider);
    {
        std::lock_guard<std::mutex> lock(list.Mutex());
        // Moving from one handle to another must take the record out of the old entry, or the
        // look-up by y would still find it.
        list.SetHandleLocked(slider, x);
    }
    EXPECT_FALSE(list.FindByHandle(y, any, nullptr));
    // The slider is under x too by now, but c was appended before it and wins.
    EXPECT_EQ(list.FindByHandle(x, notA, menu).get(), c);
    Unlink(c);
    Unlink(menu);
    EXPECT_EQ(list.FindByHandle(x, any, nullptr).get(), slider);
}

TEST_F(RecordListTest, AClosedWindowLeavesTheOpenWindowsAndComesBackInItsPlace) {
    ControlRecord* first = Append(kControlWindow);
    ControlRecord* button = Append(kControlButton);
    ControlRecord* middle = Append(kControlWindow);
    ControlRecord* last = Append(kControlWindow);
    // Copies the open windows out under the lock, so the comparisons run after it is released.
    auto open = [&] {
        std::vector<ControlRecord*> seen;
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.ForEachOpenWindowLocked([&](ControlRecord& r) { seen.push_back(&r); });
        return seen;
    };
    auto mark = [&](ControlRecord* r, bool isOpen) {
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.SetWindowOpenLocked(r, isOpen);
    };
    EXPECT_EQ(open(), (std::vector<ControlRecord*>{first, middle, last}));
    // Closing twice, and opening twice below, must act as once: a second entry would show up as a
    // duplicate in the list.
    mark(middle, false);
    mark(middle, false);
    mark(button, true);  // not a window: never an open window
    EXPECT_EQ(open(), (std::vector<ControlRecord*>{first, last}));
    // The window returns between first and last, its place by creation, and not at the end.
    mark(middle, true);
    mark(middle, true);
    EXPECT_EQ(open(), (std::vector<ControlRecord*>{first, middle, last}));
    Unlink(last);
    mark(last, true);  // unlinked: gone for good
    EXPECT_EQ(open(), (std::vector<ControlRecord*>{first, middle}));
    // Two windows are open, first and middle; the condition refuses first, so one pin comes back.
    EXPECT_EQ(list.PinOpenWindows([&](const ControlRecord& r) { return &r != first; }).size(), 1u);
}

TEST_F(RecordListTest, WindowEntriesGoFromTheFrontUpToOneThatStays) {
    HWND x = reinterpret_cast<HWND>(uintptr_t{0x10}), y = reinterpret_cast<HWND>(uintptr_t{0x20});
    // The fourth entry, with 1 as its second value, is the one that stays and stops the removal.
    for (const WindowEntry& e : {WindowEntry{x, 0, -1}, WindowEntry{y, 0, -1}, WindowEntry{x, 0, -1},
                                 WindowEntry{x, 1, -1}, WindowEntry{x, 0, -1}})
        list.AddWindowEntry(e);
    // From x, y, x, x (stays), x the first and third go, y is passed over, and the walk ends at
    // the staying entry before it reaches the last x.
    EXPECT_FALSE(list.RemoveWindowEntries(x));
    EXPECT_EQ(list.WindowEntryCount(), 3u);     // y, the staying x (at position 1 by then) and the last x
    EXPECT_FALSE(list.RemoveWindowEntries(x));  // stops at the staying entry again
    EXPECT_EQ(list.WindowEntryCount(), 3u);
    EXPECT_FALSE(list.RemoveWindowEntries(y));
    EXPECT_EQ(list.WindowEntryCount(), 2u);
}

TEST_F(RecordListTest, EngineWindowsKeepTheirOrderWhenOneLeavesAnywhere) {
    // Only their addresses are kept: stand-ins that are never touched serve as windows.
    int standIns[3] = {};
    auto* first = reinterpret_cast<CEngineWindow*>(&standIns[0]);
    auto* middle = reinterpret_cast<CEngineWindow*>(&standIns[1]);
    auto* last = reinterpret_cast<CEngineWindow*>(&standIns[2]);
    auto listed = [&] {
        std::vector<CEngineWindow*> seen;
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.ForEachWindowLocked([&](CEngineWindow* w) { seen.push_back(w); });
        return seen;
    };
    EXPECT_EQ(list.FirstWindow(), nullptr);
    for (CEngineWindow* w : {first, middle, last}) list.AddWindow(w);
    EXPECT_EQ(listed(), (std::vector<CEngineWindow*>{first, middle, last}));
    {
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.RemoveWindowLocked(middle);
        // The second removal runs under the same lock and must leave both neighbours in place.
        list.RemoveWindowLocked(middle);  // not listed any more: nothing happens
    }
    EXPECT_EQ(listed(), (std::vector<CEngineWindow*>{first, last}));
    {
        std::lock_guard<std::mutex> lock(list.Mutex());
        list.RemoveWindowLocked(first);
    }
    EXPECT_EQ(list.FirstWindow(), last);
}

}  // namespace
}  // namespace Corv
