/*
 * Checks the window classes behind the standard controls: that they can be looked up,
 * superclassed, subclassed, given a font, driven from another thread, asked for dialog codes and
 * coloured by their parent. The superclass tests share two maps: RegisterSuperclass stores the
 * original procedure of a class in BaseProcs, and SuperProc looks it up there for each message
 * after noting the message in SeenBySuperclass. A base procedure therefore has to be stored before
 * the first window of its superclass is made. The other tests make their controls directly, act on
 * them through messages or simulated input, and let the queues drain before they read state that
 * depends on that input.
 */
#include <gtest/gtest.h>

#include <map>

#include "ControlTestSupport.h"

using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

class Classes : public ControlTest {};

TEST_F(Classes, GetClassInfoFindsEveryStandardClassWhateverTheInstanceAndCase) {
    struct Expected {
        LPCWSTR name;
        bool doubleClicks;
    } classes[] = {{L"Button", true},
                   {L"BUTTON", true},
                   {L"edit", true},
                   {L"STATIC", true},
                   {L"ListBox", true},
                   {L"ComboBox", true},
                   {L"ScrollBar", true},
                   {L"msctls_trackbar32", false},
                   {L"MSCTLS_TRACKBAR32", false}};
    // An arbitrary non-null handle. The lookup has to succeed with it just as with null, because
    // the standard classes belong to no single module.
    HINSTANCE someInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    for (const Expected& e : classes) {
        // The cast gives both list elements the type HINSTANCE; a bare nullptr beside someInstance
        // would leave the loop's list without one common type.
        for (HINSTANCE instance : {static_cast<HINSTANCE>(nullptr), someInstance}) {
            WNDCLASSW wc{};
            // A narrow stream cannot print a wide string as text, so a failure shows the length of
            // the name instead, 6 for L"Button".
            ASSERT_TRUE(GetClassInfoW(instance, e.name, &wc)) << std::wstring(e.name).size();
            EXPECT_NE(wc.lpfnWndProc, nullptr);
            // Room for at least one pointer per window. A superclass takes over cbWndExtra with
            // the rest of the record, so its windows have this room too.
            EXPECT_GE(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
            EXPECT_EQ((wc.style & CS_DBLCLKS) != 0, e.doubleClicks);
        }
    }
}

// A superclass as an engine builds one: the class record of the standard class under a new name,
// with a procedure of its own that forwards every message with CallWindowProcW.
std::map<std::wstring, WNDPROC>& BaseProcs() {
    // Keyed by the text of the base name, case included. RegisterSuperclass and SuperProc both use
    // the k constants below, so the keys match; a lookup under another spelling would insert and
    // return a null procedure.
    static std::map<std::wstring, WNDPROC> procs;
    return procs;
}
// Messages of each superclassed window in order of arrival. The handle is the key, so the map is
// cleared before new windows are made.
std::map<HWND, std::vector<UINT>>& SeenBySuperclass() {
    static std::map<HWND, std::vector<UINT>> seen;
    return seen;
}

// Each base name yields a procedure of its own, which therefore knows its base without any data
// stored in the window.
template <const wchar_t* Base>
LRESULT SuperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before forwarding, so messages that the base procedure sends to the same window while
    // it works come later in the list than the one that caused them. No reference into the map is
    // held across the call.
    SeenBySuperclass()[hwnd].push_back(message);
    return CallWindowProcW(BaseProcs()[Base], hwnd, message, wParam, lParam);
}

// Named arrays, because a string literal cannot be a template argument. Their static storage lets
// SuperProc take their address.
constexpr wchar_t kButton[] = L"Button";
constexpr wchar_t kStatic[] = L"STATIC";
constexpr wchar_t kTrackbar[] = L"msctls_trackbar32";
constexpr wchar_t kEdit[] = L"edit";
constexpr wchar_t kCombo[] = L"ComboBox";
constexpr wchar_t kList[] = L"ListBox";

// Copies the record of a standard class, changes the procedure, name, background and style, and
// registers the result. It returns void because ASSERT_TRUE requires that.
void RegisterSuperclass(LPCWSTR base, LPCWSTR name, WNDPROC proc, UINT addStyle, UINT removeStyle) {
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), base, &wc));
    // The procedure has to be saved before the next line overwrites it in the record, and before
    // any window of the new class receives a message.
    BaseProcs()[base] = wc.lpfnWndProc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = nullptr;
    // Bits are added first and removed second, so a bit named in both arguments ends up clear. The
    // trackbar gains CS_DBLCLKS this way and the static control loses it.
    wc.style = (wc.style | addStyle) & ~removeStyle;
    RegisterClassW(&wc);
}

