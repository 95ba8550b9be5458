// The keyboard's way to a window's menus and its close: Alt, F10 and F4 as system keys, Alt+F4,
// and the menu bar opened with F10, a tap of Alt or Alt+letter and driven by keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyMessages.h"
#include "platform/user2/User2Support.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

constexpr UINT kF4 = VK_F1 + 3;

// One step a person takes at the keyboard: a key pressed and released, or held / let go.
struct Step {
    enum Kind { Press, Down, Up } kind;
    UINT vk;
};
Step Press(UINT vk) {
    return Step{Step::Press, vk};
}
Step Hold(UINT vk) {
    return Step{Step::Down, vk};
}
Step Release(UINT vk) {
    return Step{Step::Up, vk};
}

void Type(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.kind == Step::Down)
            CTestDriver::KeyDown(s.vk);
        else if (s.kind == Step::Up)
            CTestDriver::KeyUp(s.vk);
        else
            CTestDriver::PressKey(s.vk);
    }
}

std::vector<UINT> CommandIds(HWND hwnd) {
    std::vector<UINT> ids;
    for (auto& m : Log().Of(hwnd, WM_COMMAND)) ids.push_back(static_cast<UINT>(m.wParam));
    return ids;
}

class KeyboardMenus : public WindowTest {
protected:
    // A window with a focused child and the bar
    //   &File: &Open 0x100, &Save (greyed) 0x101, -, Save &As 0x103, E&xit 0x102
    //   &Edit: Cu&t 0x200, &More > Deep 0x210
    //   Help 0x300 (a command on the bar; its mnemonic is its first letter)
    void SetUp() override {
        WindowTest::SetUp();
        HMENU file = CreateMenu(), edit = CreateMenu(), more = CreateMenu(), bar = CreateMenu();
        AppendMenuW(file, MF_STRING, 0x100, L"&Open\tCtrl+O");
        AppendMenuW(file, MF_STRING | MF_GRAYED, 0x101, L"&Save");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_STRING, 0x103, L"Save &As");
        AppendMenuW(file, MF_STRING, 0x102, L"E&xit");
        AppendMenuW(more, MF_STRING, 0x210, L"Deep");
        AppendMenuW(edit, MF_STRING, 0x200, L"Cu&t");
        AppendMenuW(edit, MF_POPUP, reinterpret_cast<UINT_PTR>(more), L"&More");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
        AppendMenuW(bar, MF_STRING, 0x300, L"Help");
        top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ASSERT_TRUE(SetMenu(top, bar));
        child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top);
        SetForegroundWindow(top);
        SetFocus(child);
        Pump();
        Log().Clear();
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

// What each key brings, in the message's order: WM_SYSKEYDOWN / WM_SYSKEYUP for Alt, for keys
// typed with Alt (context code 1) and for F10, with the key's scan code and transition bits.
TEST_F(KeyboardMenus, AltF10AndF4AreSystemKeysWithTheirContextCode) {
    Answers() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) return 0;  // only seen
        return std::nullopt;
    };
    Type({Hold(VK_MENU), Press(kF4), Release(VK_MENU), Press(VK_F10), Press(kF4)});
    Pump();
    const CorvTest::ExpectedKey expected[] = {
        {WM_SYSKEYDOWN, VK_MENU, 56, true, false}, {WM_SYSKEYDOWN, kF4, 62, true, false},
        {WM_SYSKEYUP, kF4, 62, true, true},        {WM_SYSKEYUP, VK_MENU, 56, false, true},
        {WM_SYSKEYDOWN, VK_F10, 68, false, false}, {WM_SYSKEYUP, VK_F10, 68, false, true},
        {WM_KEYDOWN, kF4, 62, false, false},       {WM_KEYUP, kF4, 62, false, true},
    };
    std::vector<LoggedMessage> keys;
    for (auto& m : Log().All()) {
        if (m.hwnd == child && CorvTest::IsKeyMessage(m.message)) keys.push_back(m);
    }
    CorvTest::ExpectKeyMessages(keys, expected);
    // Alt+F4 asks the top-level window to close; F10 pressed alone opens its menu bar.
    std::vector<WPARAM> commands;
    for (auto& m : Log().Of(top, WM_SYSCOMMAND)) commands.push_back(m.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
    EXPECT_TRUE(Log().Of(child, WM_SYSCOMMAND).empty());
}

