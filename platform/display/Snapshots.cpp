// Snapshots: every visible top-level window written as a PNG, once the paints the program asked
// for are done.
#include "platform/display/Snapshots.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Text.h"
#include "platform/display/Compositor.h"
#include "platform/shared/ThreadQueue.h"
#include "platform/shared/UserState.h"

namespace Corv::Platform {
namespace {

std::string SafeName(const std::wstring& title) {
    std::string name;
    for (char c : WideToUtf8(title)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        name += ok ? c : '_';
        if (name.size() >= 40) break;
    }
    return name.empty() ? "window" : name;
}

std::atomic<SnapshotPreparer> g_snapshotPreparer{nullptr};
constexpr int kSnapshotSettleMs = 3000;

}  // namespace

void SetSnapshotPreparer(SnapshotPreparer preparer) {
    g_snapshotPreparer.store(preparer, std::memory_order_release);
}

int WriteSnapshots(const std::string& directory) {
    // A picture shows every paint the program asked for: controls and child windows paint on their
    // own thread's turn, which may not have come yet when the program ends. A thread that never
    // settles (a window animating for ever) only delays the pictures.
    WaitForQueuesToSettle(kSnapshotSettleMs);
    if (SnapshotPreparer prepare = g_snapshotPreparer.load(std::memory_order_acquire)) prepare();
    // Numbered in the order the windows were made, the windows kept on top after the others, so a
    // window's number does not hang on which one the display or a click brought forward last.
    struct Shown {
        bool onTop;
        uint64_t made;
        HWND hwnd;
        std::wstring title;
    };
    std::vector<Shown> windows;
    {
        std::lock_guard guard(UserLock());
        for (const auto& top : UserState().topLevels) {
            // Click-through helpers (drop shadows) belong to the look of another window.
            const CWindowObject& w = *top;
            if (w.style & WS_VISIBLE && !(w.style & WS_MINIMIZE) && !(w.exStyle & WS_EX_TRANSPARENT))
                windows.push_back({(w.exStyle & WS_EX_TOPMOST) != 0, w.made, w.hwnd, w.text});
        }
    }
    std::sort(windows.begin(), windows.end(), [](const Shown& a, const Shown& b) {
        return std::tie(a.onTop, a.made) < std::tie(b.onTop, b.made);
    });
    // Two digits at least, more when there are more windows, so the names sort in their order.
    const int digits = std::max<int>(2, static_cast<int>(std::to_string(windows.size()).size()));
    int written = 0;
    for (const Shown& shown : windows) {
        // At exit nothing may end the process: a window whose picture cannot be had is left out.
        try {
            CPixelImage image;
            if (!ComposeSnapshot(shown.hwnd, &image)) continue;
            std::string number = std::to_string(written + 1);
            number.insert(0, static_cast<size_t>(std::max<int>(0, digits - static_cast<int>(number.size()))), '0');
            if (SavePng(image, directory + "/" + number + "-" + SafeName(shown.title) + ".png")) ++written;
        } catch (const std::bad_alloc&) {
        }
    }
    return written;
}

}  // namespace Corv::Platform
