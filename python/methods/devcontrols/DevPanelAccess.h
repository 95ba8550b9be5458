// How the dev-controls functions reach a panel: the toolkit's own panel (made on first use, reached
// through CCorvane's Dev functions) or a panel registered as a dev-window object.
//
// Threads: a panel is not locked, and its operations must not overlap. Python threads, and the event
// callback on the GUI thread, may all call these functions, so every panel operation runs on the GUI
// thread (OnPanelThread), one after the other, while the caller waits with the interpreter lock
// released. Called from the GUI thread itself, the work runs at once. A lock would not do: a Python
// thread holding it while it waits for the GUI thread would block a callback that adds a control.
//
// The work runs with the interpreter lock released: it must not touch Python objects.
#pragma once

#include <cstdint>
#include <type_traits>

#include "options/Keyword.h"
#include "python/module/InterpreterLock.h"
#include "toolkit/Corvane.h"

namespace Corv {

class CBitmap;
class CDevControls;
struct RgbColor;

// Runs work() on the GUI thread and returns its result; a default result (no control, false) when
// the toolkit cannot run it (not ready, shutting down).
template <class F>
auto OnPanelThread(F&& work) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    Result result{};
    Unlocked([&] {
        return CCorvane::RunOnGuiThread([&]() -> int64_t {
            result = work();
            return 1;
        });
    });
    return result;
}

// A panel the dev functions act on, with the settings both kinds of panel take. Call its
// operations inside OnPanelThread only.
class CDevPanelRef {
public:
    // The toolkit's own panel.
    CDevPanelRef() = default;
    // A registered panel. Its window may have been destroyed since the id was looked up (the panel
    // goes with it): it then acts as the static empty panel, whose operations all fail.
    explicit CDevPanelRef(CDevControls& panel) : m_panel(&panel) {}

    // The registered panel while it lives, else the static empty panel. Not for the toolkit's own.
    CDevControls& Get() const;

    bool SetLocation(int32_t x, int32_t y) const;
    bool SetNextY(int32_t y) const;
    bool SetBgGradient(const RgbColor& colour1, const RgbColor& colour2, bool showBar) const;
    bool SetBgColor(const RgbColor& colour, bool showBar) const;
    // One colour name or "name1,name2".
    bool SetBgColorByName(const char* names, bool showBar) const;
    bool SetBgBitmap(const CBitmap& bitmap, bool showBar, const ckw& keywords) const;
    bool AllowAutoClose(bool allow) const;
    bool SetAutoClose(bool on) const;
    bool ShowCloseButton(bool show, bool create) const;

private:
    CDevControls* m_panel = nullptr;
};

}  // namespace Corv
