// Font requests through the engine's font cache: the descriptions of the font syntax become fonts
// with the right face, size, weight and variants, equal descriptions share one font, and registered
// names stand for their fonts.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "engine/fonts/FontCache.h"
#include "engine/fonts/FontDescription.h"
#include "engine/fonts/FontRequest.h"
#include "platform/win32.h"

namespace Corv {
namespace {

// A window that starts with the cache's default font and records what the request does to it.
class FakeWindow : public IFontWindow {
public:
    explicit FakeWindow(CFontCache& cache) : record(cache.EnsureDefaultRecord()) {
        current = record ? record->normal : nullptr;
    }
    HFONT CurrentFont() const override { return current; }
    void LockDrawing(int ownerCode) override {
        EXPECT_EQ(ownerCode, 15);
        EXPECT_FALSE(locked);
        locked = true;
    }
    void UnlockDrawing() override {
        EXPECT_TRUE(locked);
        locked = false;
    }
    void MakeFontCurrent(HFONT font, FontRecord* from) override {
        EXPECT_TRUE(locked);
        current = font;
        record = from;
        ++madeCurrent;
    }

    HFONT current = nullptr;
    FontRecord* record = nullptr;
    bool locked = false;
    int madeCurrent = 0;
};

LOGFONTW LogFontOf(HFONT font) {
    LOGFONTW lf = {};
    EXPECT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    return lf;
}

std::string FaceOf(HFONT font) {
    return Platform::WideToUtf8(LogFontOf(font).lfFaceName);
}

int RecordCount(const CFontCache& cache) {
    int n = 0;
    for (FontRecord* r = cache.Head(); r; r = r->next.load()) ++n;
    return n;
}

const FontRecord* RecordOf(const CFontCache& cache, HFONT font) {
    for (FontRecord* r = cache.Head(); r; r = r->next.load()) {
        if (r->normal == font) return r;
    }
    return nullptr;
}

FontRecord* Last(const CFontCache& cache) {
    FontRecord* last = cache.Head();
    while (last && last->next.load()) last = last->next.load();
    return last;
}

class FontRequestTest : public ::testing::Test {
protected:
    HFONT Request(const char* description, const char* key = nullptr, int mode = kFontReturn) {
        HFONT font = RequestFont(cache, window, description, key, mode);
        EXPECT_FALSE(window.locked) << description;
        return font;
    }

