// Push buttons, check boxes and radio groups on a panel: where the label prefixes put them, the
// default labels, columns, groups, and that they work when clicked.
#include <string>

#include "DevPanelTestSupport.h"
#include "controls/kinds/Button.h"
#include "window/GroupFacet.h"

namespace CorvTest {
namespace {

// Adds buttons, check boxes and radio groups to a panel and compares the records the panel keeps,
// in order of adding, with the places worked out from the records before them. Labels are read
// back from the controls to show which prefix characters were taken as layout and which stayed as
// text. Where a control has to work, the test waits for idle, clicks at a point taken from its
// record or location, and waits again before reading its state. Because a place depends on the
// control before it, the order of the adds is part of each layout check.
class DevButtonsTest : public DevPanelTest {
protected:
    void SetUp() override {
        DevPanelTest::SetUp();
        panel = Panel("Buttons");
    }
    // The reference points into a list that grows with later adds, so tests that compare across an
    // add copy the record first. An index past the end throws, which fails the test instead of
    // reading stray memory.
    const DevControlRecord& Record(size_t i) const { return panel->Records().at(i); }
    CDevControls* panel = nullptr;
};

TEST_F(DevButtonsTest, ButtonsUnderButtonsSitCloserAndPrefixesShareTheRow) {
    ASSERT_NE(panel->AddButton("First"), nullptr);
    panel->AddButton("Second");
    const DevControlRecord first = Record(0), second = Record(1);
    EXPECT_EQ(second.x, first.x);
    EXPECT_EQ(second.y, first.y + first.height + 5);

    // The plus keeps the button on the row of the one before, 10 to the right of its edge, and is
    // cut from the text.
    CButton* beside = panel->AddButton("+Beside");
    EXPECT_STREQ(beside->GetText(), "Beside");
    EXPECT_EQ(Record(2).y, second.y);
    EXPECT_EQ(Record(2).x, second.x + second.width + 10);

    // Both prefix characters are cut, and the button goes back to the layout x, 5 below the one
    // before. A plain plus would have stayed on the row.
    CButton* fresh = panel->AddButton("+-Fresh");
    EXPECT_STREQ(fresh->GetText(), "Fresh");
    EXPECT_EQ(Record(3).x, panel->Layout().x);
    EXPECT_EQ(Record(3).y, Record(2).y + Record(2).height + 5);
    EXPECT_EQ(panel->Layout().x, panel->Layout().padX);  // restored after the same-row move
}

// A null and an empty label both count as missing. The named button in between uses up no number,
// so the third call gets 2, and check boxes count separately from buttons.
TEST_F(DevButtonsTest, EmptyLabelsAreNumberedAndOnlyThey) {
    EXPECT_STREQ(panel->AddButton(nullptr)->GetText(), "Button 1");
    EXPECT_STREQ(panel->AddButton("Named")->GetText(), "Named");
    EXPECT_STREQ(panel->AddButton("")->GetText(), "Button 2");
    EXPECT_STREQ(panel->AddCheckbox(nullptr)->GetText(), "Checkbox 1");
}

TEST_F(DevButtonsTest, ButtonWidthPadsAndAbsoluteX) {
    panel->AddButton("Wide", kw::Width(200));
    EXPECT_EQ(Record(0).width, 200);
    // The two keywords add up: 50 + 5 puts the button at 55, wherever the layout x stands.
    panel->AddButton("At", kw::Keyword84(50) + kw::PadX(5));
    EXPECT_EQ(Record(1).x, 55);
}

TEST_F(DevButtonsTest, PressingAButtonThroughTheDriverIsSeen) {
    CButton* button = panel->AddButton("Press me");
    CTestDriver::WaitIdle();
    // The record is in the client coordinates of the panel's window, so adding half the width and
    // height gives the button's centre.
    const DevControlRecord r = Record(0);
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), r.x + r.width / 2, r.y + r.height / 2);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(button->Pressed());
}

