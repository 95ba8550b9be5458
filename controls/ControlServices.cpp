/*
 * Serves the engine's requests for button styles and built-in pictures through a table of function
 * hooks. A render request looks its style up in the engine's registry, and the kind of entry found
 * picks one of three render paths. Each path makes a new record on the heap, lets a SkinComposer
 * draw the state bitmaps, and hands the record to the look as a raw pointer with a kind number.
 * The free hook reads that number to cast the pointer back, so kind and pointer have to stay
 * together from render to free.
 */
#include "controls/ControlServices.h"

#include <memory>
#include <new>

#include "controls/resources/BuiltinContainers.h"
#include "controls/resources/PgrHandle.h"
#include "controls/skins/SkinComposer.h"
#include "controls/styles/DefaultStyles.h"
#include "controls/styles/SkinRecords.h"
#include "controls/styles/StyleRegistry.h"
#include "engine/host/EngineCore.h"
#include "engine/records/NamedItemList.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"

namespace Corv {

namespace {

// The style kinds of a look (the engine's numbering).
enum LookKind : int32_t { kLookStatic = 1, kLookCompositeButton = 2, kLookCompositeCheckbox = 3 };

// Moves ownership into the look: after release() its raw pointer is the one owner, and
// FreeStyledButton has to get the look later. kind must match Record, since the free hook picks
// the type to delete by it. States and sizes are read first because record is null once released.
template <typename Record>
void Fill(StyledButtonLook& look, std::unique_ptr<Record> record, int32_t kind) {
    look.states = record->states.states;
    look.width = record->width;
    look.height = record->height;
    look.styleKind = kind;
    look.style = record.release();
}

// What the composers of a composite style share: a record for the states, the colour style the
// control chose (null when out of range), its caption ("" when none) and background.
struct CompositeRender {
    // Points into the style's own list, so it holds only while that style lives and its list is
    // unchanged.
    const SkinColorStyle* colours;
    const wchar_t* caption;
    RgbColor background;
    SkinComposer composer;
    CBitmapSet set;

    // With three colour styles, options 0 to 2 pick an entry, while -1 and 3 give null.
    // request.window is used unchecked here; RenderStyledButton has tested it before.
    CompositeRender(const StyledButtonRequest& request, const CSkinGraphics& style, int32_t option)
        : colours(option >= 0 && static_cast<size_t>(option) < style.colorStyles.size()
                      ? &style.colorStyles[option]
                      : nullptr),
          caption(request.caption != nullptr ? request.caption : L""),
          background(RgbColor::FromColorRef(request.background)),
          composer(request.window->Engine()) {}

