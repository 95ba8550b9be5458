// Finding records: by id, number and type, handle, owner and name over live, deleted and
// wrong-kind records; the geometry the facets read; the button groups of a window; the validation
// group; and look-ups that go on while the GUI thread destroys the records they find.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/controls/buttons/ControlFixture.h"
#include "engine/fonts/FontRecord.h"
#include "engine/windows/EngineWindows.h"

using namespace CorvTest;

namespace {

// Runs the engine's look-ups against real controls and windows, made for each test on a parent
// window. Creating a control gives a 1-based number, while most look-ups take the 0-based id,
// hence the many "- 1"; ControlNumber marks the calls that take the number itself. Deleting a
// record and destroying its window are separate steps: a deleted record is passed over by the
// usual look-ups but stays listed until its window goes. A found record comes back pinned, which
// is what lets the last test read records while others are being removed.
constexpr DWORD kPush = BS_PUSHBUTTON;
constexpr DWORD kRadio = BS_RADIOBUTTON;

int32_t AddButton(ParentWindow& parent, int x, const char* name = nullptr, int style = 1,
                  void* owner = nullptr) {
    // Style 3 makes the window a radio button; other styles become plain push buttons, and the
    // style itself is kept in the record.
    const DWORD base = style == 3 ? kRadio : kPush;
    return AddControl(parent, kControlButton, L"Button", base, RECT{x, 10, x + 60, 34}, L"b",
                      [&](ControlRecord& r) {
                          // The name is left alone when none is given, so such a button cannot be
                          // found by name.
                          if (name != nullptr) r.name.Assign(name);
                          r.ctl.style = style;
                          r.ownerWrapper = owner;
                      });
}

int32_t AddSlider(ParentWindow& parent) {
    return AddControl(parent, kControlSlider, L"msctls_trackbar32", 0, RECT{10, 200, 210, 230}, L"",
                      [](ControlRecord& r) { r.ctl.intMax = 100; });
}

// A record with no window of its own (the engine keeps it until the process ends).
ControlRecord* AddBare(int32_t type, HWND handle, void* owner) {
    // A pattern for the new record. The tests go on with the pointer AddControlRecord returns, not
    // with this local.
    ControlRecord t{};
    t.SetType(type);
    t.handle = handle;
    t.ownerWrapper = owner;
    // Not a valid id: look-ups refuse -1.
    t.id = -1;
    return Engine()->Windows().AddControlRecord(t, nullptr);
}

}  // namespace

TEST(RecordLookups, EveryLookUpOverLiveDeletedAndWrongKindRecords) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    int owner = 0;
    const int32_t live = AddButton(parent, 10, "OkButton", 1, &owner);
    const int32_t gone = AddButton(parent, 80, "GoneButton");
    const int32_t after = AddButton(parent, 150);
    const int32_t slider = AddSlider(parent);
    // Read before the deletion, since GetControlHwnd gives null for the record afterwards.
    const HWND goneHandle = HandleOf(gone);
    ASSERT_TRUE(e->Windows().DeleteControl(Record(gone).get()));
    // Held through the whole table, where it is compared with its own id and with that of another
    // button.
    CRecordPin liveRecord = e->FindControlByHwnd(HandleOf(live), false);
    ASSERT_TRUE(liveRecord);

    // The 1-based number forms take numbers, the rest 0-based ids.
    struct Case {
        const char* what;
        bool found;
        bool expected;
    } cases[] = {
        {"FindControl(-1)", static_cast<bool>(e->FindControl(-1)), false},
        {"FindControl(live)", static_cast<bool>(e->FindControl(live - 1)), true},
        {"FindControl(deleted)", static_cast<bool>(e->FindControl(gone - 1)), false},
        {"FindControl(after deleted)", static_cast<bool>(e->FindControl(after - 1)), true},
        {"FindControl(past the end)", static_cast<bool>(e->FindControl(e->RecordCount())), false},
        {"FindRecordInUse(deleted)", static_cast<bool>(e->FindRecordInUse(gone - 1)), true},
        {"OfType(0, button)", static_cast<bool>(e->FindControlOfType(ControlNumber(0), kControlButton)),
         false},
        {"OfType(live, button)", static_cast<bool>(e->FindControlOfType(ControlNumber(live), kControlButton)),
         true},
        {"OfType(live, slider)", static_cast<bool>(e->FindControlOfType(ControlNumber(live), kControlSlider)),
         false},
        {"OfType(slider, slider)",
         static_cast<bool>(e->FindControlOfType(ControlNumber(slider), kControlSlider)), true},
        {"OfType(deleted, button)",
         static_cast<bool>(e->FindControlOfType(ControlNumber(gone), kControlButton)), false},
        {"IsControlValid(0)", e->IsControlValid(0, nullptr, true), false},
        {"IsControlValid(live)", e->IsControlValid(live - 1, nullptr, false), true},
        {"IsControlValid(live, its record)", e->IsControlValid(live - 1, liveRecord.get(), false), true},
        {"IsControlValid(after, live's record)", e->IsControlValid(after - 1, liveRecord.get(), false),
         false},
        {"IsControlValid(deleted)", e->IsControlValid(gone - 1, nullptr, false), false},
        {"ByHwnd(null)", static_cast<bool>(e->FindControlByHwnd(nullptr, true)), false},
        {"ByHwnd(deleted)", static_cast<bool>(e->FindControlByHwnd(goneHandle, false)), false},
        {"ByHwnd(deleted, asked)", static_cast<bool>(e->FindControlByHwnd(goneHandle, true)), true},
        {"ByName(other case)", static_cast<bool>(e->FindControlByName("okbutton")), true},
        {"ByName(deleted)", static_cast<bool>(e->FindControlByName("GoneButton")), false},
        {"ByName(empty)", static_cast<bool>(e->FindControlByName("")), false},
        {"ByName(null)", static_cast<bool>(e->FindControlByName(nullptr)), false},
        {"ByOwner(live)", static_cast<bool>(e->FindControlByOwner(&owner, false)), true},
        {"ByOwner(live, deleted only)", static_cast<bool>(e->FindControlByOwner(&owner, true)), false},
    };
    // The look-ups all ran while the table was being filled, so a row that fails does not keep the
    // rest from being checked, and its text tells which one it was.
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
    EXPECT_EQ(e->GetControlHwnd(live - 1), HandleOf(live));
    // The window still exists, but the handle of a deleted record is not given out without asking
    // for deleted ones.
    EXPECT_EQ(e->GetControlHwnd(gone - 1), nullptr);
    EXPECT_TRUE(e->IsControlValid(gone - 1, nullptr, true));  // deleted, but allowed
}

