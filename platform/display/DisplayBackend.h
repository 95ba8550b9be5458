// The seam between the window manager and what shows windows: the headless backend (everything
// in memory, snapshots at exit) or, when built, a backend on a real display. Chosen once at first
// use from CORV_DISPLAY ("headless"; anything else falls back to headless while no other backend
// is built). Display-system headers are included only by the backend's own .cpp files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Types.h"

namespace Corv::Platform {

struct CMessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int defaultAnswer = 0;   // the box's default button
    int scriptedAnswer = 0;  // 0: none, let the user (or the headless policy) answer
    uint64_t record = 0;     // the box's record (MessageBoxLog.h)
};

class CDisplayBackend {
public:
    virtual ~CDisplayBackend() = default;
    virtual const char* Name() const = 0;
    // Called (any thread) whenever a window is created, so the backend can set itself up.
    virtual void WindowCreated() {}
    // Shows a message box modally on the calling thread (its owner is already disabled); returns
    // the button chosen.
    virtual int ShowMessageBox(const CMessageBoxRequest& request) = 0;
};

CDisplayBackend& DisplayBackend();

}  // namespace Corv::Platform
