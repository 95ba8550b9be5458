// Control records: the list-box, edit-box and slider creators with their window styles, named
// control groups, destruction and the small by-number operations.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/base/EngineMessage.h"
#include "engine/controls/EngineControls.h"
#include "engine/records/ControlStyleFlags.h"
#include "engine/windows/EngineWindow.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

using Platform::CTestDriver;

// The first call creates the toolkit and registers the record creators; the static initialiser
// makes sure this happens once, however many tests ask. Later calls only fetch the engine.
CEngineCore* RecordsEngine() {
    static bool registered = [] {
        CCorvane::Create();
        CEngineControls::RegisterRecordCreators();
        return true;
    }();
    (void)registered;
    return CCorvane::Current()->engine;
}

class ControlRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // The call returns a number counted from 1, while FindControl takes an id counted from 0,
        // hence the subtraction below.
        number = RecordsEngine()->Windows().CreateWindowFromOptions(0, 50, 50, 320, 240, "records",
                                                                    "noautoupdate");
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which is why TearDown must cope with a null hwnd.
        ASSERT_GT(number, 0);
        CRecordPin record = RecordsEngine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        w = record->win.engineWindow;
        hwnd = record->handle;
    }
    void TearDown() override {
        if (hwnd == nullptr) return;
        // The request goes to the status window because a sent message runs on the thread that
        // owns the receiving window. The window is thus destroyed there and not on the test's
        // thread.
        SendMessageW(RecordsEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
        CTestDriver::WaitIdle();
    }

    // Builds a control of the type on the GUI thread, as the toolkit's creators do; returns its id.
    int32_t Create(int32_t type, uint32_t flags, int width, int height, const char* group = nullptr,
                   void (*prepare)(ControlRecord&) = nullptr) {
        // A template on the stack, not the record itself. The creator reads it and writes the
        // outcome back into id and creationFailed.
        ControlRecord request{};
        // The type has to be set before prepare runs, because SetType makes the part that belongs
        // to the kind. Without it a prepare function writing to r.edit or r.slider would have
        // nothing to write to.
        request.SetType(type);
        request.x = 10;
        request.y = 10;
        request.width = width;
        request.height = height;
        request.window = w;
        request.parentHandle = hwnd;
        request.id = -1;
        request.ctl.styleFlags = flags;
        if (group != nullptr) request.ctl.groupName.Assign(group);
        // Runs after the common fields are filled in, so it can override any of them.
        if (prepare != nullptr) prepare(request);
        // SendMessageW returns after the message has been handled. The address of the local
        // request therefore stays valid throughout, and its id can be read straight afterwards. A
        // posted message would break both.
        SendMessageW(RecordsEngine()->Status().Window(), kEngineMessage, kSubCreate,
                     reinterpret_cast<LPARAM>(&request));
        // The group name assigned above belongs to this template, so it is released here, after
        // the creator has finished reading it.
        request.FreeTexts();
        return request.creationFailed ? -1 : request.id;
    }

    HWND HandleOf(int32_t id) {
        CRecordPin record = RecordsEngine()->FindControl(id);
        return record ? record->handle : nullptr;
    }
    DWORD Style(int32_t id) { return static_cast<DWORD>(GetWindowLongW(HandleOf(id), GWL_STYLE)); }
    DWORD ExStyle(int32_t id) { return static_cast<DWORD>(GetWindowLongW(HandleOf(id), GWL_EXSTYLE)); }

    int32_t number = 0;
    CEngineWindow* w = nullptr;
    // Null means there is no window to destroy. A test that destroys the window itself sets it
    // back to null.
    HWND hwnd = nullptr;
};