TEST_F(Classes, SuperclassesForwardThroughCallWindowProcAndWorkAsTheStandardControls) {
    // The static initialiser runs once per process. Class names stay registered, so running the
    // test again in the same process must not register them a second time.
    static bool registered = [] {
        RegisterSuperclass(kButton, L"t_MirButton", SuperProc<kButton>, 0, 0);
        RegisterSuperclass(kStatic, L"t_MirStatic", SuperProc<kStatic>, 0, CS_DBLCLKS);
        RegisterSuperclass(kTrackbar, L"t_MirTrackbar", SuperProc<kTrackbar>, CS_DBLCLKS, 0);
        RegisterSuperclass(kEdit, L"t_MirEditBox", SuperProc<kEdit>, 0, 0);
        RegisterSuperclass(kCombo, L"t_MirComboBox", SuperProc<kCombo>, 0, 0);
        RegisterSuperclass(kList, L"t_MirListBox", SuperProc<kList>, 0, 0);
        return true;
    }();
    ASSERT_TRUE(registered);
    SeenBySuperclass().clear();
    // Each control gets an id of its own, 1 to 6, which comes back in the low word of its
    // WM_COMMAND messages.
    HWND button = Control(L"t_MirButton", L"Go", BS_OWNERDRAW, 10, 10, 80, 24, 1);
    HWND edit = Control(L"t_MirEditBox", L"", ES_AUTOHSCROLL, 10, 40, 150, 22, 2);
    HWND track = Control(L"t_MirTrackbar", L"hello there", TBS_FIXEDLENGTH, 10, 70, 200, 30, 3);
    HWND combo = Control(L"t_MirComboBox", nullptr, CBS_DROPDOWNLIST, 10, 110, 150, 100, 4);
    HWND list = Control(L"t_MirListBox", nullptr, LBS_NOTIFY, 200, 10, 120, 80, 5);
    HWND label = Control(L"t_MirStatic", L"label", 0, 200, 110, 80, 20, 6);
    // The engine keeps its own record in GWLP_USERDATA; the controls leave it alone.
    for (HWND h : {button, edit, track, combo, list, label}) SetWindowLongPtrW(h, GWLP_USERDATA, 0x1234);
    Settle();
    // Drops what was sent while the controls were made, so that the first command left in the log
    // is the button's click.
    Log().Clear();

    CTestDriver::Click(button, 5, 5);
    SetFocus(edit);
    CTestDriver::TypeText(L"ok");
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
    Settle();
    // The trackbar is asked where its thumb is, so the double click hits the thumb's centre
    // whatever its size and position.
    RECT thumb;
    SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    CTestDriver::DoubleClick(track, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    Settle();

    EXPECT_EQ(Commands()[0], (Command{1, BN_CLICKED, button}));
    EXPECT_EQ(Text(edit), L"ok");
    // The trackbar draws no caption, yet its window text has to survive the round trip through the
    // superclass.
    EXPECT_EQ(Text(track), L"hello there");
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    // The trackbar class itself has no CS_DBLCLKS, so this message can arrive only because the
    // superclass added the style.
    auto& trackSeen = SeenBySuperclass()[track];
    EXPECT_NE(std::find(trackSeen.begin(), trackSeen.end(), WM_LBUTTONDBLCLK), trackSeen.end())
        << "the superclass added double clicks";
    EXPECT_EQ(ScrollCodes().back(), TB_ENDTRACK) << "a double click acts as a press";
    for (HWND h : {button, edit, track, combo, list, label}) {
        EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 0x1234);
        auto& seen = SeenBySuperclass()[h];
        EXPECT_NE(std::find(seen.begin(), seen.end(), WM_PAINT), seen.end());
        // The superclass procedure is in place from creation on, unlike that of a subclass, so it
        // sees even the first message of the window.
        EXPECT_EQ(seen.front(), WM_NCCREATE);
    }
}

// The procedure DigitsOnly replaced. It has to be set before DigitsOnly handles a message, since
// everything it lets through goes there.
WNDPROC g_editProc = nullptr;

// A subclass that lets only digits through, as a number-only box would.
LRESULT DigitsOnly(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only characters from 32 up are filtered, so control characters such as Backspace (8) still
    // reach the edit box. Of "a1b2", a (97) and b (98) are dropped while 1 (49) and 2 (50) pass.
    if (message == WM_CHAR && wParam >= 32 && (wParam < '0' || wParam > '9')) return 0;
    return CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
}

