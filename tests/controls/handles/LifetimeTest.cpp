// How control handles and their controls end: removed through the handle, destroyed with their
// window while the handle is held, destroyed while the GUI thread is inside one of the handle's
// slots; and handles that never found a control.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/creation/ControlCreation.h"
#include "controls/kinds/Button.h"
#include "controls/kinds/EditBox.h"
#include "controls/kinds/ListBoxes.h"
#include "controls/kinds/Slider.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class Lifetime : public WindowTest {
protected:
    CWindow* window = nullptr;
    void SetUp() override { window = Open(420, 300); }
};

TEST_F(Lifetime, AttachRefusesMissingRemovedAndWronglyTypedRecords) {
    CListBox* list = window->NewListBox(nullptr, 20, 20, 100, 80, kwNone);
    ASSERT_NE(list, nullptr);
    const int32_t listId = list->Binding().Id();
    CButton button;
    button.Attach(0, window, window->GetEngine());
    EXPECT_FALSE(button.IsAttached());
    button.Attach(listId, window, window->GetEngine());  // a list box is no button
    EXPECT_FALSE(button.IsAttached());
    CSlider slider;
    slider.Attach(listId, window, window->GetEngine());
    EXPECT_FALSE(slider.IsAttached());
    EXPECT_FALSE(slider.SetPos(3));
    CButton* removed = window->NewButton(20, 120, "Gone");
    const int32_t removedId = removed->GetControlID();
    ASSERT_TRUE(removed->DeleteControl());
    CButton again;
    again.Attach(removedId, window, window->GetEngine());
    EXPECT_FALSE(again.IsAttached());
    CButton unattached;
    unattached.Attach(5, window, nullptr);
    EXPECT_FALSE(unattached.Pressed());
}

TEST_F(Lifetime, DeleteControlHidesTheControlAndLeavesAHandleThatAnswersNothing) {
    CButton* button = window->NewButton(20, 20, 100, 30, "Delete me");
    HWND hwnd = button->GetWindowHandle();
    const int32_t id = button->GetControlID();
    ASSERT_TRUE(button->DeleteControl());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(window->GetEngine()->FindControl(id - 1));
    CTestDriver::Click(hwnd, 5, 5);
    CTestDriver::WaitIdle();
    EXPECT_FALSE(button->Pressed());
    EXPECT_FALSE(button->SetText("x"));
    EXPECT_FALSE(button->Checked());
    CEditBox* box = window->NewInputBox(20, 80, 100, 0, kwNone);
    HWND boxWindow = box->GetWindowHandle();
    ASSERT_TRUE(box->DeleteControl());
    EXPECT_FALSE(IsWindowVisible(boxWindow));
    EXPECT_FALSE(box->SetText("x"));
    EXPECT_STREQ(box->GetText(), "");
}

TEST_F(Lifetime, DestroyingAHandleRemovesItsControlAndItsHandler) {
    CSlider* slider = window->NewSlider(20, 20, 150, kwNone);
    ASSERT_NE(slider, nullptr);
    HWND hwnd = slider->GetWindowHandle();
    const int32_t id = slider->Binding().Id();
    CRecordPin record = window->GetEngine()->FindControl(id - 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->sliderHandler, static_cast<CSliderHandler*>(slider));
    delete slider;
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(record->IsDeleted());
    EXPECT_EQ(record->inUse, 0);
    EXPECT_EQ(record->sliderHandler, nullptr);
    // The trackbar's window and record stay until the window goes; moving it writes nowhere.
    CTestDriver::Click(hwnd, 40, 10);
    CTestDriver::WaitIdle();
}

// A handle that counts its own deletion.
template <typename Handle>
class Watched : public Handle {
public:
    explicit Watched(std::atomic<int>& deleted) : m_deleted(deleted) {}
    ~Watched() override { ++m_deleted; }

private:
    std::atomic<int>& m_deleted;
};

