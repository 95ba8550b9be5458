// CWindow's lifecycle: the creation forms, binding, the shared empty window, handlers, the clean-up
// list, closing and destruction (also by the engine), and the window lock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../WindowTestSupport.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"
#include "window/WindowLink.h"

namespace CorvTest {
namespace {

using namespace Corv;

// Takes windows through creation, handler changes, closing and destruction, and checks what the
// CWindow object still answers at each stage. Three endings are kept apart: CloseWindow hides the
// window and leaves the object and its live token in place, DestroyEngineWindow on the handle
// turns the token false, and deleting the object hides the window and takes its control out of the
// engine. Tests therefore fetch handles, numbers and tokens before the step that may free the
// object, and ask those afterwards. A creation that is refused yields the shared empty window
// instead of null, so its calls can be made and must report failure. The later tests replace the
// service hooks for a while and run the two locks against other threads.
class Lifecycle : public WindowTest {};

// Counts the events a window delivers. The count is atomic because the test's thread reads it
// while events may be arriving on the GUI thread.
class CountingHandler : public CWindowHandler {
public:
    std::atomic<int> events{0};
    int OnEvent() override {
        events.fetch_add(1);
        return kHandlerNormal;
    }
};

TEST_F(Lifecycle, TopLevelWindowIsBoundWithItsSystemMenuItems) {
    CWindow* w = Open();
    ASSERT_TRUE(w->isValid());
    // A closed or refused window reports number 0, so a bound one has to lie above that.
    EXPECT_GT(w->GetWindowIndex(), 1);
    EXPECT_NE(w->GetHDC(), nullptr);
    EXPECT_EQ(w->GetParentWindow(), nullptr);
    EXPECT_EQ(w->GetControlID(), -1);
    EXPECT_STREQ(w->GetName(), "");

    const auto items = CTestDriver::ListMenu(GetSystemMenu(w->GetWindowHandle(), FALSE));
    // This has to stop the test: with fewer than four items, n - 4 below would wrap round as an
    // unsigned number and index far outside the list.
    ASSERT_GE(items.size(), 4u);
    const size_t n = items.size();
    // The entries are counted from the end because the system's own items come first in this menu.
    // The expected tail is a separator, then 16, 48 and 32, so the ids do not rise with the
    // position.
    EXPECT_TRUE(items[n - 4].separator);
    EXPECT_EQ(items[n - 3].id, 16u);
    EXPECT_EQ(items[n - 3].text, L"About Corvane Alpha Version (personal)");
    EXPECT_EQ(items[n - 2].id, 48u);
    EXPECT_EQ(items[n - 1].id, 32u);
    EXPECT_EQ(items[n - 1].text, L"Terminate Process (for non-responsive program)");
}

TEST_F(Lifecycle, IdAndNameComeFromTheKeywords) {
    CWindow* w = NewWindow(Host(), 10, 10, 120, 80, "named", kw::ID(42) + kw::Name("panel"));
    Track(w);
    ASSERT_TRUE(w->isValid());
    EXPECT_EQ(w->GetControlID(), 42);
    EXPECT_STREQ(w->GetName(), "panel");

    // The text form takes its options as one string. With "hidden" the window is still valid and
    // bound; it just isn't visible.
    CWindow* fromText = NewWindowFromText(Host(), 10, 10, 120, 80, "text form", "hidden");
    Track(fromText);
    ASSERT_TRUE(fromText->isValid());
    EXPECT_FALSE(IsWindowVisible(fromText->GetWindowHandle()));
}

TEST_F(Lifecycle, ChildrenOfTheMainWindowCountAsOpenUnlessNonPrimary) {
    // The engine makes this window directly and hands back its number. MakeMainWindow then puts a
    // CWindow object on that number, which is how the test gets a second main window beside the
    // host's.
    const int32_t number =
        Host()->GetEngine()->Windows().CreateWindowFromOptions(1, 0, 0, 20, 20, "main", "hide");
    CWindow* mainWindow = MakeMainWindow(Host(), number);
    Track(mainWindow);
    ASSERT_TRUE(mainWindow->IsMainWindow());
    CWindow* counted = mainWindow->NewChildWindow(0, 0, 50, 50, "counted");
    Track(counted);
    ckw nonPrimary;
    // The keyword is built by hand from its id, with the lambda storing the value true in the
    // node. It is then passed like any other option.
    ckw::Init(nonPrimary, static_cast<int>(kwId::NonPrimary), [](ckw& node) { node.Store(true); });
    CWindow* uncounted = mainWindow->NewChildWindow(0, 0, 50, 50, "not counted", nonPrimary);
    Track(uncounted);
    EXPECT_TRUE(counted->GetWindowData()->CloseState().CountsAsPrimary());
    EXPECT_FALSE(uncounted->GetWindowData()->CloseState().CountsAsPrimary());
}

TEST_F(Lifecycle, RefusedCreationGivesTheSharedEmptyWindow) {
    // Makes the creation that follows fail, so the refusal path runs without exhausting real
    // resources.
    CTestDriver::FailWindowCreation(1);
    CWindow* refused = NewWindow(Host(), 10, 10, 100, 100, "refused");
    EXPECT_EQ(refused, &EmptyWindow());
    EXPECT_FALSE(refused->isValid());
    EXPECT_EQ(refused->GetWindowIndex(), 0);
    EXPECT_FALSE(refused->Write("nothing"));
    // The wait has to return a result at once; if it blocked on a window that doesn't exist, the
    // test would hang here.
    EXPECT_EQ(refused->WaitforEvent(), 4);

    // The empty window is never a usable parent.
    EXPECT_EQ(EmptyWindow().ChildWindow(0, 0, 50, 50), &EmptyWindow());
    EXPECT_EQ(EmptyWindow().NewChildWindow(0, 0, 50, 50, "child"), &EmptyWindow());
}

TEST_F(Lifecycle, NegativeAndZeroSizesStillGiveUsableWindows) {
    // Each value serves as both width and height, for the window and again for its child, and the
    // positions are negative too. Creation must not refuse such sizes, and writing or clearing
    // must work on the result.
    for (int size : {-50, 0}) {
        SCOPED_TRACE(size);
        CWindow* w = NewWindow(Host(), -20, -20, size, size, "sizes");
        Track(w);
        ASSERT_TRUE(w->isValid());
        EXPECT_TRUE(w->Write("text"));
        w->Cls(RgbColor{1, 2, 3});
        CWindow* child = w->ChildWindow(-10, -10, size, size, kw::Center(true) + kw::Transparent(true));
        Track(child);
        EXPECT_TRUE(child->isValid());
        // Either outcome is accepted: the background is taken from the parent, or the child has no
        // bitmap to take it into.
        EXPECT_TRUE(child->UpdateBgFromParent(true) || child->GetWindowBitmap().isEmpty());
    }
}

TEST_F(Lifecycle, ChildWindowsKnowTheirParentAndAreCentredWhenAsked) {
    CWindow* parent = Open(300, 200);
    CWindow* child = parent->NewChildWindow(5, 5, 80, 60, "pop-up", kw::Child(true));
    Track(child);
    ASSERT_TRUE(child->isValid());
    // The parent is checked on both sides, as the CWindow object and as the system's own parent
    // handle, since the two links could disagree.
    EXPECT_EQ(child->GetParentWindow(), parent);
    EXPECT_EQ(::GetParent(child->GetWindowHandle()), parent->GetWindowHandle());

    CWindow* framed = parent->ChildWindow(
        0, 0, 100, 40, kw::Center(true) + kw::bgColor(RgbColor{200, 30, 40}) + kw::Border(true));
    Track(framed);
    ASSERT_TRUE(framed->isValid());
    EXPECT_TRUE(IsWindowVisible(framed->GetWindowHandle()));
    // Centring overrides the 0, 0 passed above. For a 100 by 40 child in a 300 by 200 parent the
    // corner is x = (300 - 100) / 2 = 100 and y = (200 - 40) / 2 = 80.
    const POINT at = ControlRecord::PositionOf(framed->GetWindowData()->Record());
    EXPECT_EQ(at.x, (300 - 100) / 2);
    EXPECT_EQ(at.y, (200 - 40) / 2);
    const auto shown = Shown(framed);
    // The point 50, 20 is the middle of the 100 by 40 child, well away from the border, so it
    // shows the background colour.
    EXPECT_TRUE(Near(At(shown, 50, 20), RGB(200, 30, 40)));

    // A label keyword gives the framed window its title label.
    CWindow* labelled = parent->ChildWindow(20, 120, 100, 40, kw::Label("Panel"));
    Track(labelled);
    ASSERT_TRUE(labelled->isValid());
    EXPECT_NE(labelled->GetExtras()->label, nullptr);
    EXPECT_EQ(framed->GetExtras()->label, nullptr);
}

TEST_F(Lifecycle, TransparentChildCapturesTheParentsPixels) {
    CWindow* parent = Open(200, 150);
    // The parent is filled before the child exists, so that there is a known colour to capture at
    // creation.
    parent->Cls(RgbColor{10, 120, 200});
    CWindow* child = parent->ChildWindow(20, 30, 60, 40, kw::Transparent(true));
    Track(child);
    ASSERT_TRUE(child->isValid());
    const auto shown = Shown(child);
    EXPECT_TRUE(Near(At(shown, 30, 20), RGB(10, 120, 200)));
    // Its clears show the captured pixels again.
    child->Cls(-1, -1);
    EXPECT_TRUE(Near(At(Shown(child), 5, 5), RGB(10, 120, 200)));
}

TEST_F(Lifecycle, CleanupCallbacksRunOnceEachNewestFirst) {
    // Static, so that the lambda below can use it without a capture and still pass as a plain
    // callback. It outlives one run of the test, hence the clear before use.
    static std::vector<int> order;
    order.clear();
    int a = 1, b = 2;
    auto note = [](void* object) { order.push_back(*static_cast<int*>(object)); };
    CWindow* w = Open();
    EXPECT_TRUE(w->RegisterCleanup(&a, note));
    EXPECT_TRUE(w->RegisterCleanup(&b, note));
    EXPECT_TRUE(w->RegisterCleanup(&a, note));  // already listed: nothing changes
    DestroyEngineWindow(w->GetWindowHandle());
    // a was registered first and b second, so b's 2 comes before a's 1. Listing a again neither
    // runs it twice nor makes it the newest, which would have given 1 before 2.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(Lifecycle, ClosingHidesAndEndsTheWindowButKeepsTheObject) {
    CWindow* w = Open();
    // Fetched before the close, so that visibility can be asked of the system without going
    // through the closed object.
    HWND hwnd = w->GetWindowHandle();
    ASSERT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(w->CloseWindow());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The second close finds nothing left to close and says so, where the first returned true.
    EXPECT_FALSE(w->CloseWindow());
    EXPECT_EQ(w->GetWindowIndex(), 0);
    EXPECT_FALSE(w->Write("after close"));
    EXPECT_TRUE(w->isValid());  // isValid looks at number, engine and data only
    // The token follows the object and not the window: the object is still there to be called, so
    // it stays true.
    EXPECT_TRUE(w->GetLiveToken()->load());
}

// A child hidden or closed while its parent is hidden stays hidden when the parent is shown again.
TEST_F(Lifecycle, AChildHiddenUnderAHiddenParentStaysHidden) {
    CWindow* parent = Open(300, 200);
    CWindow* hidden = parent->NewChildWindow(5, 5, 80, 60, "hidden", kw::Child(true));
    CWindow* closed = parent->NewChildWindow(100, 5, 80, 60, "closed", kw::Child(true));
    // The control case: it is left alone while the parent is hidden, and its return proves that
    // showing the parent does bring children back. Without it, the two that stay hidden would
    // prove little.
    CWindow* kept = parent->NewChildWindow(200, 5, 80, 60, "kept", kw::Child(true));
    for (CWindow* child : {hidden, closed, kept}) {
        Track(child);
        ASSERT_TRUE(child->isValid());
    }
    // The order matters. Once the parent is hidden, IsWindowVisible is false for its children
    // whatever their own state, so the hide and the close below must act on the child's own state
    // and not skip the work because the child already looks hidden.
    ASSERT_TRUE(parent->Show(false));
    EXPECT_TRUE(hidden->Show(false));
    EXPECT_TRUE(closed->CloseWindow());
    ASSERT_TRUE(parent->Show(true));
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindowVisible(hidden->GetWindowHandle()));
    EXPECT_FALSE(IsWindowVisible(closed->GetWindowHandle()));
    EXPECT_TRUE(IsWindowVisible(kept->GetWindowHandle()));
}

TEST_F(Lifecycle, AWindowLinkSeesTheWindowOpenUntilItIsClosedOrGone) {
    EXPECT_TRUE(WindowLink().IsOpen());  // no window: nothing to be closed
    CWindow* closed = Open();
    // The link is made while the window is open and asked again after the close, so it has to
    // follow the window's state and not remember the first answer.
    const WindowLink toClosed(closed);
    EXPECT_TRUE(toClosed.IsOpen());
    ASSERT_TRUE(closed->CloseWindow());
    EXPECT_FALSE(toClosed.IsOpen());
    // A destroyed window is never read again (its object is freed).
    CWindow* gone = Open();
    const WindowLink toGone(gone);
    DestroyEngineWindow(gone->GetWindowHandle());
    EXPECT_FALSE(toGone.IsOpen());
    // A link to the empty window counts as closed, unlike the link to no window at all at the top
    // of this test.
    EXPECT_FALSE(WindowLink(&EmptyWindow()).IsOpen());
}

TEST_F(Lifecycle, DestroyingTheParentDeletesTheChildObject) {
    CWindow* parent = Open();
    CWindow* child = parent->ChildWindow(10, 10, 50, 50);
    ASSERT_TRUE(child->isValid());
    // Both tokens are fetched before the destruction, because afterwards the objects are gone and
    // the tokens are all that may be asked.
    auto childAlive = child->GetLiveToken();
    auto parentAlive = parent->GetLiveToken();
    // Just the parent's handle is destroyed. The system takes child windows down with their
    // parent, and the child's object has to end along with its window.
    DestroyEngineWindow(parent->GetWindowHandle());
    EXPECT_FALSE(childAlive->load());
    EXPECT_FALSE(parentAlive->load());
}

// The waiting calls hold their window (CHold) on the caller's thread while the GUI thread may
// destroy it: the object stays whole, with all it keeps, until the hold ends, and a call under way
// finishes on it (the sanitizer builds check the calls against the destruction).
TEST_F(Lifecycle, AHeldWindowStaysWholeWhileTheGuiThreadDestroysIt) {
    for (int round = 0; round < 40; ++round) {
        CWindow* w = NewWindow(Host(), 80, 80, 200, 120, "held");
        ASSERT_TRUE(w->isValid());
        const auto alive = w->GetLiveToken();
        // Set once the hold is in place. The destruction below waits for it, since without a hold
        // the object could be freed before the other thread first touches it.
        std::atomic<bool> holding{false};
        std::thread caller([&] {
            CWindow::CHold hold(*w);
            holding = true;
            while (alive->load()) w->Write("x");
        });
        while (!holding.load()) std::this_thread::yield();
        // Shifts the moment of destruction against the writing loop: round % 8 gives waits of 0,
        // 50, 100 and so on up to 350 microseconds, and over 40 rounds each wait is tried five
        // times.
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 8)));
        DestroyEngineWindow(w->GetWindowHandle());
        // The caller's loop ends when the token turns false, and it still has its hold then. So
        // the token must fall without waiting for the hold to end, or this join would never
        // return.
        caller.join();
    }
}

