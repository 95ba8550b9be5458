// Snapshots: every visible top-level window written as a PNG, once the paints the program asked
// for are done.
#include "platform/display/Snapshots.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>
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
    std::vector<std::pair<HWND, std::wstring>> windows;
    {
        std::lock_guard guard(UserLock());
        auto& list = UserState().topLevels;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // Click-through helpers (drop shadows) belong to the look of another window.
            const CWindowObject& w = **it;
            if (w.style & WS_VISIBLE && !(w.style & WS_MINIMIZE) && !(w.exStyle & WS_EX_TRANSPARENT))
                windows.emplace_back(w.hwnd, w.text);
        }
    }
    int written = 0;
    for (auto& [hwnd, title] : windows) {
        // At exit nothing may end the process: a window whose picture cannot be had is left out.
        try {
            CPixelImage image;
            if (!ComposeSnapshot(hwnd, &image)) continue;
            char prefix[16];
            snprintf(prefix, sizeof(prefix), "%02d-", written + 1);
            if (SavePng(image, directory + "/" + prefix + SafeName(title) + ".png")) ++written;
        } catch (const std::bad_alloc&) {
        }
    }
    return written;
}

}  // namespace Corv::Platform
