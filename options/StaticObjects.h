// The toolkit's load-time objects: built once, in a fixed order, when the module loads and before
// any of its code runs; destroyed at process exit in the reverse order.
//
// Each object lives in a function-local static behind its accessor, so it is also built safely on
// first use, whatever the order of static initialisation. BuildStaticObjects touches every
// registered object in rank order. The objects of this folder are registered here; the shared
// empty objects and services of higher folders register their builders with RegisterStaticObject
// (a registration after the build has run builds that object at once).
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace Corv {

struct RgbColor;

// The order in which the load-time objects are built.
enum class StaticObjectRank : int {
    EmptyTextWidget = 1,
    StaticGrey,
    NullGraphics,
    EmptyWindow,
    EmptyButton,
    EmptyEditBox,
    EmptySlider,
    EmptyListBox,
    EmptyComboBox,
    ScriptHolder,
    EmptyMouseRegion,
    LineAndUpdateTables,
    KeywordNone,
    DefaultsPath,
    DefaultWindowSettings,
    DefaultsFileNames,
    ExitRoutine,
    MouseRegionList,
    ConsoleWriter,
    StaticWhite,
    ImageViewList,
    ImageViewHelpHandler,
    EmptyDevControls,
    PlacementTables,
    NamedColourTable,
    GlobalHandlerTable,
    QuickFormTables,
    OptionWordPool,
    LabelTables,
};

using StaticObjectBuilder = void (*)();

// An ordered list of builders run once (thread-safe).
class CStaticObjectList {
public:
    void Register(StaticObjectRank rank, StaticObjectBuilder build);
    void BuildAll();
    bool Built() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<StaticObjectRank, StaticObjectBuilder>> m_builders;
    bool m_built = false;
};

void RegisterStaticObject(StaticObjectRank rank, StaticObjectBuilder build);
void BuildStaticObjects();

// Shared colours of the quick-form layout (64,64,64) and the zoom tool (255,255,255).
const RgbColor& StaticGrey();
const RgbColor& StaticWhite();

}  // namespace Corv