TEST_F(Lifecycle, ARetargetedObjectLetsGoOfItsFormerWindow) {
    CWindow* parent = Open();
    CWindow* target = parent->ChildWindow(0, 0, 40, 40);
    ASSERT_TRUE(target->isValid());
    HWND first = target->GetWindowHandle();
    // Given an existing object, this form binds the new window to it and returns the same pointer
    // instead of making another object.
    EXPECT_EQ(parent->NewChildWindow(target, 50, 50, 40, 40, "second", kw::Child(true)), target);
    Track(target);
    ASSERT_TRUE(target->isValid());
    EXPECT_NE(target->GetWindowHandle(), first);
    auto alive = target->GetLiveToken();
    // The former window now ends on its own. If it still pointed at the object, its destruction
    // would take down the object that is bound to the second window.
    DestroyEngineWindow(first);
    EXPECT_TRUE(alive->load());
    EXPECT_TRUE(target->Write("still bound"));
}

TEST_F(Lifecycle, ProgramDeletingALiveWindowHidesIt) {
    CWindow* w = Open();
    HWND hwnd = w->GetWindowHandle();
    // Handle and number are read before the delete, as the object cannot be asked afterwards. The
    // engine's look-up below takes the number less one.
    const int32_t number = w->GetWindowIndex();
    delete w;
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(Host()->GetEngine()->FindControl(number - 1));
}

