/*
 * Finds the defaults text, turns it into stored settings and hands those to new windows and
 * panels. A search tries its candidate paths until one loads; the text is then parsed outside the
 * lock, its images are decoded, and the results are stored together under the lock. Windows and
 * panels later work from a copy of the stored settings, so their own calls run unlocked. The mutex
 * is not recursive, so a function that holds it must not call another that takes it. The image
 * readers at the end are static and share only the last error code.
 */
#include "toolkit/DefaultsFile.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/BmpReader.h"
#include "core/CoreServices.h"
#include "core/JpegReader.h"
#include "core/MemBuffer.h"
#include "core/PngReader.h"
#include "toolkit/AutoUpdatePeriod.h"

namespace Corv {

namespace {

// Used when "RadialCls" is present but holds nothing except blanks.
constexpr const char* kDefaultRadialColors = "DefaultBgColor*1.1,DefaultBgColor*.7";
constexpr const char* kBuiltInIcon = "{CorvIcon}";

// One value for the whole process: each finished image read on any thread overwrites it, so a
// caller with other threads reading images should use its own error argument instead.
std::atomic<int> lastImageError{0};

// The cast matters where char is signed: without it the bytes of UTF-8 characters, 128 and above,
// would be negative and count as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string WithoutBlanks(const char* text) {
    std::string out;
    for (const char* p = text; *p != 0; ++p)
        if (!IsBlank(*p)) out += *p;
    return out;
}

// A blank is only remembered, and written when another character follows, so leading and trailing
// blanks vanish and inner runs become one space: "  My \t App " gives "My App".
std::string Collapsed(const char* text) {
    std::string out;
    bool pendingBlank = false;
    for (const char* p = text; *p != 0; ++p) {
        if (IsBlank(*p)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += *p;
    }
    return out;
}

// At most max bytes, not cutting a UTF-8 character in two.
std::string CutOnCharacter(const char* text, size_t max) {
    size_t length = strlen(text);
    // Past this test text[max] lies inside the string, so the loop below may read it.
    if (length <= max) return text;
    while (max > 0 && (static_cast<unsigned char>(text[max]) & 0xC0) == 0x80) --max;
    // text[max] is the first byte left out. If it continues a character, max steps back to that
    // character's first byte: "abc" plus a two-byte character cut at 4 finds the second byte
    // there, goes to 3 and returns "abc".
    return std::string(text, max);
}

std::string JoinPath(const std::string& directory, const char* name) {
    if (!directory.empty() && directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// An unset variable gives nullopt, while one set to nothing gives an empty string; callers test
// for both.
std::optional<std::string> ReadVariable(const char* name) {
    const char* value = getenv(name);
    if (value == nullptr) return std::nullopt;
    return CutOnCharacter(value, CDefaultsFile::kMaxVariableLength);
}

std::string CurrentDirectory() {
    char path[PATH_MAX];
    return getcwd(path, sizeof path) != nullptr ? path : "";
}

std::string ExecutableDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    // readlink writes no terminating NUL, so the string is built from the returned length.
    std::string executable(path, static_cast<size_t>(length));
    size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return "";
    // An executable directly in the root keeps "/" as its directory; otherwise the slash is
    // dropped, so "/opt/app/tool" gives "/opt/app".
    return slash == 0 ? "/" : executable.substr(0, slash);
}

bool Usable(const CBitmap& bitmap) {
    return !bitmap.isInvalid();
}

bool StartsWith(const uint8_t* data, size_t length, std::initializer_list<uint8_t> signature) {
    // Must come before the loop, which reads as many bytes as the signature has.
    if (length < signature.size()) return false;
    size_t i = 0;
    for (uint8_t byte : signature)
        if (data[i++] != byte) return false;
    return true;
}

CBitmap Failed(int code, int* error) {
    lastImageError = code;
    if (error != nullptr) *error = code;
    return CBitmap();
}

// Whether the singleton exists, asked through the hook that the singleton's own file installs: this
// file does not link the toolkit's start-up into programs that never start the toolkit.
bool ToolkitStarted() {
    // Null until a hook is installed, which counts as not started.
    bool (*exists)() = GetCoreServices().toolkitExists;
    return exists != nullptr && exists();
}

// The file's period goes to the global setter, which keeps 22..10000 as they are and bounds the rest.
void SetPeriodFromFile(int32_t milliseconds) {
    SetAutoUpdatePeriodFromDefaults(milliseconds);
}

}  // namespace

// Built on the first call; C++ makes that initialisation happen once even when several threads
// arrive together.
CDefaultsFile& CDefaultsFile::Process() {
    static CDefaultsFile defaults(Hooks{ToolkitStarted, SetPeriodFromFile});
    return defaults;
}

CDefaultsFile::CDefaultsFile(Hooks hooks) : hooks(hooks) {}

// ---- The search ----

bool CDefaultsFile::SwitchedOff(const std::optional<std::string>& value) {
    // Looks for "true" anywhere in the value once blanks are gone and A to Z are lowered, so " T r
    // u e " and "xTRUE1" both switch off, while "1" or "yes" do not.
    if (!value) return false;
    std::string word = WithoutBlanks(value->c_str());
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word.find("true") != std::string::npos;
}

DefaultsSearchPlaces CDefaultsFile::GatherSearchPlaces() const {
    DefaultsSearchPlaces places;
    {
        // Only explicitFile is shared state; the environment and directories are read after the
        // lock is released. addedDirectory stays empty here.
        std::lock_guard<std::mutex> guard(lock);
        places.explicitFile = explicitFile;
    }
    places.pathVariable = ReadVariable(kPathVariable);
    places.disableVariable = ReadVariable(kDisableVariable);
    places.currentDirectory = CurrentDirectory();
    places.moduleDirectory = ExecutableDirectory();
    return places;
}

// The explicit file and the variable are taken as complete file paths, while the three directories
// get kFileName appended. Empty places are skipped.
std::vector<std::string> CDefaultsFile::CandidatePaths(const DefaultsSearchPlaces& places) {
    std::vector<std::string> paths;
    if (!places.explicitFile.empty()) paths.push_back(places.explicitFile);
    if (places.pathVariable && !places.pathVariable->empty()) paths.push_back(*places.pathVariable);
    if (!places.addedDirectory.empty()) paths.push_back(JoinPath(places.addedDirectory, kFileName));
    if (!places.currentDirectory.empty()) paths.push_back(JoinPath(places.currentDirectory, kFileName));
    // Keeps the same file from being tried twice when the program runs from its own directory. The
    // two are compared as plain text.
    if (!places.moduleDirectory.empty() && places.moduleDirectory != places.currentDirectory)
        paths.push_back(JoinPath(places.moduleDirectory, kFileName));
    return paths;
}

std::string CDefaultsFile::SearchDefaults() {
    return SearchDefaults(GatherSearchPlaces());
}

std::string CDefaultsFile::SearchDefaults(const DefaultsSearchPlaces& places) {
    if (IsDisabled() || SwitchedOff(places.disableVariable)) return "";
    std::string loaded;
    // A text loaded earlier wins over the search and is only applied again. An empty result
    // therefore does not mean that there are no defaults.
    if (!HasText()) loaded = TryCandidates(places);
    ApplyDefaults();
    return loaded;
}

std::string CDefaultsFile::TryCandidates(const DefaultsSearchPlaces& places) {
    // A failed load leaves the stored text as it was, so trying the next candidate needs no
    // cleanup.
    for (const std::string& path : CandidatePaths(places))
        if (LoadDefaultsFile(path.c_str())) return path;
    return "";
}

bool CDefaultsFile::LoadDefaultsFile(const char* path) {
    if (path == nullptr || path[0] == 0) return false;
    int code = 0;
    MemBuffer file = ReadWholeFile(path, 0, &code);
    if (code != 0 || file.data == nullptr || file.size <= 0) {
        FreeMemBuffer(file);
        return false;
    }
    const char* bytes = reinterpret_cast<const char*>(file.data);
    // The text ends at the first NUL or at the file's size, whichever comes first, so the file
    // needs no terminator: the bytes "A=1", NUL, "B=2" give "A=1".
    std::string loaded(bytes, strnlen(bytes, static_cast<size_t>(file.size)));
    FreeMemBuffer(file);
    if (loaded.empty()) return false;
    // Taken only for the replacement, so slow file reading does not hold up other threads, and
    // each failure above keeps the former text.
    std::lock_guard<std::mutex> guard(lock);
    text = std::move(loaded);
    return true;
}

void CDefaultsFile::SetDefaultsFile(const char* path) {
    if (path == nullptr || path[0] == 0) return;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Stored before the toolkit check: when the toolkit does not run yet, a later search finds
        // the name here and tries it first.
        explicitFile = path;
    }
    if (!ToolkitExists()) return;
    // The inner block has released the lock by now, as both calls take it themselves. If the load
    // fails, the text already held is applied again.
    LoadDefaultsFile(path);
    ApplyDefaults();
}

void CDefaultsFile::DisableDefaults() {
    std::lock_guard<std::mutex> guard(lock);
    disabled = true;
    // The hook runs with the lock held, so it must not call back into this object.
    if (!ToolkitExists()) return;
    // Copies handed out earlier keep their bitmaps alive through their shared pointers.
    window = WindowDefaults();
    dev = DevWindowDefaults();
}

void CDefaultsFile::DisplayDefaultPaths() const {
    DefaultsSearchPlaces places = GatherSearchPlaces();
    // Returns a temporary string; its c_str() stays valid only to the end of the printf statement
    // it is used in.
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    printf("--> Corvane Default Ini Search Paths, in order of search priority:\n\n");
    printf("    Explicit File = %s\n",
           places.explicitFile.empty() ? "<no explicit directory set>" : quoted(places.explicitFile).c_str());
    printf("    Added Dirs    = %s\n", places.addedDirectory.empty() ? "<no added directories set set>"
                                                                     : quoted(places.addedDirectory).c_str());
    printf("    Current Dir   = \"%s\"\n", places.currentDirectory.c_str());
    printf("    Module Dir    = \"%s\"\n", places.moduleDirectory.c_str());
    printf("\n");
    fflush(stdout);
}

// ---- Applying the text ----

void CDefaultsFile::ApplyDefaults() {
    std::string source;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (text.empty()) return;
        // Parsing works on this copy, so another thread may replace the text meanwhile.
        source = text;
        // Clears the flags so that a key absent from the new text no longer applies. The bitmaps
        // and the period have no flag here and stay until a text supplies new ones.
        window.clsSet = window.radialSet = window.gradientSet = window.penGradientSet = false;
        window.titleSet = false;
        dev.offsetSet = false;
    }
    CDefaultsReader reader;
    if (reader.Load(source.data(), source.size()) != CDefaultsReader::kOk) return;
    // Comes after the flags were cleared, so a text with "DisableInit" on turns the earlier
    // colours, gradients, title and offset off and stores nothing new.
    if (reader.GetBool("DisableInit", false)) return;
    StoreSettings(reader);
}