TEST(RecordLookups, HandleAndOwnerLookUpsSkipMenuRecords) {
    CEngineCore* e = Engine();
    int owner = 0;
    const HWND fake = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7A5A0));
    // Added first and with the same handle and owner as the button, so a look-up that took the
    // first match would return the menu.
    ControlRecord* menu = AddBare(kControlMenu, fake, &owner);
    ControlRecord* button = AddBare(kControlButton, fake, &owner);
    CRecordPin byHandle = e->FindControlByHwnd(fake, false);
    CRecordPin byOwner = e->FindControlByOwner(&owner, false);
    EXPECT_EQ(byHandle.get(), button);
    EXPECT_EQ(byOwner.get(), button);
    // Both pins from above are still held here; deleting marks the record and does not need it to
    // be free.
    e->Windows().DeleteControl(button);
    bool deleted = false;
    // Asked for deleted records, the look-up finds the button and reports through the last
    // argument that it is one.
    EXPECT_EQ(e->FindControlByOwner(&owner, true, &deleted).get(), button);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(e->FindControlByOwner(&owner, false));
    // The engine keeps these records until the process ends, so they are left deleted for the
    // tests that follow.
    e->Windows().DeleteControl(menu);
}

TEST(RecordLookups, FacetGeometryIsRefreshedFromTheControlsWindow) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    const int32_t button = AddButton(parent, 30);
    const int32_t slider = AddSlider(parent);
    // Moved behind the cache's back: the getters refresh it.
    SetWindowPos(HandleOf(button), nullptr, 40, 50, 70, 26, SWP_NOZORDER);
    // The button was made at 30, 10, so 40, 50 can only come from its window's present place.
    const POINT at = e->ButtonGetLocation(button - 1);
    EXPECT_EQ(at.x, 40);  // in the parent's client coordinates
    EXPECT_EQ(at.y, 50);
    const SIZE size = e->ButtonGetSize(button - 1);
    EXPECT_EQ(size.cx, 70);
    EXPECT_EQ(size.cy, 26);
    const RECT box = parent.window->LastControlBox();  // the button getters copy the box to the window
    // The numbers are the far corner, position plus size: 40 + 70 = 110 across and 50 + 26 = 76
    // down.
    EXPECT_EQ(box.left, 110);
    EXPECT_EQ(box.top, 76);
    // The width of the slider's rectangle, 210 - 10.
    EXPECT_EQ(e->SliderGetSize(slider - 1).cx, 200);
    // Another kind's id, or none: the default pair.
    EXPECT_EQ(e->ButtonGetSize(slider - 1).cx, CEngineCore::kNoPair);
    // Both halves of the pair hold the default, so the test can check the width in one case and
    // the height in the other.
    EXPECT_EQ(e->SliderGetSize(button - 1).cy, CEngineCore::kNoPair);
    EXPECT_EQ(e->ButtonGetLocation(-5).x, CEngineCore::kNoPair);
    const SIZE client = e->WindowGetSize(parent.number - 1);
    EXPECT_EQ(client.cx, 400);
    EXPECT_EQ(client.cy, 300);
    // A top-level window sits on the engine's first window: its cache keeps screen coordinates.
    RECT screen{};
    // The expected place is asked from the window itself, since where a top-level window lands on
    // the screen is not fixed.
    GetWindowRect(parent.hwnd, &screen);
    CRecordPin window = Record(parent.number);
    EXPECT_EQ(ControlRecord::PositionOf(window.get()).x, screen.left);
    EXPECT_EQ(ControlRecord::ScreenPositionOf(window.get()).y, screen.top);
    // No record gives position 0 instead of a failure, so callers can pass on an empty pin.
    EXPECT_EQ(ControlRecord::PositionOf(nullptr).x, 0);
}

