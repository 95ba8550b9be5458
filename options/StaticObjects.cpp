/*
 * Collects builder functions by rank and runs them once, in rank order, while the module loads.
 * The initialiser of g_builtAtLoad calls BuildStaticObjects, which reaches the one process list;
 * the first use of that list registers this folder's builders, and BuildAll then sorts and runs
 * them. The builders here just call accessors, whose first call makes the object. A registration
 * arriving later is run on the spot, outside the rank order.
 */
#include "options/StaticObjects.h"

#include <algorithm>

#include "core/NamedColors.h"
#include "core/RgbColor.h"
#include "options/Keyword.h"
#include "options/NameTables.h"
#include "options/OptionText.h"

namespace Corv {

namespace {

// The objects of this folder and of the core value types below it. kwNone is constant-initialised
// and needs no builder.
void RegisterOwnObjects(CStaticObjectList& list) {
    list.Register(StaticObjectRank::StaticGrey, [] { StaticGrey(); });
    list.Register(StaticObjectRank::LineAndUpdateTables, [] {
        LineCapNames();
        LineJoinNames();
        UpdateModeNames();
    });
    list.Register(StaticObjectRank::StaticWhite, [] { StaticWhite(); });
    list.Register(StaticObjectRank::PlacementTables, [] {
        PlacementNames();
        JustificationNames();
    });
    list.Register(StaticObjectRank::NamedColourTable, [] { NamedColors::Table(); });
    list.Register(StaticObjectRank::QuickFormTables, [] {
        QfWindowKinds();
        QfBorderTypes();
        QfBgColorModes();
        QfEdgeTypes();
        QfEdgeTypeNames();
        QfLabelDividers();
        QfLabelDividerNames();
        QfLabelJusts();
        QfLabelJustNames();
        QfLabelLayouts();
        QfStyles();
        QfCodeMap();
    });
    list.Register(StaticObjectRank::OptionWordPool, [] { COptionTextPool::Instance(); });
    list.Register(StaticObjectRank::LabelTables, [] {
        LabelOrientationNames();
        TextSizeNames();
        QfColorSchemes();
    });
}

CStaticObjectList& ProcessList() {
    static CStaticObjectList list;
    // Registration is part of a static's initialisation, so it happens once even when several
    // threads arrive together, and before a caller gets the list.
    static const bool registered = (RegisterOwnObjects(list), true);
    (void)registered;
    return list;
}

// Builds the registered objects when the toolkit library is loaded.
[[maybe_unused]] const bool g_builtAtLoad = (BuildStaticObjects(), true);

}  // namespace

void CStaticObjectList::Register(StaticObjectRank rank, StaticObjectBuilder build) {
    std::unique_lock lock(m_lock);
    if (m_built) {
        // Unlocked first because m_lock is not recursive: a builder that itself registers
        // something would otherwise deadlock.
        lock.unlock();
        build();
        return;
    }
    m_builders.emplace_back(rank, build);
}

void CStaticObjectList::BuildAll() {
    std::vector<std::pair<StaticObjectRank, StaticObjectBuilder>> builders;
    {
        std::lock_guard lock(m_lock);
        if (m_built) return;
        // Set before the builders run, so one registered meanwhile is built at once instead of
        // landing in a list that is not run again. Built can therefore return true while builders
        // are still running.
        m_built = true;
        builders.swap(m_builders);
    }
    // Stable, so builders of equal rank keep their registration order; StaticGrey (2) runs before
    // StaticWhite (20) however they were registered.
    std::stable_sort(builders.begin(), builders.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rank, build] : builders) build();
}

bool CStaticObjectList::Built() const {
    std::lock_guard lock(m_lock);
    return m_built;
}

void RegisterStaticObject(StaticObjectRank rank, StaticObjectBuilder build) {
    ProcessList().Register(rank, build);
}

void BuildStaticObjects() {
    ProcessList().BuildAll();
}

const RgbColor& StaticGrey() {
    static const RgbColor grey{64, 64, 64};
    return grey;
}

const RgbColor& StaticWhite() {
    static const RgbColor white{255, 255, 255};
    return white;
}

}  // namespace Corv