    CFontCache cache;
    FakeWindow window{cache};
};

TEST_F(FontRequestTest, TheDefaultRecordCarriesAllFourVariants) {
    FontRecord* head = cache.Head();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->key, "DEFAULTFONT");
    EXPECT_TRUE(head->normal && head->bold && head->italic && head->boldItalic);
    EXPECT_EQ(LogFontOf(head->bold).lfWeight, FW_BOLD);
    EXPECT_EQ(LogFontOf(head->boldItalic).lfItalic, 1);
    EXPECT_EQ(cache.EnsureDefaultRecord(), head);
    EXPECT_EQ(RecordCount(cache), 1);
}

TEST_F(FontRequestTest, DescriptionTable) {
    struct Case {
        const char* description;
        const char* keyPrefix;  // the new record's key up to its serial
        const char* face;
        int height;
        int width;
        int weight;
        int italic;
        int underline;
    } cases[] = {
        {"arial,10,bold", "$DF.ARIAL.10.", "arial", -10, 0, 700, 0, 0},
        {"Arial", "$DF.ARIAL.65280.", "Arial", 0, 0, 400, 0, 0},
        {",12", "$DF..12.", "", -12, 0, 400, 0, 0},
        {"12,bold", "$DF.ARIAL.12.", "Arial", -12, 0, 700, 0, 0},  // the current face
        {"Arial Bold,14", "$DF.ARIAL.14.", "Arial", -14, 0, 700, 0, 0},
        {"bold italic,15", "$DF.ARIAL.15.", "Arial", -15, 0, 400, 1, 0},
        {"Arial,16,normal,bold", "$DF.ARIAL.16.", "Arial", -16, 0, 400, 0, 0},
        {"Arial,12.5", "$DF.ARIAL.65280.", "Arial", 0, 0, 400, 0, 0},
        {"Times New Roman,12,italic,underline", "$DF.TIMES NEW ROMAN.12.", "Times New Roman", -12, 0, 400, 1,
         1},
        {"Courier New,11,6", "$DF.COURIER NEW.11.", "Courier New", -11, -6, 400, 0, 0},
    };
    for (const Case& c : cases) {
        HFONT font = Request(c.description);
        ASSERT_NE(font, nullptr) << c.description;
        const FontRecord* record = RecordOf(cache, font);  // "Arial,12.5" is the earlier "Arial"
        ASSERT_NE(record, nullptr) << c.description;
        EXPECT_EQ(record->key.rfind(c.keyPrefix, 0), 0u) << c.description << " -> " << record->key;
        EXPECT_EQ(record->key.size(), std::string(c.keyPrefix).size() + 5) << record->key;
        const LOGFONTW lf = LogFontOf(font);
        EXPECT_EQ(FaceOf(font), c.face) << c.description;
        EXPECT_EQ(lf.lfHeight, c.height) << c.description;
        EXPECT_EQ(lf.lfWidth, c.width) << c.description;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.description;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.description;
        EXPECT_EQ(lf.lfUnderline, c.underline) << c.description;
        EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
        EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
        EXPECT_EQ(record->weight, c.weight);
        EXPECT_EQ(record->height, c.height);
        EXPECT_TRUE(record->bold == nullptr && record->italic == nullptr && record->boldItalic == nullptr);
    }
    EXPECT_STREQ(Last(cache)->description, "Courier New,11,6");
    EXPECT_EQ(RecordCount(cache), 10);  // the default record and one per description but "Arial,12.5"
    EXPECT_EQ(window.madeCurrent, 0);   // mode 1 only returns
}

TEST_F(FontRequestTest, EqualDescriptionsGiveTheSameFont) {
    HFONT first = Request("arial,10,bold");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Last(cache)->key, "$DF.ARIAL.10.00000");
    const int count = RecordCount(cache);
    EXPECT_EQ(Request("arial,10,bold"), first);
    EXPECT_EQ(Request("ARIAL , 10 , Bold"), first);  // an equal font: face compared without case
    EXPECT_EQ(RecordCount(cache), count);
    EXPECT_NE(Request("arial,10"), first);
}

TEST_F(FontRequestTest, RegisteredVariantsAreChosenByStyleWords) {
    HFONT normal = Request("Arial,13,+bold,+italic,name=Heading");
    ASSERT_NE(normal, nullptr);
    const FontRecord* record = Last(cache);
    EXPECT_EQ(record->key, "HEADING");
    ASSERT_TRUE(record->bold && record->italic && record->boldItalic);
    EXPECT_EQ(LogFontOf(normal).lfWeight, 400);
    EXPECT_EQ(LogFontOf(normal).lfItalic, 0);
    EXPECT_EQ(LogFontOf(record->bold).lfWeight, FW_HEAVY);
    EXPECT_EQ(LogFontOf(record->bold).lfItalic, 0);
    EXPECT_EQ(LogFontOf(record->italic).lfWeight, 400);
    EXPECT_EQ(LogFontOf(record->italic).lfItalic, 1);
    EXPECT_EQ(LogFontOf(record->boldItalic).lfWeight, FW_HEAVY);
    EXPECT_EQ(LogFontOf(record->boldItalic).lfItalic, 1);

    const int count = RecordCount(cache);
    EXPECT_EQ(Request("heading,bold,italic", nullptr, kFontRegisteredOnly), record->boldItalic);
    EXPECT_EQ(Request("heading,italic", nullptr, kFontRegisteredOnly), record->italic);
    EXPECT_EQ(Request("Heading,underline,40", nullptr, kFontRegisteredOnly), normal);  // only variants count
    EXPECT_EQ(Request("defaultfont,bold", nullptr, kFontRegisteredOnly), cache.Head()->bold);
    EXPECT_EQ(Request("Arial,13,Bold", nullptr, kFontRegisteredOnly), nullptr);  // "Arial" is no key
    EXPECT_EQ(Request("12,bold", nullptr, kFontRegisteredOnly), nullptr);
    EXPECT_EQ(RecordCount(cache), count);  // mode 2 never makes a font

    // A registered record without the chosen variant gives none.
    Request("Arial,21,name=Plain");
    EXPECT_EQ(Request("plain,bold"), nullptr);
}