TEST_F(DevButtonsTest, CheckBoxesOnOneRowWrapAtTheColumnEdge) {
    panel->AddCheckbox("Alpha");
    panel->AddCheckbox("-Beta");
    EXPECT_EQ(Record(1).y, Record(0).y);
    EXPECT_EQ(Record(1).x, Record(0).x + Record(0).width + 10);
    // Keep adding to the row until one wraps: it goes under the previous one at the layout x.
    size_t wrapped = 0;
    // Zero can stand for "not wrapped yet" because record 0 is Alpha, added before the loop. The
    // limit of 12 ends the test with a failure if no box ever wraps.
    for (int i = 0; i < 12 && wrapped == 0; ++i) {
        panel->AddCheckbox("-A much longer name");
        const DevControlRecord& last = panel->Records().back();
        if (last.x == panel->Layout().x) wrapped = panel->Records().size() - 1;
    }
    ASSERT_NE(wrapped, 0u);
    const DevControlRecord& above = Record(wrapped - 1);
    EXPECT_EQ(Record(wrapped).y, above.y + above.height);
    // In whole pixels this allows a right edge up to and including the client width less 10: with
    // a width of 410, 400 passes and 401 fails.
    EXPECT_LT(above.x + above.width, ClientWidth(panel->GetWindow()) - 10 + 1);
}

TEST_F(DevButtonsTest, CheckBoxPrefixesTable) {
    CButton* first = panel->AddCheckbox("First");
    // A doubled minus stands for a literal one: a single minus stays in the text and the box
    // starts its own row, not beside the first.
    CButton* doubled = panel->AddCheckbox("--Kept");
    EXPECT_STREQ(doubled->GetText(), "-Kept");
    EXPECT_EQ(Record(1).x, panel->Layout().x);
    EXPECT_GT(Record(1).y, Record(0).y);
    // A doubled bracket likewise gives a literal one, so this isn't read as a column count.
    CButton* bracket = panel->AddCheckbox("[[x]");
    EXPECT_STREQ(bracket->GetText(), "[x]");
    // Spaces around the equals sign are accepted, and the x replaces the layout's own.
    CButton* placed = panel->AddCheckbox("{x = 120}Placed");
    EXPECT_STREQ(placed->GetText(), "Placed");
    EXPECT_EQ(Record(3).x, 120);
    // A brace part with y isn't taken as a place: just the opening brace is lost, and the rest
    // shows up in the label.
    CButton* broken = panel->AddCheckbox("{y=3}Left");
    EXPECT_STREQ(broken->GetText(), "y=3}Left");
    const DevControlRecord before = Record(4);
    panel->AddCheckbox("+Closer");
    EXPECT_EQ(Record(5).y, before.y + before.height);  // 10 gap less 10
    (void)first;
}

// The columns start at x0, x0 + 140 and x0 + 280. "Start" already fills the first, so One and Two
// take the second and third, and Three finds the row full and begins the next, directly under it
// with no gap.
TEST_F(DevButtonsTest, ThreeColumnsFillTheRowThenStartANewOne) {
    panel->AddCheckbox("Start");
    const int32_t x0 = panel->Layout().x;
    panel->AddCheckbox("[3]One");
    panel->AddCheckbox("[3]Two");
    panel->AddCheckbox("[3]Three");
    EXPECT_EQ(Record(1).x, x0 + 140);
    EXPECT_EQ(Record(1).y, Record(0).y);
    EXPECT_EQ(Record(2).x, x0 + 280);
    EXPECT_EQ(Record(2).y, Record(0).y);
    EXPECT_EQ(Record(3).x, x0);
    EXPECT_EQ(Record(3).y, Record(2).y + Record(2).height);
    // With a single column there is no room beside the previous box, so this starts a row of its
    // own.
    panel->AddCheckbox("[1]Alone");
    EXPECT_EQ(Record(4).x, x0);
    EXPECT_EQ(Record(4).y, Record(3).y + Record(3).height);
}

TEST_F(DevButtonsTest, ClickingACheckBoxChecksIt) {
    CButton* box = panel->AddCheckbox("Tick");
    CTestDriver::WaitIdle();
    const DevControlRecord r = Record(0);
    // Six pixels in from the left edge hits the control however short its label is.
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), r.x + 6, r.y + r.height / 2);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(box->Checked());
}

