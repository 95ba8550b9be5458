#include "engine/windows/WindowText.h"

#include <algorithm>
#include <cstring>

namespace Corv {

CWindowText::CWindowText() {
    m_scratch.assign(1001, 0);
    m_line.Reserve(2000, true);
}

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
