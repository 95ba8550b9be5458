/*
 * Finds a built-in container by its name or by the address of its bytes, in both cases by walking
 * the generated table from the front.
 */
#include "controls/resources/BuiltinContainers.h"

#include <cstring>

#include "controls/resources/PgrFormat.h"

namespace Corv {

const BuiltinContainer* FindBuiltinContainer(const char* name) {
    if (!name) return nullptr;
    for (size_t i = 0; i < kBuiltinContainerCount; ++i) {
        if (std::strcmp(kBuiltinContainerTable[i].name, name) == 0) return &kBuiltinContainerTable[i];
    }
    return nullptr;
}

const BuiltinContainer* BuiltinContainers(size_t* count) {
    if (count) *count = kBuiltinContainerCount;
    return kBuiltinContainerTable;
}

uint32_t BuiltinImageSize(const void* image) {
    if (!image) return 0;
    for (size_t i = 0; i < kBuiltinContainerCount; ++i) {
        const BuiltinContainer& c = kBuiltinContainerTable[i];
        if (image == c.data) return c.size;
        // The size test keeps the subtraction above zero: a 116-byte container with a header
        // answers 100 for its body.
        if (c.hasHeader && c.size > kPgrHeaderSize && image == c.data + kPgrHeaderSize) {
            return c.size - kPgrHeaderSize;
        }
    }
    return 0;
}

}  // namespace Corv