TEST_F(Classes, SubclassedControlsKeepWorking) {
    HWND edit = Control(L"Edit", L"", ES_AUTOHSCROLL, 10, 10, 150, 22, 2);
    // SetWindowLongPtrW returns the value it replaced, here the edit box's own procedure. The box
    // belongs to this thread, so no queued message is dispatched between the swap and the
    // assignment.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DigitsOnly)));
    ASSERT_NE(g_editProc, nullptr);
    SetFocus(edit);
    // The filter leaves "12", and the Backspace then takes the 2 away.
    CTestDriver::TypeText(L"a1b2");
    CTestDriver::PressKey(VK_BACK);
    Settle();
    EXPECT_EQ(Text(edit), L"1");
}

TEST_F(Classes, EveryControlTakesAFontAndRedrawsOnlyWhenAsked) {
    // A negative height asks for a character height of 14 pixels rather than a cell height.
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    struct Made {
        LPCWSTR cls;
        DWORD style;
    } made[] = {{L"Button", 0},
                {L"Edit", 0},
                {L"Static", 0},
                {L"ListBox", 0},
                {L"ComboBox", CBS_DROPDOWNLIST},
                {L"ScrollBar", SBS_VERT},
                {TRACKBAR_CLASSW, 0}};
    for (const Made& m : made) {
        HWND h = Control(m.cls, L"x", m.style, 10, 10, 120, 40, 1);
        // Paints the new control first; an update region left from its creation would look like a
        // redraw caused by WM_SETFONT.
        Settle();
        // Zero means that no font has been set and the control uses the system font.
        EXPECT_EQ(SendMessageW(h, WM_GETFONT, 0, 0), 0);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        EXPECT_EQ(SendMessageW(h, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
        RECT update;
        if (std::wstring(m.cls) != L"ComboBox") {  // a combo box fits its height to a new font
            EXPECT_FALSE(GetUpdateRect(h, &update, FALSE)) << "no redraw asked";
        }
        // No Settle may come between this call and the check, because painting would empty the
        // update region again.
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_TRUE(GetUpdateRect(h, &update, FALSE)) << "redraw asked";
        DestroyWindow(h);
    }
    // WM_SETFONT does not hand the font over, so the test deletes it, after the last control using
    // it is gone.
    DeleteObject(font);
}

// The windows belong to the GUI thread, while nearly all calls come from the test's thread and
// have to be carried across. Creating and destroying them, and reading the focus, are done on the
// GUI thread.
TEST_F(Classes, ControlsOfAnotherThreadTakeMessagesFromAnyThread) {
    CGuiThread gui;
    HWND owner = nullptr, edit = nullptr, list = nullptr, combo = nullptr, track = nullptr, bar = nullptr;
    // The lambda fills the handles by reference, so the test relies on Run returning only once the
    // lambda has finished.
    gui.Run([&] {
        owner = CreateWindowExW(0, RecorderClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                                300, nullptr, nullptr, nullptr, nullptr);
        auto make = [&](LPCWSTR cls, DWORD style, int y) {
            return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, y, 150, 24, owner, nullptr,
                                   nullptr, nullptr);
        };
        edit = make(L"Edit", ES_AUTOHSCROLL, 10);
        list = make(L"ListBox", 0, 40);
        combo = make(L"ComboBox", CBS_DROPDOWNLIST, 70);
        track = make(TRACKBAR_CLASSW, 0, 100);
        bar = make(L"ScrollBar", 0, 130);
    });
    ASSERT_TRUE(edit && list && combo && track && bar);
    EXPECT_TRUE(SetWindowTextW(edit, L"from afar"));
    EXPECT_EQ(Text(edit), L"from afar");
    EXPECT_EQ(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 0, 0), 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetComboBoxInfo(combo, &info));
    // The string was added through the combo box; finding it here shows that the combo box and its
    // drop-down list share the same items.
    EXPECT_EQ(SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 1);
    SendMessageW(track, TBM_SETPOS, TRUE, 42);
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 42);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 50, TRUE));
    SetScrollPos(bar, SB_CTL, 30, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 30);
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(IsWindowEnabled(edit));
    MoveWindow(list, 20, 200, 100, 60, TRUE);
    ShowWindow(track, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(track));
    SetFocus(combo);
    // GetFocus reports the focus of the calling thread's queue, so the question has to be put on
    // the GUI thread.
    EXPECT_EQ(gui.Call<HWND>([] { return GetFocus(); }), combo);
    // A window can be destroyed only by the thread that created it.
    gui.Run([&] { DestroyWindow(owner); });
    // Only the owner was destroyed, yet the drop-down list two steps below it has to go as well.
    EXPECT_FALSE(IsWindow(info.hwndList));
}

