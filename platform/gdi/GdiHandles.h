// Handles of the GDI objects and DCs the layer makes for its callers, and the count of live ones
// (for leak checks). Internal to the platform layer's GDI; tests read the count through the test
// driver.
//
// Every pen, brush, font, bitmap, region and DC handle given to a caller is inserted and removed
// through these two, never through CHandleTable directly, or the count drifts. Stock objects are
// inserted directly and never counted. A handle counts until it is really removed: an object whose
// DeleteObject waits for the last DC that has it selected still counts until that DC lets go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/HandleTable.h"

namespace Corv::Platform {

// CHandleTable::Insert, counted when it succeeds (0 when the table is full).
uintptr_t InsertGdiHandle(std::shared_ptr<CHandleObject> object);
// CHandleTable::Remove, counted when the handle was live (null otherwise, so removing twice is
// harmless).
std::shared_ptr<CHandleObject> RemoveGdiHandle(uintptr_t handle);
// Pens, brushes, fonts, bitmaps, regions and DCs whose handles are live, stock objects left out.
size_t LiveGdiObjectCount();

}  // namespace Corv::Platform
