// Registering control styles in the engine's style registry (engine/records/NamedItemList.h), and
// finding a registered style's record again.
//
// Registry kinds (kind, sub-kind): static bitmap button or check box style (1, 1), composite button
// (1, 2), composite check box (1, 3), static bitmap or icon (2, 4). An entry's data holds a tagged
// pointer to the registry's heap copy of the record, which owns its bitmaps and lives as long as the
// engine (registry entries are never removed). Each entry lists the style's options: a composite
// style's colour styles, a static button style's graphic plates, each under its 0-based index; a
// control names one as "Style:option".
//
// Registration runs on the GUI thread while the host starts, or on a caller's thread for a style
// a program adds; the registry's own lock keeps appends and look-ups apart. Nothing here shows a
// message: failures come back as 1 or null.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/styles/SkinRecords.h"

namespace Corv {

class NamedItemList;
class PgrHandle;
struct NamedGroup;

enum StyleRegistryKind : int32_t {
    kButtonStyleKind = 1,
    kBitmapStyleKind = 2,
};
enum StyleRegistrySubKind : int32_t {
    kStaticButtonSubKind = 1,
    kCompositeButtonSubKind = 2,
    kCompositeCheckboxSubKind = 3,
    kStaticBitmapSubKind = 4,
};

// The registry's record of an entry, or null when the entry is not of that record's kind (or holds
// no record of ours).
const CSkinGraphics* CompositeStyleOf(const NamedGroup* entry);
const CStaticButtonSkin* StaticButtonStyleOf(const NamedGroup* entry);
const CStaticBitmapSkin* StaticBitmapStyleOf(const NamedGroup* entry);
// The index of the first option the entry's last look-up selected; -1 when none.
int32_t SelectedOption(const NamedGroup* entry);

// Registers the record (moved into the registry's copy) under its name with its options; the
// entry, or null when it cannot be added (the record is then freed). `registry` is the engine's
// (CEngineCore::StyleRegistry) but for tests and benchmarks.
NamedGroup* RegisterStaticButtonStyle(NamedItemList& registry, CStaticButtonSkin&& record);
NamedGroup* RegisterCompositeStyle(NamedItemList& registry, CSkinGraphics&& record);
NamedGroup* RegisterStaticBitmapStyle(NamedItemList& registry, CStaticBitmapSkin&& record);

// Read one style from an open container and register it: 0 on success, 1 on failure.
int AddStaticButtonStyle(NamedItemList& registry, PgrHandle& handle, const char* name);
int AddCompositeStyle(NamedItemList& registry, PgrHandle& handle, const char* name);
int AddStaticBitmapStyle(NamedItemList& registry, PgrHandle& handle, const char* name);

// Open a container (a memory image, or the file at `path` unless an open handle is given, which is
// closed and deleted) and register every button style it holds ("StaticButtonStyle", "CompButton"
// or "CompCheckbox"), or its "StaticBitmap" style. The registered name of the style just added,
// or null when the container does not open, holds no such style or one of its styles fails (a style
// registered before the failure stays).
const char* AddButtonStyleFromMemory(NamedItemList& registry, const void* image, uint32_t size,
                                     const char* name);
const char* AddButtonStyleFromFile(NamedItemList& registry, const char* path, const char* name,
                                   std::unique_ptr<PgrHandle> handle = nullptr);
const char* AddBitmapStyleFromMemory(NamedItemList& registry, const void* image, uint32_t size,
                                     const char* name);
const char* AddBitmapStyleFromFile(NamedItemList& registry, const char* path, const char* name,
                                   std::unique_ptr<PgrHandle> handle = nullptr);

// Frees the records of every style registered in the registry and empties it. The engine's registry
// lives as long as the process and is never emptied; a registry made for a test or a benchmark is.
void FreeRegisteredStyles(NamedItemList& registry);

}  // namespace Corv
