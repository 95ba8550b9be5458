// The font descriptions carried by keyword tables: the font, label-font and value-font keywords,
// each given as a description text, an int size, a float size or an engine font object.
#pragma once

#include "options/Keyword.h"

namespace Corv {

class CTextString;
struct FontRecord;

// The description text of an engine font object, supplied by the window engine once it runs;
// without it (or for a null result) a font object gives no description.
using FontRecordDescriber = const char* (*)(const FontRecord* font);
void SetFontRecordDescriber(FontRecordDescriber describer);

// out becomes, in this order: the keyword's text when non-empty; its int size in decimal when not
// 0; its float size when not 0; the description of its font object when non-empty; else
// defaultText (empty when null). Returns out.
CTextString& GetKwFontText(CTextString& out, const kwTable& table, const char* defaultText = nullptr);
CTextString& GetKwLabelFontText(CTextString& out, const kwTable& table, const char* defaultText = nullptr);
CTextString& GetKwValueFontText(CTextString& out, const kwTable& table, const char* defaultText = nullptr);

}  // namespace Corv
