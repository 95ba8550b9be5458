// What the ready-made dialog functions share: their option text handed to the toolkit's dialogs
// for one call, and the Python str made of a text a dialog gave back.
#pragma once

#include "python/module/PythonApi.h"

#include <cstring>

#include "core/TextString.h"
#include "toolkit/Corvane.h"

namespace Corv {

// The dialogs read some of their settings ("Title", "MinValue", "Default" ...) from an option
// text, not from the keyword chain. The scope makes the call's option text (gathered from its
// option objects and keywords) theirs while the dialog runs and takes it away again at the end, so
// no later call reads a text that lived in this call's frame. The text must outlive the scope.
class CDialogOptionScope {
public:
    explicit CDialogOptionScope(const CTextString& optionText)
        : m_text(optionText.IsEmpty() ? nullptr : optionText.GetText()), m_corvane(CCorvane::Current()) {
        if (m_corvane != nullptr) m_corvane->dialogs.SetOptionString(&m_text);
    }
    ~CDialogOptionScope() {
        if (m_corvane != nullptr) m_corvane->dialogs.SetOptionString(nullptr);
    }
    CDialogOptionScope(const CDialogOptionScope&) = delete;
    CDialogOptionScope& operator=(const CDialogOptionScope&) = delete;

private:
    const char* m_text;
    CCorvane* m_corvane;
};

// A text from a dialog as a str; bytes that are not UTF-8 become U+FFFD, so this never fails.
inline PyObject* DialogTextToPython(const CTextString& text) {
    const char* bytes = text.GetText();
    return PyUnicode_DecodeUTF8(bytes, static_cast<Py_ssize_t>(strlen(bytes)), "replace");
}

}  // namespace Corv