TEST_F(Lifecycle, HandlerRegistration) {
    CWindow* w = Open();
    CWindow* other = Open();
    CountingHandler handler;
    // This form refuses a null handler, while SetWindowHandler2 further down accepts null as the
    // request to remove one.
    EXPECT_FALSE(w->SetWindowHandler(nullptr, nullptr));
    ASSERT_TRUE(w->SetWindowHandler(&handler, nullptr));
    // SetWindowHandler records the window as the handler's owner. SetWindowHandler2, tried below
    // with a second handler, leaves info.owner as it was.
    EXPECT_EQ(handler.info.owner, w);
    // The posted attach event reaches the new handler.
    CTestDriver::WaitIdle();
    // At least one, not exactly one: other events may arrive along with the attach event.
    EXPECT_GE(handler.events.load(), 1);

    CountingHandler second;
    second.info.owner = nullptr;
    EXPECT_TRUE(other->SetWindowHandler2(&second, nullptr));
    EXPECT_EQ(second.info.owner, nullptr);
    EXPECT_TRUE(w->SetWindowHandler2(nullptr, nullptr));  // removes the primary handler
    EXPECT_TRUE(w->ShareData(nullptr));
}

TEST_F(Lifecycle, BitmapWindowHandlerHidesItsOwnerOnClose) {
    CWindow* owner = Open();
    CWindow* stand = Open();
    CWindow::CBitmapWindowHandler handler;
    // The second argument ends up as the handler's owner. The handler listens on one window and
    // acts on another: closing stand hides owner.
    ASSERT_TRUE(stand->SetWindowHandler2(&handler, owner));
    EXPECT_EQ(handler.owner, owner);
    ASSERT_TRUE(CTestDriver::ChooseSystemMenuItem(stand->GetWindowHandle(), SC_CLOSE));
    EXPECT_FALSE(IsWindowVisible(owner->GetWindowHandle()));
    // The handler is a local of this test, so it is taken off before it goes out of scope.
    stand->SetWindowHandler2(nullptr, nullptr);
}