TEST_F(ControlRecords, ListBoxStyles) {
    struct Case {
        uint32_t flags;
        DWORD present;
        DWORD absent;
        DWORD exPresent;
    } cases[] = {
        {0, WS_CHILD | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 0, 0},
        {kListNoScrollbar | kListRecessed, WS_CHILD | LBS_NOTIFY, WS_VSCROLL | WS_BORDER, WS_EX_CLIENTEDGE},
        {kListNoBorder, WS_VSCROLL, WS_BORDER, 0},
    };
    // Each row lists the style bits that must all be set and those that must all be clear. Bits in
    // neither list are not checked, so a row states only what its flags are meant to decide.
    for (const Case& c : cases) {
        const int32_t id = Create(kControlListBox, c.flags, 120, 80);
        ASSERT_GE(id, 0);
        EXPECT_EQ(Style(id) & c.present, c.present) << c.flags;
        EXPECT_EQ(Style(id) & c.absent, 0u) << c.flags;
        // Only the client-edge bit is kept and then compared for equality, so a 0 in the table
        // means that the edge must be missing.
        EXPECT_EQ(ExStyle(id) & WS_EX_CLIENTEDGE, c.exPresent) << c.flags;
        EXPECT_TRUE(IsWindowVisible(HandleOf(id)));
        CRecordPin record = RecordsEngine()->FindControl(id);
        // The window's user data must point at the engine's own record and not at the template,
        // which is gone once Create has returned.
        EXPECT_EQ(reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(record->handle, GWLP_USERDATA)),
                  record.get());
        EXPECT_EQ(record->window, w);
        EXPECT_EQ(record->hiddenState, 0);
    }
    // A height below 1 becomes 1.
    const int32_t flat = Create(kControlListBox, 0, 50, 0);
    RECT box{};
    GetWindowRect(HandleOf(flat), &box);
    EXPECT_EQ(box.bottom - box.top, 1);
}

TEST_F(ControlRecords, EditBoxStyles) {
    struct Case {
        uint32_t flags;
        DWORD present;
        DWORD absent;
        DWORD exPresent;
    } cases[] = {
        {0, WS_CHILD | WS_TABSTOP | WS_BORDER, ES_MULTILINE | ES_RIGHT | ES_CENTER, 0},
        {kEditMultiline, ES_MULTILINE | ES_AUTOVSCROLL, WS_VSCROLL, 0},
        {kEditMultiline | kEditVScroll, ES_MULTILINE | WS_VSCROLL, ES_AUTOVSCROLL, 0},
        {kEditPassword | kEditAutoHScroll | kEditWantReturn, ES_PASSWORD | ES_AUTOHSCROLL | ES_WANTRETURN, 0,
         0},
        {kEditHScroll | kEditStartGroup, WS_HSCROLL | WS_GROUP | WS_TABSTOP, 0, 0},
        {kEditTextRight, ES_RIGHT, ES_CENTER, 0},
        {kEditTextCenter, ES_CENTER, ES_RIGHT, 0},
        {kEditNumbers, ES_RIGHT, 0, 0},
        {kEditNumbers | kEditTextLeft, 0, ES_RIGHT | ES_CENTER, 0},
        {kEditThickBorder, 0, WS_BORDER, WS_EX_CLIENTEDGE},
        {kEditThickBorder | kEditNoBorder, 0, WS_BORDER, 0},
        {kEditRecessed, WS_DLGFRAME, WS_BORDER, WS_EX_STATICEDGE},
    };
    // The rows also fix which flag wins: a vertical scroll bar replaces automatic vertical
    // scrolling, number boxes align right unless left is asked for, and no-border beats a thick
    // border.
    for (const Case& c : cases) {
        const int32_t id = Create(kControlEditBox, c.flags, 120, 24);
        ASSERT_GE(id, 0);
        EXPECT_EQ(Style(id) & c.present, c.present) << c.flags;
        EXPECT_EQ(Style(id) & c.absent, 0u) << c.flags;
        // Both edge styles are in the mask, so a row fails when it gets the wrong edge as well as
        // when it gets none.
        EXPECT_EQ(ExStyle(id) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), c.exPresent) << c.flags;
    }
    // A hidden edit box is still created with a window and a valid id; it is just not shown.
    const int32_t hidden = Create(kControlEditBox, kEditHidden, 120, 24);
    EXPECT_FALSE(IsWindowVisible(HandleOf(hidden)));
}

