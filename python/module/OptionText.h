// Option text from Python: the option objects of the companion package (attribute "_opt__text"),
// the translator that turns its function-like words ("Title(Hello)", "range(0,100)") into the
// engine's option words ("Title=Hello", "MinValue=0,MaxValue=100"), and the walk over keyword
// arguments by a list of names.
#pragma once

#include "python/module/PythonApi.h"

#include <functional>
#include <string>

#include "core/TextString.h"

namespace Corv {

// Removes every '_' outside quotes, in place. A section that starts with a single or a double
// quote is kept as it is up to and including the next same quote (or to the end).
void RemoveUnderscores(CTextString& text);
std::string RemoveUnderscores(const char* text);

// Translates the words of the table (range, Font, Default, Title, fgColor, bgColor, Color,
// TextColor) followed by "(" into option words; everything else is copied. False for a null or
// empty text. The output (at most 999 characters; a word's replacement at most 255) is the text of
// this thread's translation buffer until the next translation on the thread.
bool TranslateOptText(const char* text);
const char* TranslatedOptText();

// The option text of the first count argument slots (up to the first null slot): the str values
// of their "_opt__text" attributes, joined, with underscores outside quotes removed and translated.
// A getter that raises (anything but AttributeError) ends the call (PythonReads.h).
CTextString CollectOptText(PyObject* const* args, int count);

// For each str key of the dictionary (in its order): the key without underscores outside quotes,
// compared without case with every name of the null-terminated list; the handler is called for
// every name that matches, with the name's index, the cleaned key and the value (borrowed).
using KeywordHandler = std::function<void(int index, const char* key, PyObject* value)>;
void ForEachKeyword(PyObject* keywords, const char* const* names, const KeywordHandler& handler);

}  // namespace Corv
