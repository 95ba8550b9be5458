// CWidget: the face that widgets of several kinds (text widgets, sliders, buttons, colour selectors)
// show to code that arranges them without knowing their kind (the dev-controls panel, quick forms).
//
// An implementation is a small object created and deleted by its owner, holding a pointer to the
// owner, whose own operations do the work. Slots a kind does not implement answer false.
#pragma once

#include <cstdint>

namespace Corv {

class CWindow;

class CWidget {
public:
    virtual ~CWidget() = default;

    // The window that shows the widget; null when the widget has no window of its own.
    virtual CWindow* GetWindow() { return nullptr; }
    // Moves the widget to (x, y) in its parent's client area.
    virtual bool SetLocation(int32_t x, int32_t y) = 0;
    // The widget is bound and usable.
    virtual bool isValid() = 0;
    virtual bool Show(bool show) = 0;
    virtual bool Hide(bool hide) = 0;
    // The user-given control id; -1 when none.
    virtual int32_t GetID() = 0;
    virtual const char* GetName() = 0;
    // Redraws the widget's content.
    virtual bool Redraw() { return false; }
    // Reads the background under the widget again and redraws.
    virtual bool UpdateBg(bool /*updateNow*/) { return false; }
    virtual bool Spare() { return false; }
};

}  // namespace Corv
