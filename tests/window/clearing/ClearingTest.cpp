// Clearing, update modes and colours of a window, checked by the pixels it shows: solid and
// gradient clears (ends and middle), the remembered gradient, the stored radial background, the
// background bitmap, holds, the update modes, and the colour and drawing defaults.
#include "../WindowTestSupport.h"
#include "engine/windows/EngineWindows.h"
#include "options/KeywordConstructors.h"

namespace CorvTest {
namespace {

using namespace Corv;

class Clearing : public WindowTest {
protected:
    // The pixel shown now, without an update first.
    static COLORREF OnScreen(CWindow* w, int x, int y) {
        return CTestDriver::WindowPixel(w->GetWindowHandle(), x, y);
    }
};

TEST_F(Clearing, SolidClearFillsAndBecomesTheBackground) {
    CWindow* w = Open(200, 120);
    w->Cls(RgbColor{30, 60, 90});
    const auto shown = Shown(w);
    for (POINT p : {POINT{0, 0}, POINT{199, 0}, POINT{100, 60}, POINT{199, 119}})
        EXPECT_EQ(At(shown, p.x, p.y), RGB(30, 60, 90));
    EXPECT_EQ(w->GetBkColor(), (RgbColor{30, 60, 90}));
    EXPECT_EQ(w->GetWritePos(), PackPair(0, 0));
}

TEST_F(Clearing, TwoColourClearIsAVerticalGradientThatIsRemembered) {
    CWindow* w = Open(200, 201);
    w->Cls(RGB(200, 0, 0), RGB(0, 0, 200));
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto shown = Shown(w);
        EXPECT_TRUE(Near(At(shown, 100, 0), RGB(200, 0, 0), 4));
        EXPECT_TRUE(Near(At(shown, 100, 200), RGB(0, 0, 200), 4));
        EXPECT_TRUE(Near(At(shown, 100, 100), RGB(100, 0, 100), 6));
        EXPECT_EQ(At(shown, 3, 100), At(shown, 190, 100));  // constant along a row
    };
    check("after the gradient clear");
    w->Cls(RgbColor{255, 255, 255}, RgbColor{-1, -1, -1});  // an invalid second colour: solid
    EXPECT_EQ(At(Shown(w), 100, 200), RGB(255, 255, 255));
    w->Cls(RGB(200, 0, 0), RGB(0, 0, 200));
    w->Cls(-1, -1);  // repeats the remembered gradient
    check("after a clear without colours");
}

TEST_F(Clearing, ClearWithoutColoursOnAFreshWindowUsesTheBackgroundColour) {
    CWindow* w = NewWindow(Host(), 30, 30, 100, 80, "fresh");
    Track(w);
    const COLORREF background = w->GetWindowData()->Surface().BgColor();
    w->Cls(-1, -1);
    EXPECT_EQ(At(Shown(w), 50, 40), background);
}

TEST_F(Clearing, RadialClearIsStoredAndRepeatedUntilASolidClear) {
    CWindow* w = Open(200, 200);
    const RgbColor2 colours = RgbColor2{false, false, 255, 255, RgbColor{250, 250, 0}, RgbColor{0, 0, 120}};
    ASSERT_TRUE(w->ClsGradient(colours, kw::Pos(kwValue::IntPair{50, 60})));
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto shown = Shown(w);
        EXPECT_TRUE(Near(At(shown, 50, 60), RGB(250, 250, 0), 12));  // the centre colour at the centre
        const COLORREF corner = At(shown, 199, 199);
        EXPECT_LT(GetRValue(corner), 125);  // far from the centre: toward the surround colour
        EXPECT_GT(GetBValue(corner), 50);
    };
    check("radial clear");
    w->WriteXY(40, 50, "covering text", kw::bgColor(RgbColor{255, 255, 255}));
    w->Cls(-1, -1);
    check("a clear without colours repeats it");
    // The one-colour clear ends the stored background even with no colour (it clears the flag first).
    w->Cls(RgbColor{-1, -1, -1});
    EXPECT_FALSE(Near(At(Shown(w), 50, 60), RGB(250, 250, 0), 12));
    w->Cls(-1, -1);
    EXPECT_FALSE(Near(At(Shown(w), 50, 60), RGB(250, 250, 0), 12));
    EXPECT_TRUE(w->ClsStored());
    check("stored background again");
    w->Cls(RGB(255, 255, 255), RGB(255, 255, 255));  // any clear with colours ends it too
    w->Cls(-1, -1);
    EXPECT_EQ(At(Shown(w), 50, 60), RGB(255, 255, 255));

