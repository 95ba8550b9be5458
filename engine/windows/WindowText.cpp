#include "engine/windows/WindowText.h"

#include <algorithm>
#include <cstring>

namespace Corv {

// The buffers grow when text comes: a window that never writes text keeps none.
CWindowText::CWindowText() = default;

CWindowText::~CWindowText() {
    m_line.Free();
}

const char* CWindowText::ToScratch(const std::string& text) {
    m_scratch.resize(std::max(m_scratch.size(), text.size() + 1));
    std::memcpy(m_scratch.data(), text.data(), text.size());
    m_scratch[text.size()] = 0;
    return m_scratch.data();
}

}  // namespace Corv
