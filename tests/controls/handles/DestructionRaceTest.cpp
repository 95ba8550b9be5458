// Controls removed on the program's thread while the GUI thread destroys their window: the
// removal's checks of a record (whose control it is, whether it is deleted or in use) and the
// window's release of the same record, which takes the record's destroy callback and clears its
// flags, meet on the record's fields. The sanitizer build reports a field read without the record
// lock while the other thread writes it; the test repeats the meeting so that it happens in most
// runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/ControlsTestSupport.h"
#include "controls/creation/ControlCreation.h"
#include "controls/kinds/ListBoxes.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class DestructionRace : public WindowTest {};

// A handle that is not a combo box's owner asks to remove it, again and again, while the GUI thread
// destroys its window: every ask is refused, and none reads the owner the release is taking.
TEST_F(DestructionRace, AStrangerAsksToRemoveAControlWhileItsWindowIsDestroyed) {
    int stranger = 0;
    for (int round = 0; round < 60; ++round) {
        CWindow* doomed = NewWindow(Host(), 80, 80, 200, 120, "doomed");
        ASSERT_TRUE(doomed->isValid());
        CComboBox combo;
        combo.Binding().keptByCaller = true;
        ASSERT_EQ(doomed->NewComboBox(&combo, 10, 10, 80, kwNone), &combo);
        const int32_t id = combo.Binding().Id() - 1;
        CEngineCore* engine = doomed->GetEngine();
        const HWND hwnd = doomed->GetWindowHandle();
        std::atomic<bool> asking{false};
        std::thread destroyer([&asking, hwnd] {
            while (!asking.load()) std::this_thread::yield();
            DestroyEngineWindow(hwnd);
        });
        while (engine->FindRecordInUse(id)) {
            EXPECT_FALSE(engine->Windows().DestroyControl(id, &stranger));
            EXPECT_FALSE(engine->Windows().IsControlOwner(id, &stranger));
            asking = true;
        }
        destroyer.join();
        EXPECT_FALSE(combo.Binding().Attached());
    }
}

}  // namespace
}  // namespace CorvTest
