// GroupFacet: how button groups (controls/kinds/Button.h) and the dev-controls panel reach a window's
// control groups. A group key matches a group whose id or second id equals it. Every operation needs
// a usable window; a facet of an unusable window answers the empty button, 0, false or an empty
// group. A small value object; it stays usable as long as its window does.
#pragma once

#include <cstdint>

namespace Corv {

class ButtonGroup;
class CButton;
class CWindow;

class GroupFacet {
public:
    explicit GroupFacet(CWindow* window) : m_window(window) {}

    // The handle owning the member's record when that is a button (null when no handle owns it);
    // the shared empty button otherwise.
    CButton* GetButton(int32_t key, int32_t index) const;
    CButton* GetButtonByName(const char* name, int32_t index) const;
    // {id of the named group (0 when there is none), this window, its engine host}.
    ButtonGroup GetGroup(const char* name) const;
    // The checked member's value; 0 when no group has the key.
    int32_t GetChecked(int32_t key) const;
    bool SetChecked(int32_t key, int32_t value) const;
    // Whether a member was pressed (its value in *value); the flags are cleared unless peek.
    bool Pressed(int32_t key, bool peek, int32_t* value) const;

private:
    CWindow* m_window;
};

}  // namespace Corv
