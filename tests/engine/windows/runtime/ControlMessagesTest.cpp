// What an engine window does with its controls' messages: the engine's control classes, list-box and
// combo-box commands, slider scrolling, control colours, owner-drawn items, and drop shadows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/controls/ButtonProc.h"
#include "engine/controls/ComboProc.h"
#include "engine/controls/ControlEventPaths.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/controls/EngineControls.h"
#include "engine/controls/ListProc.h"
#include "engine/controls/SliderProc.h"
#include "engine/host/EngineGlobals.h"
#include "engine/windows/WndShadow.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

void OnGui(std::function<void()> work) {
    // The callback is a plain function pointer, so the work travels as a void pointer to this
    // function's parameter. That is valid only until OnGui returns, so the call has to finish the
    // work before it comes back.
    Engine()->Windows().RunFunctionOnGuiThread([](void* p) { (*static_cast<std::function<void()>*>(p))(); },
                                               &work);
}

// A visible window whose primary handler records the events raised on it (OnEvent, code 21).
struct ControlWindow {
    // 1-based, as NewWindow returns it; the ids that Build and Make return are 0-based.
    int32_t number;
    HWND hwnd;
    CEngineWindow* window;
    CRecordingHandler handler;
    ControlWindow() {
        number = NewWindow("", 300, 200);
        hwnd = HandleOf(number);
        window = WindowOf(number);
        Engine()->Windows().AttachHandler(number - 1, &handler, nullptr);
        CTestDriver::WaitIdle();
        // Events raised while the window was created and shown are dropped, after WaitIdle has let
        // them arrive.
        handler.Clear();
    }
    ~ControlWindow() {
        // The handler is a member and dies with this object, so it is detached before the window
        // that could still call it is destroyed.
        Engine()->Windows().AttachHandler(number - 1, nullptr, nullptr);
        DestroyEngineWindow(number);
        CTestDriver::WaitIdle();
    }
    // The total since the constructor's Clear. Tests take it before an action and compare
    // afterwards instead of expecting an absolute number.
    int Events() {
        int n = 0;
        for (const SlotCall& call : handler.Calls()) n += call.code == 21;
        return n;
    }

    // A control built by the engine's creator of its type (message 1046 sub-code 0); its 0-based id.
    int32_t Build(int32_t type, RECT box, const std::function<void(ControlRecord&)>& fill = nullptr) {
        ControlRecord request{};
        request.SetType(type);
        request.x = box.left;
        request.y = box.top;
        // The box is given by its edges: {10, 10, 150, 110} becomes a control of 140 x 100.
        request.width = box.right - box.left;
        request.height = box.bottom - box.top;
        request.window = window;
        request.parentHandle = hwnd;
        request.id = -1;
        // The fill runs last, so it can add to or override any field set above.
        if (fill) fill(request);
        // The request lives on this stack frame; passing its address works because SendMessageW
        // waits for the creator, which also writes the new id and the failure flag back into it.
        SendMessageW(Engine()->Status().Window(), kEngineMessage, kSubCreate,
                     reinterpret_cast<LPARAM>(&request));
        request.FreeTexts();
        CTestDriver::WaitIdle();
        // Failure becomes -1, so a caller can check for any usable id with >= 0.
        return request.creationFailed ? -1 : request.id;
    }

