// Queuing input to the thread that owns a window: shared by the router (which queues events as
// they arrive) and mouse routing (which passes raw input on to another thread). Internal.
#pragma once

#include "platform/input/InputInjection.h"
#include "platform/shared/MessageRing.h"
#include "platform/shared/WindowObject.h"

namespace Corv::Platform {

// Any thread, no lock held: appends `entry` to the queue of w's thread and wakes that thread.
// Input is never refused for quota; it is dropped when the thread has ended.
void QueueInput(CWindowObject& w, const CQueuedMessage& entry);

// The virtual key of a mouse button (VK_LBUTTON...).
BYTE ButtonKey(MouseButton button);

}  // namespace Corv::Platform