TEST_F(KeyboardMenus, AltF4ClosesTheWindowAsItsCloseBoxDoes) {
    Type({Press(kF4)});
    Pump();
    EXPECT_TRUE(IsWindow(top)) << "F4 alone";
    Type({Hold(VK_MENU), Press(kF4), Release(VK_MENU)});
    Pump();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(Log().Of(top, WM_CLOSE).size(), 1u);
    auto commands = Log().Of(top, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(KeyboardMenus, KeysOpenTheBarMoveThroughItAndChooseAsAClickDoes) {
    struct Case {
        const char* what;
        std::vector<Step> keys;
        std::vector<UINT> chosen;  // the WM_COMMAND ids that arrive
    } const cases[] = {
        {"F10 Return", {Press(VK_F10), Press(VK_RETURN)}, {0x100}},
        {"Alt tap Return", {Press(VK_MENU), Press(VK_RETURN)}, {0x100}},
        {"Down skips the greyed item and the separator",
         {Press(VK_F10), Press(VK_DOWN), Press(VK_RETURN)},
         {0x103}},
        {"Up wraps to the last item", {Press(VK_F10), Press(VK_UP), Press(VK_RETURN)}, {0x102}},
        {"Right to the next menu", {Press(VK_F10), Press(VK_RIGHT), Press(VK_RETURN)}, {0x200}},
        {"Right opens a submenu",
         {Press(VK_F10), Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RIGHT), Press(VK_RETURN)},
         {0x210}},
        {"Left wraps to a command on the bar", {Press(VK_F10), Press(VK_LEFT), Press(VK_RETURN)}, {0x300}},
        {"Alt+E", {Hold(VK_MENU), Press('E'), Release(VK_MENU), Press(VK_RETURN)}, {0x200}},
        {"Alt+H chooses the bar's command", {Hold(VK_MENU), Press('H'), Release(VK_MENU)}, {0x300}},
        {"Alt+F then X", {Hold(VK_MENU), Press('F'), Release(VK_MENU), Press('X')}, {0x102}},
        {"Alt+E then M and D through a submenu",
         {Hold(VK_MENU), Press('E'), Release(VK_MENU), Press('M'), Press('D')},
         {0x210}},
        {"a greyed item's mnemonic does nothing",
         {Hold(VK_MENU), Press('F'), Release(VK_MENU), Press('S'), Press(VK_RETURN)},
         {0x100}},
        // Each of these leaves the menus: the Return after them is the window's own key.
        {"Escape leaves", {Press(VK_F10), Press(VK_ESCAPE), Press(VK_RETURN)}, {}},
        {"Escape closes a submenu first",
         {Press(VK_F10), Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RIGHT), Press(VK_ESCAPE), Press(VK_ESCAPE),
          Press(VK_RETURN)},
         {}},
        {"F10 again leaves", {Press(VK_F10), Press(VK_F10), Press(VK_RETURN)}, {}},
        {"Alt again leaves", {Press(VK_MENU), Press(VK_MENU), Press(VK_RETURN)}, {}},
        {"Alt+Q matches nothing", {Hold(VK_MENU), Press('Q'), Release(VK_MENU), Press(VK_RETURN)}, {}},
        {"Alt with another key is no tap",
         {Hold(VK_MENU), Press(VK_SHIFT), Release(VK_MENU), Press(VK_RETURN)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().Clear();
        Type(c.keys);  // all typed before the window's thread takes any: they still act in order
        Pump();
        EXPECT_EQ(CommandIds(top), c.chosen);
        for (auto& m : Log().Of(top, WM_COMMAND)) EXPECT_EQ(m.lParam, 0);
        bool returnSeen = false;
        for (auto& m : Log().Of(child, WM_KEYDOWN)) returnSeen = returnSeen || m.wParam == VK_RETURN;
        EXPECT_EQ(returnSeen, c.chosen.empty()) << "the Return went to the menus exactly when one was open";
    }
}

TEST_F(KeyboardMenus, TheMenusCloseWithTheWindowsFocusAndAPress) {
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100);
    Type({Press(VK_F10)});
    Pump();
    SetForegroundWindow(other);
    SetForegroundWindow(top);
    Type({Press(VK_RETURN)});
    Pump();
    EXPECT_TRUE(CommandIds(top).empty()) << "another window became the foreground window";

    Type({Press(VK_F10)});
    Pump();
    CTestDriver::Click(child, 5, 5);
    Type({Press(VK_RETURN)});
    Pump();
    EXPECT_TRUE(CommandIds(top).empty()) << "a press closes the menus";
    EXPECT_TRUE(Log().Of(child, WM_LBUTTONDOWN).empty()) << "and goes no further";

    // A window without a menu bar: F10 and Alt open nothing, the keys stay the window's.
    SetForegroundWindow(other);
    SetFocus(other);
    Log().Clear();
    Type({Press(VK_F10), Press(VK_MENU), Press(VK_RETURN)});
    Pump();
    EXPECT_EQ(Log().Of(other, WM_KEYDOWN).size(), 1u);
}

}  // namespace
