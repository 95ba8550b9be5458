// List boxes and combo boxes filled from item texts and chosen from by the user.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/kinds/ListBoxes.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class ListBoxes : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(420, 300); }

    static std::vector<std::wstring> Items(HWND list, UINT count, UINT getText) {
        std::vector<std::wstring> items;
        const int n = static_cast<int>(SendMessageW(list, count, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[256] = {};
            SendMessageW(list, getText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // The client point of an item of a list box.
    static POINT ItemPoint(HWND list, int index) {
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
};

TEST_F(ListBoxes, ItemMarkersSelectTheLastMarkedLineAndOtherBracketsStay) {
    struct Case {
        const char* items;
        std::vector<std::wstring> texts;
        int selection;
    } cases[] = {
        {"Red\nGreen [x]\nBlue", {L"Red", L"Green [x]", L"Blue"}, -1},
        {"Red [1]\nGreen\nBlue [checked]", {L"Red ", L"Green", L"Blue "}, 2},
        {"\x01\x02One [C]\n\nTwo [0]\nThree   ", {L"One ", L"Two "}, 0},
        {"   ", {}, -1},
    };
    for (const Case& c : cases) {
        CListBox* list = window->NewListBox(nullptr, 20, 20, 150, 100, kwNone);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->AddItem(c.items));
        std::vector<std::wstring> expected = c.texts;
        if (std::string(c.items).find("Three") != std::string::npos) expected.push_back(L"Three");
        EXPECT_EQ(Items(list->GetWindowHandle(), LB_GETCOUNT, LB_GETTEXT), expected) << c.items;
        EXPECT_EQ(SendMessageW(list->GetWindowHandle(), LB_GETCURSEL, 0, 0), c.selection) << c.items;
        delete list;
    }
    CComboBox* combo = window->NewComboBox(20, 20, 150);
    EXPECT_FALSE(combo->AddItem("   "));  // nothing left after trimming
    EXPECT_FALSE(combo->AddItem(nullptr));
    EXPECT_EQ(combo->GetNumItems(), 0);
}

// Items added to a box that already holds a..e: a marked line is selected by its place in the box,
// not by its place in the added text ("g[1]" is item 6, not 1).
TEST_F(ListBoxes, AMarkedLineAddedToAFilledBoxIsSelectedByItsPlaceInTheBox) {
    struct Case {
        const char* added;
        int listSelection;
        int comboSelection;
    } cases[] = {
        {"f\ng[1]\nh", 6, 6},
        {"f [1]\ng\nh [checked]", 7, 7},
        {"\n\nf\n\ng [t]\n", 6, 6},  // empty lines take no place
        {"f\ng", -1, 0},             // no marker: the selection stays
    };
    const char* filled = "a\nb\nc\nd\ne";
    for (const Case& c : cases) {
        CListBox* list = window->NewListBox(20, 20, 150, 100, filled, kwNone);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->AddItem(c.added));
        EXPECT_EQ(SendMessageW(list->GetWindowHandle(), LB_GETCURSEL, 0, 0), c.listSelection) << c.added;
        delete list;
        CComboBox* combo = window->NewComboBox(200, 20, 150, filled, kwNone);
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->AddItem(c.added));
        EXPECT_EQ(combo->GetSelection(), c.comboSelection) << c.added;
        EXPECT_EQ(SendMessageW(combo->GetWindowHandle(), CB_GETCURSEL, 0, 0), c.comboSelection) << c.added;
        delete combo;
    }
}

TEST_F(ListBoxes, ADoubleClickChoosesAnItemOnceASingleClickOnlySelects) {
    CListBox* list = window->NewListBox(20, 20, 150, 120, "Alpha\nBeta\nGamma", kwNone);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumItems(), 3);
    const POINT beta = ItemPoint(list->GetWindowHandle(), 1);
    CTestDriver::Click(list->GetWindowHandle(), beta.x, beta.y);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(list->ItemSelected());
    const POINT gamma = ItemPoint(list->GetWindowHandle(), 2);
    CTestDriver::DoubleClick(list->GetWindowHandle(), gamma.x, gamma.y);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(list->ItemSelected());
    EXPECT_FALSE(list->ItemSelected());
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_TRUE(list->SetSelection(0));
    EXPECT_EQ(list->GetSelection(), 2);  // the chosen item, not the selected one
    EXPECT_EQ(SendMessageW(list->GetWindowHandle(), LB_GETCURSEL, 0, 0), 0);
}