// Reads every key first (image files and volumes are decoded without the lock), then stores them.
void CDefaultsFile::StoreSettings(const CDefaultsReader& reader) {
    // "ClsBitmap" is read twice, here as a file name and below as embedded data; the panel uses
    // two separate keys for these.
    std::optional<CTextString> clsFile = reader.GetText("ClsBitmap");
    std::optional<CTextString> radial = reader.GetText("RadialCls");
    std::optional<CTextString> cls = reader.GetText("Cls");
    std::optional<SettingsRect> gradient = reader.GetRect("WinGradient");
    std::optional<SettingsRect> penGradient = reader.GetRect("WinPenGradient");
    std::optional<CTextString> title = reader.GetText("WindowTitle");
    std::optional<CTextString> devFile = reader.GetText("DevWindowBitmap");
    std::optional<int32_t> devOffset = reader.GetInt("DevWindowYOffset");
    // The fallback of 0 by 0 makes pickImage ignore embedded data that comes without a size.
    SettingsPair clsSize = reader.GetPoint("ClsBitmapSize", {0, 0});
    SettingsPair devSize = reader.GetPoint("DevBitmapSize", {0, 0});
    std::optional<int32_t> period = reader.GetInt("WinUpdateTimerMs");
    std::vector<uint8_t> clsData = reader.GetData("ClsBitmap");
    std::vector<uint8_t> devData = reader.GetData("DevBitmap");
    bool drawBar = reader.GetBool("DevWindowDrawBar", true);

    // A file image first; an embedded image of the stated size wins over it.
    auto pickImage = [](const std::optional<CTextString>& file, const std::vector<uint8_t>& data,
                        SettingsPair size) -> std::shared_ptr<const CBitmap> {
        // Stays null when neither source gives a usable image, which later means that the stored
        // bitmap is kept.
        std::shared_ptr<const CBitmap> chosen;
        if (file) {
            auto image = std::make_shared<CBitmap>(ReadImageFile(file->GetText(), nullptr));
            if (Usable(*image)) chosen = std::move(image);
        }
        if (!data.empty() && size.x > 0 && size.y > 0) {
            auto image = std::make_shared<CBitmap>(ReadImageData(data.data(), data.size(), nullptr));
            // The decoded size must match exactly: with 64 by 32 stated, a 64 by 64 image is
            // dropped and the file's image, if there is one, remains chosen.
            if (Usable(*image) && image->width == size.x && image->height == size.y)
                chosen = std::move(image);
        }
        return chosen;
    };
    std::shared_ptr<const CBitmap> clsBitmap = pickImage(clsFile, clsData, clsSize);
    std::shared_ptr<const CBitmap> devBitmap = pickImage(devFile, devData, devSize);

    RgbColor2 radialColors;
    if (radial) {
        std::string colors = WithoutBlanks(radial->GetText());
        radialColors = RgbColor2::FromText(colors.empty() ? kDefaultRadialColors : colors.c_str());
    }
    // Unlike "RadialCls", a blank "Cls" counts as absent and does not set clsSet.
    std::string clsText = cls ? WithoutBlanks(cls->GetText()) : "";
    RgbColor2 clsColors = clsText.empty() ? RgbColor2() : RgbColor2::FromText(clsText.c_str());
    // A period of 0 or less, or no number at all, counts as absent.
    bool periodGiven = period && *period >= 1;

    {
        // Everything is stored in one hold of the lock, so no snapshot contains only part of these
        // values.
        std::lock_guard<std::mutex> guard(lock);
        dev.drawBar = drawBar;
        if (periodGiven) updatePeriod = *period;
        if (radial) {
            window.radialSet = true;
            window.radialColors = radialColors;
        }
        if (!clsText.empty()) {
            window.clsSet = true;
            window.clsColors = clsColors;
        }
        if (gradient) {
            window.gradientSet = true;
            window.gradient = *gradient;
        }
        if (penGradient) {
            window.penGradientSet = true;
            window.penGradient = *penGradient;
        }
        if (title) {
            window.titleSet = true;
            window.title = Collapsed(title->GetText()).c_str();
        }
        if (devOffset) {
            dev.offsetSet = true;
            dev.yOffset = *devOffset;
        }
        // Swaps the pointer and leaves the old bitmap untouched, since earlier snapshots may still
        // be drawing with it.
        if (clsBitmap) window.clsBitmap = std::move(clsBitmap);
        if (devBitmap) dev.bitmap = std::move(devBitmap);
    }
    // Called after the lock is released, so the setter may query this object. The stored period is
    // the file's own number: 5 is kept as 5 here, and any bounding is the setter's.
    if (periodGiven && hooks.setUpdatePeriod != nullptr) hooks.setUpdatePeriod(*period);
}