TEST(RecordLookups, ControlsOnTheRootWindowKeepScreenCoordinates) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    const int32_t button = AddButton(parent, 30);
    // The button's place in the parent, as AddButton sets it: x as passed and y 10.
    POINT screen{30, 10};
    ClientToScreen(parent.hwnd, &screen);
    // With the parent as root window, its controls are reported in screen coordinates instead of
    // the parent's.
    e->SetRootWindow(parent.hwnd);
    const POINT kept = e->ButtonGetLocation(button - 1);
    // Put back before the checks: the root window belongs to the engine that the other tests use
    // too, and the last check needs the parent's coordinates again.
    e->SetRootWindow(nullptr);
    EXPECT_EQ(kept.x, screen.x);
    EXPECT_EQ(kept.y, screen.y);
    EXPECT_EQ(e->ButtonGetLocation(button - 1).x, 30);
}

TEST(RecordLookups, ButtonGroupsReportValuesPressesAndChecks) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    std::vector<int32_t> ids;
    // Three radio buttons at x 10, 80 and 150; the group takes ids, so each number is lowered by
    // one.
    for (int i = 0; i < 3; ++i) ids.push_back(AddButton(parent, 10 + 70 * i, nullptr, 3) - 1);
    const int32_t group = AddGroup(parent, "Choice", 0, ids);
    for (int32_t id : ids) Record(id + 1)->ctl.groupId = group;  // as the creators note a button group
    ControlGroup* g = parent.window->FindGroupByID(group);
    ASSERT_NE(g, nullptr);
    // Groups are found without regard to case, by record as well as by id. An unknown name gives
    // id 0, and an empty one gives no group.
    EXPECT_EQ(parent.window->FindGroup("CHOICE"), g);
    EXPECT_EQ(parent.window->FindGroupID("choice"), group);
    EXPECT_EQ(parent.window->FindGroupID("other"), 0);
    EXPECT_EQ(parent.window->FindGroup(""), nullptr);

    // Values 0, 1, 2 and none checked: -1; values 1, 2, 3: 0.
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), -1);
    // Gives the members the values 1, 2 and 3. As 0 no longer belongs to a member, it can now
    // stand for nothing checked, where -1 was needed before.
    for (int i = 0; i < 3; ++i) parent.window->SetGroupMemberValue(group, ids[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), 0);

    EXPECT_TRUE(parent.window->SetGroupChecked(2, g));
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), 2);
    // The check has to reach the button's window, not just the record: value 2 is the second
    // button, and the first stays unchecked.
    EXPECT_EQ(SendMessageW(HandleOf(ids[1] + 1), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(HandleOf(ids[0] + 1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The call fails but still has an effect, as the value 2 that was checked is gone afterwards.
    EXPECT_FALSE(parent.window->SetGroupChecked(9, g));  // no member has it: all unchecked
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), 0);

    // Checking the third radio button unchecks the one that was checked.
    parent.window->SetGroupChecked(1, g);
    // Set in the record by hand, so two members count as checked until the siblings are cleared.
    Record(ids[2] + 1)->ctl.checked = 1;
    parent.window->UncheckRadioSiblings(Record(ids[2] + 1).get());
    // Adding up the flags catches both mistakes, no button left checked (0) and more than one (2
    // or 3).
    int checked = 0;
    for (int32_t id : ids) checked += Record(id + 1)->ctl.checked;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), 3);

    // A press: with peek it stays, so a second call reports it again; without, it is taken.
    Record(ids[1] + 1)->button->pressedEvent = 1;
    int32_t value = 0;
    EXPECT_TRUE(parent.window->GroupPressed(group, true, &value));
    // The pressed button is the second, so its value 2 is reported, not its index 1.
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(parent.window->GroupPressed(group, false, nullptr));
    // The call before took the press, so there is none left to report.
    EXPECT_FALSE(parent.window->GroupPressed(group, false, nullptr));
    // The value of the press stays in the group after the press itself is taken.
    EXPECT_EQ(g->lastValue, 2);
    EXPECT_FALSE(parent.window->GroupPressed(12345, false, nullptr));

    // Members by index: live buttons only.
    EXPECT_EQ(parent.window->GetGroupButton(group, 0)->id, ids[0]);
    // With three members the indexes run from 0 to 2; 3 and -1 are refused.
    EXPECT_FALSE(parent.window->GetGroupButton(group, 3));
    EXPECT_FALSE(parent.window->GetGroupButton(group, -1));
    e->Windows().DeleteControl(Record(ids[2] + 1).get());
    EXPECT_FALSE(parent.window->GetGroupButtonByName("choice", 2));  // deleted: passed over
    // The deleted button was the checked one. It no longer counts, so the value falls from 3 back
    // to 0.
    EXPECT_EQ(parent.window->GetGroupCheckedValue(g), 0);
}

