// The engine's handler registry as the controls use it: an entry is deactivated when its object goes,
// and a handler is asked after before it is used. The registry itself (engine/records/
// LiveObjectRegistry.h) adds entries and keeps them under its own lock; while it is switched off
// every object counts as registered.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

class CWindowHandler;
class LiveObjectRegistry;

// Deactivates the first active entry whose key is the key or whose object is the object; true (also
// while the registry is off).
bool UnregisterNamedHandler(LiveObjectRegistry& registry, HWND key, const CWindowHandler* object);

// True while the registry is off; otherwise whether an active entry holds the object (and, with a
// key, that key).
bool IsNamedHandlerRegistered(LiveObjectRegistry& registry, HWND key, const CWindowHandler* object);

}  // namespace Corv