    // A control of an engine class made as the controls layer will make buttons and combo boxes:
    // the window of the class, then its record in the window's user data. Its 0-based id.
    int32_t Make(int32_t type, const wchar_t* className, DWORD style, RECT box,
                 const std::function<void(ControlRecord&)>& fill = nullptr) {
        int32_t id = -1;
        OnGui([&] {
            // A window belongs to the thread that creates it and gets its messages there, so this
            // has to run on the GUI thread.
            HWND control = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, box.left,
                                           box.top, box.right - box.left, box.bottom - box.top, hwnd, nullptr,
                                           GetEngineGlobals().instance.load(), nullptr);
            ControlRecord t{};
            t.SetType(type);
            // The handle is kept in two places in the record, and both have to be set before it is
            // added.
            t.handle = t.ctl.handle = control;
            t.parentHandle = hwnd;
            t.x = box.left;
            t.y = box.top;
            t.width = box.right - box.left;
            t.height = box.bottom - box.top;
            if (fill) fill(t);
            ControlRecord* record = Engine()->Windows().AddControlRecord(t, window);
            t.FreeTexts();  // the record holds copies of every text
            // The record can be linked only once it exists, so messages sent during
            // CreateWindowExW find no record in the user data. The invalidation that follows makes
            // the control paint again with its record in place.
            SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
            InvalidateRect(control, nullptr, TRUE);
            id = record->id;
        });
        CTestDriver::WaitIdle();
        return id;
    }

    // Null when no record has this id. The pin ends with the function, so the handle does not keep
    // the record alive.
    HWND ControlHandle(int32_t id) {
        CRecordPin record = Engine()->FindControl(id);
        return record ? record->handle : nullptr;
    }
};

struct Calls {
    // Each entry is one call: the slot's code first, then its arguments in order, so a whole
    // sequence can be compared at once.
    std::vector<std::vector<int>> calls;
    int answer = kHandlerNormal;
    // The call is stored before the answer goes back, so it appears whatever the answer makes the
    // engine do.
    int Note(std::vector<int> call) {
        calls.push_back(std::move(call));
        return answer;
    }
};

class CListRecorder : public CListBoxHandler, public Calls {
public:
    // The last value is 0 on the first call and 1 when the engine repeats the slot after a "call
    // again" answer.
    int OnSelect(int selection) override { return Note({2, selection, info.secondCall}); }
    int OnSelectionChange(int selection) override { return Note({23, selection, info.secondCall}); }
};

class CComboRecorder : public CComboBoxHandler, public Calls {
public:
    int OnSelectionChange(int selection) override { return Note({23, selection, info.secondCall}); }
};

class CSliderRecorder : public CSliderHandler, public Calls {
public:
    // Code 0 marks a move and code 1 the end of the track, each followed by the new and the
    // previous position.
    int OnMoved(int position, int previous) override { return Note({0, position, previous}); }
    int OnEndTrack(int position, int previous) override { return Note({1, position, previous}); }
};

}  // namespace

TEST(ControlMessages, ControlClassesRunTheEnginesProcedures) {
    // Called for its effect only: the engine has to be there before its instance handle is read
    // and its classes are looked up.
    Engine();
    HINSTANCE instance = GetEngineGlobals().instance.load();
    struct Case {
        const wchar_t* name;
        WNDPROC proc;
    } cases[] = {
        {L"ce_MirButton", ButtonSubclassProc},     {L"ce_MirEditBox", EditBoxSubclassProc},
        {L"ce_MirTrackbar", TrackbarSubclassProc}, {L"ce_MirListBox", ListBoxSubclassProc},
        {L"ce_MirComboBox", ComboBoxSubclassProc}, {L"ce_MirUserWindow", DefWindowProcW},
    };
    for (const Case& c : cases) {
        WNDCLASSW wc{};
        // The lookup fails for a class that is not registered, and then there is no procedure to
        // compare.
        ASSERT_TRUE(GetClassInfoW(instance, c.name, &wc));
        EXPECT_EQ(wc.lpfnWndProc, c.proc);
    }
    WNDCLASSW trackbar{}, label{};
    GetClassInfoW(instance, L"ce_MirTrackbar", &trackbar);
    GetClassInfoW(instance, L"ce_MirStatic", &label);
    // Windows sends double-click messages only to classes with CS_DBLCLKS; without it a second
    // click arrives as another press.
    EXPECT_TRUE(trackbar.style & CS_DBLCLKS);
    EXPECT_FALSE(label.style & CS_DBLCLKS);
}