TEST_F(Lifetime, ControlsDestroyedWithTheirWindowTakeTheirHandlesAlong) {
    CWindow* doomed = NewWindow(Host(), 80, 80, 300, 200, "doomed");
    ASSERT_TRUE(doomed->isValid());
    // Handles the window made and handles the program made and passed in alike belong to the engine
    // once attached: they are deleted with their controls.
    CButton* made = doomed->NewButton(10, 10, "Made");
    CSlider* madeSlider = doomed->NewSlider(10, 60, 120, kwNone);
    auto madeToken = made->GetLiveToken();
    auto sliderToken = madeSlider->GetLiveToken();
    std::atomic<int> deleted{0};
    auto* passed = new Watched<CButton>(deleted);
    auto* passedBox = new Watched<CEditBox>(deleted);
    auto* passedCombo = new Watched<CComboBox>(deleted);
    auto* passedList = new Watched<CListBox>(deleted);
    ASSERT_EQ(doomed->NewButton(passed, kCreatePushButton, 10, 100, 0, 0, L"Passed"), passed);
    ASSERT_EQ(doomed->NewInputBox(passedBox, 10, 140, 100, 0, "12", kwNone), passedBox);
    ASSERT_EQ(doomed->NewComboBox(passedCombo, 150, 10, 100, kwNone), passedCombo);
    ASSERT_EQ(doomed->NewListBox(passedList, 150, 60, 100, 60, kwNone), passedList);
    ASSERT_TRUE(passed->IsAttached());
    ASSERT_TRUE(passedBox->IsAttached());
    // A handle its maker keeps stays, unattached: it answers "not usable" until its maker frees it.
    CButton kept;
    kept.Binding().keptByCaller = true;
    ASSERT_EQ(doomed->NewButton(&kept, kCreatePushButton, 150, 100, 0, 0, L"Kept"), &kept);
    ASSERT_TRUE(kept.IsAttached());
    DestroyEngineWindow(doomed->GetWindowHandle());
    CTestDriver::WaitIdle();
    EXPECT_FALSE(madeToken->load());
    EXPECT_FALSE(sliderToken->load());
    EXPECT_EQ(deleted.load(), 4);
    EXPECT_FALSE(kept.IsAttached());
    EXPECT_FALSE(kept.Pressed());
    EXPECT_FALSE(kept.SetText("after"));
    EXPECT_EQ(kept.GetSize(), PackedPair{});
}

