// The one allocation function through which the growable texts of core/ get and grow their heap
// blocks. It is a variable so that tests can make growth fail; nothing else changes it.
#pragma once

#include <cstddef>

namespace Corv::Internal {

using TextReallocFn = void* (*)(void* block, size_t bytes);
extern TextReallocFn g_textRealloc;

inline void* TextRealloc(void* block, size_t bytes) {
    return g_textRealloc(block, bytes);
}

}  // namespace Corv::Internal