TEST_F(Classes, DialogCodesTellAKeyboardInterfaceWhatEachControlWants) {
    MSG enter{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}, 0};
    // WM_GETDLGCODE may carry the key message being asked about. A multi-line edit box answers
    // differently for a letter and for Enter, so both are needed.
    MSG letter{nullptr, WM_KEYDOWN, 'A', 0, 0, {0, 0}, 0};
    // All bits in wanted must be set and all bits in unwanted clear; other bits are not judged. A
    // zero in unwanted therefore demands nothing.
    struct Case {
        LPCWSTR cls;
        DWORD style;
        const MSG* msg;
        LRESULT wanted;
        LRESULT unwanted;
    } cases[] = {
        {L"Button", BS_DEFPUSHBUTTON, nullptr, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON},
        {L"Button", BS_PUSHBUTTON, nullptr, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, DLGC_DEFPUSHBUTTON},
        {L"Button", BS_AUTORADIOBUTTON, nullptr, DLGC_BUTTON | DLGC_RADIOBUTTON, 0},
        {L"Edit", 0, nullptr, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS, DLGC_WANTALLKEYS},
        {L"Edit", ES_MULTILINE, &letter, DLGC_WANTALLKEYS, 0},
        {L"Edit", ES_MULTILINE, &enter, DLGC_WANTCHARS, DLGC_WANTALLKEYS},  // Enter is the dialog's
        {L"Edit", ES_MULTILINE | ES_WANTRETURN, &enter, DLGC_WANTALLKEYS, 0},
        {L"ListBox", 0, nullptr, DLGC_WANTARROWS | DLGC_WANTCHARS, 0},
        {TRACKBAR_CLASSW, 0, nullptr, DLGC_WANTARROWS, DLGC_WANTCHARS},
        {L"Static", 0, nullptr, DLGC_STATIC, 0},
    };
    for (const Case& c : cases) {
        HWND h = Control(c.cls, L"", c.style, 10, 10, 100, 30, 1);
        LRESULT code = SendMessageW(h, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(c.msg));
        // For the default push button, wanted is 0x2000 | 0x10 = 0x2010, and the code has to
        // contain both bits; 0x2000 alone would fail.
        EXPECT_EQ(code & c.wanted, c.wanted) << "style " << std::hex << c.style;
        EXPECT_EQ(code & c.unwanted, 0) << "style " << std::hex << c.style;
        DestroyWindow(h);
    }
}

TEST_F(Classes, StaticLabelsDrawTheirTextOnTheParentsBrush) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    HBRUSH red = CreateSolidBrush(kRed);
    // The lambda holds a reference to the local brush, so it must be removed before the test ends.
    // The text colour is set on the device context that the label then draws with.
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLORSTATIC) return std::nullopt;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        return reinterpret_cast<LRESULT>(red);
    };
    HWND label = Control(L"Static", L"WWWW", SS_LEFT, 10, 10, 120, 30, 1);
    Settle();
    Corv::Platform::CPixelImage image;
    CTestDriver::ReadWindow(label, &image);
    int blue = 0, redCount = 0;
    for (uint32_t p : image.pixels) {
        // Image pixels hold red in bits 16 to 23, while a COLORREF holds it in the lowest byte.
        // Pure red is therefore 0xFF0000 here but 0x0000FF in kRed.
        p &= 0xFFFFFF;
        if (p == 0xFF0000) ++redCount;
        // Loose limits also count the blended pixels at the edges of letters: 0x4000BF counts as
        // blue, the background 0xFF0000 does not.
        if ((p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x80) ++blue;
    }
    EXPECT_GT(blue, 10) << "the text in the colour the parent set";
    EXPECT_GT(redCount, image.width * image.height / 2);
    // A point near the lower right corner, away from the letters, shows that the brush covers the
    // whole label and not just the area behind the text.
    EXPECT_EQ(Pixel(label, 110, 25), kRed);
    Answers() = nullptr;
    DeleteObject(red);
}

}  // namespace
