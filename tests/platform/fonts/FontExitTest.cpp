// A program may end while its GUI thread is still matching fonts (a window painting text as the
// interpreter exits): the process must end cleanly, whatever static destructors have run by then.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gdi/FontMatch.h"
#include "tests/platform/user/ChildProcess.h"

using namespace Corv::Platform;

namespace {

constexpr const char* kRole = "font-match-at-exit";

TEST(FontExit, AProcessEndingWhileAThreadMatchesFontsExitsCleanly) {
    if (CorvTest::IsChildRole(kRole)) {
        std::atomic<int> matched{0};
        // Ever new face names: each one is looked up and remembered, so the thread keeps writing
        // to the face cache while the main thread runs the exit handlers.
        std::thread([&matched] {
            for (int i = 0;; ++i) {
                std::wstring face = L"Unknown Face " + std::to_wstring(i);
                LOGFONTW logFont{};
                face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
                CFontFileChoice choice;
                ChooseFontFile(logFont, &choice);
                InstalledFamilyFor(i % 2 ? L"Arial" : face);
                matched.fetch_add(1);
            }
        }).detach();
        while (matched.load() < 200) std::this_thread::yield();
        std::exit(0);
    }
    for (int run = 0; run < 8; ++run) {
        CorvTest::ChildResult child = CorvTest::RunChild("FontExit.*", kRole, {"MALLOC_PERTURB_=165"});
        ASSERT_EQ(child.exitCode, 0) << "run " << run << ":\n" << child.output;
    }
}

}  // namespace
