// A window's read of one bitmap item of a resource container. It lives beside the container reader
// so that the window room needs nothing from the controls room. Runs on the caller's thread.
#include "controls/resources/PgrHandle.h"
#include "core/Bitmap.h"
#include "window/Window.h"

namespace Corv {

CBitmap CWindow::ReadPgrBitmap(const char* itemName, const void* container, bool* ok) {
    if (ok != nullptr) *ok = false;
    CBitmap bitmap;
    if (!Usable() || m_host == nullptr) return bitmap;
    LoadContainerBitmap(bitmap, itemName, container, ok);
    return bitmap;
}

}  // namespace Corv
