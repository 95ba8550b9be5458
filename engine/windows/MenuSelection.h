// CMenuSelection: the menu item the user chose last in an engine window, and whether the program has
// yet to see it. A part of CEngineWindow; set by the window procedure, read and cleared by the
// program (both atomic).
#pragma once

#include <atomic>
#include <cstdint>

namespace Corv {

class CMenuSelection {
public:
    void Select(int32_t itemId) {
        m_selected = 1;
        m_itemId = itemId;
    }
    int32_t ItemId() const { return m_itemId.load(); }
    // Whether an item was chosen since the last look; cleared unless peeking.
    bool Selected(bool peek) { return (peek ? m_selected.load() : m_selected.exchange(0)) != 0; }

private:
    std::atomic<uint8_t> m_selected{0};
    std::atomic<int32_t> m_itemId{0};
};

}  // namespace Corv
