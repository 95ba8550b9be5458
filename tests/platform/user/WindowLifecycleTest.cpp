/*
 * Checks how windows come into being, carry data and end, by calling the window API and comparing
 * the results with the messages that the recording procedure logged. The fixture hands a test an
 * empty log and no answers; a test may then put a callback in Answers() to watch or refuse a
 * message. Those callbacks hold references to locals of the test, which works because TearDown
 * drops them before it destroys the remaining windows. A window made without Make() has to be
 * added to m_windows, or be gone by the end of the test, for the cleanup to be complete.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"

using namespace CorvTest;

namespace {

class Lifecycle : public WindowTest {};

TEST_F(Lifecycle, CreationSendsItsMessagesInOrderBeforeReturning) {
    int param = 5;
    // Starts at -1 because 0 is the expected value: if WM_CREATE never came, the check below would
    // fail instead of passing by accident.
    LONG_PTR userDataInCreate = -1;
    void* paramInCreate = nullptr;
    Answers() = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            userDataInCreate = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
            paramInCreate = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        }
        return std::nullopt;
    };
    HWND hwnd = CreateWindowExW(0, RecorderClass(), L"made", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                100, nullptr, nullptr, nullptr, &param);
    // Stored before the assertion can leave the test. A null handle does no harm here, since
    // TearDown asks IsWindow first.
    m_windows.push_back(hwnd);
    ASSERT_NE(hwnd, nullptr);
    // The list only filters. The order comes from the log, and other messages sent in between are
    // ignored.
    EXPECT_EQ(Log().Messages(hwnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    // The creation parameter travels in the CREATESTRUCTW only; nothing puts it in the user data
    // slot unless the window procedure does so.
    EXPECT_EQ(userDataInCreate, 0);
    EXPECT_EQ(paramInCreate, &param);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    wchar_t title[16];
    // The returned length leaves out the terminator, so "made" gives 4.
    EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 4);
    EXPECT_STREQ(title, L"made");
}

TEST_F(Lifecycle, RefusedCreationGivesNullAndEndsTheWindow) {
    // One way to refuse creation: the message, the answer that refuses it, and the destruction
    // messages that must follow. A window refused at WM_NCCREATE gets no WM_DESTROY, while one
    // refused at WM_CREATE gets both.
    struct Case {
        UINT refuse;
        LRESULT answer;
        std::vector<UINT> ending;
    };
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        Log().Clear();
        Answers() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == c.refuse) return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(MakeWindow(WS_POPUP), nullptr);
        // Creation returned null, so the log is the only source for the handle of the window that
        // briefly existed. The log was cleared for this round, so its first entry belongs to that
        // window.
        auto all = Log().All();
        ASSERT_FALSE(all.empty());
        EXPECT_FALSE(IsWindow(all.front().hwnd));
        EXPECT_EQ(Log().Messages(nullptr, {WM_DESTROY, WM_NCDESTROY}), c.ending);
    }
}

TEST_F(Lifecycle, DestroyGoesOwnedFirstThenParentsBeforeChildrenThenNcDestroyChildrenFirst) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW);
    HWND child1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child1);
    HWND child2 = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, parent);
    // For a WS_POPUP window the parent argument names an owner. It is therefore destroyed ahead of
    // the parent's own WM_DESTROY and not among the children.
    HWND owned = Make(WS_POPUP, 0, 0, 50, 50, parent);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    Log().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // Handles are kept beside the messages because the order between windows is what counts here,
    // and Messages() would drop them.
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& e : Log().All()) {
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY) order.emplace_back(e.hwnd, e.message);
    }
    // The owned window ends completely first. WM_DESTROY then runs downwards through parent,
    // child1, grandchild, child2, and WM_NCDESTROY runs back up, with grandchild before child1 and
    // the parent last.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY},      {owned, WM_NCDESTROY},  {parent, WM_DESTROY},       {child1, WM_DESTROY},
        {grandchild, WM_DESTROY}, {child2, WM_DESTROY},   {grandchild, WM_NCDESTROY}, {child1, WM_NCDESTROY},
        {child2, WM_NCDESTROY},   {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child1, grandchild, child2, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Lifecycle, OnlyTheOwnerThreadDestroysAndAThreadsWindowsEndWithIt) {
    HWND survivor = nullptr;
    // The join makes sure the creating thread has ended before the handle is tested. MakeWindow is
    // used because this window needs no entry in m_windows.
    std::thread([&] { survivor = MakeWindow(WS_POPUP); }).join();
    EXPECT_FALSE(IsWindow(survivor));

    HWND mine = Make(WS_POPUP);
    std::thread([&] {
        EXPECT_FALSE(DestroyWindow(mine));
        // The last error is kept per thread, so it has to be read on the thread whose call failed.
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }).join();
    EXPECT_TRUE(IsWindow(mine));
}

LRESULT g_subclassCalls = 0;
WNDPROC g_previous = nullptr;
// Counts WM_APP alone, so that other messages reaching the window cannot disturb the number, and
// hands everything on to g_previous. A window procedure is a plain function and captures nothing,
// hence the globals.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++g_subclassCalls;
    return CallWindowProcW(g_previous, hwnd, message, wParam, lParam);
}

TEST_F(Lifecycle, SubclassingThroughTheProcedureSlotChainsToTheSavedProcedure) {
    HWND hwnd = Make(WS_POPUP);
    g_subclassCalls = 0;
    // The call returns the procedure it replaces, and SubclassProc needs that value before the
    // next message reaches the window.
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_previous, &RecordingProc);
    SendMessageW(hwnd, WM_APP, 0, 0);
    EXPECT_EQ(g_subclassCalls, 1);
    EXPECT_EQ(Log().Of(hwnd, WM_APP).size(), 1u);  // the original procedure saw it too
    // With the saved procedure back in the slot, the second WM_APP bypasses SubclassProc and the
    // count stays at 1.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    SendMessageW(hwnd, WM_APP, 0, 0);
    EXPECT_EQ(g_subclassCalls, 1);
}

WNDPROC g_baseProc = nullptr;
int g_superCalls = 0;
// Already runs for the creation messages, so g_baseProc must be set before the first window of the
// derived class is made.
LRESULT SuperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) ++g_superCalls;
    return CallWindowProcW(g_baseProc, hwnd, message, wParam, lParam);
}

TEST_F(Lifecycle, SuperclassingUsesTheBaseClassInformation) {
    WNDCLASSW base{};
    ASSERT_TRUE(GetClassInfoW(reinterpret_cast<HINSTANCE>(0x1234), L"corvtestRECORDER",
                              &base));  // any instance, any case
    EXPECT_EQ(base.lpfnWndProc, &RecordingProc);
    g_baseProc = base.lpfnWndProc;
    // Copying keeps the rest of the base class, such as its extra window bytes, on which the base
    // procedure might rely.
    WNDCLASSW super = base;
    super.lpfnWndProc = SuperProc;
    super.style |= CS_DBLCLKS;
    super.lpszClassName = L"CorvTestSuper";
    ASSERT_TRUE(RegisterClassW(&super));
    EXPECT_FALSE(RegisterClassW(&super));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND hwnd =
        CreateWindowExW(0, L"CorvTestSuper", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(g_superCalls, 1);
    EXPECT_EQ(Log().Of(hwnd, WM_CREATE).size(), 1u);
    EXPECT_FALSE(UnregisterClassW(L"CorvTestSuper", nullptr));  // still has a window
    // The window has to go before the class can be unregistered.
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassW(L"CorvTestSuper", nullptr));
}

TEST_F(Lifecycle, NarrowCreationAndInjectedFailures) {
    // The title is UTF-8: the bytes c3 a9 form one character, so five bytes become four wide
    // characters. The class name matches although its case differs.
    HWND narrow = CreateWindowExA(0, "corvtestrecorder", "Caf\xc3\xa9", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(narrow, nullptr);
    m_windows.push_back(narrow);
    wchar_t title[8];
    GetWindowTextW(narrow, title, 8);
    EXPECT_STREQ(title, L"Caf\u00e9");
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A WS_CHILD window cannot be made without a parent.
    EXPECT_EQ(
        CreateWindowExW(0, RecorderClass(), L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);

    // The argument is the number of calls to fail: the next creation is refused and the one after
    // it works again. Thread creation below follows the same pattern.
    Corv::Platform::CTestDriver::FailWindowCreation(1);
    EXPECT_EQ(MakeWindow(WS_POPUP), nullptr);
    HWND after = Make(WS_POPUP);
    EXPECT_NE(after, nullptr);
    Corv::Platform::CTestDriver::FailThreadCreation(1);
    EXPECT_EQ(CreateThread(
                  nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr),
              nullptr);
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST_F(Lifecycle, WindowDataSlots) {
    HWND hwnd = Make(WS_POPUP);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 1234);
    // The slot at offset 8 takes bytes 8 to 15, the last that fit in 16. At offset 12 it would
    // reach byte 19, which is why that read fails below.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, -5), 0);  // class extra bytes: 16
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), -5);
    // A result of 0 may be a stored value or a failure, so the last error is cleared first to tell
    // them apart.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 12), 0);  // past the extra bytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
}

TEST_F(Lifecycle, TextInUtf8IsCutOnCharacterBoundaries) {
    HWND hwnd = Make(WS_POPUP);
    ASSERT_TRUE(SetWindowTextA(hwnd, "Caf\xc3\xa9!"));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 5);
    wchar_t wide[8];
    GetWindowTextW(hwnd, wide, 8);
    EXPECT_STREQ(wide, L"Caf\u00e9!");
    struct Case {
        int size;
        const char* expected;
    };
    // The size counts bytes including the terminator. Size 5 leaves room for 4 bytes, which would
    // split the two-byte character after "Caf", so it is dropped whole; size 6 has room for it.
    for (const Case& c : {Case{8, "Caf\xc3\xa9!"}, Case{5, "Caf"}, Case{6, "Caf\xc3\xa9"}, Case{1, ""}}) {
        char buffer[8];
        int n = GetWindowTextA(hwnd, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        EXPECT_EQ(n, static_cast<int>(strlen(c.expected)));
    }
}

}  // namespace

namespace {

// A program may ask for a window far larger than memory allows; the window is made with the size
// asked for and stays drawable, and a resize to such a size later doesn't end the program either.
TEST_F(Lifecycle, AWindowFarLargerThanMemoryIsMadeAndStaysDrawable) {
    // At four bytes a pixel this area would need 40 GB.
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100000, 100000);
    m_windows.push_back(hwnd);
    ASSERT_NE(hwnd, nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 100000);
    // Fill covers at most 4000 x 4000 pixels from the top left corner, so the sampled points must
    // lie within that area.
    Fill(hwnd, RGB(10, 200, 30));
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 200, 30));
    ReleaseDC(hwnd, dc);

    EXPECT_TRUE(MoveWindow(hwnd, 0, 0, 2000000, 300000, TRUE));
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 2000000);
    // A different colour from the first, so pixels left over from before the resize cannot satisfy
    // the check.
    Fill(hwnd, RGB(1, 2, 3));
    dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 40, 40), RGB(1, 2, 3));
    ReleaseDC(hwnd, dc);
}

}  // namespace
