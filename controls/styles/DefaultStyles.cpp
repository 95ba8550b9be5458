/*
 * Fills the style registry and the style groups from fixed tables and keeps the single slider
 * style the host uses. Each container is looked up by name, opened from memory and handed to the
 * registry or the slider reader. The groups store style names as text, and the slider is loaded
 * last through its own function.
 */
#include "controls/styles/DefaultStyles.h"

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "controls/styles/StyleReaders.h"
#include "controls/styles/StyleRegistry.h"
#include "engine/host/EngineCore.h"
#include "engine/records/NamedItemList.h"
#include "engine/records/StyleTable.h"

namespace Corv {

namespace {

// Only the GUI thread writes it, while the host starts; see the header.
SliderStyle slider;

struct StyleGroup {
    const char* name;
    bool inherit;  // from the group "default"
    const char* button;
    const char* checkbox;
};

const StyleGroup kStyleGroups[] = {
    {"Default", false, "CorvDefaultButtonSmall", "CorvDefaultCheckboxMed"},
    {"DefaultComponent", true, "CorvDefaultButtonMed", nullptr},
    {"DefaultLight", false, "CorvDefaultButtonMed:gray", nullptr},
    {"DefaultSmall", false, "CorvDefaultButtonSmall", nullptr},
    {"Small", false, "CorvDefaultButtonSmall", nullptr},
    {"DefaultMedium", false, "CorvDefaultButtonMed", nullptr},
    {"DefaultMed", false, "CorvDefaultButtonMed", nullptr},
    {"Medium", false, "CorvDefaultButtonMed", nullptr},
};

// The headerless built-in containers are opened with their size.
uint32_t OpenSize(const BuiltinContainer& container) {
    return container.hasHeader ? 0 : container.size;
}

}  // namespace

void LoadDefaultStyles(CEngineCore& engine) {
    LoadDefaultStyles(engine.StyleRegistry(), engine.Styles());
}

void LoadDefaultStyles(NamedItemList& registry, StyleTable& groups) {
    for (const char* name : kDefaultButtonStyles) {
        // A name without a container is skipped, and the loop carries on with the next one.
        if (const BuiltinContainer* c = FindBuiltinContainer(name))
            AddButtonStyleFromMemory(registry, c->data, OpenSize(*c), name);
    }
    for (const char* name : kDefaultIconStyles) {
        if (const BuiltinContainer* c = FindBuiltinContainer(name))
            AddBitmapStyleFromMemory(registry, c->data, OpenSize(*c), name);
    }
    for (const StyleGroup& group : kStyleGroups) {
        groups.AddStyle(group.name, group.inherit);
        // A null entry sets no value, so DefaultComponent, for example, gets key 0 here but no key
        // 1 of its own.
        if (group.button != nullptr) groups.SetValue(group.name, 0, group.button);
        if (group.checkbox != nullptr) groups.SetValue(group.name, 1, group.checkbox);
    }
    LoadSliderStyle();
}

bool LoadSliderStyle() {
    // Free releases the four bitmaps and the assignment resets the remaining fields, so a failed
    // open below leaves an empty style rather than the previous one.
    slider.Free();
    slider = SliderStyle{};
    const BuiltinContainer* c = FindBuiltinContainer("SliderStyle");
    PgrHandle handle;
    if (c == nullptr || handle.Open(c->data, OpenSize(*c)) != kPgrOpen) return false;
    ReadSliderStyle(handle, slider);
    return true;
}

const SliderStyle& GetSliderStyle() {
    // The reference is to the one shared record, so a later LoadSliderStyle changes what its
    // holders see.
    return slider;
}

}  // namespace Corv