    // The default stored background: from 1.1 to 0.7 times the default background colour.
    CWindow* fresh = Open(120, 120);
    ASSERT_TRUE(fresh->ClsStored());
    const RgbColor base = fresh->GetDefaultBgColor();
    const COLORREF middle = At(Shown(fresh), 60, 60);
    EXPECT_NEAR(GetBValue(middle), std::min(255, int(base.b * 1.1)), 6);
}

TEST_F(Clearing, BackgroundBitmapReplacesTheColour) {
    CWindow* w = Open(100, 80);
    CBitmap picture = CBitmap::Create(100, 80);
    picture.Fill(RgbColor{0, 200, 100});
    EXPECT_TRUE(w->SetClsBitmap(picture, true));
    EXPECT_EQ(At(Shown(w), 50, 40), RGB(0, 200, 100));
    w->Cls(RGB(255, 0, 0), -1);  // the bitmap wins over colours
    EXPECT_EQ(At(Shown(w), 10, 10), RGB(0, 200, 100));
    EXPECT_TRUE(w->UseWinasCls(false));
    w->Cls(RGB(255, 0, 0), -1);
    EXPECT_EQ(At(Shown(w), 10, 10), RGB(255, 0, 0));
    // The window's own pixels as its background.
    EXPECT_TRUE(w->UseWinasCls(true));
    w->Cls(RGB(0, 0, 0), -1);
    EXPECT_EQ(At(Shown(w), 10, 10), RGB(255, 0, 0));
}

TEST_F(Clearing, ClsFrameWithAnInvalidFirstColourDoesNothing) {
    CWindow* w = Open(100, 80);
    EXPECT_FALSE(w->ClsFrame(RgbColor{300, 0, 0}));
    EXPECT_EQ(At(Shown(w), 50, 40), RGB(255, 255, 255));
    EXPECT_TRUE(w->ClsFrame(RgbColor{0, 0, 255}));
    EXPECT_EQ(At(Shown(w), 50, 40), RGB(0, 0, 255));
}

TEST_F(Clearing, HeldClearIsShownOnlyByTheNextForcedUpdate) {
    CWindow* w = Open(100, 80);
    w->SetAutoUpdate(3);  // immediate
    w->Cls(RgbColor{10, 10, 10});
    w->Update(0);
    ASSERT_EQ(OnScreen(w, 50, 40), RGB(10, 10, 10));
    EXPECT_TRUE(w->ClsHold(RgbColor{240, 0, 0}));
    w->Write("held");  // drawing while held copies nothing either
    EXPECT_EQ(OnScreen(w, 50, 40), RGB(10, 10, 10));
    EXPECT_TRUE(w->Update(0));
    EXPECT_EQ(OnScreen(w, 50, 40), RGB(240, 0, 0));
}

