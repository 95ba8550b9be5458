/*
 * Turns the bytes of a settings text into an index of cleaned lines and a list of decoded data
 * volumes, then answers queries by name from them. Load works in a fixed order: clean, split into
 * lines, flag hidden sections, read the file type, then list and decode the volumes. Lines are
 * offsets into one shared buffer; the value getters search them through Lookup and convert the
 * value at each call, while GetData serves the volumes decoded beforehand. Queries change nothing,
 * and the next Load replaces all they read from.
 */
#include "toolkit/DefaultsReader.h"

#include <cstring>
#include <limits>
#include <new>

namespace Corv {

namespace {

// The two section markers are matched with case and anywhere in a line; the two volume headings
// below must be the whole line, in any case.
constexpr std::string_view kHiddenStart = "<$PublicSymbols>";
constexpr std::string_view kHiddenEnd = "</$PublicSymbols>";
constexpr std::string_view kVolumeDirectory = "[$VolumeDirectory]";
constexpr std::string_view kVolumeData = "[$VolumeData]";

// Maps ASCII letters only, so the bytes of UTF-8 characters pass through unchanged whatever the
// locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsBlank(char c) {
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed and
    // would count as blanks, which would break UTF-8 text.
    return static_cast<unsigned char>(c) <= 32;
}

bool IsSpace(char c) {  // what the C library's number readers skip
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading number of text from pos as strtol reads it (white space, sign, digits), saturated to
// 32 bits. Empty when no digit follows; pos is left after the digits.
std::optional<int32_t> ReadLong(std::string_view text, size_t& pos) {
    size_t p = pos;
    while (p < text.size() && IsSpace(text[p])) ++p;
    bool negative = false;
    // One sign at most: in "--5" the second sign is no digit, so nothing is read and pos stays
    // where it was.
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return std::nullopt;
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        // Past 2^40 further digits are consumed but no longer added. The value cannot overflow 64
        // bits, is already far beyond the 32-bit range and so still saturates, and pos ends behind
        // the whole number.
        if (value <= int64_t{1} << 40) value = value * 10 + (text[p] - '0');
    }
    pos = p;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Reads up to count numbers of the form "%d,%d,..." as sscanf does; returns how many were read.
int ScanInts(std::string_view text, int count, int32_t* out) {
    size_t pos = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            // The comma must follow the digits directly, while blanks after it are skipped by
            // ReadLong. On an early return the remaining elements of out keep what the caller put
            // there, so callers preset them.
            if (pos >= text.size() || text[pos] != ',') return k;
            ++pos;
        }
        std::optional<int32_t> value = ReadLong(text, pos);
        if (!value) return k;
        out[k] = *value;
    }
    return count;
}

// A 64-bit decimal field of a directory line (size, checksum); 0 when it holds no number.
int64_t ReadField(std::string_view text) {
    size_t p = 0;
    while (p < text.size() && IsSpace(text[p])) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        // Digits stop counting above 2^50, which keeps the result within 64 bits. A size that
        // large is beyond kMaxVolumeSize anyway, so DecodeVolume refuses it.
        if (value <= int64_t{1} << 50) value = value * 10 + (text[p] - '0');
    }
    return negative ? -value : value;
}

// At most max bytes of text, not cutting a UTF-8 character in two.
std::string_view CutOnCharacter(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    // The byte at end is the first one dropped. While it is a continuation byte (10xxxxxx), the
    // cut moves back to the character's lead byte: with max 3 and "ab" followed by a two-byte
    // character, end goes from 3 to 2 and "ab" remains.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Runs of characters up to code 32 become one blank; both ends trimmed.
std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            // A blank is only noted here and written when a further character arrives, so trailing
            // runs vanish; leading runs are not even noted, because out is still empty.
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

}  // namespace

void CDefaultsReader::Reset() {
    text.clear();
    lines.clear();
    volumes.clear();
    fileType.clear();
    lastError.clear();
}

