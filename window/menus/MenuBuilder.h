// MenuBuilder: one level of a window's menu while it is built, over the engine's menu record of
// that level (CWindow::NewMenuBuilder makes it). A builder without a window is inert: its adds do
// nothing and fail.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

namespace Corv {

class CWindow;
class CEngineCore;

struct MenuBuilder {
    CWindow* window = nullptr;
    CEngineCore* engine = nullptr;
    int32_t menuRecord = 0;  // 1-based id of the engine's menu record; 0 = none
    int32_t base = 0;        // added to automatic replacement ids
    int32_t lastId = -1;     // the last positive id of a plain item
    int32_t count = 0;       // plain items added
    std::vector<int64_t> itemIds;
    HMENU menu = nullptr;

    // A plain item at the end of the level.
    bool AddItem(const char* text, int32_t id);
    // An item opening `submenu`, whose menu data then carries the item's id.
    bool AddSubmenu(const char* text, int32_t id, HMENU submenu);
};

}  // namespace Corv