TEST_F(Clearing, UpdateModes) {
    CWindow* w = Open(120, 80);
    CEngineWindow* data = w->GetWindowData();
    EXPECT_TRUE(w->SetAutoUpdate("  Timer "));
    EXPECT_TRUE(Host()->GetEngine()->Windows().InAutoUpdateList(data));
    EXPECT_EQ(data->Updates().Interval(), 0);
    EXPECT_FALSE(w->SetAutoUpdate("sometimes"));
    EXPECT_TRUE(Host()->GetEngine()->Windows().InAutoUpdateList(data));  // unchanged
    EXPECT_FALSE(w->SetAutoUpdate(nullptr));

    // Immediate: every drawing call is copied; off: only explicit updates.
    EXPECT_TRUE(w->SetAutoUpdate("immediate"));
    EXPECT_TRUE(data->Updates().Immediate());
    w->WriteXY(0, 0, "{red}IIIIII{}", kw::Font("Arial,40"));
    EXPECT_FALSE(Near(OnScreen(w, 10, 5), RGB(255, 255, 255), 1) &&
                 Near(OnScreen(w, 12, 20), RGB(255, 255, 255), 1) &&
                 Near(OnScreen(w, 14, 30), RGB(255, 255, 255), 1));
    EXPECT_TRUE(w->SetAutoUpdate(0));
    EXPECT_FALSE(data->Updates().Immediate());
    w->Cls(RgbColor{0, 0, 255});
    w->WriteXY(0, 0, "x");
    EXPECT_NE(OnScreen(w, 100, 70), RGB(0, 0, 255));
    w->Update(0);
    EXPECT_EQ(OnScreen(w, 100, 70), RGB(0, 0, 255));

    // In immediate mode a clear with the deferred update is not copied by the next tick.
    w->SetAutoUpdate(3);
    EXPECT_TRUE(w->SetClsDeferUpdate(true));
    w->Cls(RgbColor{0, 255, 0});
    EXPECT_TRUE(data->Updates().SkipPending());
    EXPECT_TRUE(w->SetUpdateMode(true));
    EXPECT_TRUE(w->SetFastUpdate());
    EXPECT_TRUE(w->isFastUpdate());
}

TEST_F(Clearing, ColourAndDrawingDefaults) {
    CWindow* w = Open(150, 100);
    EXPECT_TRUE(w->SetDrawOpacity(300));
    EXPECT_EQ(w->GetDrawOpacity(), 255);
    EXPECT_FALSE(w->SetDrawOpacity(-1));
    EXPECT_TRUE(w->SetDrawOpacity(99.9));
    EXPECT_EQ(w->GetDrawOpacity(), 99);
    EXPECT_EQ(w->SetPenSize(0), 1);
    EXPECT_EQ(w->SetPenSize(4), 4);

    EXPECT_FALSE(w->SetFgColor(RgbColor{256, 0, 0}));
    EXPECT_TRUE(w->SetFgColor(RgbColor{1, 2, 3}));
    EXPECT_TRUE(w->PushColors(RgbColor{9, 9, 9}, RgbColor{-1, -1, -1}));
    EXPECT_EQ(w->GetFgColor(), (RgbColor{9, 9, 9}));
    EXPECT_TRUE(w->PopColors(0));  // pops one
    EXPECT_EQ(w->GetFgColor(), (RgbColor{1, 2, 3}));
    EXPECT_TRUE(w->PopColors(3));  // nothing stored: the current colours stay
    EXPECT_EQ(w->GetFgColor(), (RgbColor{1, 2, 3}));

    bool found = true;
    EXPECT_EQ(w->GetNamedColor("NoSuchColourName", &found), (RgbColor{}));
    EXPECT_FALSE(found);
    EXPECT_TRUE(w->GetDefaultBgColor().isValid());
    EXPECT_EQ(w->LookupColor(""), (RgbColor{}));

    const char* options = " Title=\"x\", Frame=\\x0000ff, ";
    EXPECT_TRUE(w->SetOptionString(&options));
    EXPECT_EQ(w->GetOptionColor(";Missing;Frame", RgbColor{1, 1, 1}), (RgbColor{255, 0, 0}));
    EXPECT_EQ(w->GetOptionColor("Missing", RgbColor{1, 1, 1}), (RgbColor{1, 1, 1}));

    EXPECT_TRUE(w->SetWinGradientAngle(30));
    EXPECT_EQ(w->GetExtras()->fillGradient.width, 150);
    EXPECT_EQ(w->GetExtras()->fillGradientAngle, 30);
    EXPECT_TRUE(w->SetWinPenGradient(1, 2, 3, 4, 5));
    EXPECT_TRUE(w->SetWinPenGradientAngle(7));  // a set area stays
    EXPECT_EQ(w->GetExtras()->penGradient.width, 3);
}

}  // namespace
}  // namespace CorvTest
