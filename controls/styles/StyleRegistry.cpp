/*
 * Keeps control styles in the engine's NamedItemList. A style read from a container is moved into
 * a heap record, and a tagged pointer to it is stored in the data of a new entry; the accessors go
 * the other way, from an entry back to its typed record, or null when the entry is of another
 * kind. Entries hold raw pointers, so the records must be deleted by FreeRegisteredStyles while
 * the entries still exist, and pointers got from the accessors end there too.
 */
#include "controls/styles/StyleRegistry.h"

#include <cstring>
#include <new>

#include "controls/resources/PgrHandle.h"
#include "controls/styles/StyleReaders.h"
#include "engine/records/NamedItemList.h"

namespace Corv {

namespace {

// What an entry's data holds: a tag that says the pointer is ours, and the registry's record.
struct RegisteredRecord {
    // RecordOf checks this as well as the size, because an entry's data is plain bytes and the
    // size alone does not show who wrote them.
    static constexpr uint32_t kTag = 0x53594C54;  // "TLYS"
    uint32_t tag;
    void* record;
};

// Gives the pointer only when kind, subkind, data size and tag all agree. It is untyped, so the
// caller must cast it to the record type that belongs to the subkind.
void* RecordOf(const NamedGroup* entry, int32_t kind, int32_t subKind) {
    if (entry == nullptr || entry->kind != kind || entry->subKind != subKind ||
        entry->data.size() != sizeof(RegisteredRecord))
        return nullptr;
    RegisteredRecord data;
    // Copied out instead of cast in place, since a byte buffer need not be aligned for a structure
    // that holds a pointer.
    std::memcpy(&data, entry->data.data(), sizeof data);
    return data.tag == RegisteredRecord::kTag ? data.record : nullptr;
}

// Appends the entry for a heap record; on failure the record is deleted. `options(entry)` adds the
// style's options.
template <typename Record, typename AddOptions>
NamedGroup* Register(NamedItemList& registry, Record&& record, int32_t kind, int32_t subKind,
                     AddOptions options) {
    // record must come in as an rvalue; for an lvalue, Record would be deduced as a reference and
    // this would not compile. When the allocation gives null, no move has taken place, so record
    // still owns its bitmaps and is freed here.
    auto* copy = new (std::nothrow) Record(std::move(record));
    if (copy == nullptr) {
        record.Free();
        return nullptr;
    }
    const RegisteredRecord data{RegisteredRecord::kTag, copy};
    // The name is taken from the copy because record has been moved from. Only the tag and the
    // pointer go into the entry, not the record itself.
    NamedGroup* entry = registry.AddGroup(kind, subKind, copy->name.c_str(), &data, sizeof data);
    if (entry == nullptr) {
        // No entry refers to the copy, so this is the last chance to release it.
        copy->Free();
        delete copy;
        return nullptr;
    }
    options(entry, *copy);
    return entry;
}

// Record must be the type Register allocated: the cast back from void* is what lets delete run the
// right destructor.
template <typename Record>
void DeleteRecord(void* record) {
    auto* owned = static_cast<Record*>(record);
    owned->Free();
    delete owned;
}

bool Open(PgrHandle& handle, const void* image, uint32_t size) {
    return handle.Open(image, size) == kPgrOpen;
}

// After a failed read the local record needs no cleaning up, and after a good one its contents
// move to the heap. The composite and bitmap versions below work alike.
NamedGroup* ReadAndRegisterStatic(NamedItemList& registry, PgrHandle& handle, const char* name) {
    CStaticButtonSkin record;
    if (!ReadStaticButtonStyle(handle, name, record)) return nullptr;
    return RegisterStaticButtonStyle(registry, std::move(record));
}

NamedGroup* ReadAndRegisterComposite(NamedItemList& registry, PgrHandle& handle, const char* name) {
    CSkinGraphics record;
    if (!ReadCompositeStyle(handle, name, record)) return nullptr;
    return RegisterCompositeStyle(registry, std::move(record));
}

NamedGroup* ReadAndRegisterBitmap(NamedItemList& registry, PgrHandle& handle, const char* name) {
    CStaticBitmapSkin record;
    if (!ReadStaticBitmapStyle(handle, name, record)) return nullptr;
    return RegisterStaticBitmapStyle(registry, std::move(record));
}

// Registers every button style of an open handle and closes it; the name of the last entry added,
// or null.
const char* AddButtonStyles(NamedItemList& registry, PgrHandle& handle, const char* name) {
    const NamedGroup* last = nullptr;
    bool failed = false, found = false;
    // Looking for the Name first means a container without this sort of style is passed over, not
    // counted as a failure.
    if (handle.FindText("StaticButtonStyle", "Name") != nullptr) {
        found = true;
        last = ReadAndRegisterStatic(registry, handle, name);
        failed = last == nullptr;
    }
    // A container may hold a static and a composite style; both are then registered, under the
    // same name if one was given.
    if (handle.FindText("CompButton", "Name") != nullptr ||
        handle.FindText("CompCheckbox", "Name") != nullptr) {
        found = true;
        const NamedGroup* entry = ReadAndRegisterComposite(registry, handle, name);
        // If the static style was added and this one fails, last still points to the static entry
        // but the result is null. A null result therefore does not mean that the registry is
        // unchanged.
        if (entry != nullptr) last = entry;
        failed = failed || entry == nullptr;
    }
    // The name returned comes from the registry entry, so the handle can be closed first. When a
    // style was found and none failed, last is set.
    handle.Close();
    return found && !failed ? last->name : nullptr;
}

// Does not look for a Name beforehand, because ReadStaticBitmapStyle puts in one of its own when
// it is missing.
const char* AddBitmapStyle(NamedItemList& registry, PgrHandle& handle, const char* name) {
    const NamedGroup* entry = ReadAndRegisterBitmap(registry, handle, name);
    handle.Close();
    return entry != nullptr ? entry->name : nullptr;
}

}  // namespace

// Composite buttons and check boxes share one record type under two subkinds, so both are tried.
const CSkinGraphics* CompositeStyleOf(const NamedGroup* entry) {
    if (const void* record = RecordOf(entry, kButtonStyleKind, kCompositeButtonSubKind))
        return static_cast<const CSkinGraphics*>(record);
    return static_cast<const CSkinGraphics*>(RecordOf(entry, kButtonStyleKind, kCompositeCheckboxSubKind));
}

const CStaticButtonSkin* StaticButtonStyleOf(const NamedGroup* entry) {
    return static_cast<const CStaticButtonSkin*>(RecordOf(entry, kButtonStyleKind, kStaticButtonSubKind));
}

const CStaticBitmapSkin* StaticBitmapStyleOf(const NamedGroup* entry) {
    return static_cast<const CStaticBitmapSkin*>(RecordOf(entry, kBitmapStyleKind, kStaticBitmapSubKind));
}

// The key of the first selected item, or -1 for a null entry or when nothing is selected.
int32_t SelectedOption(const NamedGroup* entry) {
    if (entry == nullptr) return -1;
    for (const NamedItem& item : entry->items)
        if (item.selected) return item.key;
    return -1;
}

// Each plate becomes an option numbered by its index, so a chosen option leads back to its place
// in plates: three plates give 0, 1 and 2.
NamedGroup* RegisterStaticButtonStyle(NamedItemList& registry, CStaticButtonSkin&& record) {
    return Register(registry, std::move(record), kButtonStyleKind, kStaticButtonSubKind,
                    [](NamedGroup* entry, const CStaticButtonSkin& style) {
                        for (size_t i = 0; i < style.plates.size(); ++i)
                            NamedItemList::AddItem(entry, static_cast<int32_t>(i), style.plates[i].name,
                                                   static_cast<int64_t>(i));
                    });
}

// The subkind follows the record's kind, read before Register moves the record away. Colour styles
// become the options, numbered by their index in colorStyles.
NamedGroup* RegisterCompositeStyle(NamedItemList& registry, CSkinGraphics&& record) {
    const int32_t subKind = record.kind == CSkinGraphics::kButton     ? kCompositeButtonSubKind
                            : record.kind == CSkinGraphics::kCheckbox ? kCompositeCheckboxSubKind
                                                                      : 0;
    return Register(registry, std::move(record), kButtonStyleKind, subKind,
                    [](NamedGroup* entry, const CSkinGraphics& style) {
                        for (size_t i = 0; i < style.colorStyles.size(); ++i)
                            NamedItemList::AddItem(entry, static_cast<int32_t>(i), style.colorStyles[i].name,
                                                   static_cast<int64_t>(i));
                    });
}

NamedGroup* RegisterStaticBitmapStyle(NamedItemList& registry, CStaticBitmapSkin&& record) {
    return Register(registry, std::move(record), kBitmapStyleKind, kStaticBitmapSubKind,
                    [](NamedGroup*, const CStaticBitmapSkin&) {});
}

// Returns 0 for success and 1 for failure, as do the two functions below. They leave the handle
// open for the caller, unlike AddButtonStyles and AddBitmapStyle.
int AddStaticButtonStyle(NamedItemList& registry, PgrHandle& handle, const char* name) {
    return ReadAndRegisterStatic(registry, handle, name) != nullptr ? 0 : 1;
}

int AddCompositeStyle(NamedItemList& registry, PgrHandle& handle, const char* name) {
    return ReadAndRegisterComposite(registry, handle, name) != nullptr ? 0 : 1;
}

int AddStaticBitmapStyle(NamedItemList& registry, PgrHandle& handle, const char* name) {
    return ReadAndRegisterBitmap(registry, handle, name) != nullptr ? 0 : 1;
}

const char* AddButtonStyleFromMemory(NamedItemList& registry, const void* image, uint32_t size,
                                     const char* name) {
    PgrHandle handle;
    if (!Open(handle, image, size)) return nullptr;
    return AddButtonStyles(registry, handle, name);
}

const char* AddButtonStyleFromFile(NamedItemList& registry, const char* path, const char* name,
                                   std::unique_ptr<PgrHandle> handle) {
    // A handle passed in takes precedence, and path is then not used. Either way the handle is
    // owned here and destroyed on return.
    if (!handle) {
        handle = std::make_unique<PgrHandle>();
        if (path == nullptr || handle->OpenFile(path) != kPgrOpen) return nullptr;
    }
    // Matters for a handle passed in, which may be closed; one opened above has already been
    // checked.
    if (!handle->isOpen()) return nullptr;
    return AddButtonStyles(registry, *handle, name);
}

const char* AddBitmapStyleFromMemory(NamedItemList& registry, const void* image, uint32_t size,
                                     const char* name) {
    PgrHandle handle;
    if (!Open(handle, image, size)) return nullptr;
    return AddBitmapStyle(registry, handle, name);
}

const char* AddBitmapStyleFromFile(NamedItemList& registry, const char* path, const char* name,
                                   std::unique_ptr<PgrHandle> handle) {
    // Same rule as in AddButtonStyleFromFile: path counts only when no handle is given.
    if (!handle) {
        handle = std::make_unique<PgrHandle>();
        if (path == nullptr || handle->OpenFile(path) != kPgrOpen) return nullptr;
    }
    if (!handle->isOpen()) return nullptr;
    return AddBitmapStyle(registry, *handle, name);
}

// Deletes the records first and the entries afterwards, since the entries hold the pointers needed
// to find them. Between the two steps the entries point to deleted records, so nothing may look up
// a style there.
void FreeRegisteredStyles(NamedItemList& registry) {
    for (NamedGroup* entry = registry.Head(); entry != nullptr; entry = entry->next) {
        // Passing the entry's own kind and subkind makes those two checks agree, so data size and
        // tag alone decide whether it holds a record; other entries are skipped.
        void* record = RecordOf(entry, entry->kind, entry->subKind);
        if (record == nullptr) continue;
        // The stored pointer has no type, so the subkind has to choose which record type is
        // deleted.
        if (entry->subKind == kCompositeButtonSubKind || entry->subKind == kCompositeCheckboxSubKind)
            DeleteRecord<CSkinGraphics>(record);
        else if (entry->subKind == kStaticButtonSubKind)
            DeleteRecord<CStaticButtonSkin>(record);
        else if (entry->subKind == kStaticBitmapSubKind)
            DeleteRecord<CStaticBitmapSkin>(record);
    }
    registry.FreeGroups();
}

}  // namespace Corv