// The toolkit's process window as the window class reaches it, through stand-in hooks.
struct ProcessWindowCalls {
    // Static, so that hooks without captures can record into them. They keep their contents
    // between runs, so the test resets them first.
    static inline std::vector<int> modes;
    static inline int shows = 0, breaks = 0;
    static inline std::string written;
};

TEST_F(Lifecycle, DebugCallsReachTheToolkitsProcessWindow) {
    WindowServices& services = GetWindowServices();
    const WindowServices saved = services;
    ProcessWindowCalls::modes.clear();
    ProcessWindowCalls::shows = ProcessWindowCalls::breaks = 0;
    ProcessWindowCalls::written.clear();
    services.openProcessWindow = [](int mode) {
        ProcessWindowCalls::modes.push_back(mode);
        return true;
    };
    services.showProcessWindow = [] { ++ProcessWindowCalls::shows; };
    services.enableControlBreak = [] { ++ProcessWindowCalls::breaks; };
    services.processWindowWrite = [](const char* text) {
        ProcessWindowCalls::written += text;
        return true;
    };
    services.mainWindow = [] { return &EmptyWindow(); };

    CWindow* w = Open();
    for (int how : {1, 2, 3, 7}) EXPECT_TRUE(w->DebugShow(how));
    // The values 1, 2, 3 and 7 open the process window in modes 0, 2, 2 and 1. Control-break is
    // enabled on each of the four calls.
    EXPECT_EQ(ProcessWindowCalls::modes, (std::vector<int>{0, 2, 2, 1}));
    EXPECT_EQ(ProcessWindowCalls::shows, 1);  // only 3 also shows it
    EXPECT_EQ(ProcessWindowCalls::breaks, 4);
    EXPECT_TRUE(w->DebugWrite("note"));
    EXPECT_EQ(ProcessWindowCalls::written, "note");
    EXPECT_FALSE(EmptyWindow().DebugShow(1));
    EXPECT_EQ(CWindow::GetMainWindow(), &EmptyWindow());
    services = saved;
    // With the table restored the answer changes at once, so GetMainWindow must consult the hook
    // on each call. An unset hook gives null.
    EXPECT_EQ(CWindow::GetMainWindow(), saved.mainWindow != nullptr ? saved.mainWindow() : nullptr);
}

