// The panel itself: its window in both modes, the column and pads, growing with its controls, the
// title bar and close mark as drawn, closing by the mark and by the close button, backgrounds, and
// the panel's part in ending the program's event loop.
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "DevPanelTestSupport.h"
#include "controls/kinds/Button.h"
#include "engine/windows/DrawingSurface.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "tools/devpanel/DevPanelServices.h"

namespace CorvTest {
namespace {

TEST_F(DevPanelTest, TitleColumnAndPadsFollowTheKeywords) {
    struct Case {
        const char* title;
        ckwList<2> options;
        const char* wantTitle;
        int32_t columnWidth, padX;
    };
    ckwList<2> width50, width5000, badPad;
    width50.Add(kw::Width(50));
    width5000.Add(kw::Width(5000));
    badPad.Add(kw::PadX(-3));
    const Case cases[] = {
        {nullptr, {}, "Dev Controls Window", 410, 10},
        {"", width50, "Dev Controls Window", 100, 10},
        {"Tools", width5000, "Tools", 1000, 10},
        {"Tools", badPad, "Tools", 410, 10},
    };
    for (const Case& c : cases) {
        CDevControls* panel = Panel(c.title, c.options);
        EXPECT_STREQ(panel->Title(), c.wantTitle);
        EXPECT_EQ(panel->Layout().columnWidth, c.columnWidth);
        EXPECT_EQ(panel->Layout().padX, c.padX);
    }
}

// The pixels a panel's window holds: they only ever grow, so they show what the panel cost.
PackedPair HeldPixels(CWindow* window) {
    const CDrawingSurface& surface = window->GetWindowData()->Surface();
    return PackPair(surface.PixelWidth(), surface.PixelHeight());
}

TEST_F(DevPanelTest, TopLevelPanelIsHiddenUntilItsFirstControlThenFitsItsColumn) {
    CDevControls* panel = Panel("Grow");
    CWindow* window = panel->GetWindow();
    EXPECT_FALSE(window->isVisible());
    // Hidden and empty, it holds pixels for about its bar, not for the rows to come.
    EXPECT_LE(PackedLow(HeldPixels(window)), 410);
    EXPECT_LE(PackedHigh(HeldPixels(window)), 60);
    ASSERT_NE(panel->AddButton("One"), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ClientWidth(window), 410);
    EXPECT_EQ(ClientHeight(window), panel->Layout().nextY);
    const int32_t before = ClientHeight(window);
    panel->AddButton("Two");
    EXPECT_GT(ClientHeight(window), before);
    EXPECT_EQ(PackedLow(HeldPixels(window)), 410);
    EXPECT_GE(PackedHigh(HeldPixels(window)), ClientHeight(window));
}

// A panel grows by a row per control; its back buffer grows ahead of it in doubling steps, not a
// row at a time, and keeps what was drawn (the title bar) and shows each new row.
TEST_F(DevPanelTest, APanelsPixelsGrowAheadOfItsRowsInStepsKeepingWhatIsDrawn) {
    CDevControls* panel = Panel("Rows");
    CWindow* window = panel->GetWindow();
    ASSERT_NE(panel->AddButton("First"), nullptr);
    const COLORREF bar = Pixel(window, 200, 3);
    std::set<int32_t> heights;
    CButton* button = nullptr;
    for (int i = 0; i < 40; ++i) {
        button = panel->AddButton(("Row " + std::to_string(i)).c_str());
        ASSERT_NE(button, nullptr);
        ASSERT_GE(PackedHigh(HeldPixels(window)), ClientHeight(window)) << i;
        heights.insert(window->GetWindowData()->Surface().RoomHeight());
    }
    EXPECT_GT(ClientHeight(window), 800);
    EXPECT_LE(heights.size(), 5u);  // 40 rows from about 90 pixels: a handful of doublings
    EXPECT_EQ(Pixel(window, 200, 3), bar);
    // The last button sits in its row, inside the grown client.
    const RECT r = RectIn(button->GetWindowHandle(), window->GetWindowHandle());
    EXPECT_EQ(r.top, panel->Records().back().y);
    EXPECT_LE(r.bottom, ClientHeight(window));
}

// A combo box's title goes right of the box while it fits the width the box is fitted to: the
// first control is fitted to a wide client, the later ones to the panel's column.
TEST_F(DevPanelTest, TheFirstControlIsFittedToAWideClientTheOthersToTheColumn) {
    const std::string title(40, 'W');  // wider than the column leaves beside a box, not than 1000
    CDevControls* panel = Panel("Fit");
    const int32_t firstRow = panel->Layout().nextY;
    panel->AddComboBox("a\nb", kw::Title(title.c_str()));
    EXPECT_EQ(panel->Records().back().y, firstRow);  // the title beside the box
    const int32_t secondRow = panel->Layout().nextY;
    panel->AddComboBox("a\nb", kw::Title(title.c_str()));
    EXPECT_GT(panel->Records().back().y, secondRow);  // the title above it, the box below
}

TEST_F(DevPanelTest, TopLevelPanelShownBeforeAnyControlIsItsBarAlone) {
    CDevControls* panel = Panel("Empty");
    CWindow* window = panel->GetWindow();
    ASSERT_TRUE(panel->Show(true));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ClientWidth(window), 410);
    EXPECT_EQ(ClientHeight(window), panel->Layout().nextY);
    ASSERT_NE(panel->AddButton("One"), nullptr);  // and grows with its controls as before
    EXPECT_EQ(ClientWidth(window), 410);
    EXPECT_EQ(ClientHeight(window), panel->Layout().nextY);
    EXPECT_GT(panel->Layout().nextY, panel->Records().front().y);
}

TEST_F(DevPanelTest, ChildPanelSitsAtItsPadsInsideItsParentWithoutBar) {
    CWindow* parent = Window();
    CDevControls* panel =
        new CDevControls(parent, "Child", kw::Keyword204(true) + kw::PadX(20) + kw::PadY(30));
    ASSERT_NE(panel->GetWindow(), nullptr);
    EXPECT_TRUE(panel->IsChildMode());
    EXPECT_EQ(ClientWidth(panel->GetWindow()), 250);
    EXPECT_EQ(ClientHeight(panel->GetWindow()), 700);
    const RECT r = RectIn(panel->GetWindow()->GetWindowHandle(), parent->GetWindowHandle());
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(panel->Layout().x, 20);
    EXPECT_EQ(panel->Layout().nextY, 30);
    EXPECT_FALSE(panel->WindowClosed(false));
    EXPECT_FALSE(panel->CloseShown());  // no close mark in child mode
    EXPECT_TRUE(panel->AllowAutoClose(true));
}

TEST_F(DevPanelTest, TitleBarIconAndCloseMarkAreDrawnAtTheTop) {
    CDevControls* panel = Panel("Look", DevKeywords::ShowCloseMark(true));
    panel->AddButton("Go");
    CWindow* w = panel->GetWindow();
    const COLORREF bar = RGB(14, 101, 198);
    EXPECT_EQ(Pixel(w, 200, 1), bar) << "bar behind the title's right";
    EXPECT_EQ(Pixel(w, 300, 2), bar);
    EXPECT_TRUE(panel->CloseShown());
    const DevMarkRect mark = panel->CloseMarkRect();
    EXPECT_EQ(mark.x, 410 - 15);
    EXPECT_EQ(mark.width, 15);
    // The white X crosses the middle of the mark.
    const COLORREF centre = Pixel(w, mark.x + 7, 8);
    EXPECT_GT(GetRValue(centre), 200);
    EXPECT_GT(GetBValue(centre), 200);
    // Below the bar the background runs from lighter to darker.
    const COLORREF high = Pixel(w, 5, 30), low = Pixel(w, 5, ClientHeight(w) - 2);
    EXPECT_GT(GetRValue(high), GetRValue(low));
}

TEST_F(DevPanelTest, CloseMarkWaitsForTheBroadcastWhileAPrimaryWindowIsVisible) {
    Window();
    CDevControls* panel = Panel("Late");
    EXPECT_FALSE(panel->CloseShown());
    Engine()->Windows().BroadcastEvent(-1);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(panel->CloseShown());
    EXPECT_TRUE(panel->BroadcastSeen());

    CDevControls* other = Panel("Asked");
    EXPECT_FALSE(other->CloseShown());
    EXPECT_TRUE(other->SetAutoClose(true));
    EXPECT_TRUE(other->CloseShown());
}

TEST_F(DevPanelTest, ClickBesideTheMarkDoesNotClose) {
    CDevControls* panel = Panel("Miss", DevKeywords::ShowCloseMark(true));
    panel->AddButton("Go");
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), panel->CloseMarkRect().x - 3, 8);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(panel->Closed());
}

