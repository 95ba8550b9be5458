// Handlers attached to the records of a window's controls, and to the window itself, while the GUI
// thread keeps painting them: the GUI thread reads each handler slot at every message of the
// control, so a handler must be complete (engine and user data stored, Init run) before it can be
// seen there, and the slot must be read under the same rule it is written (the ThreadSanitizer
// stage runs this test).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../buttons/ControlFixture.h"
#include "engine/controls/EngineControls.h"

using namespace Corv;
using namespace CorvTest;

namespace {

// What the probes saw; kept outside them, since a slot may still be running while the handler's
// own members are already gone (the base destructor is where it waits for the slot).
struct ProbeCounts {
    std::atomic<bool> ready{false};
    std::atomic<int> calls{0};
    std::atomic<int> incomplete{0};  // slots that ran before Init had finished or info was filled in
};

// A handler of any kind whose Init takes a moment, and whose slots check that they only run on a
// handler that is complete.
template <typename Base>
class CProbe : public Base {
public:
    CProbe(ProbeCounts& counts, CEngineCore* engine) : m_counts(counts), m_engine(engine) {}
    void Init(void* userData) override {
        // Long enough for several paints of a window that is invalidated all the time.
        Sleep(3);
        m_counts.ready = userData == &m_counts;
    }
    int OnMessage(UINT, WPARAM, LPARAM, LRESULT*) override {
        Check();
        return 0;
    }

protected:
    void Check() {
        ProbeCounts& counts = m_counts;
        counts.calls.fetch_add(1);
        // Both read every time (also before Init is done), so that ThreadSanitizer sees each read.
        const bool filledIn = this->info.engine == m_engine && this->info.userData == &counts;
        if (!counts.ready.load() || !filledIn) counts.incomplete.fetch_add(1);
    }

private:
    ProbeCounts& m_counts;
    CEngineCore* m_engine;
};

// The window's own handlers also hear the events the painter raises.
class CWindowProbe : public CProbe<CWindowHandler> {
public:
    using CProbe<CWindowHandler>::CProbe;
    int OnEvent() override {
        Check();
        return kHandlerNormal;
    }
};

// Invalidates the window or control it is pointed at every millisecond, and raises an event on the
// window now and then, until stopped: the GUI thread paints it all the time. (One target at a time:
// the paints of several windows that are never valid would starve some of them, and posted
// messages go before paints, so a post in every round would starve them all.)
class CPainter {
public:
    explicit CPainter(HWND window)
        : m_target(window),
          m_thread([this, window] {
              for (int round = 0; !m_stop.load(); ++round) {
                  InvalidateRect(m_target.load(), nullptr, TRUE);
                  if (round % 16 == 0) PostMessageW(window, kEngineMessage, kSubRaiseEvent, 15);
                  Sleep(1);
              }
          }) {}
    ~CPainter() {
        m_stop = true;
        m_thread.join();
    }
    void PointAt(HWND target) { m_target = target; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<HWND> m_target;
    std::thread m_thread;
};

// One kind's slot: attaches a fresh probe (null: empties the slot).
struct SlotCase {
    const char* name;
    int32_t number;  // the 1-based number of the record the slot belongs to
    std::function<void*(ProbeCounts&)> make;  // a probe of the kind, as the base the attach takes
    std::function<bool(int32_t id, void* probe, void* data)> attach;
    std::function<int32_t(void* probe)> inUse;  // slot calls under way
    std::function<void(void* probe)> destroy;
};

// A slot of the engine's `Part` (its controls or its windows) that takes handlers of `Base`,
// probed with `Probe`.
template <typename Base, typename Probe, typename Part>
SlotCase Slot(const char* name, int32_t number, Part& (CEngineCore::*part)(),
              bool (Part::*attach)(int32_t, Base*, void*)) {
    SlotCase c{};
    c.name = name;
    c.number = number;
    c.make = [](ProbeCounts& counts) -> void* { return static_cast<Base*>(new Probe(counts, Engine())); };
    c.inUse = [](void* probe) { return static_cast<Base*>(probe)->info.inUse.load(); };
    c.attach = [part, attach](int32_t id, void* probe, void* data) {
        return ((Engine()->*part)().*attach)(id, static_cast<Base*>(probe), data);
    };
    c.destroy = [](void* probe) { delete static_cast<Base*>(probe); };
    return c;
}

template <typename Base>
SlotCase ControlSlot(const char* name, int32_t number,
                     bool (CEngineControls::*attach)(int32_t, Base*, void*)) {
    return Slot<Base, CProbe<Base>>(name, number, &CEngineCore::Controls, attach);
}

SlotCase WindowSlot(const char* name, int32_t number,
                    bool (CEngineWindows::*attach)(int32_t, CWindowHandler*, void*)) {
    return Slot<CWindowHandler, CWindowProbe>(name, number, &CEngineCore::Windows, attach);
}

}  // namespace

// Every kind's slot, attached and emptied again several times while its window is painted: each
// probe is called (the attach is seen), and never before it is complete.
TEST(AttachWhilePainting, EveryKindsHandlerIsCompleteBeforeThePaintingThreadSeesIt) {
    ParentWindow parent;
    const int32_t button = AddControl(parent, kControlButton, L"ce_MirButton", BS_OWNERDRAW, {10, 10, 90, 40},
                                      L"Press");
    const int32_t edit = AddControl(parent, kControlEditBox, L"ce_MirEditBox", WS_BORDER, {10, 50, 110, 74},
                                    L"text");
    const int32_t slider = AddControl(parent, kControlSlider, L"ce_MirTrackbar", TBS_FIXEDLENGTH,
                                      {10, 80, 210, 120}, L"");
    const int32_t list = AddControl(parent, kControlListBox, L"ce_MirListBox", LBS_NOTIFY | WS_BORDER,
                                    {220, 10, 300, 100}, L"");
    const int32_t combo = AddControl(parent, kControlComboBox, L"ce_MirComboBox", CBS_DROPDOWNLIST,
                                     {220, 110, 380, 200}, L"");
    // The parent's own handler routes the slider's custom drawing; it leaves the primary slot for
    // the probes meanwhile and comes back at the end.
    Engine()->Windows().AttachHandler(parent.number - 1, nullptr, nullptr);

    const SlotCase cases[] = {
        ControlSlot<CButtonHandler>("button", button, &CEngineControls::ButtonAttachHandler),
        ControlSlot<CEditBoxHandler>("edit box", edit, &CEngineControls::EditBoxAttachHandler),
        ControlSlot<CSliderHandler>("slider", slider, &CEngineControls::SliderAttachHandler),
        ControlSlot<CListBoxHandler>("list box", list, &CEngineControls::ListBoxAttachHandler),
        ControlSlot<CComboBoxHandler>("combo box", combo, &CEngineControls::ComboBoxAttachHandler),
        WindowSlot("window", parent.number, &CEngineWindows::AttachHandler),
        WindowSlot("window (secondary)", parent.number, &CEngineWindows::AttachSecondaryHandler),
    };
    {
        CPainter painter(parent.hwnd);
        constexpr int kRounds = 4;
        for (const SlotCase& c : cases) {
            painter.PointAt(Record(c.number)->handle);
            for (int round = 0; round < kRounds; ++round) {
                ProbeCounts counts;
                void* probe = c.make(counts);
                ASSERT_TRUE(c.attach(c.number - 1, probe, &counts)) << c.name;
                // Until the painting thread has called the probe a few times (five seconds at most).
                for (int i = 0; i < 5000 && counts.calls.load() < 3; ++i) Sleep(1);
                EXPECT_TRUE(c.attach(c.number - 1, nullptr, nullptr)) << c.name;
                // Out of its slot, the probe gets no new call; one already under way ends before
                // the probe's own part is destroyed (its base would wait only after that).
                while (c.inUse(probe) != 0) Sleep(1);
                c.destroy(probe);
                EXPECT_GE(counts.calls.load(), 1) << c.name << ", round " << round;
                EXPECT_EQ(counts.incomplete.load(), 0) << c.name << ", round " << round;
            }
        }
    }
    CTestDriver::WaitIdle();
    Engine()->Windows().AttachHandler(parent.number - 1, &parent.handler, nullptr);
}
