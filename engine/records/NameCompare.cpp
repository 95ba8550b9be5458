/*
 * Compares two names byte by byte after case folding, stopping at the first difference or shared
 * terminator.
 */
#include "engine/records/NameCompare.h"

namespace Corv {

int NamesEqualNoCase(const char* a, const char* b) {
    if (!a || !b) return 0;
    for (int i = 0; i < 399; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return 0;
        if (a[i] == 0) return 1;
    }
    return 1;
}

}  // namespace Corv
