// The built-in styles the engine host loads at start-up from the built-in resource containers
// (controls/resources/BuiltinContainers.h): three button and check-box styles, five small message
// icons, the style groups that name them, and the slider style.
//
// Runs once on the GUI thread while the host is built, before any other thread uses the registry,
// the style groups or the slider style. A style that fails to load is not registered; start-up goes
// on.
#pragma once

#include "controls/styles/SkinRecords.h"

namespace Corv {

class CEngineCore;
class NamedItemList;
class StyleTable;

// The registered names, in loading order.
inline constexpr const char* kDefaultButtonStyles[] = {"CorvDefaultButtonMed", "CorvDefaultButtonSmall",
                                                       "CorvDefaultCheckboxMed"};
inline constexpr const char* kDefaultIconStyles[] = {"IconInfoSmall", "IconStopSmall", "IconEnterDataSmall",
                                                     "IconQuestionSmall", "IconWarningSmall"};

// Registers the built-in button and icon styles in the engine's style registry and the style groups
// ("Default", "DefaultComponent", "DefaultLight", "DefaultSmall", "Small", "DefaultMedium",
// "DefaultMed", "Medium"; key 0 is the button style, key 1 the check-box style) in its style table,
// then loads the slider style.
void LoadDefaultStyles(CEngineCore& engine);
// The same into the given tables (the engine's, or a test's or benchmark's own).
void LoadDefaultStyles(NamedItemList& registry, StyleTable& groups);

// Reads the slider container into the engine's slider style, replacing (and freeing) the previous
// one; false when the container does not open (the style is then empty).
bool LoadSliderStyle();
// The slider style; loaded at start-up, read-only afterwards.
const SliderStyle& GetSliderStyle();

}  // namespace Corv