// ---- Reading the settings ----

bool CDefaultsFile::HasText() const {
    std::lock_guard<std::mutex> guard(lock);
    return !text.empty();
}

bool CDefaultsFile::IsDisabled() const {
    std::lock_guard<std::mutex> guard(lock);
    return disabled;
}

WindowDefaults CDefaultsFile::GetWindowDefaults() const {
    std::lock_guard<std::mutex> guard(lock);
    return window;
}

DevWindowDefaults CDefaultsFile::GetDevWindowDefaults() const {
    std::lock_guard<std::mutex> guard(lock);
    return dev;
}

std::optional<int32_t> CDefaultsFile::FileUpdatePeriod() const {
    std::lock_guard<std::mutex> guard(lock);
    return updatePeriod;
}

void CDefaultsFile::ApplyWindowDefaults(CDefaultsWindowTarget& target, bool hidden) const {
    // Works on a copy, so the target's calls may take as long as they need or come back to this
    // object.
    WindowDefaults settings = GetWindowDefaults();
    target.FitToDesktop();
    target.ClearToDefaultBackground();
    // The clears run in the order bitmap, colours, radial, so when a text sets several, the later
    // ones draw after the earlier.
    if (settings.clsBitmap && Usable(*settings.clsBitmap)) target.SetClsBitmap(*settings.clsBitmap);
    if (settings.clsSet) {
        const RgbColor2& colors = settings.clsColors;
        target.Cls(colors.colour1, colors.colour2.isValid() ? colors.colour2 : RgbColor());
    }
    if (settings.radialSet) target.ClsRadial(settings.radialColors.colour1, settings.radialColors.colour2);
    // Takes a reference so that the result points into settings, not at a dead parameter; the
    // target must not keep the pointer after the call. A width or height of 0 or less gives null,
    // the whole window.
    auto area = [](const SettingsRect& rect) { return rect.width > 0 && rect.height > 0 ? &rect : nullptr; };
    if (settings.gradientSet) target.SetGradientRect(area(settings.gradient));
    if (settings.penGradientSet) target.SetPenGradientRect(area(settings.penGradient));
    if (settings.titleSet) target.SetTitle(settings.title.GetText());
    // Last, so that the window is fully prepared before it can appear.
    target.Show(!hidden);
}

