// CWindow::NewDevWindow: the panel itself belongs to the composite tools, reached through the
// window services.
#include "window/Window.h"
#include "window/WindowServices.h"

namespace Corv {

CDevControls* CWindow::NewDevWindow(int32_t x, int32_t y, const ckw& options) {
    WindowServices& services = GetWindowServices();
    if (services.newDevWindow == nullptr) return nullptr;
    return services.newDevWindow(this, x, y, options);
}

}  // namespace Corv