// The two presses of a double click are paired by the times they were made, not by when a busy GUI
// thread gets to them: a second press that waits behind 700 ms of other work still completes the
// double click (on a loaded machine the choice was otherwise lost).
TEST_F(ListBoxes, ADoubleClickCountsEvenWhenTheGuiThreadIsBusyBetweenItsPresses) {
    CListBox* list = window->NewListBox(20, 20, 150, 120, "Alpha\nBeta\nGamma", kwNone);
    ASSERT_NE(list, nullptr);
    HWND hwnd = list->GetWindowHandle();
    const POINT beta = ItemPoint(hwnd, 1);
    CTestDriver::Click(hwnd, beta.x, beta.y);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(list->ItemSelected());
    std::atomic<bool> busy{false};
    std::thread blocker([&] {
        std::function<void()> work = [&] {
            busy = true;
            Sleep(700);
        };
        window->GetEngine()->Windows().RunFunctionOnGuiThread(
            [](void* p) { (*static_cast<std::function<void()>*>(p))(); }, &work);
    });
    while (!busy.load()) Sleep(1);
    CTestDriver::MouseDown();
    CTestDriver::MouseUp();
    blocker.join();
    CTestDriver::WaitIdle();
    EXPECT_TRUE(list->ItemSelected());
    EXPECT_FALSE(list->ItemSelected());
    EXPECT_EQ(list->GetSelection(), 1);
}

TEST_F(ListBoxes, ComboSelectionFollowsTheCueBannerAndIsClampedToTheCount) {
    CComboBox* plain = window->NewComboBox(20, 20, 150);
    EXPECT_TRUE(plain->AddString("First"));
    EXPECT_EQ(plain->GetSelection(), 0);  // the first item of a box without cue banner is selected
    CComboBox* cued = window->NewComboBox(20, 80, 150, kw::TitleCell("Pick one"));
    EXPECT_TRUE(cued->AddString("First"));
    EXPECT_EQ(cued->GetSelection(), -1);
    EXPECT_TRUE(plain->AddItem("Second\nThird"));
    EXPECT_TRUE(plain->SetSelection(7));
    EXPECT_EQ(plain->GetSelection(), 3);
    EXPECT_EQ(SendMessageW(plain->GetWindowHandle(), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(plain->SetSelection(-5));
    EXPECT_EQ(plain->GetSelection(), 0);
    EXPECT_TRUE(plain->SetCueBanner("Nothing yet"));
    EXPECT_EQ(plain->GetSelection(), -1);
    EXPECT_TRUE(plain->ClearList());
    EXPECT_EQ(plain->GetNumItems(), 0);
}

TEST_F(ListBoxes, AUserChoiceInAComboBoxIsReportedOnce) {
    CComboBox* combo = window->NewComboBox(20, 20, 150, "Apple\nPear\nPlum", kwNone);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ItemSelected(), std::nullopt);
    ClickCentre(combo->GetWindowHandle());  // focus (and the list opens)
    PressKey(VK_ESCAPE);
    PressKey(VK_DOWN);
    EXPECT_EQ(combo->ItemSelected(true), std::optional<int32_t>(1));
    EXPECT_EQ(combo->ItemSelected(false), std::optional<int32_t>(1));
    EXPECT_EQ(combo->ItemSelected(false), std::nullopt);
    EXPECT_EQ(combo->GetSelection(), 1);
}

TEST_F(ListBoxes, HugeItemCountsAndTextsOfAnyBytesGoIn) {
    std::string items;
    for (int i = 0; i < 5000; ++i) items += "item " + std::to_string(i) + "\n";
    items += "\xff\xfe bytes \x80\x81 [1]\n";
    CListBox* list = window->NewListBox(20, 20, 150, 100, items.c_str(), kwNone);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumItems(), 5001);
    EXPECT_EQ(SendMessageW(list->GetWindowHandle(), LB_GETCURSEL, 0, 0), 5000);
    CComboBox* combo = window->NewComboBox(200, 20, 150, items.c_str(), kwNone);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetNumItems(), 5001);
    EXPECT_EQ(combo->GetSelection(), 5000);
}

}  // namespace
}  // namespace CorvTest