void CDefaultsFile::ApplyDevWindowDefaults(CDefaultsDevTarget& panel) const {
    DevWindowDefaults settings = GetDevWindowDefaults();
    // drawBar travels with the bitmap; without a usable one the panel is not told of it.
    if (settings.bitmap && Usable(*settings.bitmap)) panel.SetBgBitmap(*settings.bitmap, settings.drawBar);
    if (settings.offsetSet) panel.SetNextY(settings.yOffset);
}

// ---- Images ----

CBitmap CDefaultsFile::ReadImageData(const void* bytes, size_t length, int* error) {
    if (bytes == nullptr || length == 0) return Failed(6, error);
    // 55 bytes give code 5, and 56 go on to the signature tests.
    if (length <= 55) return Failed(5, error);
    const auto* data = static_cast<const uint8_t*>(bytes);
    CBitmap image;
    if (StartsWith(data, length, {'B', 'M'})) {
        image = ReadBMPMemory(data, length);
    } else if (StartsWith(data, length, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        CPngReader reader;
        bool success = false;
        reader.ReadMemory(image, data, static_cast<int64_t>(length), &success);
        // Drops whatever a failed decode left behind, so the check below reports code 7.
        if (!success) image.Free();
    } else if (StartsWith(data, length, {0xFF, 0xD8, 0xFF})) {
        bool ok = false;
        image = DecodeJpegBitmap(data, length, &ok);
        if (!ok) image.Free();
    } else {
        return Failed(4, error);
    }
    if (!Usable(image)) return Failed(7, error);
    lastImageError = 0;
    if (error != nullptr) *error = 0;
    return image;
}

CBitmap CDefaultsFile::ReadImageFile(const char* path, int* error) {
    // Tested first because strcmp needs a valid string.
    if (path == nullptr || path[0] == 0) return Failed(1, error);
    if (strcmp(path, kBuiltInIcon) == 0) {
        CBitmap icon;
        CBitmap::InitDefault(icon);
        lastImageError = 0;
        if (error != nullptr) *error = 0;
        return icon;
    }
    int code = 0;
    MemBuffer file = ReadWholeFile(path, 0, &code);
    if (code != 0 || file.data == nullptr) {
        FreeMemBuffer(file);
        return Failed(2, error);
    }
    // Sets the error code for both outcomes; the file buffer must live until the decoder returns.
    CBitmap image = ReadImageData(file.data, static_cast<size_t>(file.size), error);
    FreeMemBuffer(file);
    return image;
}

int CDefaultsFile::LastImageError() {
    return lastImageError.load();
}

}  // namespace Corv