TEST_F(Lifetime, EveryHandleOfAWindowClosedByTheToolkitAnswersAsNoControl) {
    CWindow* closing = Open(420, 300);
    CButton* button = closing->NewButton(10, 10, "Button");
    CSlider* slider = closing->NewSlider(10, 50, 150, kwNone);
    CEditBox* box = closing->NewInputBox(nullptr, 10, 100, 100, 0, "12", kwNone);
    CListBox* list = closing->NewListBox(nullptr, 200, 10, 100, 80, kwNone);
    CComboBox* combo = closing->NewComboBox(nullptr, 200, 120, 100, kwNone);
    ASSERT_TRUE(list->AddItem("a\nb"));
    ASSERT_TRUE(combo->AddItem("a\nb"));
    ASSERT_TRUE(slider->SetPos(40));
    const HWND boxWindow = box->GetWindowHandle(), listWindow = list->GetWindowHandle(),
               comboWindow = combo->GetWindowHandle();
    ASSERT_TRUE(closing->CloseWindow());

    // Each kind through the one guard: nothing set, read, moved or pressed.
    EXPECT_FALSE(button->SetText("x"));
    EXPECT_STREQ(button->GetText(), "");
    EXPECT_FALSE(button->SetLocation(1, 2));
    EXPECT_EQ(button->GetLocation(), PackedPair{});
    EXPECT_FALSE(button->Pressed());
    EXPECT_FALSE(button->GetWidget()->isValid());
    EXPECT_FALSE(slider->SetPos(7));
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_FALSE(box->SetText("34"));
    EXPECT_STREQ(box->GetText(), "");
    EXPECT_EQ(box->GetInteger(), 0);
    EXPECT_FALSE(box->SetLocation(1, 2));
    EXPECT_FALSE(box->AddArrowBox());
    EXPECT_EQ(box->GetArrowBox(), nullptr);
    EXPECT_FALSE(list->AddItem("c"));
    EXPECT_EQ(list->GetNumItems(), 0);
    EXPECT_FALSE(list->SetSelection(1));
    EXPECT_FALSE(list->SetLocation(1, 2));
    EXPECT_FALSE(combo->AddItem("c"));
    EXPECT_FALSE(combo->SetSelection(1));
    EXPECT_EQ(combo->GetNumItems(), 0);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_FALSE(combo->ItemSelected(true).has_value());
    for (HWND hwnd : {button->GetWindowHandle(), slider->GetWindowHandle(), box->GetWindowHandle(),
                      list->GetWindowHandle(), combo->GetWindowHandle()})
        EXPECT_EQ(hwnd, nullptr);
    // The controls themselves are as the window left them.
    EXPECT_EQ(WindowTextOf(boxWindow), "12");
    EXPECT_EQ(SendMessageW(listWindow, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(comboWindow, CB_GETCOUNT, 0, 0), 2);
}

// A handle its maker keeps, freed through its own type.
using KeptHandle = std::unique_ptr<void, void (*)(void*)>;

template <class Handle>
KeptHandle MakeKept(Handle*& made) {
    made = new Handle;
    made->Binding().keptByCaller = true;
    return KeptHandle(made, [](void* handle) { delete static_cast<Handle*>(handle); });
}

// Handles their makers keep, freed by their makers while another thread has their window destroyed
// (the GUI thread then calls each handle's delete callback): a callback is either never made or
// over before its handle goes (the sanitizer builds check; a plain build may crash).
TEST_F(Lifetime, KeptHandlesFreedWhileTheirWindowIsDestroyed) {
    for (int round = 0; round < 200; ++round) {
        CWindow* doomed = NewWindow(Host(), 80, 80, 200, 300, "doomed");
        ASSERT_TRUE(doomed->isValid());
        // One kind a round, so the GUI thread destroys the controls in the order they are freed.
        std::vector<KeptHandle> handles;
        for (int i = 0; i < 8; ++i) {
            const int32_t y = 10 + 30 * i;
            CButton* button = nullptr;
            CEditBox* box = nullptr;
            CSlider* slider = nullptr;
            CListBox* list = nullptr;
            CComboBox* combo = nullptr;
            switch (round % 5) {
                case 0:
                    handles.push_back(MakeKept(button));
                    ASSERT_EQ(doomed->NewButton(button, kCreatePushButton, 10, y, 0, 0, L"Kept"), button);
                    break;
                case 1:
                    handles.push_back(MakeKept(box));
                    ASSERT_EQ(doomed->NewInputBox(box, 10, y, 60, 0, "1", kwNone), box);
                    break;
                case 2:
                    handles.push_back(MakeKept(slider));
                    ASSERT_EQ(doomed->NewSlider(slider, 10, y, 80, L"s"), slider);
                    break;
                case 3:
                    handles.push_back(MakeKept(list));
                    ASSERT_EQ(doomed->NewListBox(list, 10, y, 60, 20, kwNone), list);
                    break;
                default:
                    handles.push_back(MakeKept(combo));
                    ASSERT_EQ(doomed->NewComboBox(combo, 10, y, 60, kwNone), combo);
                    break;
            }
        }
        // The handles go as soon as the window's destruction has begun (as a waiting call's do once
        // it wakes), while the GUI thread goes on to destroy their controls.
        std::atomic<bool> going{false};
        doomed->RegisterCleanup(&going,
                                [](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); });
        HWND hwnd = doomed->GetWindowHandle();
        std::thread destroyer([hwnd] { DestroyEngineWindow(hwnd); });
        while (!going.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(5 * (round / 5 % 20)));
        handles.clear();
        destroyer.join();
    }
}

// Handles their makers keep, read on their own thread while the GUI thread destroys their window
// (as a waiting call redraws its input box): every read either sees the control or answers "not
// usable", never a record that went meanwhile (the sanitizer builds check; a plain build may
// crash).
TEST_F(Lifetime, KeptHandlesReadWhileTheirWindowIsDestroyed) {
    for (int round = 0; round < 60; ++round) {
        CWindow* doomed = NewWindow(Host(), 80, 80, 300, 200, "doomed");
        ASSERT_TRUE(doomed->isValid());
        // The window object stays while the handles name it, as a waiting call holds its window.
        CWindow::CHold keep(*doomed);
        CButton* button = nullptr;
        CEditBox* box = nullptr;
        CSlider* slider = nullptr;
        CListBox* list = nullptr;
        CComboBox* combo = nullptr;
        std::vector<KeptHandle> handles;
        handles.push_back(MakeKept(button));
        handles.push_back(MakeKept(box));
        handles.push_back(MakeKept(slider));
        handles.push_back(MakeKept(list));
        handles.push_back(MakeKept(combo));
        ASSERT_EQ(doomed->NewButton(button, kCreatePushButton, 10, 10, 0, 0, L"Kept"), button);
        ASSERT_EQ(doomed->NewInputBox(box, 10, 50, 60, 0, "1", kwNone), box);
        ASSERT_EQ(doomed->NewSlider(slider, 10, 90, 80, L"s"), slider);
        ASSERT_EQ(doomed->NewListBox(list, 150, 10, 60, 40, kwNone), list);
        ASSERT_EQ(doomed->NewComboBox(combo, 150, 90, 60, kwNone), combo);
        std::atomic<bool> started{false};
        std::thread reader([&] {
            for (;;) {
                const bool attached = button->Binding().Attached() || box->Binding().Attached() ||
                                      slider->Binding().Attached() || list->Binding().Attached() ||
                                      combo->Binding().Attached();
                button->GetWindowHandle();
                button->Checked();
                button->GetWidget()->GetID();
                box->GetWindowHandle();
                box->Redraw();
                slider->GetWindowHandle();
                slider->GetPosf();
                list->GetWindowHandle();
                list->GetSelection();
                combo->GetWindowHandle();
                combo->GetSelection();
                started = true;
                if (!attached) break;
            }
        });
        while (!started.load()) std::this_thread::yield();
        DestroyEngineWindow(doomed->GetWindowHandle());
        reader.join();
        EXPECT_EQ(box->GetWindowHandle(), nullptr);
        EXPECT_EQ(list->GetWindowHandle(), nullptr);
    }
}

