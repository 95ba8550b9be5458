/*
 * Collects the kind descriptions that the five control modules provide and passes each to the kind
 * registry, buttons first and list boxes last.
 */
#include "engine/controls/ControlKinds.h"

#include "engine/controls/ButtonProc.h"
#include "engine/controls/ComboProc.h"
#include "engine/controls/EditBoxProc.h"
#include "engine/controls/ListProc.h"
#include "engine/controls/SliderProc.h"
#include "engine/records/ControlKind.h"

namespace Corv {

void RegisterControlKinds() {
    for (const ControlKind* kind :
         {&ButtonKind(), &SliderKind(), &EditBoxKind(), &ComboBoxKind(), &ListBoxKind()})
        RegisterControlKind(*kind);
}

}  // namespace Corv