TEST_F(ControlRecords, AnEditBoxOfHeightZeroTakesItsHeightFromTheFont) {
    HFONT big = w->GetFont("Arial,30", nullptr, 1);
    ASSERT_NE(big, nullptr);
    // The prepare argument is a plain function pointer, so the lambda cannot capture. A static
    // variable is how the font gets into it.
    static HFONT font;
    font = big;
    const int32_t id = Create(kControlEditBox, 0, 120, 0, nullptr, [](ControlRecord& r) {
        r.ctl.font = font;
        r.ctl.extraHeight = 4;
    });
    ASSERT_GE(id, 0);
    HDC dc = GetDC(hwnd);
    // The metrics depend on the font selected into the device context. The old font is selected
    // back before the context is released, so the context does not go back still holding this one.
    HGDIOBJ old = SelectObject(dc, big);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // Adjusting an empty rectangle grows it by the borders alone, so its height is exactly what
    // the frame adds for this style.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, Style(id), FALSE, ExStyle(id));
    RECT box{};
    GetWindowRect(HandleOf(id), &box);
    // The height is the font's height, the frame, the extra height of 4 and a fixed 2. With a font
    // height of 34 and a frame of 2 that makes 34 + 2 + 4 + 2 = 42.
    EXPECT_EQ(box.bottom - box.top, metrics.tmHeight + (frame.bottom - frame.top) + 4 + 2);
    EXPECT_GT(box.bottom - box.top, 30);
    CRecordPin record = RecordsEngine()->FindControl(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->height, box.bottom - box.top);  // the record keeps the height it was given
}

TEST_F(ControlRecords, GroupsAreNamedWithoutCaseAndKeepTheirMembersOnce) {
    const int32_t first = w->GetGroupID("Colours", 2, 0);
    // Group ids start at -10000 and count down, which keeps them apart from record ids. The second
    // group made below takes one more, so the third comes out as -10002.
    EXPECT_EQ(first, -10000);
    EXPECT_EQ(w->GetGroupID("COLOURS", 2, 0), first);
    EXPECT_NE(w->GetGroupID("colours", 3, 0), first);  // another kind: another group
    const int32_t any = w->GetGroupID("Sizes", 4, 7);
    EXPECT_EQ(any, -10002);
    // The group was made with kind 4, which accepts any kind. Asking for it with 3 fixes it to 3,
    // so the request with 2 that follows gets a new group.
    EXPECT_EQ(w->GetGroupID("sizes", 3, 0), any);  // a group of any kind takes the first kind named
    EXPECT_NE(w->GetGroupID("sizes", 2, 0), any);

    // Each control joins through the name in its template. The two spellings differ in case, and
    // both must end up in the group made at the start.
    const int32_t a = Create(kControlEditBox, 0, 100, 20, "colours");
    const int32_t b = Create(kControlEditBox, 0, 100, 20, "Colours");
    CRecordPin ra = RecordsEngine()->FindControl(a);
    CRecordPin rb = RecordsEngine()->FindControl(b);
    EXPECT_EQ(ra->ctl.groupId, first);
    EXPECT_EQ(rb->ctl.groupId, first);
    // Controls a and b are the two members. Adding a again returns the count of 2, while 0 stands
    // for a group that was not found under that id and kind.
    EXPECT_EQ(w->AddToGroup(first, ra.get(), 2), 2);  // a member already: the count unchanged
    EXPECT_EQ(w->AddToGroup(first, ra.get(), 3), 0);  // no such group of that kind
    EXPECT_EQ(w->AddToGroup(-4, ra.get(), 2), 0);
    // The value is set only if the control is looked for in a group that exists: 7 is not a group
    // id, so the call fails although b itself is valid.
    EXPECT_FALSE(w->SetGroupMemberValue(7, b, 99));
    EXPECT_TRUE(w->SetGroupMemberValue(first, b, 99));
}

