/*
 * Keeps one process-wide list of control kinds, unique by type, which registration fills and
 * lookups scan in order.
 */
#include "engine/records/ControlKind.h"

namespace Corv {

namespace {

std::vector<ControlKind>& Kinds() {
    static auto* kinds =
        new std::vector<ControlKind>;  // never destroyed: the GUI thread may use it during exit
    return *kinds;
}

}  // namespace

void RegisterControlKind(const ControlKind& kind) {
    for (ControlKind& known : Kinds()) {
        if (known.type == kind.type) {
            known = kind;
            return;
        }
    }
    Kinds().push_back(kind);
}

// The pointer goes stale once registering a new type makes the vector grow; null means an
// unregistered type.
const ControlKind* FindControlKind(int32_t type) {
    for (const ControlKind& kind : Kinds())
        if (kind.type == type) return &kind;
    return nullptr;
}

const std::vector<ControlKind>& RegisteredControlKinds() {
    return Kinds();
}

}  // namespace Corv