TEST(RecordLookups, AValidationGroupMustNameAGroupOfSomeWindow) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    const int32_t button = AddButton(parent, 10);
    // Called for its effect: the group has to exist before a button can name it.
    parent.window->GetGroupID("Inputs", 2, 0);
    CRecordPin record = Record(button);
    EXPECT_TRUE(e->Windows().SetValidateGroup(record.get(), "inputs"));
    // The record keeps the name as the caller wrote it, though the group itself is spelled with a
    // capital.
    EXPECT_STREQ(record->button->validationGroup, "inputs");
    EXPECT_FALSE(e->Windows().SetValidateGroup(record.get(), "Nowhere"));
    EXPECT_FALSE(e->Windows().SetValidateGroup(record.get(), ""));
    // A group of this name is asked for first, so that its length of 201 characters is what is
    // left to refuse it.
    const std::string longName(201, 'x');
    parent.window->GetGroupID(longName.c_str(), 2, 0);
    EXPECT_FALSE(e->Windows().SetValidateGroup(record.get(), longName.c_str()));
    EXPECT_STREQ(record->button->validationGroup, "inputs");  // refusals change nothing
    const int32_t slider = AddSlider(parent);
    // The group exists and its name matches; the record is refused for its kind, as a slider is
    // not a button.
    EXPECT_FALSE(e->Windows().SetValidateGroup(Record(slider).get(), "Inputs"));
}

TEST(RecordLookups, CachedFontsAreFoundByTheirNameWithoutCase) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    // The second argument is the name the font is registered under, and the look-ups below go by
    // it.
    HFONT font = parent.window->GetFont("Arial,13,bold", "LookupTestFont", 1);
    ASSERT_NE(font, nullptr);
    FontRecord* record = e->FindCachedFont("lookuptestfont");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(e->FindCachedFont("LOOKUPTESTFONT"), record);
    // One more character at the end is another name; the match is on the whole of it.
    EXPECT_EQ(e->FindCachedFont("LookupTestFont2"), nullptr);
    EXPECT_EQ(e->FindCachedFont(nullptr), nullptr);
    // Registered names stand in for face names: the description finds the same font again.
    EXPECT_EQ(parent.window->GetFont("LookupTestFont,13", nullptr, 2), font);
    ASSERT_NE(e->GetFontDescription(font), nullptr);
    // A handle the engine did not make has no description, and the answer is null.
    EXPECT_EQ(e->GetFontDescription(reinterpret_cast<HFONT>(static_cast<uintptr_t>(0x1111))), nullptr);
}