TEST_F(ControlRecords, DestroyingTwiceOrWithAnotherOwnerFails) {
    const int32_t id = Create(kControlListBox, 0, 100, 60);
    ASSERT_GE(id, 0);
    // Only the addresses matter here. They serve as two different owner identities, and the values
    // are never read.
    int owner = 0, stranger = 0;
    {
        CRecordPin record = RecordsEngine()->FindControl(id);
        ASSERT_TRUE(RecordsEngine()->Windows().SetControlCallback(record.get(), &owner, nullptr));
    }
    // The handle is fetched while the id still works. After the destruction FindControl finds
    // nothing for this id, and the handle is the only way left to look at the window.
    HWND control = HandleOf(id);
    // A wrong owner is refused before anything happens, so the control stays visible and the right
    // owner can still destroy it afterwards.
    EXPECT_FALSE(RecordsEngine()->Windows().DestroyControl(id, &stranger));
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(RecordsEngine()->Windows().IsControlOwner(id, &owner));
    EXPECT_TRUE(RecordsEngine()->Windows().DestroyControl(id, &owner));
    EXPECT_FALSE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindow(control));  // hidden, still allocated
    // No owner is given this time, so the failure comes from the id itself: a control that was
    // destroyed once cannot be destroyed again.
    EXPECT_FALSE(RecordsEngine()->Windows().DestroyControl(id, nullptr));
    EXPECT_FALSE(RecordsEngine()->Windows().DestroyControl(-1, nullptr));
    EXPECT_FALSE(RecordsEngine()->Windows().IsControlVisible(id));
    EXPECT_FALSE(RecordsEngine()->FindControl(id));
}

TEST_F(ControlRecords, ControlsGoWithTheirWindowAndTheirIdsThenFail) {
    const int32_t list = Create(kControlListBox, 0, 100, 60);
    const int32_t slider = Create(kControlSlider, 0, 150, 0);
    const int32_t edit = Create(kControlEditBox, 0, 120, 0);
    ASSERT_GE(list, 0);
    ASSERT_GE(slider, 0);
    ASSERT_GE(edit, 0);
    static int deleted = 0;
    // A static keeps its value when the test is repeated in one process, so the count is set back
    // to 0 here.
    deleted = 0;
    // The counter's address is registered as the owner, and the callback adds 1 when a control
    // goes. The pin ends with each pass, so none is held when the window is destroyed.
    for (int32_t id : {list, slider, edit}) {
        CRecordPin record = RecordsEngine()->FindControl(id);
        ASSERT_TRUE(
            RecordsEngine()->Windows().SetControlCallback(record.get(), &deleted, [](void*) { ++deleted; }));
    }
    // The window goes first; its controls get their own WM_DESTROY after it.
    SendMessageW(RecordsEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                 reinterpret_cast<LPARAM>(hwnd));
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    // Exactly 3 means one call for each of the three controls: none was missed and none was told
    // twice.
    EXPECT_EQ(deleted, 3);
    for (int32_t id : {list, slider, edit}) {
        EXPECT_FALSE(RecordsEngine()->FindControl(id)) << id;
        EXPECT_FALSE(RecordsEngine()->Windows().DestroyControl(id, nullptr)) << id;
        EXPECT_FALSE(RecordsEngine()->Windows().IsControlVisible(id)) << id;
    }
    hwnd = nullptr;  // nothing left for TearDown
}

