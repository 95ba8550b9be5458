// What the tools room installs for the toolkit's start-up. Declared here and defined in tools/, so
// the toolkit starts the tools without including them.
#pragma once

namespace Corv {

// Lets a window make its mouse region (WindowServices::newMouseRegion; tools/MouseRegion.cpp).
void InstallMouseRegionService();

}  // namespace Corv