TEST_F(DevButtonsTest, RadioListGivesOneButtonPerNameInAFramedGroup) {
    ButtonGroup group = panel->AddRadioButtons("Red\r\n\r\nGreen|checked|\r\nBlue\r\n");
    ASSERT_NE(group.GetGroupId(), 0);
    GroupFacet groups = panel->GetWindow()->Groups();
    // The group can also be looked up in the window by a generated name; the first one ends in 0.
    EXPECT_EQ(groups.GetGroup("__Corv_DevControls__0").GetGroupId(), group.GetGroupId());
    EXPECT_STREQ(group.GetButton(0)->GetText(), "Red");
    EXPECT_STREQ(group.GetButton(1)->GetText(), "Green");
    EXPECT_STREQ(group.GetButton(2)->GetText(), "Blue");
    // An index past the last button gives the shared empty button, not null, so callers can
    // compare against its address.
    EXPECT_EQ(group.GetButton(3), &EmptyButton());
    EXPECT_EQ(panel->Counters().groups, 1);  // titled "Button Group 1"
    // The group makes one record for its whole frame, not one for each button.
    EXPECT_EQ(Record(0).kind, DevControlKind::RadioGroup);
    EXPECT_EQ(group.GetChecked(), 0);  // kw::Default 0; the state word is kept, not applied
    // Vertical by default: the buttons stack, inside the recorded box.
    const PackedPair a = group.GetButton(0)->GetLocation(), c = group.GetButton(2)->GetLocation();
    EXPECT_EQ(PackedLow(a), PackedLow(c));
    EXPECT_GT(PackedHigh(c), PackedHigh(a));
    EXPECT_LT(PackedHigh(c), Record(0).y + Record(0).height);

    // A click on the last one checks it.
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), PackedLow(c) + 6,
                       PackedHigh(c) + PackedHigh(group.GetButton(2)->GetSize()) / 2);
    CTestDriver::WaitIdle();
    EXPECT_EQ(group.GetChecked(), 2);
}

TEST_F(DevButtonsTest, HorizontalAndTwoColumnGroups) {
    ButtonGroup row = panel->AddRadioButtons("a\nb\nc", kw::Horz(true) + kw::Title("Row") + kw::Default(1));
    EXPECT_EQ(PackedHigh(row.GetButton(0)->GetLocation()), PackedHigh(row.GetButton(2)->GetLocation()));
    EXPECT_EQ(row.GetChecked(), 1);
    // Names fill the grid row by row: a and b on top, c and d below, so button 2 stands under
    // button 0.
    ButtonGroup grid = panel->AddRadioButtons("a\nb\nc\nd", DevKeywords::Columns(2));
    const PackedPair p0 = grid.GetButton(0)->GetLocation(), p1 = grid.GetButton(1)->GetLocation();
    const PackedPair p2 = grid.GetButton(2)->GetLocation();
    EXPECT_EQ(PackedHigh(p0), PackedHigh(p1));
    EXPECT_GT(PackedLow(p1), PackedLow(p0));
    EXPECT_EQ(PackedLow(p2), PackedLow(p0));
    EXPECT_GT(PackedHigh(p2), PackedHigh(p0));
    EXPECT_EQ(panel->Counters().groups, 1);  // "Row" was titled; the second is "Button Group 1"
    // This number goes up for titled groups as well, unlike the count above, which is used for
    // default titles.
    EXPECT_EQ(panel->Counters().groupNumber, 2);
}

// A group id of 0 means that no group was made. Line breaks alone, an empty list and null end the
// same way, and none leaves a record behind.
TEST_F(DevButtonsTest, ListsWithoutNamesMakeNoGroup) {
    EXPECT_EQ(panel->AddRadioButtons("\r\n\r\n").GetGroupId(), 0);
    EXPECT_EQ(panel->AddRadioButtons("").GetGroupId(), 0);
    EXPECT_EQ(panel->AddRadioButtons(nullptr).GetGroupId(), 0);
    EXPECT_TRUE(panel->Records().empty());
}

}  // namespace
}  // namespace CorvTest