TEST_F(Lifecycle, WindowLockExcludesOtherThreads) {
    CWindow* w = Open();
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            w->Lock();
            // A plain int, read and written in separate steps: without the lock, two threads could
            // read the same value and one increment would be lost. With it, two threads of 20000
            // steps reach exactly 40000.
            counter = counter + 1;
            w->Unlock();
        }
    };
    std::thread one(work), two(work);
    one.join();
    two.join();
    EXPECT_EQ(counter, 40000);
}

TEST_F(Lifecycle, DrawLockScopeHoldsTheLockForItsScope) {
    CWindow* w = Open();
    // The lock's state lives in the engine's data. The pointer is fetched while the window is
    // open, so that the state can still be read after the close.
    CEngineWindow* data = w->GetWindowData();
    ASSERT_NE(data, nullptr);
    {
        const CWindow::CDrawLockScope lock(*w);
        EXPECT_TRUE(lock);
        EXPECT_TRUE(data->DrawLockHeld());
    }
    EXPECT_FALSE(data->DrawLockHeld());
    // Closed while held: let go on the data it was taken on all the same. The closer's hide waits
    // for the GUI thread, which may wait for the lock: it is joined once the lock is let go.
    std::thread closer;
    {
        const CWindow::CDrawLockScope lock(*w);
        ASSERT_TRUE(lock);
        closer = std::thread([w] { w->CloseWindow(); });
        while (w->GetWindowIndex() != 0) std::this_thread::yield();
        // The window's number is 0 by now, so this ordinary release does nothing. The scope
        // therefore cannot rely on it and must unlock the data it locked, which the check after
        // the join confirms.
        EXPECT_FALSE(w->ReleaseDrawLock());  // the pair's release refuses a closed window
    }
    closer.join();
    EXPECT_FALSE(data->DrawLockHeld());
    // A scope on the empty window takes no lock and converts to false, so callers have to test it
    // before drawing.
    const CWindow::CDrawLockScope none(EmptyWindow());
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace CorvTest