TEST_F(FontRequestTest, AnEqualUnregisteredFontWinsOverANewRegistration) {
    HFONT hostFont = Request("arial,13");
    const int count = RecordCount(cache);
    EXPECT_EQ(Request("Arial,13,+bold,+italic,name=Heading"), hostFont);
    EXPECT_EQ(RecordCount(cache), count);
    EXPECT_EQ(cache.FindByKey("HEADING"), nullptr);
}

TEST_F(FontRequestTest, KeyArgumentsRegisterInTheirOwnCase) {
    HFONT first = Request("Arial,15", "Default");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Last(cache)->key, "Default");  // an equal unregistered font is not searched for
    const int count = RecordCount(cache);
    EXPECT_EQ(Request("Arial,13", "DEFAULT"), first);  // registered already: the first registration
    EXPECT_EQ(Request("default"), first);
    EXPECT_EQ(RecordCount(cache), count);

    // A key of 99 bytes or more is not stored: the record gets a generated key.
    const std::string longKey(99, 'k');
    ASSERT_NE(Request("Arial,19", longKey.c_str()), nullptr);
    EXPECT_EQ(Last(cache)->key.rfind("$DF.ARIAL.19.", 0), 0u);
}

TEST_F(FontRequestTest, ModeZeroMakesTheFontCurrent) {
    HFONT before = window.current;
    EXPECT_EQ(Request("", nullptr, kFontMakeCurrent), before);
    EXPECT_EQ(Request(nullptr, nullptr, kFontMakeCurrent), before);
    EXPECT_EQ(window.madeCurrent, 0);

    HFONT font = Request("Arial,22", nullptr, kFontMakeCurrent);
    EXPECT_EQ(window.current, font);
    EXPECT_EQ(window.record, Last(cache));
    // The next request starts from the new current font: its face and its output precision.
    HFONT bold = Request("30,bold", nullptr, kFontMakeCurrent);
    EXPECT_EQ(FaceOf(bold), "Arial");
    EXPECT_EQ(window.current, bold);
    EXPECT_EQ(window.madeCurrent, 2);

    // A registered font made current carries its record.
    Request("Arial,13,+bold,name=Title");
    FontRecord* title = cache.FindByKey("TITLE");
    EXPECT_EQ(Request("title,bold", nullptr, kFontMakeCurrent), title->bold);
    EXPECT_EQ(window.record, title);
}

TEST_F(FontRequestTest, UnknownFacesAndUnreadableDescriptions) {
    // An unknown face keeps the current face; the record carries the requested name, so an equal
    // request is never matched and makes a new record.
    HFONT a = Request("NoSuchFaceAnywhere,12");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FaceOf(a), "Arial");
    EXPECT_STREQ(Last(cache)->faceName, "NoSuchFaceAnywhere");
    const int count = RecordCount(cache);
    EXPECT_NE(Request("NoSuchFaceAnywhere,12"), nullptr);
    EXPECT_EQ(RecordCount(cache), count + 1);
    EXPECT_EQ(Request("NoSuchFaceAnywhere,12", nullptr, kFontRegisteredOnly), nullptr);

    // An over-long token keeps the current font and makes nothing.
    const std::string overLong = std::string(260, 'x') + ",12";
    HFONT current = window.current;
    EXPECT_EQ(Request(overLong.c_str(), nullptr, kFontMakeCurrent), current);
    EXPECT_EQ(Request(overLong.c_str(), nullptr, kFontRegisteredOnly), nullptr);
    EXPECT_EQ(RecordCount(cache), count + 1);
    EXPECT_EQ(window.madeCurrent, 0);

    // Sizes the reader lets through unchecked still make a usable font.
    EXPECT_NE(Request("Arial,99999999"), nullptr);
}

