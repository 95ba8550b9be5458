// The settings reader of the defaults file on arbitrary text: loading returns one of its codes, a
// failed load answers no lookup, texts and volumes stay within their bounds, and loading the same
// text twice gives the same answers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/DefaultsReader.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The names the defaults file reads, plus a few the seeds use.
const char* const kNames[] = {"FileType",
                              "ClsBitmap",
                              "RadialCls",
                              "Cls",
                              "WinGradient",
                              "WindowTitle",
                              "DevWindowYOffset",
                              "ClsBitmapSize",
                              "WinUpdateTimerMs",
                              "DevBitmap",
                              "DevWindowDrawBar",
                              "DisableInit",
                              "A",
                              "Pic",
                              "V1"};

// Holds the answers in the order of kNames. The defaulted comparison covers all three lists, so
// one == compares two whole loads.
struct Answers {
    std::vector<std::string> texts;
    std::vector<int64_t> numbers;
    std::vector<std::vector<uint8_t>> volumes;
    bool operator==(const Answers&) const = default;
};

// Asks for each name as every kind of setting, whatever it really holds, adding one text, four
// numbers and one volume per name. The bounds are checked along the way.
Answers Ask(const Corv::CDefaultsReader& reader) {
    Answers answers;
    for (const char* name : kNames) {
        std::optional<Corv::CTextString> text = reader.GetText(name);
        // The marker keeps a missing text apart from an empty one.
        answers.texts.push_back(text ? text->GetText() : "<absent>");
        if (text) Check(std::strlen(text->GetText()) <= Corv::CDefaultsReader::kMaxTextValue);
        answers.numbers.push_back(reader.GetInt(name).value_or(-1));
        // Packs two reads with opposite defaults into one number: 3 when both give true, 0 when
        // both give false, and 2 when each returns its default.
        answers.numbers.push_back(reader.GetBool(name, true) * 2 + reader.GetBool(name, false));
        // The weight 3 tells swapped coordinates apart: (1,2) gives 5 and (2,1) gives 7. The
        // fallback pair gives -28.
        Corv::SettingsPair pair = reader.GetPoint(name, {-7, -7});
        answers.numbers.push_back(int64_t{pair.x} * 3 + pair.y);
        std::optional<Corv::SettingsRect> rect = reader.GetRect(name);
        // Widening the first term makes the whole sum 64-bit, so four large fields cannot overflow
        // an int.
        answers.numbers.push_back(rect ? int64_t{rect->x} + rect->y + rect->width + rect->height : -9);
        bool found = false;
        answers.volumes.push_back(reader.GetData(name, &found));
        // A volume that was not found must be empty, though a found one may be empty too.
        Check(found || answers.volumes.back().empty());
        Check(answers.volumes.back().size() < Corv::CDefaultsReader::kMaxVolumeSize);
    }
    return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    Corv::CDefaultsReader reader;
    int code = reader.Load(text, size);
    Check(code == 0 || code == Corv::CDefaultsReader::kBadQuotedChar ||
          code == Corv::CDefaultsReader::kNoFileType);
    Check(reader.FileType().size() <= Corv::CDefaultsReader::kMaxFileType);
    Answers first = Ask(reader);
    // Entry 0 belongs to "FileType", the first of kNames, and serves as the probe for a failed
    // load.
    if (code != 0) Check(first.texts[0] == "<absent>");

    // A fresh reader takes the second load, so nothing held in the first object can influence it.
    Corv::CDefaultsReader again;
    Check(again.Load(text, size) == code);
    Check(Ask(again) == first);
    return 0;
}