TEST(RecordLookups, DeletingKeepsTheIdsPlace) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    const int32_t first = AddButton(parent, 10);
    const int32_t second = AddButton(parent, 80);
    EXPECT_FALSE(e->Windows().DeleteControl(nullptr));
    // Kept because the checks below need the window after its record is deleted.
    const HWND firstHandle = HandleOf(first);
    ASSERT_TRUE(e->Windows().DeleteControl(Record(first).get()));
    EXPECT_FALSE(e->FindControl(first - 1));
    EXPECT_TRUE(e->FindControl(second - 1));
    // The record stays listed with its window, which deleting does not hide; only destroying the
    // window unlinks it.
    EXPECT_TRUE(IsWindowVisible(firstHandle));
    // FindControl passes the deleted record over, but this look-up still finds it under the same
    // id.
    EXPECT_TRUE(e->FindRecordInUse(first - 1));
    EXPECT_TRUE(e->FindControlByHwnd(firstHandle, true));
    const int32_t third = AddButton(parent, 150);
    EXPECT_EQ(third, second + 1);  // ids are never given again
    // Deleting a window record closes its engine window: no more automatic updates.
    const int32_t child =
        Engine()->Windows().CreateWindowFromOptions(parent.number, 0, 0, 50, 50, "c", "child");
    ASSERT_GT(child, 0);
    // Fetched before the deletion and read after it, so the check relies on the engine window
    // outliving the deletion of its record.
    CEngineWindow* childWindow = Record(child)->win.engineWindow;
    ASSERT_TRUE(e->Windows().DeleteControl(Record(child).get()));
    EXPECT_EQ(childWindow->Updates().Mode(), 0);
    EXPECT_FALSE(e->FindControlOfType(ControlNumber(child), kControlWindow));
}

// Look-ups of every kind on one thread while the GUI thread deletes and destroys the records they
// find: a found record stays readable (pinned) until the caller lets it go. Run once under
// ThreadSanitizer (CORV_SANITIZE=thread) to check the locking.
TEST(RecordLookups, LookUpsWhileRecordsAreDeletedAndDestroyed) {
    CEngineCore* e = Engine();
    ParentWindow parent;
    constexpr int kButtons = 40;
    // Both vectors are complete before the reader starts and are not changed after that, so the
    // two threads can share them without a lock.
    std::vector<int32_t> numbers;
    std::vector<HWND> handles;
    for (int i = 0; i < kButtons; ++i) {
        const std::string name = "Stress" + std::to_string(i);
        numbers.push_back(AddButton(parent, 5 * i, name.c_str()));
        handles.push_back(HandleOf(numbers.back()));
    }
    std::atomic<bool> stop{false};
    // Stays 0 until the reader has finished one round. The wait below uses this to start removing
    // records only when look-ups are really under way.
    std::atomic<int64_t> reads{0};
    std::thread reader([&] {
        // Adding up what was read makes use of each found record, so its memory is touched while
        // the other thread may be removing it.
        int64_t local = 0;
        while (!stop.load()) {
            for (int i = 0; i < kButtons; ++i) {
                const int32_t n = numbers[static_cast<size_t>(i)];
                // The pin lives as long as the if statement, which covers the read of the type and
                // then lets the record go.
                if (CRecordPin r = e->FindControl(n - 1)) local += r->type == kControlButton;
                if (CRecordPin r = e->FindControlOfType(ControlNumber(n), kControlButton))
                    local += r->id == n - 1;
                if (CRecordPin r = e->FindControlByHwnd(handles[static_cast<size_t>(i)], true))
                    local += r->name.GetText() != nullptr;
                // Lower case on purpose: the records are named "Stress0" and so on, so the match
                // without case runs under load too.
                const std::string name = "stress" + std::to_string(i);
                if (CRecordPin r = e->FindControlByName(name.c_str())) local += r->handle != nullptr;
                local += e->IsControlValid(n - 1, nullptr, true);
            }
            // Stored once a round and not at each look-up, so the main thread sees a value only
            // after all forty buttons were visited.
            reads.store(local);
        }
    });
    while (reads.load() == 0) std::this_thread::yield();
    for (int i = 0; i < kButtons; ++i) {
        const int32_t n = numbers[static_cast<size_t>(i)];
        // Even buttons are just deleted and keep their window; odd ones lose the window and with
        // it the record. Both kinds of removal thus run against the same reader.
        if (i % 2 == 0) {
            e->Windows().DeleteControl(Record(n).get());
        } else {
            HWND h = handles[static_cast<size_t>(i)];
            // Windows lets a window be destroyed only by the thread that created it, so the call
            // is passed to the GUI thread. The handle is copied into the lambda.
            OnGui([h] { DestroyWindow(h); });
        }
    }
    // Has to come before the join, as the reader loops until it sees the flag.
    stop = true;
    reader.join();
    for (int i = 0; i < kButtons; ++i) {
        const int32_t n = numbers[static_cast<size_t>(i)];
        // Neither kind is found as a live control any more; the next check tells them apart by
        // asking for deleted records too.
        EXPECT_FALSE(e->FindControl(n - 1)) << i;
        // Destroyed windows took their records with them; deleted ones are still listed.
        EXPECT_EQ(static_cast<bool>(e->FindControlByHwnd(handles[static_cast<size_t>(i)], true)), i % 2 == 0)
            << i;
    }
}
