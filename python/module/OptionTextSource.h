// An option source over the option text one call gathered, so the call reads its own options
// (OptionReader) without attaching them to a window another call may be using meanwhile.
#pragma once

#include "core/TextString.h"
#include "options/OptionReader.h"

namespace Corv {

class CCallOptions final : public COptionSource {
public:
    // text must outlive the object.
    explicit CCallOptions(const CTextString& text) : m_text(text), m_reader(this) {}
    CCallOptions(const CCallOptions&) = delete;
    CCallOptions& operator=(const CCallOptions&) = delete;

    const char* GetOptionText() const override { return m_text.IsEmpty() ? nullptr : m_text.GetText(); }
    bool IsOptionSourceValid() const override { return true; }
    const OptionReader& Reader() const { return m_reader; }

private:
    const CTextString& m_text;
    OptionReader m_reader;
};

}  // namespace Corv
