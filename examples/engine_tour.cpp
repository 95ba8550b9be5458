// A tour of the window engine: two windows with coloured markup text in several fonts, wrapping and
// scrolling, shadow text, and the engine's own drawing (gradients, polygons, ellipses, a pixel copy).
// Headless with CORV_SNAPSHOT_DIR set, both windows are left there as PNGs when the program ends.
#include <cstdio>

#include "core/Bitmap.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

using namespace Corv;

namespace {

CEngineWindow* OpenWindow(CEngineCore* engine, int x, const char* title, int width, int height) {
    const int32_t number =
        engine->Windows().CreateWindowFromOptions(0, x, 40, width, height, title, "noautoupdate");
    CRecordPin record = engine->FindControl(number - 1);
    return record ? record->win.engineWindow : nullptr;
}

void WriteTextWindow(CEngineWindow* w) {
    w->ClearClient(RGB(250, 248, 240), -1);
    w->SetTextColor(RGB(30, 30, 30));
    // A size no other font of the engine has yet, so that the variants are made (an equal font
    // already in the cache would be used as it is, without them).
    w->GetFont("Arial,18,+bold,+italic,name=Body", nullptr, 0);
    w->Text().State().wrapSwitch = 1;
    SetBkMode(w->Surface().CurrentDc(), OPAQUE);  // so that background colours show
    SetBkColor(w->Surface().CurrentDc(), w->Surface().BgColor());
    w->WriteText("{24}Engine tour{/}\n", false);
    w->WriteText(
        "Colours: {red}red{/}, {green}green{/}, {blue}blue{/}, {fg=200,120,0}orange{/} and "
        "{bg=yellow}a background{/} (drawn in opaque mode).\n",
        false);
    w->WriteText("Styles: {bold}bold{/}, {italic}italic{/} and {bold}{italic}both{/}{/}.\n", false);
    w->GetFont("Times New Roman,18,+bold,+italic,name=Serif", nullptr, 1);
    w->WriteText("Fonts: {Serif}a serif face{/}, {14}small{/}, {30}large{/} and back.\n", false);
    w->WriteText("{lbg=220,230,255}A line with its own background band.\n", false);
    w->WriteText(
        "Long lines wrap at the last character that fits into the window, like a console does "
        "when its text reaches the right edge.\n",
        false);
    w->WriteText("{{braces} are written as they stand; {x=300}this starts at x = 300.\n", false);
    for (int i = 1; i <= 4; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "{gray}scrolling line %d{/}\n", i);
        w->WriteText(line, false);
    }
    w->GetFont("Arial,30,bold", nullptr, 0);
    w->SetTextColor(RGB(40, 90, 200));
    w->WriteShadowText(360, 250, "Shadow");
    w->UpdateNow();
}

void DrawWindow(CEngineWindow* w) {
    w->ClearClient(RGB(20, 40, 121), RGB(120, 160, 230));
    w->GradientFillRect(20, 20, 260, 40, RGB(255, 80, 80), RGB(80, 80, 255), true);
    const POINT star[5] = {{150, 80}, {185, 190}, {90, 120}, {210, 120}, {115, 190}};
    w->DrawPolygon(star, 5, RGB(255, 215, 0), RGB(120, 60, 0), false);
    w->Surface().SetPenWidth(3);
    w->DrawEllipse(230, 90, 120, 80, RGB(0, 160, 90), RGB(255, 255, 255), false);
    w->DrawEllipse(250, 110, 80, 40, -1, RGB(255, 255, 255), true);
    w->Surface().SetPenWidth(1);

    // A small picture copied pixel by pixel: a colour ramp.
    CBitmap ramp = CBitmap::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = ramp.pixels + static_cast<size_t>(y) * ramp.stride + x * 3;
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 200;
        }
    w->DrawBitmap(30, 210, ramp);

    w->SetTextColor(RGB(255, 255, 255));
    w->GetFont("Arial,16,bold", nullptr, 0);
    w->Text().State().cursorX = 110;
    w->Text().State().cursorY = 230;
    w->WriteText("Gradients, shapes and {yellow}pixels{/}", false);
    w->UpdateNow();
}

}  // namespace

int main() {
    CCorvane::Create();
    CCorvane* toolkit = CCorvane::Current();
    if (toolkit == nullptr || toolkit->engine == nullptr) {
        std::fprintf(stderr, "engine_tour: the toolkit did not start\n");
        return 1;
    }
    CEngineWindow* text = OpenWindow(toolkit->engine, 20, "Engine tour: text", 520, 300);
    CEngineWindow* drawing = OpenWindow(toolkit->engine, 560, "Engine tour: drawing", 380, 300);
    if (text == nullptr || drawing == nullptr) {
        std::fprintf(stderr, "engine_tour: a window could not be opened\n");
        return 1;
    }
    WriteTextWindow(text);
    DrawWindow(drawing);
    std::printf("engine_tour: two windows drawn\n");
    return 0;
}
