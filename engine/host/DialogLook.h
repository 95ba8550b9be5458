// DialogLook: the look of the toolkit's ready-made dialogs, kept by the engine host for the dialog
// layout of the toolkit (toolkit/DialogLayout.h), which copies it into every dialog it builds.
//
// The host's constructor starts it with the layout's own start values (Reset) and later sets the
// dialog look (SetHostValues); the six dialog fonts are the host's dialogFonts. Written once on the
// GUI thread while the host is built, read-only afterwards.
#pragma once

#include <cstdint>

#include "core/RgbColor.h"

namespace Corv {

struct DialogLook {
    int32_t createWidth = 800;  // the size a dialog window is created at: the largest dialog
    int32_t createHeight = 500;
    int32_t topMargin = 15;  // height of the top strip, where the caption goes
    RgbColor stripColour{240, 240, 240};
    RgbColor backgroundTop;  // the vertical background gradient; none until set
    RgbColor backgroundBottom;
    RgbColor textColour[4]{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // of the text size classes 0-3
    RgbColor captionColour{0, 0, 0};

    // The dialog look of the host: maximum size 800 x 500, margin 15, strip 240, 240, 240, the
    // background 41, 91, 190 to 14, 55, 146, texts 240, 240, 240 (classes 0-2) and 170, 190, 220
    // (class 3), captions black.
    void SetHostValues() {
        createWidth = 800;
        createHeight = 500;
        topMargin = 15;
        stripColour = {240, 240, 240};
        backgroundTop = {41, 91, 190};
        backgroundBottom = {14, 55, 146};
        for (int i = 0; i < 3; ++i) textColour[i] = {240, 240, 240};
        textColour[3] = {170, 190, 220};
        captionColour = {0, 0, 0};
    }
};

}  // namespace Corv
