// The window as the markup parser (core/ParseText.h) measures placed text through it: the window's
// fonts and drawing DC, and every tag read as the engine's writer will draw it, so that a line is
// placed by the width it is drawn with. Made on the caller's thread for one placed write.
//
// Selecting a font changes only the font this measure uses; the window's own font stays.
#pragma once

#include <cstddef>

#include "core/MarkupWindow.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
struct FontRecord;

class CWindowMarkupMeasure final : public IMarkupWindow {
public:
    explicit CWindowMarkupMeasure(CEngineWindow& window);

    HFONT GetFont(const char* description) override;
    HFONT FindRegisteredFont(const char* name) override;
    HFONT GetCurrentFont() override { return m_font; }
    void SelectFont(HFONT font) override;
    SIZE GetTextExtent(const char* text) override;
    bool ReadTagAsDrawn(const char* tag, size_t length, TagAsDrawn* reading) override;
    HFONT StyleFont(bool bold, bool otherStyleOn) override;

private:
    const FontRecord* RecordOf(HFONT font) const;

    CEngineWindow& m_window;
    const HFONT m_startFont;
    const FontRecord* const m_startRecord;
    HFONT m_font;
    // The font record the writer would be using: the window's at the start of a line, a font tag's
    // after one. Its variants are what bold and italic tags draw with.
    const FontRecord* m_record;
};

}  // namespace Corv
