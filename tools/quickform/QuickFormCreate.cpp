// QuickFormEngine::Create: a quick form from an options text, built from the built-in style.
#include "tools/quickform/QuickFormBuilder.h"
#include "tools/quickform/QuickFormEngine.h"
#include "tools/quickform/QuickFormPanels.h"
#include "window/ClampedPosition.h"
#include "window/Window.h"

namespace Corv {

namespace {

// The main window sized so that the drawing window's client area gets the requested size, with
// the builder's smallest and (when given) largest sizes. The sums are held in the int range: a size
// near the largest int asks for the largest window rather than wrapping round to a negative one.
void SizeMainWindow(const QuickFormBuilder& builder, CWindow& main, CWindow& child) {
    // Resizability first: it changes the frame, and with it the client area the sizes below fix.
    main.SetResizeable(builder.resizeOk);
    const SIZE mainSize = ClientSizeOf(main), childSize = ClientSizeOf(child);
    const int32_t extraWidth = mainSize.cx - childSize.cx;
    const int32_t extraHeight = mainSize.cy - childSize.cy;
    main.SetWindowSize(ClampedPosition(builder.requestedWidth, extraWidth),
                       ClampedPosition(builder.requestedHeight, extraHeight), true);
    main.SetMinSize(PackPair(builder.minWidth, builder.minHeight));
    if (builder.hasMaxSize)
        main.SetMinMaxSize(PackedPair{}, PackPair(ClampedPosition(builder.maxWidth, extraWidth),
                                                  ClampedPosition(builder.maxHeight, extraHeight)));
}

void FinishWindows(const QuickFormBuilder& builder, const QuickFormWindows& windows) {
    CWindow& main = *windows.main;
    CWindow& child = *windows.child;
    if (!builder.fontText.IsEmpty()) child.SetFont(builder.fontText.GetText());
    if (!builder.hidden) main.Show();
    if (builder.noAutoUpdate) child.SetUpdateMode(false);
    child.SetBufferMode(builder.directDraw);
    if (builder.realTime || builder.directDraw) child.SetFastUpdate();
    main.SetAutoHide(true);
    IQuickFormPanelMaker* maker = GetQuickFormPanelMaker();
    if (maker != nullptr && windows.dev != nullptr && windows.dev != maker->EmptyPanel())
        maker->Show(*windows.dev);
}

}  // namespace

void QuickFormEngine::Create(QuickFormBuilder& builder, QuickFormWindows& out, const char* options,
                             int32_t width, int32_t height, const ckw& keywords) {
    kwTable table;
    kwTable::Fill(keywords, table);
    builder.ReadOptions(options, width, height, table);
    builder.DefineSymbols();
    const std::string style = builder.StyleText();
    if (builder.debug)
        SetDebugFlag(true);
    else
        ClearDebugFlag();
    auto* form = new QuickFormEngine;
    form->Build(style.c_str());
    form->SetIcon(std::move(builder.icon), builder.iconAlignmentCode);
    if (form->Failed() || !form->AdoptByMainWindow()) {
        if (form->Failed()) delete form;
        out = GetWindows(nullptr);
        return;
    }
    out = GetWindows(form);
    SizeMainWindow(builder, *out.main, *out.child);
    FinishWindows(builder, out);
}

}  // namespace Corv
