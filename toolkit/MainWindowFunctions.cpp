// The toolkit's forwarders to the main window's bitmap operations: each needs the ready singleton and
// its main window, and gives the operation's empty result without them (the panel's forwarders are in
// tools/devpanel/DevPanelFunctions.cpp).
#include "core/Bitmap.h"
#include "toolkit/Corvane.h"
#include "toolkit/internal/ReadyMainWindow.h"
#include "window/Window.h"

namespace Corv {

CWindow* ReadyMainWindow() {
    if (CCorvane::GetStaticCorvane() == nullptr || !CCorvane::IsReady()) return nullptr;
    CWindow* main = CCorvane::GetMainWindow();
    return main != nullptr && main->isValid() ? main : nullptr;
}

CWindow* CCorvane::BitmapWindow(const CBitmap& bitmap, const ckw& options) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->BitmapWindow(bitmap, options) : &EmptyWindow();
}

CWindow* CCorvane::BitmapWindow(PackedPair position, const CBitmap& bitmap, const ckw& options) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->BitmapWindow(PackedLow(position), PackedHigh(position), bitmap, options)
                           : &EmptyWindow();
}

CWindow* CCorvane::BitmapWindowFlipped(const CBitmap& bitmap, const ckw& options) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->BitmapWindowR(bitmap, options) : &EmptyWindow();
}

CBitmap CCorvane::ResizeBitmap(const CBitmap& bitmap, PackedPair size, int32_t mode) {
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->ResizeBitmap(bitmap, PackedLow(size), PackedHigh(size), mode) : CBitmap();
}

CBitmap CCorvane::ReadPgrBitmap(const char* itemName, const void* container, bool* found) {
    if (found != nullptr) *found = false;
    CWindow* main = ReadyMainWindow();
    return main != nullptr ? main->ReadPgrBitmap(itemName, container, found) : CBitmap();
}

}  // namespace Corv
