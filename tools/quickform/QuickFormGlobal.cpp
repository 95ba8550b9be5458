// The toolkit's QuickForm function: a quick form from the built-in style, with its drawing window
// marked as part of the form.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "toolkit/Corvane.h"
#include "tools/quickform/QuickFormBuilder.h"
#include "tools/quickform/QuickFormEngine.h"
#include "tools/quickform/internal/QuickFormMark.h"
#include "window/Window.h"
#include "window/WindowExtras.h"

namespace Corv {

namespace {

struct QuickFormMark {
    CWindow* main = nullptr;
    std::shared_ptr<const std::atomic<bool>> mainAlive;
};

// Every mark made; a mark never changes once made. Guarded by MarksLock().
std::deque<QuickFormMark>& Marks() {
    static auto* marks =
        new std::deque<QuickFormMark>;  // never destroyed: the GUI thread may use it during exit
    return *marks;
}

std::mutex& MarksLock() {
    static std::mutex lock;
    return lock;
}

const QuickFormMark* NewMark(CWindow& main) {
    std::lock_guard guard(MarksLock());
    return &Marks().emplace_back(QuickFormMark{&main, main.GetLiveToken()});
}

}  // namespace

// Only the drawing window is marked: its close target becomes its parent, the form's main window.
// The main window keeps its own close queries; marked, they would go to its owner, the toolkit's
// hidden window, and a user closing the form would never be seen.
void MarkQuickFormWindows(const QuickFormWindows& form) {
    if (form.engine == nullptr || form.main == nullptr || !form.main->isValid()) return;
    if (form.child == nullptr || !form.child->isValid()) return;
    WindowExtras* extras = form.child->GetExtras();
    if (extras == nullptr) return;
    extras->quickForm = const_cast<QuickFormMark*>(NewMark(*form.main));
    extras->kind = WindowExtras::kInQuickForm;
}

CWindow* MarkedQuickFormMainWindow(const void* mark) {
    const auto* form = static_cast<const QuickFormMark*>(mark);
    if (form == nullptr || form->mainAlive == nullptr || !form->mainAlive->load()) return nullptr;
    return form->main->isValid() ? form->main : nullptr;
}

QuickFormWindows CCorvane::QuickForm(const char* options, int32_t width, int32_t height,
                                     const ckw& keywords) {
    QuickFormBuilder builder;
    QuickFormWindows form;
    QuickFormEngine::Create(builder, form, options, width, height, keywords);
    MarkQuickFormWindows(form);
    return form;
}

QuickFormWindows CCorvane::QuickForm(const char* options, const ckw& keywords) {
    return QuickForm(options, 0, 0, keywords);
}

}  // namespace Corv