    // Hands the made states to the look (kind: kLookCompositeButton or kLookCompositeCheckbox), or
    // frees what was made.
    bool Finish(bool made, std::unique_ptr<CSkinGraphics> record, int32_t kind, StyledButtonLook& look) {
        if (!made) {
            // The set may hold some states already, and the record is still owned here, so both
            // give up their bitmaps before the unique_ptr deletes the record.
            set.Free();
            record->Free();
            return false;
        }
        // The states go into the record before Fill, which reads them from there into the look.
        record->SetStateBitmaps(set);
        Fill(look, std::move(record), kind);
        return true;
    }
};

// Null when memory runs out, which the callers turn into false before anything is rendered.
std::unique_ptr<CSkinGraphics> NewCompositeRecord() {
    auto record = std::unique_ptr<CSkinGraphics>(new (std::nothrow) CSkinGraphics);
    if (record) record->Init();
    return record;
}

// The state bitmaps of a styled button (composite styles of kind button, composite check boxes and
// static styles); each true when they were made, with the look filled.
bool ApplyComposedButtonStyle(const StyledButtonRequest& request, const CSkinGraphics& style, int32_t option,
                              StyledButtonLook& look) {
    auto record = NewCompositeRecord();
    if (!record) return false;
    CompositeRender render(request, style, option);
    const bool made = render.composer.RenderCompButton(
        request.window, style, *record, render.set, render.background, request.noCapture, render.caption,
        request.font, request.useFont, render.colours, request.padX, request.x, request.y, request.width,
        request.height);
    return render.Finish(made, std::move(record), kLookCompositeButton, look);
}

bool ApplyComposedCheckboxStyle(const StyledButtonRequest& request, const CSkinGraphics& style,
                                int32_t option, StyledButtonLook& look) {
    auto record = NewCompositeRecord();
    if (!record) return false;
    CompositeRender render(request, style, option);
    // RenderCompCheckbox takes no caption colours as arguments, so they have to be set on the
    // composer before the call.
    render.composer.checkboxCaption = SkinComposer::CaptionInks{
        RgbColor::FromColorRef(request.captionColours[0]), RgbColor::FromColorRef(request.captionColours[1]),
        RgbColor::FromColorRef(request.captionColours[2])};
    const bool made = render.composer.RenderCompCheckbox(
        request.window, style, *record, render.set, render.background, request.noCapture, render.caption,
        request.font, request.useFont, render.colours, request.padX, request.padY, request.x, request.y,
        request.width, request.height);
    return render.Finish(made, std::move(record), kLookCompositeCheckbox, look);
}

// Unlike the composite paths, this one passes the option number itself to the composer and gives
// it no caption or font.
bool ApplyStaticButtonStyle(const StyledButtonRequest& request, const CStaticButtonSkin& style,
                            int32_t option, StyledButtonLook& look) {
    auto record = std::unique_ptr<CStaticButtonSkin>(new (std::nothrow) CStaticButtonSkin);
    if (!record) return false;
    SkinComposer composer(request.window->Engine());
    CBitmapSet set;
    if (!composer.RenderStaticButton(request.window, style, *record, set,
                                     RgbColor::FromColorRef(request.background), request.noCapture, option,
                                     request.x, request.y)) {
        FreeStyleBitmap(set);
        FreeButtonStyle(*record);
        return false;
    }
    // The record takes the states over first, because Fill reads them from the record and not from
    // the set.
    CopyStateBlock(*record, set);
    Fill(look, std::move(record), kLookStatic);
    return true;
}

}  // namespace

void LoadHostDefaultStyles(CWinEngineHost* host) {
    if (host != nullptr && host->GetEngine() != nullptr) LoadDefaultStyles(*host->GetEngine());
}

// definition must point to a ButtonStyleImages, as the cast can't check it. False means a missing
// host, engine or definition, images that made no style, or a registry that returned no entry.
bool ReadHostButtonStyle(CWinEngineHost* host, const char* name, const void* definition) {
    if (host == nullptr || host->GetEngine() == nullptr || definition == nullptr) return false;
    const auto& images = *static_cast<const ButtonStyleImages*>(definition);
    CStaticButtonSkin record;
    if (!MakeStaticButtonStyle(name, images.normal, images.highlighted, images.pressed, images.disabled,
                               record))
        return false;
    return RegisterStaticButtonStyle(host->GetEngine()->StyleRegistry(), std::move(record)) != nullptr;
}

bool RenderStyledButton(const StyledButtonRequest& request, StyledButtonLook& look) {
    // Clears the look before any test, so a failed call leaves it empty. What it held before is
    // not freed, so a look in use goes through FreeStyledButton first.
    look = StyledButtonLook{};
    if (request.window == nullptr || request.window->Engine() == nullptr || request.style == nullptr)
        return false;
    // The option is read with the look-up: a control rendered on another thread looks the same style
    // up with its own options.
    int32_t option = -1;
    const NamedGroup* entry =
        request.window->Engine()->StyleRegistry().Find(kButtonStyleKind, request.style, &option);
    // Any composite kind other than kButton takes the check box path.
    if (const CSkinGraphics* composite = CompositeStyleOf(entry))
        return composite->kind == CSkinGraphics::kButton
                   ? ApplyComposedButtonStyle(request, *composite, option, look)
                   : ApplyComposedCheckboxStyle(request, *composite, option, look);
    if (const CStaticButtonSkin* plain = StaticButtonStyleOf(entry))
        return ApplyStaticButtonStyle(request, *plain, option, look);
    return false;
}

// A look with none of the three kinds has nothing freed and is only reset. The reset also drops
// the pointer just deleted.
void FreeStyledButton(StyledButtonLook& look) {
    if (look.styleKind == kLookStatic) {
        auto* record = static_cast<CStaticButtonSkin*>(look.style);
        if (record != nullptr) FreeButtonStyle(*record);
        delete record;
    } else if (look.styleKind == kLookCompositeButton || look.styleKind == kLookCompositeCheckbox) {
        auto* record = static_cast<CSkinGraphics*>(look.style);
        if (record != nullptr) record->Free();
        delete record;
    }
    look = StyledButtonLook{};
}

bool LoadBuiltinBitmaps(const char* container, const char* const* keys, CBitmap* out, int count) {
    // Old pictures go first, so after a failed open, or for a null key, the caller finds freed
    // bitmaps and not stale ones.
    for (int i = 0; out != nullptr && i < count; ++i) out[i].Free();
    const BuiltinContainer* c = container != nullptr ? FindBuiltinContainer(container) : nullptr;
    PgrHandle handle;
    if (c == nullptr || handle.Open(c->data, c->hasHeader ? 0 : c->size) != kPgrOpen) return false;
    for (int i = 0; keys != nullptr && out != nullptr && i < count; ++i)
        if (keys[i] != nullptr) handle.GetBitmap(out[i], keys[i]);
    // True says that the container opened, not that each key gave a picture; callers have to test
    // the bitmaps themselves.
    return true;
}

void InstallControlServices() {
    EngineServices& services = GetEngineServices();
    services.loadDefaultStyles = LoadHostDefaultStyles;
    services.readButtonStyle = ReadHostButtonStyle;
    services.renderButtonStyle = RenderStyledButton;
    services.freeButtonStyle = FreeStyledButton;
    services.loadBuiltinBitmaps = LoadBuiltinBitmaps;
}

}  // namespace Corv