TEST(ControlMessages, ListBoxSelectionAndDoubleClickReachTheHandler) {
    ControlWindow w;
    int32_t list = w.Build(kControlListBox, {10, 10, 150, 110});
    ASSERT_GE(list, 0);
    HWND handle = w.ControlHandle(list);
    for (const wchar_t* item : {L"one", L"two", L"three"})
        SendMessageW(handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CListRecorder recorder;
    ASSERT_TRUE(Engine()->Controls().ListBoxAttachHandler(list, &recorder, nullptr));
    int itemHeight = static_cast<int>(SendMessageW(handle, LB_GETITEMHEIGHT, 0, 0));

    // One and a half item heights down is the middle of the second row: with a height of 16, y is
    // 24, inside 16 to 31.
    CTestDriver::Click(handle, 20, itemHeight + itemHeight / 2);  // the second item
    CTestDriver::WaitIdle();
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front(), (std::vector<int>{23, 1, 0}));
    CRecordPin record = Engine()->FindControl(list);
    EXPECT_EQ(record->ctl.selection, 1);
    // A single click changes the selection but does not count as choosing an item; that takes the
    // double click below.
    EXPECT_FALSE(record->ctl.selectedFlag);

    struct Case {
        int answer;
        bool chosen;
        // "Normal" gives one call and a choice, "handled" one call and no choice, and "call again"
        // two calls with the choice still made.
        size_t calls;
    } cases[] = {{kHandlerNormal, true, 1}, {kHandlerHandled, false, 1}, {kHandlerCallAgain, true, 2}};
    for (const Case& c : cases) {
        recorder.calls.clear();
        recorder.answer = c.answer;
        // The flag is set by a choice and would otherwise carry over from the previous case,
        // hiding a missing one or faking a wrong one.
        record->ctl.selectedFlag = 0;
        int events = w.Events();
        CTestDriver::DoubleClick(handle, 20, 2 * itemHeight + itemHeight / 2);  // the third item
        CTestDriver::WaitIdle();
        std::vector<std::vector<int>> selects;
        // The clicks can also report selection changes, code 23, so only the select calls, code 2,
        // are counted.
        for (const auto& call : recorder.calls)
            if (call[0] == 2) selects.push_back(call);
        // ASSERT rather than EXPECT, because the next lines index into the vector.
        ASSERT_EQ(selects.size(), c.calls) << c.answer;
        EXPECT_EQ(selects[0], (std::vector<int>{2, 2, 0}));
        if (c.calls == 2) {
            EXPECT_EQ(selects[1], (std::vector<int>{2, 2, 1}));  // the second call
        }
        EXPECT_EQ(record->ctl.selectedFlag != 0, c.chosen) << c.answer;
        EXPECT_EQ(w.Events() > events, c.chosen) << c.answer;
        if (c.chosen) {
            EXPECT_EQ(record->ctl.selected, 2);
        }
    }
    // The recorder was declared after the window and is destroyed before it, so it must be
    // detached while both exist.
    Engine()->Controls().ListBoxAttachHandler(list, nullptr, nullptr);
}