int CDefaultsReader::Load(const char* source, size_t length) {
    Reset();
    try {
        std::string_view input;
        // A null source is treated as empty text and so ends in kNoFileType. Stopping at the first
        // NUL also keeps NULs out of the buffer, where they mark line ends.
        if (source != nullptr) input = std::string_view(source, strnlen(source, length));
        std::string cleaned;
        if (int error = Clean(input, cleaned); error != kOk) {
            Reset();
            lastError = "A control character stands inside a quoted text.";
            return error;
        }
        SplitLines(cleaned);
        MarkHiddenSections();

        // GetText also searches hidden sections, so the file type may stand in one.
        std::optional<CTextString> type = GetText("FileType");
        if (!type) {
            Reset();
            lastError = "Required tag 'FileType' was not found.";
            return kNoFileType;
        }
        fileType = std::string(CutOnCharacter(type->GetText(), kMaxFileType));
        for (char& c : fileType) c = Upper(c);

        std::optional<size_t> directory = FindLineNoCase(kVolumeDirectory, 0);
        std::optional<size_t> data = FindLineNoCase(kVolumeData, 0);
        // Volumes are optional: without both headings the load still succeeds with an empty list.
        // A volume that fails to decode does not fail the load either; it stays listed as not
        // decoded.
        if (directory && data) {
            ReadVolumeDirectory(*directory);
            for (Volume& volume : volumes) DecodeVolume(volume, *data);
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        Reset();
        lastError = "Not enough memory for the settings text.";
        return kNoMemory;
    }
}

// Drops blanks, tabs and comments outside quoted texts and unescapes \" and \\ inside them.
int CDefaultsReader::Clean(std::string_view in, std::string& out) {
    // Cleaning only drops characters, so the output never outgrows the input.
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        char c = in[i];
        if (c == '"') {
            out += c;
            for (++i; i < n; ++i) {
                char q = in[i];
                // A backslash before any other character is ordinary text and is kept, as in
                // "C:\dir".
                if (q == '\\' && i + 1 < n && (in[i + 1] == '"' || in[i + 1] == '\\')) {
                    out += in[++i];
                    continue;
                }
                if (q == '"') {
                    out += q;
                    ++i;
                    break;
                }
                // CR and LF fall under this too, so a quoted text cannot run over a line end. One
                // left open on the last line, with no line end after it, is accepted.
                if (static_cast<unsigned char>(q) < 32 && q != '\t') return kBadQuotedChar;
                out += q;
            }
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '/' && i + 1 < n && in[i + 1] == '/') {
            while (i < n && in[i] != '\r' && in[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
            size_t close = in.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
        } else {
            out += c;
            ++i;
        }
    }
    return kOk;
}

// CR, CR LF and a lone LF end a line; empty lines are dropped.
void CDefaultsReader::SplitLines(const std::string& cleaned) {
    // Each line's NUL takes the place of at least one line-end character, except for a last line
    // without one, hence the extra byte.
    text.reserve(cleaned.size() + 1);
    size_t start = 0;
    auto close = [&] {
        if (text.size() > start) {
            lines.push_back(
                {static_cast<uint32_t>(start), static_cast<uint32_t>(text.size() - start), false});
            text += '\0';
        }
        start = text.size();
    };
    for (size_t i = 0; i < cleaned.size(); ++i) {
        char c = cleaned[i];
        if (c == '\r') {
            if (i + 1 < cleaned.size() && cleaned[i + 1] == '\n') ++i;
            close();
        } else if (c == '\n') {
            close();
        } else {
            text += c;
        }
    }
    close();
}

// The marker lines are hidden as well. The end marker is looked for only from the line after the
// start marker, and a section never closed hides everything to the end of the text.
void CDefaultsReader::MarkHiddenSections() {
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = LineText(i);
        if (!inside) {
            if (line.find(kHiddenStart) == std::string_view::npos) continue;
            inside = true;
            lines[i].hidden = true;
            continue;
        }
        lines[i].hidden = true;
        if (line.find(kHiddenEnd) != std::string_view::npos) inside = false;
    }
}

// The view points into the shared buffer and is valid only until the next Load.
std::string_view CDefaultsReader::LineText(size_t index) const {
    const Line& line = lines[index];
    return std::string_view(text.data() + line.offset, line.length);
}

std::optional<size_t> CDefaultsReader::FindLineNoCase(std::string_view wanted, size_t from) const {
    for (size_t i = from; i < lines.size(); ++i)
        if (EqualNoCase(LineText(i), wanted)) return i;
    return std::nullopt;
}

// The first matching line wins and later duplicates are ignored. With skipHidden a match in a
// hidden section is passed over, so a later visible one can still answer. The value is returned
// raw, with its quotes.
std::optional<std::string_view> CDefaultsReader::Lookup(const char* name, bool skipHidden) const {
    if (name == nullptr || name[0] == 0) return std::nullopt;
    std::string_view wanted(name);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (skipHidden && lines[i].hidden) continue;
        std::string_view line = LineText(i);
        // The length test guards the index, and the "=" must stand right after the name: "Color"
        // does not match "ColorMap=1", whose sixth character is "M".
        if (line.size() <= wanted.size() || line[wanted.size()] != '=') continue;
        if (EqualNoCase(line.substr(0, wanted.size()), wanted)) return line.substr(wanted.size() + 1);
    }
    return std::nullopt;
}