// Each name gets its own answer, however the names alternate; a face not found leaves the family
// bits of the last face found.
TEST_F(FontRequestTest, FaceLookUpsAnswerPerName) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(cache.FaceExists("Arial")) << round;
        EXPECT_EQ(cache.faceFound, 1);
        const int32_t arialFamily = cache.pitchAndFamily;
        EXPECT_FALSE(cache.FaceExists("NoSuchFaceAnywhere")) << round;
        EXPECT_EQ(cache.faceFound, 0);
        EXPECT_EQ(cache.pitchAndFamily, arialFamily);
        EXPECT_FALSE(cache.FaceExists("NoSuchFaceAnywhere")) << round;
        cache.pitchAndFamily = -1;
        EXPECT_TRUE(cache.FaceExists("Arial")) << round;
        EXPECT_EQ(cache.pitchAndFamily, arialFamily);
    }
}

// The remembered description answers only for its own text: alternating texts, an unreadable
// one between them and a repeat each read as a fresh parse does.
TEST_F(FontRequestTest, DescriptionsReadAgainMatchAFreshRead) {
    const std::string overLong = std::string(260, 'x') + ",12";
    const char* texts[] = {"Arial,17", "Arial,17", "Courier New,9,bold", overLong.c_str(), "Arial,17",
                           "", "arial,13,+bold,+italic,name=Heading", "Arial,17"};
    for (const char* text : texts) {
        FontDescription fresh, remembered;
        const bool read = ParseFontDescription(text, fresh);
        ASSERT_EQ(cache.Describe(text, remembered), read) << text;
        if (!read) continue;
        EXPECT_STREQ(remembered.name, fresh.name) << text;
        EXPECT_EQ(remembered.nameGiven, fresh.nameGiven) << text;
        EXPECT_EQ(remembered.size, fresh.size) << text;
        EXPECT_EQ(remembered.bold, fresh.bold) << text;
        EXPECT_EQ(remembered.boldVariant, fresh.boldVariant) << text;
        EXPECT_EQ(remembered.italicVariant, fresh.italicVariant) << text;
        EXPECT_STREQ(remembered.key, fresh.key) << text;
    }
}

TEST_F(FontRequestTest, LongNamesGiveLongGeneratedKeys) {
    std::string face;
    for (int i = 0; i < 30; ++i) face += "Word ";
    face += "\xC3\xA9nd";
    ASSERT_NE(Request((face + ",9").c_str()), nullptr);
    const FontRecord* record = Last(cache);
    EXPECT_GT(record->key.size(), 111u);  // the key grows with the name
    EXPECT_EQ(record->key.rfind("$DF.WORD WORD", 0), 0u);
    EXPECT_NE(record->key.find("\xC3\xA9ND.9."), std::string::npos);  // only a-z are upper-cased
}

TEST_F(FontRequestTest, ConcurrentRequestsShareOneRecordPerDescription) {
    std::vector<std::thread> threads;
    std::vector<HFONT> results(8);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            FakeWindow local(cache);
            for (int i = 0; i < 20; ++i)
                results[t] = RequestFont(cache, local, "Arial,27,italic", nullptr, kFontReturn);
        });
    }
    for (std::thread& t : threads) t.join();
    for (HFONT font : results) EXPECT_EQ(font, results[0]);
    int matching = 0;
    for (FontRecord* r = cache.Head(); r; r = r->next.load())
        matching += std::string(r->description) == "Arial,27,italic";
    EXPECT_EQ(matching, 1);
}

}  // namespace
}  // namespace Corv
