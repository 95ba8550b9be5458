// CDefaultsReader: reads the text of a tagged settings file, the format of the defaults file.
//
// The format, as the reader sees it:
// - 8-bit text. Outside double-quoted texts blanks and tabs are dropped, "//" starts a comment up to
//   the line end and "/*" one up to "*/". A quoted text keeps its quotes; inside it \" stands for "
//   and \\ for \, a tab is kept, and any other control character is an error (error 5).
// - Lines end at CR, CR LF or a lone LF; empty lines are dropped.
// - A setting is a line "name=value" (the name compared without case). "FileType" is required
//   (error 6 without it).
// - A line holding "<$PublicSymbols>" opens a hidden section that ends with the next line holding
//   "</$PublicSymbols>". Booleans, integers, pairs and rectangles are not looked up there; texts are.
// - Data volumes: under "[$VolumeDirectory]" lines "name,size,checksum" (at most 50); under
//   "[$VolumeData]" each volume is a line "[$name]" followed by quoted lines of 6-bit characters
//   (code - 32), four characters to three bytes, a line continuing on the next when it ends with a
//   quote and the next begins with one. A volume keeps its data only when exactly `size` bytes came
//   out and their sum, kept to 31 bits, equals the checksum.
//
// The reader decodes everything in Load and answers lookups afterwards; lookups never fail loudly,
// they return their default. Not thread-safe: one reader per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextString.h"

namespace Corv {

struct SettingsPair {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const SettingsPair&, const SettingsPair&) = default;
};

struct SettingsRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const SettingsRect&, const SettingsRect&) = default;
};

class CDefaultsReader {
public:
    enum Error : int {
        kOk = 0,
        kNoMemory = 4,       // the text could not be held
        kBadQuotedChar = 5,  // a control character other than tab inside a quoted text
        kNoFileType = 6,     // no "FileType" setting
    };

    static constexpr int kMaxVolumes = 50;
    static constexpr int kMaxVolumeNameField = 1024;  // name and size field of a directory line
    static constexpr int64_t kMaxVolumeSize = 52428800;
    static constexpr int kMaxFileType = 1024;
    static constexpr int kMaxTextValue = 9999;

    // Replaces the reader's content with the text (read up to length bytes or its first NUL).
    // Returns 0 or an Error; after an error the reader has no settings.
    int Load(const char* text, size_t length);

    // "FALSE" "NO" "OFF" "0" give false, "TRUE" "YES" "ON" "1" true (any case); else the default.
    bool GetBool(const char* name, bool defaultValue) const;
    // The value's leading number as a C long, saturated to 32 bits; absent for a missing or empty value.
    std::optional<int32_t> GetInt(const char* name) const;
    // "x,y"; a number that cannot be read is 0; the default for a missing or empty value.
    SettingsPair GetPoint(const char* name, SettingsPair defaultValue) const;
    // "x,y,w,h" after every character up to code 32 is removed; absent unless all four were read.
    std::optional<SettingsRect> GetRect(const char* name) const;
    // The value (at most 9,999 bytes, cut on a character boundary), runs of characters up to code 32
    // collapsed into one blank and trimmed, then a leading quote and a closing quote removed.
    // Present whenever the setting exists, even empty. Hidden sections are searched too.
    std::optional<CTextString> GetText(const char* name) const;
    // A copy of the decoded volume of that name (without case); empty, *found false, when there is
    // none or it did not decode and check.
    std::vector<uint8_t> GetData(const char* name, bool* found = nullptr) const;

    // The "FileType" value in upper case, at most 1024 characters.
    const std::string& FileType() const { return fileType; }
    // Why the last Load failed, or "".
    const std::string& LastError() const { return lastError; }

private:
    struct Line {
        uint32_t offset;
        uint32_t length;
        bool hidden;
    };
    struct Volume {
        std::string name;
        int64_t size;
        int64_t checksum;
        std::vector<uint8_t> data;
        bool decoded = false;
    };

    void Reset();
    int Clean(std::string_view text, std::string& out);
    void SplitLines(const std::string& cleaned);
    void MarkHiddenSections();
    void ReadVolumeDirectory(size_t directoryLine);
    void DecodeVolume(Volume& volume, size_t dataLine) const;
    std::optional<size_t> FindLineNoCase(std::string_view text, size_t from) const;

    std::string_view LineText(size_t index) const;
    std::optional<std::string_view> Lookup(const char* name, bool skipHidden) const;

    std::string text;  // the cleaned lines, each followed by a NUL
    std::vector<Line> lines;
    std::vector<Volume> volumes;
    std::string fileType;
    std::string lastError;
};

}  // namespace Corv