// The directory ends at the first line that is not "name,size,checksum" with a size above 0.
void CDefaultsReader::ReadVolumeDirectory(size_t directoryLine) {
    for (size_t i = directoryLine + 1; i < lines.size() && volumes.size() < kMaxVolumes; ++i) {
        std::string_view line = LineText(i);
        if (line.empty() || line[0] == '[') return;
        size_t first = line.find(',');
        if (first == std::string_view::npos || first == 0) return;
        size_t second = line.find(',', first + 1);
        // For "logo,300,4411" first is 4 and second is 8, so the size field is the 3 characters
        // "300" and the checksum is read from "4411".
        std::string_view sizeField = line.substr(
            first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
        int64_t size = ReadField(sizeField);
        if (size <= 0 || second == std::string_view::npos) return;
        if (first + sizeField.size() > kMaxVolumeNameField) return;
        volumes.push_back({std::string(line.substr(0, first)), size, ReadField(line.substr(second + 1)), {}});
    }
}

// Decodes the quoted 6-bit lines after "[$name]" (searched after the data line). Bytes come out as
// soon as their bits are in, so decoding stops exactly at the volume's size.
void CDefaultsReader::DecodeVolume(Volume& volume, size_t dataLine) const {
    // The limit itself is excluded. A refused volume stays undecoded, which GetData reports as not
    // found.
    if (volume.size <= 0 || volume.size >= kMaxVolumeSize) return;
    std::optional<size_t> header = FindLineNoCase("[$" + volume.name + "]", dataLine + 1);
    if (!header || *header + 1 >= lines.size()) return;
    size_t lineIndex = *header + 1;
    std::string_view line = LineText(lineIndex);
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return;

    std::vector<uint8_t> out;
    const size_t wanted = static_cast<size_t>(volume.size);
    unsigned previous = 0;
    int phase = 0;
    size_t pos = 1;
    while (out.size() < wanted && pos < line.size()) {
        char c = line[pos];
        // A quote is also a valid data character (34 - 32 = 2), so it closes the line only in the
        // last position. Phase and previous carry over to the next line, so a group of four may be
        // split between lines. Taking the front of the next line is valid because SplitLines
        // stores no empty lines.
        if (c == '"' && pos + 1 == line.size()) {
            // The line's closing quote: the data goes on only when the next line opens a quote.
            if (lineIndex + 1 >= lines.size() || LineText(lineIndex + 1).front() != '"') break;
            line = LineText(++lineIndex);
            pos = 1;
            continue;
        }
        unsigned code = static_cast<unsigned char>(c);
        if (code < 32 || code > 96) break;
        unsigned value = code - 32;
        // Phase 0 only remembers its value; each later character completes one byte. "ABCD" has
        // the values 33, 34, 35, 36 and gives 33*4 + 34/16 = 134, then (34%16)*16 + 35/4 = 40,
        // then (35%4)*64 + 36 = 228.
        switch (phase) {
            case 1:
                out.push_back(static_cast<uint8_t>(previous * 4 + value / 16));
                break;
            case 2:
                out.push_back(static_cast<uint8_t>((previous % 16) * 16 + value / 4));
                break;
            case 3:
                out.push_back(static_cast<uint8_t>((previous % 4) * 64 + value));
                break;
            default:
                break;
        }
        previous = value;
        phase = (phase + 1) % 4;
        ++pos;
    }
    if (out.size() != wanted) return;
    // The sum may wrap at 32 bits for large volumes, but wrapping leaves the low 31 bits, the only
    // ones compared, unchanged.
    uint32_t sum = 0;
    for (uint8_t byte : out) sum += byte;
    if (static_cast<int64_t>(sum & 0x7FFFFFFF) != volume.checksum) return;
    // Data is stored only after both the size and the checksum agreed, so partial output never
    // reaches a caller.
    volume.data = std::move(out);
    volume.decoded = true;
}

// The whole value must equal one of the words: "10", or a word in quotes, gives the default.
bool CDefaultsReader::GetBool(const char* name, bool defaultValue) const {
    std::optional<std::string_view> value = Lookup(name, true);
    if (!value || value->empty()) return defaultValue;
    for (std::string_view word : {"FALSE", "NO", "OFF", "0"})
        if (EqualNoCase(*value, word)) return false;
    for (std::string_view word : {"TRUE", "YES", "ON", "1"})
        if (EqualNoCase(*value, word)) return true;
    return defaultValue;
}

std::optional<int32_t> CDefaultsReader::GetInt(const char* name) const {
    std::optional<std::string_view> value = Lookup(name, true);
    if (!value || value->empty()) return std::nullopt;
    size_t pos = 0;
    // A value that is present but does not start with a number gives 0, not an absent result;
    // "12px" gives 12.
    return ReadLong(*value, pos).value_or(0);
}

SettingsPair CDefaultsReader::GetPoint(const char* name, SettingsPair defaultValue) const {
    std::optional<std::string_view> value = Lookup(name, true);
    if (!value || value->empty()) return defaultValue;
    // Preset to 0 because ScanInts stops at the first failure: "7" gives 7,0 and "x,5" gives 0,0.
    int32_t numbers[2] = {0, 0};
    ScanInts(*value, 2, numbers);
    return {numbers[0], numbers[1]};
}

std::optional<SettingsRect> CDefaultsReader::GetRect(const char* name) const {
    std::optional<std::string_view> value = Lookup(name, true);
    if (!value) return std::nullopt;
    std::string packed;
    for (char c : *value)
        if (!IsBlank(c)) packed += c;
    int32_t numbers[4] = {0, 0, 0, 0};
    // Anything after the fourth number is ignored, so "1,2,3,4,5" gives the first four.
    if (ScanInts(packed, 4, numbers) != 4) return std::nullopt;
    return SettingsRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<CTextString> CDefaultsReader::GetText(const char* name) const {
    std::optional<std::string_view> value = Lookup(name, false);
    if (!value) return std::nullopt;
    // The cut comes before collapsing, so blanks that are later removed still count towards the
    // limit.
    std::string result = CollapseBlanks(CutOnCharacter(*value, kMaxTextValue));
    // The quotes go after the trimming, so one blank just inside them survives at either end. A
    // closing quote is removed only when there was a leading one, and a lone quote gives an empty
    // text.
    if (!result.empty() && result.front() == '"') {
        result.erase(0, 1);
        if (!result.empty() && result.back() == '"') result.pop_back();
    }
    return CTextString(result.c_str());
}

std::vector<uint8_t> CDefaultsReader::GetData(const char* name, bool* found) const {
    if (found != nullptr) *found = false;
    if (name == nullptr) return {};
    for (const Volume& volume : volumes) {
        if (!EqualNoCase(volume.name, name)) continue;
        // The first volume of that name decides, even if a later one with the same name was
        // decoded.
        if (!volume.decoded) return {};
        if (found != nullptr) *found = true;
        return volume.data;
    }
    return {};
}

}  // namespace Corv