TEST_F(DevPanelTest, CloseButtonIsAddedOnceAndClosesThePanel) {
    CDevControls* panel = Panel("Button");
    panel->AddButton("Work");
    EXPECT_FALSE(panel->WindowClosed(true));
    EXPECT_FALSE(panel->WindowClosed(true));
    ASSERT_EQ(panel->Records().size(), 2u);
    CButton* close = panel->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_STREQ(close->GetText(), "   Close   ");
    const DevControlRecord& record = panel->Records().back();
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), record.x + record.width / 2,
                       record.y + record.height / 2);
    CTestDriver::WaitIdle();
    EXPECT_TRUE(panel->WindowClosed(false));
    EXPECT_TRUE(panel->Closed());
    EXPECT_FALSE(panel->GetWindow()->isVisible());
}

// A program that waits for the user to be done with its panel: a click on the close mark, Alt+F4 on
// the panel, or a close message from elsewhere (the window manager's) closes it as its Close button
// does, with a program window open and no last-window broadcast yet: the panel reads as closed,
// goes from the screen (not destroyed), and the waiting loop wakes and ends. Shown again, it is open.
TEST_F(DevPanelTest, TheMarkAltF4AndTheCloseMessageCloseThePanelAsItsCloseButtonDoes) {
    Window();
    const struct {
        const char* title;
        void (*close)(CDevControls*);
    } cases[] = {
        {"Mark",
         [](CDevControls* panel) {
             CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), panel->CloseMarkRect().x + 7, 8);
         }},
        {"Keys",
         [](CDevControls* panel) {
             SetForegroundWindow(panel->GetWindow()->GetWindowHandle());
             CTestDriver::WaitIdle();
             CTestDriver::KeyDown(VK_MENU);
             CTestDriver::PressKey(VK_F1 + 3);  // F4
             CTestDriver::KeyUp(VK_MENU);
         }},
        {"Message",
         [](CDevControls* panel) { PostMessageW(panel->GetWindow()->GetWindowHandle(), WM_CLOSE, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CDevControls* panel = Panel(c.title, DevKeywords::ShowCloseMark(true));
        panel->AddButton("Work");
        CTestDriver::WaitIdle();
        ASSERT_FALSE(panel->BroadcastSeen());
        const HWND hwnd = panel->GetWindow()->GetWindowHandle();
        std::atomic<bool> stop{false}, ended{false};
        // The plain wait: the program-wide "a primary window was seen" mark that the full wait sets
        // would end the event loops of later tests.
        std::thread loop([&] {
            while (!stop.load() && !panel->WindowClosed(false)) CCorvane::GetEvent(false);
            ended = true;
        });
        Sleep(50);  // the loop is in its wait
        EXPECT_FALSE(ended.load());
        c.close(panel);
        for (int i = 0; i < 300 && !ended.load(); ++i) Sleep(10);
        EXPECT_TRUE(ended.load()) << "the waiting loop never saw the panel closed";
        stop = true;
        if (!ended.load()) CCorvane::RaiseMainEvent();
        loop.join();
        CTestDriver::WaitIdle();
        EXPECT_TRUE(panel->Closed());
        EXPECT_FALSE(panel->GetWindow()->isVisible());
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(panel->Show(true));
        EXPECT_FALSE(panel->WindowClosed(false));
    }
}

TEST_F(DevPanelTest, BackgroundSettersAndTheBarsRoom) {
    CDevControls* panel = Panel("Colours");
    const int32_t start = panel->Layout().nextY;
    EXPECT_FALSE(panel->SetBgColor(RgbColor{300, 0, 0}, false));
    EXPECT_EQ(panel->Layout().nextY, start);
    EXPECT_TRUE(panel->SetBgColor(RgbColor{0, 0, 80}, false));
    EXPECT_EQ(panel->Layout().nextY, start - 17);
    EXPECT_FALSE(panel->TitleBarShown());
    EXPECT_TRUE(panel->SetNextY(50));
    EXPECT_EQ(panel->Layout().nextY, 50);  // no bar: no icon height

    CDevControls* other = Panel("Names");
    other->AddButton("x");
    const int32_t y = other->Layout().nextY;
    EXPECT_TRUE(other->SetBgColorByName("Red,Blue", nullptr, false));
    EXPECT_EQ(other->Layout().nextY, y);                                 // records present: the room stays
    EXPECT_TRUE(Near(Pixel(other->GetWindow(), 5, 2), RGB(255, 0, 0)));  // the gradient's top, no bar
    EXPECT_TRUE(other->SetBgColorByName("Green", nullptr, true));
    EXPECT_FALSE(other->SetBgColorByName(",Red", nullptr, true));
    EXPECT_FALSE(other->SetBgColorByName("", nullptr, true));
    EXPECT_TRUE(other->SetNextY(50));
    EXPECT_EQ(other->Layout().nextY, 67);
}

TEST_F(DevPanelTest, BackgroundBitmapIsCopiedAndShown) {
    CDevControls* panel = Panel("Bitmap");
    CBitmap bitmap = CBitmap::Create(40, 30);
    bitmap.Fill(RgbColor{200, 30, 30});
    EXPECT_FALSE(panel->SetBgBitmap(CBitmap(), true));
    EXPECT_TRUE(panel->SetBgBitmap(bitmap, true, kw::PadY(12)));
    bitmap.Fill(RgbColor{0, 0, 0});  // the panel keeps its own copy
    panel->AddButton("x");
    EXPECT_EQ(Pixel(panel->GetWindow(), 5, 17 + 20), RGB(200, 30, 30));
}

TEST_F(DevPanelTest, EmptyPanelAndUnusableWindowsRefuseEverything) {
    CDevControls& empty = EmptyDevControls();
    EXPECT_EQ(empty.GetWindow(), nullptr);
    EXPECT_FALSE(empty.Show(true));
    EXPECT_FALSE(empty.SetNextY(5));
    EXPECT_FALSE(empty.CloseShown());
    EXPECT_FALSE(empty.WindowClosed(true));
    EXPECT_EQ(empty.AddButton("x"), &EmptyButton());
    EXPECT_EQ(empty.AddWindow("x", 3), &EmptyWindow());
    EXPECT_FALSE(empty.AddBitmap(CBitmap(), "t"));
    EXPECT_EQ(empty.AddRadioButtons("a\nb").GetGroupId(), 0);
    EXPECT_TRUE(empty.Records().empty());

    EXPECT_EQ(NewDevPanel(&EmptyWindow(), -1, -1, kwNone), &EmptyDevControls());
    EXPECT_EQ(EmptyWindow().NewDevWindow(), &EmptyDevControls());
}

TEST_F(DevPanelTest, NewDevWindowTakesTitleFromLabelAndMovesThePanel) {
    CWindow* host = Window();
    CDevControls* panel = host->NewDevWindow(300, 200, kw::Label("From label"));
    ASSERT_NE(panel, &EmptyDevControls());
    Track(panel->GetWindow());
    EXPECT_STREQ(panel->Title(), "From label");
    RECT r{};
    GetWindowRect(panel->GetWindow()->GetWindowHandle(), &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
}

TEST_F(DevPanelTest, SingletonPanelComesFromTheFactory) {
    ASSERT_TRUE(CCorvane::EnsureDevWindow());
    CDevControls* panel = CCorvane::Current()->devControls;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetWindow()->GetParentWindow(), Main());
    EXPECT_TRUE(CCorvane::EnsureDevWindow());
    EXPECT_EQ(CCorvane::Current()->devControls, panel);
}

// A program that loops on GetEvent with only the main window's panel open: the loop hears the
// last-window broadcast (the panel shows its mark), and a click on the mark hides the panel and ends
// the loop.
TEST_F(DevPanelTest, ClosingTheMainPanelEndsTheEventLoop) {
    CDevControls* panel = Panel("Loop");
    panel->AddButton("Work");
    CTestDriver::WaitIdle();
    ASSERT_EQ(Engine()->Windows().CloseTallies().VisiblePrimary(), 0);
    ASSERT_GT(Engine()->Windows().CloseTallies().VisibleSecondary(), 0);
    std::atomic<int> events{0};
    std::atomic<bool> ended{false};
    std::thread loop([&] {
        while (CCorvane::GetEvent(true)) ++events;
        ended = true;
    });
    for (int i = 0; i < 200 && !panel->BroadcastSeen(); ++i) Sleep(10);
    ASSERT_TRUE(panel->BroadcastSeen());
    EXPECT_TRUE(panel->CloseShown());
    EXPECT_FALSE(ended.load());
    CTestDriver::Click(panel->GetWindow()->GetWindowHandle(), panel->CloseMarkRect().x + 7, 8);
    for (int i = 0; i < 300 && !ended.load(); ++i) Sleep(10);
    EXPECT_TRUE(ended.load());
    if (!ended.load()) CCorvane::RaiseMainEvent();
    loop.join();
    EXPECT_FALSE(panel->GetWindow()->isVisible());
}

}  // namespace
}  // namespace CorvTest
