// Every way the engine finds a record: by id and by window handle (through the record list's
// indexes), by id and type, by owner object, by name, and the combo-box pairs; the cached style and
// font look-ups; and the geometry getters of the control facets. (A button's validation group is
// set in windows/ControlGroups.cpp, a record deleted by the program in windows/EngineRecords.cpp:
// both reach into engine windows.)
//
// Look-ups run on any thread. They read the list under the record lock and hand the record back
// pinned (RecordList.h), so its memory stays while the caller reads it; they never hold the lock
// across a message to a window.
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/fonts/FontRecord.h"
#include "engine/host/EngineCore.h"
#include "engine/records/NameCompare.h"
#include "platform/win32.h"

namespace Corv {

namespace {

constexpr size_t kFontDescriptionLimit = 207;

}  // namespace

// ---- By id ---------------------------------------------------------------------------------------

CRecordPin CEngineCore::FindControl(int32_t id) {
    return m_records.FindById(id, [](const ControlRecord& r) { return r.IsLive(); });
}

CRecordPin CEngineCore::FindRecordInUse(int32_t id) {
    return m_records.FindById(id, [](const ControlRecord& r) { return r.inUse != 0; });
}

CRecordPin CEngineCore::FindControlOfType(ControlNumber number, int32_t type) {
    if (number.value < 1) return CRecordPin();
    return m_records.FindById(number.Id().value,
                              [type](const ControlRecord& r) { return r.IsLive() && r.type == type; });
}

HWND CEngineCore::GetControlHwnd(int32_t id) {
    CRecordPin record = FindControl(id);
    return record ? record->handle : nullptr;
}

bool CEngineCore::IsControlValid(int32_t id, const ControlRecord* record, bool deletedAllowed) {
    if (id < 1) return false;
    return static_cast<bool>(m_records.FindById(id, [&](const ControlRecord& r) {
        if (!r.inUse || (r.deleted && !deletedAllowed)) return false;
        return record == nullptr || record == &r;
    }));
}

// ---- By handle (the record list's index), owner and name (walks) -------------------------------

CRecordPin CEngineCore::FindControlByHwnd(HWND window, bool includeDeleted) {
    if (window == nullptr) return CRecordPin();
    return m_records.FindByHandle(
        window,
        [](const ControlRecord& r, const void* deletedToo) {
            if (r.IsMenu()) return false;
            const bool withDeleted = *static_cast<const bool*>(deletedToo);
            return (r.inUse && !r.IsDeleted()) || (withDeleted && (r.inUse || r.IsDeleted()));
        },
        &includeDeleted);
}

CRecordPin CEngineCore::FindControlByOwner(const void* owner, bool deletedOnly, bool* deleted) {
    CRecordPin found = m_records.FindFirst([owner, deletedOnly](const ControlRecord& r) {
        if (r.ownerWrapper != owner || r.IsMenu()) return false;
        return deletedOnly ? r.IsDeleted() : r.IsLive();
    });
    if (deleted != nullptr) *deleted = found && found->IsDeleted();
    return found;
}

CRecordPin CEngineCore::FindControlByName(const char* name) {
    if (name == nullptr || *name == 0) return CRecordPin();
    return m_records.FindFirst([name](const ControlRecord& r) {
        const char* recordName = r.name.GetText();
        return r.IsLive() && recordName != nullptr && NamesEqualNoCase(recordName, name);
    });
}

CRecordPin CEngineCore::PinRecord(ControlRecord* record) {
    return m_records.Pin(record);
}

// ---- Combo-box pairs ---------------------------------------------------------------------------

void CEngineCore::AddComboPair(HWND combo, HWND list) {
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    m_comboPairs.push_back(ComboPair{combo, list});
}

bool CEngineCore::FindComboListPair(HWND window, ComboPair* pair) {
    if (window == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_records.Mutex());
    for (const ComboPair& entry : m_comboPairs) {
        if (entry.combo != window && entry.list != window) continue;
        if (pair != nullptr) *pair = entry;
        return true;
    }
    return false;
}

CRecordPin CEngineCore::FindComboOfList(HWND list) {
    if (list == nullptr) return CRecordPin();
    if (ComboPair pair{}; FindComboListPair(list, &pair) && pair.list == list) {
        if (CRecordPin combo = FindControlByHwnd(pair.combo, false); combo && combo->type == kControlComboBox)
            return combo;
    }
    std::vector<ControlRecord*> combos;
    CRecordPin noted = m_records.FindFirst([list, &combos](ControlRecord& r) {
        if (!r.IsLive() || r.type != kControlComboBox) return false;
        if (r.ctl.listHandle == list) return true;
        combos.push_back(&r);
        return false;
    });
    if (noted) return noted;
    // The list window of a combo box that did not note it: asked of the combo box itself, outside
    // the lock (the answer is a message to the control).
    for (ControlRecord* candidate : combos) {
        CRecordPin combo = PinRecord(candidate);
        if (!combo || !combo->IsLive()) continue;
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(combo->handle, &info) && info.hwndList == list) return combo;
    }
    return CRecordPin();
}

// ---- Styles and fonts --------------------------------------------------------------------------

NamedGroup* CEngineCore::FindStyle(int32_t kind, const char* name) {
    return m_styleRegistry.Find(kind, name);
}

FontRecord* CEngineCore::FindCachedFont(const char* description) {
    if (description == nullptr) return nullptr;
    char key[kFontDescriptionLimit + 1];
    size_t length = 0;
    for (; length < kFontDescriptionLimit && description[length] != 0; ++length)
        key[length] = FoldCase(description[length]);
    key[length] = 0;
    return m_fonts.FindByKey(key);
}

const char* CEngineCore::GetFontDescription(HFONT font) {
    if (font == nullptr) return nullptr;
    for (FontRecord* r = m_fonts.Head(); r != nullptr; r = r->next.load(std::memory_order_acquire)) {
        if (r->normal != font && r->bold != font && r->italic != font && r->boldItalic != font) continue;
        return r->description[0] != 0 ? r->description : r->key.c_str();
    }
    return nullptr;
}

// ---- Geometry of the facets ----------------------------------------------------------------------

namespace {

// The record's (x, y) or (width, height) after a refresh; (0, 0) for a record without a window.
template <typename Pair, typename Read>
Pair PairOf(CEngineCore& engine, int32_t id, int32_t type, bool copy, Read read) {
    CRecordPin record = engine.FindControl(id);
    if (!record || record->type != type) return Pair{CEngineCore::kNoPair, CEngineCore::kNoPair};
    if (record->handle == nullptr) return Pair{0, 0};
    return read(record->UpdateRect(copy));
}

}  // namespace

POINT CEngineCore::ButtonGetLocation(int32_t id) {
    return PairOf<POINT>(*this, id, kControlButton, true, [](const ControlBox& r) {
        return POINT{r.x, r.y};
    });
}

SIZE CEngineCore::ButtonGetSize(int32_t id) {
    return PairOf<SIZE>(*this, id, kControlButton, true, [](const ControlBox& r) {
        return SIZE{r.width, r.height};
    });
}

SIZE CEngineCore::SliderGetSize(int32_t id) {
    return PairOf<SIZE>(*this, id, kControlSlider, true, [](const ControlBox& r) {
        return SIZE{r.width, r.height};
    });
}

SIZE CEngineCore::WindowGetSize(int32_t id) {
    return PairOf<SIZE>(*this, id, kControlWindow, false, [](const ControlBox& r) {
        return SIZE{r.width, r.height};
    });
}

}  // namespace Corv