TEST_F(ControlRecords, FloatSlidersMapValuesToTrackPositions) {
    const int32_t id = Create(kControlSlider, 0, 200, 0, nullptr, [](ControlRecord& r) {
        r.ctl.asFloat = 1;
        // Eleven steps over 0 to 2 give the positions 0 to 10, each worth 0.2. The value 0.75 lies
        // at 3.75 on that scale and is cut down to position 3.
        r.ctl.steps = 11;
        r.ctl.min = 0.0;
        r.ctl.max = 2.0;
        r.ctl.value = 0.75;
        // Position 5 would work out as 1.0. Because it is the default position, the slider returns
        // the default value 1.01 instead, so a default that falls between two steps is not rounded
        // away.
        r.ctl.defaultPosition = 5;
        r.ctl.defaultValue = 1.01;
    });
    ASSERT_GE(id, 0);
    CRecordPin record = RecordsEngine()->FindControl(id);
    EXPECT_EQ(record->ctl.position, 3);  // trunc(0.75 / 2 * 10)
    EXPECT_EQ(SendMessageW(record->handle, TBM_GETRANGEMAX, 0, 0), 10);
    RECT box{};
    GetWindowRect(record->handle, &box);
    // Made 25 high, then fitted to its thumb (less the thumb offset); created with height 0, a
    // horizontal slider also carries TBS_VERT.
    EXPECT_GT(box.bottom - box.top, 0);
    EXPECT_LT(box.bottom - box.top, 25);
    EXPECT_EQ(Style(id) & TBS_VERT, DWORD(TBS_VERT));

    struct Case {
        int position;
        double value;
    } cases[] = {{10, 2.0}, {12, 2.0}, {0, 0.0}, {-3, 0.0}, {4, 0.8}, {5, 1.01}};
    // Positions outside the track are brought to its ends first: 12 counts as 10 and gives 2.0, -3
    // counts as 0 and gives 0.0. The result is written into the record, where the next line reads
    // it.
    for (const Case& c : cases) {
        EXPECT_TRUE(SliderValueFromPosition(*record.get(), c.position));
        EXPECT_DOUBLE_EQ(record->ctl.value, c.value) << c.position;
    }

    const int32_t vertical = Create(kControlSlider, kSliderPlacedBottomRight, 0, 150, nullptr,
                                    [](ControlRecord& r) { r.ctl.vertical = 1; });
    EXPECT_EQ(Style(vertical) & (TBS_VERT | TBS_LEFT | TBS_AUTOTICKS),
              DWORD(TBS_VERT | TBS_LEFT | TBS_AUTOTICKS));
    GetWindowRect(HandleOf(vertical), &box);
    // The width was given as 0, so a vertical slider takes 25 for it.
    EXPECT_EQ(box.right - box.left, 25);
}

TEST_F(ControlRecords, EachRecordCarriesOnlyThePartOfItsOwnKind) {
    // The lambda can write through r.edit because the type was set before it ran. The value 5 is
    // looked up in the finished record further down.
    const int32_t edit =
        Create(kControlEditBox, 0, 100, 24, nullptr, [](ControlRecord& r) { r.edit->intMin = 5; });
    const int32_t slider = Create(kControlSlider, 0, 200, 0, nullptr, [](ControlRecord& r) {
        r.ctl.steps = 11;
        r.slider->wrap = 1;
    });
    // A part of another kind put into a template does not reach the record.
    const int32_t list = Create(kControlListBox, 0, 100, 80, nullptr, [](ControlRecord& r) {
        r.slider.Make();  // not a list box's: dropped
    });
    struct Case {
        int32_t id;
        bool button, edit, slider;
    } cases[] = {
        {number - 1, false, false, false},
        {edit, false, true, false},
        {slider, false, false, true},
        {list, false, false, false},
    };
    // The first row is the window's own record, which has none of the three parts. The list box
    // row shows that the slider part added by hand was left behind when the record was made.
    for (const Case& c : cases) {
        CRecordPin record = RecordsEngine()->FindControl(c.id);
        ASSERT_TRUE(record) << c.id;
        EXPECT_EQ(static_cast<bool>(record->button), c.button) << c.id;
        EXPECT_EQ(static_cast<bool>(record->edit), c.edit) << c.id;
        EXPECT_EQ(static_cast<bool>(record->slider), c.slider) << c.id;
    }
    // The part's contents come across from the template to the record, not just the fact that
    // there is one.
    EXPECT_EQ(RecordsEngine()->FindControl(edit)->edit->intMin, 5);
    EXPECT_EQ(RecordsEngine()->FindControl(slider)->slider->wrap, 1);

    // A copy of a template has a part of its own: the record and its template change apart.
    ControlRecord request{};
    request.SetType(kControlButton);
    request.button->opacity = 7;
    // Copying a template has to copy the part behind the pointer too. With a shared part, the 9
    // written to the copy would also replace the 7 in the original.
    ControlRecord copy = request;
    ASSERT_TRUE(copy.button);
    EXPECT_NE(copy.button.get(), request.button.get());
    copy.button->opacity = 9;
    EXPECT_EQ(request.button->opacity, 7);
    // Assigning an empty template drops the part the copy had; a leftover button part would
    // contradict the new type.
    copy = ControlRecord{};
    EXPECT_FALSE(copy.button);
    // Changing the type exchanges the parts: the button part goes and a slider part takes its
    // place, so a template can be used again for another kind.
    request.SetType(kControlSlider);
    EXPECT_FALSE(request.button);
    EXPECT_TRUE(request.slider);
}

