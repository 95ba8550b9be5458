// The styles the engine host loads at start-up from the built-in containers (button and check-box
// styles, message icons, the style groups, the slider style), and the host's button styles a program
// adds from pictures.
#include <gtest/gtest.h>

#include <string>

#include "controls/styles/DefaultStyles.h"
#include "controls/styles/StyleRegistry.h"
#include "core/SmallText.h"
#include "engine/host/EngineCore.h"
#include "engine/host/EngineGlobals.h"
#include "engine/records/NamedItemList.h"
#include "engine/records/StyleTable.h"
#include "engine/start/WinEngineHost.h"
#include "tests/controls/styles/StyleTestSupport.h"
#include "toolkit/Corvane.h"

namespace Corv {
namespace {

// The tests that need the running toolkit come through here. It is called many times in one
// process, once per lookup in GroupValue, so creating the toolkit again has to leave the existing
// engine and its tables in use.
CEngineCore* Engine() {
    CCorvane::Create();
    return CCorvane::Current()->engine;
}

// A key without a value leaves the text null, and building a std::string from null is undefined,
// so it becomes "". An unset key and an empty value therefore look alike to the callers, as in the
// case "Small", 1.
std::string GroupValue(const char* group, int32_t key) {
    CSmallText text;
    LookupStyleValue(Engine()->Styles(), group, key, text);
    return text.GetText() != nullptr ? text.GetText() : "";
}

TEST(DefaultStyles, TheBuiltInStylesAreRegisteredAtStartUp) {
    NamedItemList& registry = Engine()->StyleRegistry();
    struct Expected {
        const char* name;
        int32_t subKind;
    };
    for (const Expected& e : {Expected{"CorvDefaultButtonMed", kCompositeButtonSubKind},
                              Expected{"CorvDefaultButtonSmall", kCompositeButtonSubKind},
                              Expected{"CorvDefaultCheckboxMed", kCompositeCheckboxSubKind}}) {
        const NamedGroup* entry = registry.Find(kButtonStyleKind, e.name);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->subKind, e.subKind) << e.name;
        const CSkinGraphics* style = CompositeStyleOf(entry);
        ASSERT_NE(style, nullptr);
        if (e.subKind == kCompositeButtonSubKind) {
            // fixedWidth is the left and right slices together; if it reached the full width, no
            // column would be left to repeat when a button is drawn wider than its picture.
            EXPECT_GT(style->width, style->fixedWidth) << e.name;  // a middle to stretch
        }
        EXPECT_GT(style->colorStyles.size(), 1u) << e.name;
        EXPECT_EQ(entry->itemCount, static_cast<int32_t>(style->colorStyles.size()));  // one option each
        // A button must bring a face for each of its four states, a check box for six, since its
        // checked states need faces too.
        for (int s = 0; s < (e.subKind == kCompositeButtonSubKind ? 4 : 6); ++s)
            EXPECT_TRUE(style->layerSets[s].HasButton()) << e.name << " state " << s;
    }
    for (const char* name : kDefaultIconStyles) {
        const CStaticBitmapSkin* icon = StaticBitmapStyleOf(registry.Find(kBitmapStyleKind, name));
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GT(icon->graphic.width, 8) << name;
        EXPECT_EQ(icon->mask.width, icon->graphic.width) << name;
    }
    const SliderStyle& slider = GetSliderStyle();
    EXPECT_GT(slider.barGraphic.width, 0);
    EXPECT_GT(slider.handleGraphic.width, 0);
    // The sum is tested, so one end of the bar may have no width of its own as long as the other
    // has.
    EXPECT_GT(slider.leftBarWidth + slider.rightBarWidth, 0);
}

TEST(DefaultStyles, TheGroupsNameTheBuiltInStyles) {
    Engine();
    struct Case {
        const char* group;
        int32_t key;
        const char* value;
    };
    // A value may carry a colour style after a colon, as "CorvDefaultButtonMed:gray" does.
    const Case cases[] = {
        {"Default", 0, "CorvDefaultButtonSmall"},
        {"Default", 1, "CorvDefaultCheckboxMed"},
        {"DefaultComponent", 0, "CorvDefaultButtonMed"},
        {"DefaultComponent", 1, "CorvDefaultCheckboxMed"},  // from "default"
        {"DefaultLight", 0, "CorvDefaultButtonMed:gray"},
        {"DefaultSmall", 0, "CorvDefaultButtonSmall"},
        {"Small", 0, "CorvDefaultButtonSmall"},
        {"Small", 1, ""},
        {"DefaultMedium", 0, "CorvDefaultButtonMed"},
        {"DefaultMed", 0, "CorvDefaultButtonMed"},
        {"Medium", 0, "CorvDefaultButtonMed"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupValue(c.group, c.key), c.value) << c.group << " " << c.key;

    // "DefaultLight" selects the colour style "gray" of the medium button.
    const NamedGroup* entry =
        Engine()->StyleRegistry().Find(kButtonStyleKind, GroupValue("DefaultLight", 0).c_str());
    const CSkinGraphics* style = CompositeStyleOf(entry);
    ASSERT_NE(style, nullptr);
    const int32_t option = SelectedOption(entry);
    // SelectedOption gives -1 when no option was named; cast to size_t below, that would index far
    // past the colour styles.
    ASSERT_GE(option, 0);
    EXPECT_STREQ(style->colorStyles[static_cast<size_t>(option)].name, "gray");
}

TEST(DefaultStyles, LoadingIntoFreshTablesGivesTheSameStyles) {
    NamedItemList registry;
    StyleTable groups;
    LoadDefaultStyles(registry, groups);
    EXPECT_EQ(registry.Count(), 8);
    // The case table of the previous test names eight distinct groups, the same number.
    EXPECT_EQ(groups.Count(), 8);
    // These tables are local to the test, so it releases the styles loaded into them itself.
    FreeRegisteredStyles(registry);
}

TEST(DefaultStyles, TheHostAddsAButtonStyleFromPicturesOnce) {
    // The toolkit has to exist before the host pointer is read from the globals.
    Engine();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    ASSERT_NE(host, nullptr);
    CBitmap normal = CBitmap::Create(16, 10), empty;
    normal.Fill({9, 8, 7});
    ButtonStyleImages images;
    // A bitmap without pixels counts as no normal picture, and the refusal must leave no entry
    // behind.
    images.normal = &empty;
    EXPECT_FALSE(host->AddButtonStyle("PicturesBad", &images));
    EXPECT_EQ(Engine()->StyleRegistry().Find(kButtonStyleKind, "PicturesBad"), nullptr);

    images.normal = &normal;
    EXPECT_FALSE(host->AddButtonStyle("", &images));
    // The style stays in the registry shared by the whole process, so other tests need names of
    // their own.
    ASSERT_TRUE(host->AddButtonStyle("Pictures", &images));
    const CStaticButtonSkin* style =
        StaticButtonStyleOf(Engine()->StyleRegistry().Find(kButtonStyleKind, "Pictures"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->width, 16);
    // Only the normal picture was given, so the disabled one must have been filled from it.
    // PixelAt returns -1 in each channel for a missing picture, which would fail here.
    EXPECT_EQ(StyleTest::PixelAt(style->pictures[CStaticButtonSkin::kDisabled], 3, 3), (RgbColor{9, 8, 7}));
    // A name already registered: refused without reading the pictures.
    EXPECT_FALSE(host->AddButtonStyle("PICTURES", nullptr));
}

}  // namespace
}  // namespace Corv
