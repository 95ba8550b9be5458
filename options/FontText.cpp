/*
 * Turns the font keywords of a table into one description text. The three public getters differ
 * only in the four ids they pass to FontTextOf, which does the choosing. Font objects are
 * described through a callback shared by all of them and held in an atomic pointer, so it can be
 * set while another thread reads it.
 */
#include "options/FontText.h"

#include <atomic>

#include "core/TextString.h"

namespace Corv {

namespace {

std::atomic<FontRecordDescriber> g_describer{nullptr};

struct FontIds {
    kwId text, size, sizeF, object;
};

// A keyword that is present but empty or zero falls through to the next one: size 0 with a float
// size of 9.5 uses 9.5.
CTextString& FontTextOf(CTextString& out, const kwTable& table, FontIds ids, const char* defaultText) {
    out.Init();
    if (const char* const* text = table.Get<const char*>(ids.text); text && *text && **text) {
        out += *text;
    } else if (const int32_t* size = table.Get<int32_t>(ids.size); size && *size != 0) {
        out.AppendInt(*size);
    } else if (const float* sizeF = table.Get<float>(ids.sizeF); sizeF && *sizeF != 0.0f) {
        out.AppendDouble(*sizeF);
    } else if (const FontRecord* const* font = table.Get<const FontRecord*>(ids.object); font && *font) {
        // Loaded once, so the null test and the call see the same pointer even if it is replaced
        // in between.
        const FontRecordDescriber describer = g_describer.load(std::memory_order_acquire);
        const char* description = describer ? describer(*font) : nullptr;
        out += description && *description ? description : defaultText;
    } else {
        out += defaultText;
    }
    return out;
}

}  // namespace

void SetFontRecordDescriber(FontRecordDescriber describer) {
    g_describer.store(describer, std::memory_order_release);
}

CTextString& GetKwFontText(CTextString& out, const kwTable& table, const char* defaultText) {
    return FontTextOf(out, table, {kwId::FontText, kwId::Font, kwId::FontF, kwId::FontObject}, defaultText);
}

CTextString& GetKwLabelFontText(CTextString& out, const kwTable& table, const char* defaultText) {
    return FontTextOf(out, table,
                      {kwId::LabelFontText, kwId::LabelFont, kwId::LabelFontF, kwId::LabelFontObject},
                      defaultText);
}

CTextString& GetKwValueFontText(CTextString& out, const kwTable& table, const char* defaultText) {
    return FontTextOf(out, table,
                      {kwId::ValueFontText, kwId::ValueFont, kwId::ValueFontF, kwId::ValueFontObject},
                      defaultText);
}

}  // namespace Corv
