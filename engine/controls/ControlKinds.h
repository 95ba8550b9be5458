// The kinds of engine controls, registered in one step (records/ControlKind.h says what a kind is).
#pragma once

namespace Corv {

// Registers the button, slider, edit-box, combo-box and list-box kinds; the engine host calls it
// before it builds the engine, whose start-up registers the kinds' window classes. Idempotent.
void RegisterControlKinds();

}  // namespace Corv
