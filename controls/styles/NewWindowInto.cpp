/*
 * Opens a top-level window for a CWindow the caller already holds: the keywords are turned into
 * option text, the engine creates the window and returns its number, and the target is attached to
 * that number.
 */
#include "controls/styles/NewWindowInto.h"

#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindows.h"
#include "options/OptionText.h"
#include "window/Window.h"

namespace Corv {

CWindow* NewWindowInto(CWinEngineHost* host, CWindow* target, int32_t x, int32_t y, int32_t width,
                       int32_t height, const char* title, const ckw& options) {
    if (target == nullptr) return NewWindow(host, x, y, width, height, title, options);
    CEngineCore* engine = host != nullptr ? host->GetEngine() : nullptr;
    if (engine == nullptr) return target;
    kwTable table;
    kwTable::Fill(options, table);
    COptionText text;
    table.WindowOptions(text);
    const char* optionText = text.GetText();
    const int32_t number = engine->Windows().CreateWindowFromOptions(1, x, y, width, height, title,
                                                                     optionText != nullptr ? optionText : "");
    // Zero means no window was made; the target is then returned unattached, just as it is when
    // host or engine is null.
    if (number != 0) {
        engine->Windows().WindowUseMemoryDC(ControlNumber(number));
        target->Attach(number, engine, static_cast<CCorvane*>(host->toolkit), host);
    }
    return target;
}

}  // namespace Corv