TEST_F(ControlRecords, SizingToAnEmptyTextMeasuresASample) {
    const int32_t id = Create(kControlListBox, 0, 10, 10);
    CRecordPin record = RecordsEngine()->FindControl(id);
    record->ctl.marginX = 4;
    // The list box was given no text. Measuring nothing would give a width of 0, so the sample
    // "abcef" is measured in its place, and the lines below repeat that measurement.
    ASSERT_TRUE(RecordsEngine()->Controls().SizeControlToText(record.get(), false, nullptr));
    HDC dc = GetDC(hwnd);
    SIZE sample{};
    GetTextExtentPoint32W(dc, L"abcef", 5, &sample);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(hwnd, dc);
    RECT frame{0, 0, 0, 0};
    // An empty rectangle again gives the frame alone. The border is in the style because a list
    // box made with no flags has one.
    AdjustWindowRect(&frame, WS_CHILD | WS_VISIBLE | WS_BORDER, FALSE);
    // The width is the margin, the sample, the frame and one widest character. With a sample of
    // 35, a frame of 2 and a widest character of 14 that is 4 + 35 + 2 + 14 = 55.
    EXPECT_EQ(record->width, 4 + sample.cx + (frame.right - frame.left) + metrics.tmMaxCharWidth);
    EXPECT_EQ(record->ctl.sizedWidth, record->width);

    // A fixed width replaces the whole sum: the result is 77 whatever the text, margin or frame
    // would have given.
    record->ctl.fixedWidth = 77;
    RecordsEngine()->Controls().SizeControlToText(record.get(), false, nullptr);
    EXPECT_EQ(record->width, 77);
}

TEST(ControlRecordLeaks, WindowsWithControlsLeaveNoGdiObjectsBehind) {
    // Warm-up: the engine's default fonts and the first window's one-time objects.
    auto makeWindow = [] {
        const int32_t number =
            RecordsEngine()->Windows().CreateWindowFromOptions(0, 50, 50, 200, 120, "leak", "");
        CRecordPin record = RecordsEngine()->FindControl(number - 1);
        // Both return statements of the lambda must have the same type. A bare nullptr would not
        // match the HWND returned at the end, so it is cast.
        if (!record) return static_cast<HWND>(nullptr);
        for (int32_t type : {kControlEditBox, kControlListBox, kControlSlider}) {
            ControlRecord request{};
            request.SetType(type);
            request.x = 10;
            request.y = 10 + 30 * (type % 3);
            request.width = 120;
            request.height = type == kControlSlider ? 0 : 24;
            request.window = record->win.engineWindow;
            request.parentHandle = record->handle;
            request.id = -1;
            // A background colour gives the controls a reason to need a brush, one of the GDI
            // objects this test counts.
            request.ctl.bgColor = 0x203040;
            SendMessageW(RecordsEngine()->Status().Window(), kEngineMessage, kSubCreate,
                         reinterpret_cast<LPARAM>(&request));
            request.FreeTexts();
            EXPECT_FALSE(request.creationFailed);
        }
        return record->handle;
    };
    auto destroy = [](HWND hwnd) {
        SendMessageW(RecordsEngine()->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
    };
    // One window is made and destroyed before the count is taken. Otherwise objects that are
    // created once and kept would look like a leak.
    destroy(makeWindow());
    CTestDriver::WaitIdle();

    const size_t before = CTestDriver::LiveGdiObjects();
    // Forty batches of 50 make 2000 windows with 6000 controls, so a single object lost per
    // control would show up as 6000 too many.
    for (int batch = 0; batch < 40; ++batch) {
        std::vector<HWND> windows;
        for (int i = 0; i < 50; ++i) windows.push_back(makeWindow());
        CTestDriver::WaitIdle();  // painted: the edit and list boxes have asked for their brushes
        for (HWND hwnd : windows) destroy(hwnd);
        // Destruction has to be finished before the next batch starts and before the final count,
        // or objects still on their way out would be counted as left behind.
        CTestDriver::WaitIdle();
    }
    EXPECT_EQ(CTestDriver::LiveGdiObjects(), before);
}

}  // namespace
}  // namespace Corv