// Kept handles asked on their own thread while the GUI thread destroys their window, which nobody
// holds (a program's own thread polling a button): the window object is freed at once, and the
// handles' question whether their window is still open must not read it (the sanitizer builds
// check).
TEST_F(Lifetime, KeptHandlesAskWhetherTheirUnheldWindowIsOpenWhileItIsDestroyed) {
    for (int round = 0; round < 40; ++round) {
        CWindow* doomed = NewWindow(Host(), 80, 80, 300, 200, "doomed");
        ASSERT_TRUE(doomed->isValid());
        CButton button;
        button.Binding().keptByCaller = true;
        ASSERT_EQ(doomed->NewButton(&button, kCreatePushButton, 10, 10, 0, 0, L"Kept"), &button);
        std::atomic<bool> started{false};
        std::thread reader([&] {
            while (button.Binding().Attached()) {
                button.Binding().WindowOpen();
                started = true;
            }
        });
        while (!started.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(20 * (round % 10)));
        DestroyEngineWindow(doomed->GetWindowHandle());
        reader.join();
        EXPECT_FALSE(button.Binding().WindowOpen());
    }
}

// A kept input box read while its window's destruction is already waiting on the GUI thread: the
// read, queued behind the destruction, runs on the released record, and what it reads is freed
// with the record once the handle goes (the sanitizer build checks for the leak).
TEST_F(Lifetime, AKeptBoxReadJustAfterItsWindowWentLeavesNothingBehind) {
    CWindow* doomed = NewWindow(Host(), 80, 80, 300, 200, "doomed");
    ASSERT_TRUE(doomed->isValid());
    CWindow::CHold keep(*doomed);
    CEditBox box;
    box.Binding().keptByCaller = true;
    ASSERT_EQ(doomed->NewInputBox(&box, 10, 10, 100, 0, "some text", kwNone), &box);
    // The GUI thread is held busy, the window's destruction is sent, then the read.
    static std::atomic<bool> busy;
    busy = false;
    CEngineCore* engine = doomed->GetEngine();
    std::thread holder([engine] {
        engine->Windows().RunFunctionOnGuiThread(
            [](void*) {
                busy = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            },
            nullptr);
    });
    while (!busy.load()) std::this_thread::yield();
    const HWND hwnd = doomed->GetWindowHandle();
    std::thread destroyer([hwnd] { DestroyEngineWindow(hwnd); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    box.GetText();
    destroyer.join();
    holder.join();
    EXPECT_FALSE(box.IsAttached());
    EXPECT_STREQ(box.GetText(), "");
}

// A button whose press slot takes its time on the GUI thread. Its flags live outside it: the base
// destructor waits for the slot after the derived part is already gone.
class SlowButton : public CButton {
public:
    explicit SlowButton(std::atomic<bool>& entered) : m_entered(entered) {}
    int OnPressed() override {
        m_entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return kHandlerNormal;
    }

private:
    std::atomic<bool>& m_entered;
};

TEST_F(Lifetime, DestroyingAHandleWhileItsSlotRunsWaitsForTheSlot) {
    std::atomic<bool> entered{false};
    auto* button = new SlowButton(entered);
    ASSERT_EQ(window->NewButton(button, kCreatePushButton, 20, 20, 100, 30, L"Slow"), button);
    HWND hwnd = button->GetWindowHandle();
    std::thread clicker([hwnd] { CTestDriver::Click(hwnd, 10, 10); });
    while (!entered.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    // The destructor returns only after the slot is done (past 250 ms too), so the slot never
    // runs on freed memory.
    delete button;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    clicker.join();
    CTestDriver::WaitIdle();
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

}  // namespace
}  // namespace CorvTest