TEST(ControlMessages, ComboBoxChoiceReachesTheHandlerAndTheWindow) {
    ControlWindow w;
    int32_t combo = w.Make(kControlComboBox, L"ce_MirComboBox", CBS_DROPDOWNLIST, {10, 10, 160, 150});
    HWND handle = w.ControlHandle(combo);
    for (const wchar_t* item : {L"red", L"green", L"blue"})
        SendMessageW(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CComboRecorder recorder;
    ASSERT_TRUE(Engine()->Controls().ComboBoxAttachHandler(combo, &recorder, nullptr));
    CRecordPin record = Engine()->FindControl(combo);

    // Both passes use the same combo box, and each key press moves one item further down. Three
    // items leave room for both, so each pass really changes the selection.
    for (int answer : {kHandlerNormal, kHandlerHandled}) {
        recorder.answer = answer;
        recorder.calls.clear();
        record->ctl.selectionChanged = 0;
        int events = w.Events();
        // SetFocus works only for windows of the calling thread's message queue, hence the detour
        // through OnGui.
        OnGui([&] { SetFocus(handle); });
        CTestDriver::PressKey(VK_DOWN);
        CTestDriver::WaitIdle();
        // The selection is read back from the control, so the check does not depend on where the
        // previous pass left it.
        int selection = static_cast<int>(SendMessageW(handle, CB_GETCURSEL, 0, 0));
        ASSERT_EQ(recorder.calls.size(), 1u) << answer;
        EXPECT_EQ(recorder.calls[0], (std::vector<int>{23, selection, 0}));
        bool normal = answer == kHandlerNormal;
        EXPECT_EQ(record->ctl.selectionChanged != 0, normal);
        EXPECT_EQ(w.Events() > events, normal);
        if (normal) {
            EXPECT_EQ(record->ctl.selected, selection);
        }
    }
    Engine()->Controls().ComboBoxAttachHandler(combo, nullptr, nullptr);
}

TEST(ControlMessages, SliderScrollingMovesTheBindingsAndRaisesTheEvent) {
    ControlWindow w;
    // Static, so that the fill and the callback can use them without captures. They keep their
    // values when the test is run again in one process, which is why they are reset below.
    static int32_t bound = -1;
    static int callbacks = 0;
    bound = -1;
    callbacks = 0;
    int32_t slider = w.Build(kControlSlider, {10, 10, 210, 40}, [](ControlRecord& t) {
        t.ctl.intMin = 0;
        t.ctl.intMax = 10;
        t.ctl.intValue = 4;
        t.ctl.bgColor = 0x102030;
        t.ctl.boundInt = &bound;
        // A function with its argument: the address of the counter is handed back to the callback
        // as its void pointer.
        t.ctl.boundChanged = {[](void* counter) { ++*static_cast<int*>(counter); }, &callbacks};
    });
    ASSERT_GE(slider, 0);
    HWND handle = w.ControlHandle(slider);
    CSliderRecorder recorder;
    ASSERT_TRUE(Engine()->Controls().SliderAttachHandler(slider, &recorder, nullptr));
    int events = w.Events();
    OnGui([&] { SetFocus(handle); });
    CTestDriver::PressKey(VK_RIGHT);  // one line step, then the end of the track on the key's release
    CTestDriver::WaitIdle();
    // Starting from 4, the move reports 5 with 4 before it. By the end of the track 5 is already
    // stored, so that call reports 5 twice.
    std::vector<std::vector<int>> expected{{0, 5, 4}, {1, 5, 5}};
    EXPECT_EQ(recorder.calls, expected);
    CRecordPin record = Engine()->FindControl(slider);
    EXPECT_EQ(record->ctl.position, 5);
    EXPECT_EQ(record->ctl.intValue, 5);
    EXPECT_TRUE(record->ctl.moved);
    EXPECT_TRUE(record->ctl.endTracked);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(callbacks, 2);  // once for the move, once for the end of the track
    EXPECT_GT(w.Events(), events);

    // Answer 0 keeps the engine out: no flags, no binding, no event.
    recorder.answer = kHandlerSkip;
    recorder.calls.clear();
    record->ctl.moved = record->ctl.endTracked = 0;
    events = w.Events();
    CTestDriver::PressKey(VK_RIGHT);
    CTestDriver::WaitIdle();
    // The move and the end of the track still both reach the handler; "skip" only stops what the
    // engine does after each.
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_FALSE(record->ctl.moved);
    EXPECT_EQ(bound, 5);
    // After a skipped move the two differ: the control stands at 6 while the bound variable still
    // holds 5.
    EXPECT_EQ(record->ctl.position, 6);  // the position itself is still kept
    EXPECT_EQ(w.Events(), events);
    Engine()->Controls().SliderAttachHandler(slider, nullptr, nullptr);
}

TEST(ControlMessages, ControlsPaintInTheirRecordsColours) {
    ControlWindow w;
    int32_t own = w.Build(kControlEditBox, {10, 10, 150, 40}, [](ControlRecord& t) {
        t.ctl.bgColor = 0x2080C0;
        t.ctl.textColor = 0xFFFFFF;
    });
    // The record carries the same background as the first edit box, but usesWindowColors overrides
    // it and the system's window colour is painted.
    int32_t plain = w.Build(kControlEditBox, {10, 60, 150, 90}, [](ControlRecord& t) {
        t.ctl.bgColor = 0x2080C0;
        t.ctl.usesWindowColors = 1;
    });
    int32_t list =
        w.Build(kControlListBox, {160, 10, 280, 110}, [](ControlRecord& t) { t.ctl.bgColor = 0x00C000; });
    ASSERT_GE(own, 0);
    ASSERT_GE(plain, 0);
    ASSERT_GE(list, 0);
    // Repainting with the background erased makes the pixels below come from the finished records.
    for (int32_t id : {own, plain, list}) InvalidateRect(w.ControlHandle(id), nullptr, TRUE);
    CTestDriver::WaitIdle();
    EXPECT_EQ(CTestDriver::WindowPixel(w.ControlHandle(own), 100, 10), 0x2080C0u);
    EXPECT_EQ(CTestDriver::WindowPixel(w.ControlHandle(plain), 100, 10), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(CTestDriver::WindowPixel(w.ControlHandle(list), 60, 80), 0x00C000u);
}

TEST(ControlMessages, OwnerDrawnButtonsArePaintedByTheWindow) {
    ControlWindow w;
    int32_t button =
        w.Make(kControlButton, L"ce_MirButton", BS_OWNERDRAW, {20, 20, 120, 60}, [](ControlRecord& t) {
            t.ctl.style = 1;
            t.ctl.bgColor = 0x336699;
            t.ctl.textColor = 0;
            // Make calls SetType before it runs this fill, so the type is already set when the
            // button's own part is written.
            t.button->borderStyle = 1;
        });
    CTestDriver::WaitIdle();
    HWND handle = w.ControlHandle(button);
    // The button is 100 x 40, so (50, 30) lies well inside the face and (50, 0) on its top row.
    EXPECT_EQ(CTestDriver::WindowPixel(handle, 50, 30), 0x336699u);  // the face
    EXPECT_EQ(CTestDriver::WindowPixel(handle, 50, 0), 0xFFFFFFu);   // raised edge
}

TEST(ControlMessages, ShadowSubCodeAttachesOneShadowThatGoesWithTheWindow) {
    int32_t number = NewWindow("", 120, 80);
    HWND hwnd = HandleOf(number);
    CEngineWindow* w = WindowOf(number);
    SendMessageW(hwnd, kEngineMessage, kSubAddShadow, 1);
    ASSERT_NE(w->Shadow(), nullptr);
    CWndShadow* first = w->Shadow();
    // The handle is copied while the shadow exists; after the window is destroyed, the shadow
    // object must no longer be read.
    HWND shadowWindow = first->shadowWindow;
    SendMessageW(hwnd, kEngineMessage, kSubAddShadow, 1);
    EXPECT_EQ(w->Shadow(), first);  // one shadow per window
    EXPECT_TRUE(IsWindow(shadowWindow));
    DestroyEngineWindow(number);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindow(shadowWindow));
}

TEST(ControlMessages, MenuRecordsBelongToLiveWindows) {
    CEngineCore* engine = Engine();
    int32_t number = NewWindow("hidden");
    // The result is 1-based and 0 means refusal; the menu's record is found under menu - 1.
    int32_t menu = engine->Windows().CreateMenuRecord(number - 1);
    ASSERT_GT(menu, 0);
    HMENU handle = engine->Windows().GetMenuHandle(menu);
    EXPECT_NE(handle, nullptr);
    EXPECT_GT(AppendMenuW(handle, MF_STRING, 1, L"item"), 0);  // a menu of the platform
    CRecordPin record = engine->FindControl(menu - 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, kControlMenu);
    EXPECT_EQ(record->menu.window, HandleOf(number));
    // The pin is let go before the window is destroyed, so the test does not hold the record
    // across that.
    record.Release();
    EXPECT_EQ(engine->Windows().CreateMenuRecord(-1), 0);
    EXPECT_EQ(engine->Windows().CreateMenuRecord(menu - 1), 0);  // a menu is no window
    HWND hwnd = HandleOf(number);
    engine->Windows().DestroyControl(number - 1, nullptr);
    // The refusal starts as soon as the control is destroyed, before the message below asks for
    // the window itself to go.
    EXPECT_EQ(engine->Windows().CreateMenuRecord(number - 1), 0);
    SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
    EXPECT_TRUE(engine->FindControl(menu - 1));  // menu records stay
}
