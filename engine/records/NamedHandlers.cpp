// The handler registry's two questions as the controls ask them; the registry keeps its own lock.
#include "engine/records/NamedHandlers.h"

#include "engine/records/LiveObjectRegistry.h"

namespace Corv {

bool UnregisterNamedHandler(LiveObjectRegistry& registry, HWND key, const CWindowHandler* object) {
    return registry.Unregister(key, object);
}

bool IsNamedHandlerRegistered(LiveObjectRegistry& registry, HWND key, const CWindowHandler* object) {
    return registry.IsRegistered(key, object);
}

}  // namespace Corv
