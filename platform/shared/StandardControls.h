// Registration of the standard control classes (button, static, edit, list box, combo box, scroll
// bar, trackbar). Implemented in controls/; the window manager calls it once, before its first
// class look-up, so the classes exist for every program without a start-up call. Private to the
// platform layer (platform/shared/ holds what several of its folders share; the toolkit never
// includes it).
#pragma once

namespace Corv::Platform {

void RegisterStandardControlClasses();

}  // namespace Corv::Platform
