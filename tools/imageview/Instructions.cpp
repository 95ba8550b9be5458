// The instructions window "Using the Image Window": built on the first request, hidden (never
// destroyed) when dismissed, re-centred on every request. GUI thread.
#include <algorithm>

#include "controls/kinds/Button.h"
#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/ImageView.h"
#include "tools/imageview/ImageViewList.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Each entry is written as a line of its own, and the widest one helps set the window's width.
constexpr const char* kLines[] = {
    "1. Use the mouse to move the image around the window.",
    "2. Use the mouse wheel to zoom in and out.",
    "3. Right-click the mouse to fit the image in the window.",
    "4, Select \u201cShow Zoom Box\u201d in the System Menu to show the Zoom Box.",
    "5. Use the Zoom Box to move around the image.",
    "6. Double-Click on the Zoom Box slider handle to set 100% (1:1) Zoom.",
    "7. Use the control-key and mouse wheel on the Zoom Box Slider for fine control.",
};

// Hides the window when its Ok button is pressed or it is asked to close.
class CInstructionsHandler : public CWindowHandler {
public:
    // Hiding keeps the window for the next request. The close request has to be cleared as well,
    // or WindowClosing would still be true at the next event and hide a window that had been shown
    // again.
    int OnEvent() override {
        CWindow* window = static_cast<CWindow*>(info.owner);
        if (window == nullptr || button == nullptr) return kHandlerNormal;
        if (button->Pressed() || window->WindowClosing()) {
            window->Hide(true);
            window->ClearCloseRequest();
        }
        return kHandlerNormal;
    }
    CButton* button = nullptr;
};

// The window is given the handler's address, so the handler has to live as long as the window
// does.
struct Instructions {
    CWindow* window = nullptr;
    CBitmap picture;
    CInstructionsHandler handler;
};

Instructions& TheInstructions() {
    static auto* instructions = new Instructions();  // lives until the process ends
    return *instructions;
}

// Lays the window out from top to bottom, taking each next position from where the last text
// ended. in.window is set as the last step, so a window that could not be created leaves it null
// and the next request tries again.
void Build(Instructions& in) {
    if (const BuiltinContainer* container = FindBuiltinContainer("ImageView"))
        LoadContainerBitmap(in.picture, "image", container->data);
    CWindow* window = CCorvane::NewWindow(kw::bgColor(RgbColor{32, 32, 32}) + kw::Hidden(true) +
                                          kw::Title("Image Window Instructions"));
    if (window == nullptr || !window->isValid()) return;
    window->SetPrimaryWindow(false);
    window->SetClientDrag(true);
    window->DisplayBitmap(0, 0, in.picture);
    window->SetWritePos(0, in.picture.height + 15);
    window->SetWriteIndent(10);
    window->SetFontSize(20);
    window->SetFgColor(RgbColor{220, 220, 220});
    window->Writeln("Using the Image Window");
    // The high half of the write position is y, here the line below the heading.
    window->SetWritePos(10, PackedHigh(window->GetWritePos()) + 15);
    window->SetFontSize(15);
    window->SetFgColor(RgbColor{36, 142, 255});
    window->SetWriteIndent(30);
    window->SetWritePos(30, PackedHigh(window->GetWritePos()));
    int32_t widest = 0;
    for (const char* line : kLines) {
        window->Writeln(line);
        widest = std::max(widest, PackedLow(window->GetTextSize(window->GetCurrentFont(), line)));
    }
    // As wide as the wider of the picture and the text, so neither is cut off.
    const int32_t width = std::max(widest + 60, in.picture.width);
    // Leaves 40 below the last line as room for the button.
    const int32_t height = PackedHigh(window->GetWritePos()) + 40;
    window->SetWindowSize(width, height, true);
    in.handler.button = window->NewButton(0, 0, "      Ok      ", kw::CenterX(true));
    if (in.handler.button != nullptr) {
        const PackedPair size = in.handler.button->GetSize();
        // The button's height is known only once it exists, so it is placed afterwards: in a
        // window 400 high, a button 30 high goes to y 365.
        in.handler.button->SetLocation(PackedLow(size), height - PackedHigh(size) - 5);
    }
    // Attached after the button is stored, since the handler ignores events while it has none.
    window->SetWindowHandler(&in.handler, nullptr);
    in.window = window;
}

}  // namespace

namespace ImgViewState {

void ShowInstructionsOnGui() {
    Instructions& in = TheInstructions();
    if (in.window == nullptr) Build(in);
    if (in.window == nullptr) return;
    // Both sizes are read on every request. A 600 by 500 window on a 1920 by 1080 desktop goes to
    // 660, 190, which is 100 above the true centre.
    const PackedPair desktop = CCorvane::GetDesktopSize(), size = in.window->GetWindowSize(true);
    in.window->SetPos((PackedLow(desktop) - PackedLow(size)) / 2,
                      (PackedHigh(desktop) - PackedHigh(size)) / 2 - 100);
    in.window->Show(true);
    in.window->SetTopMost(true);
}

}  // namespace ImgViewState

// Null until a build has succeeded; after that the same window, also while it is hidden.
CWindow* ImgView::InstructionsWindow() {
    return TheInstructions().window;
}

}  // namespace Corv
