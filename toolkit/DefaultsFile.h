// The defaults file "CorvDefaults.ini": where it is searched, its text, and the process-wide default
// settings it gives new top-level windows, the dev-controls panel and the auto-update period.
//
// The singleton's start-up searches once (SearchDefaults): the file named by SetDefaultsFile, the
// file named by the environment variable "CorvDefaults", the added directory, the current directory,
// then the executable's directory when it differs from the current one; the first file that loads
// wins. "CorvDisableDefaults" holding "true" (any case, blanks ignored) switches the search off.
// Afterwards the program may name another file (loaded and applied at once), switch the defaults off
// or print the search paths.
//
// The settings are read when a window is created (ApplyWindowDefaults / ApplyDevWindowDefaults), so a
// change affects only windows created afterwards. The window class and the dev-controls panel plug
// in through the two small target interfaces below.
//
// Threads: every member may be called from any thread. The stored values are guarded by one lock;
// readers get a snapshot (the bitmaps are shared and never changed once stored), and the target's
// window calls run with the lock released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Bitmap.h"
#include "core/RgbColor.h"
#include "core/TextString.h"
#include "toolkit/DefaultsReader.h"

namespace Corv {

// Where the search looks, gathered from the process (GatherSearchPlaces) or given by a test.
struct DefaultsSearchPlaces {
    std::string explicitFile;
    std::string addedDirectory;                  // searched and listed when set; the toolkit itself sets none
    std::optional<std::string> pathVariable;     // "CorvDefaults": the file itself, not a directory
    std::optional<std::string> disableVariable;  // "CorvDisableDefaults"
    std::string currentDirectory;
    std::string moduleDirectory;  // the directory of /proc/self/exe
};

// What a new top-level window takes from the defaults.
struct WindowDefaults {
    bool clsSet = false;
    RgbColor2 clsColors;
    bool radialSet = false;
    RgbColor2 radialColors;
    bool gradientSet = false;
    SettingsRect gradient;
    bool penGradientSet = false;
    SettingsRect penGradient;
    bool titleSet = false;
    CTextString title;
    std::shared_ptr<const CBitmap> clsBitmap;  // null when none was loaded
};

// What the dev-controls panel takes from the defaults when it is created.
struct DevWindowDefaults {
    std::shared_ptr<const CBitmap> bitmap;
    bool drawBar = false;
    bool offsetSet = false;
    int32_t yOffset = 0;
};

// The window calls of the apply step, implemented by the window class for a new top-level window.
class CDefaultsWindowTarget {
public:
    virtual ~CDefaultsWindowTarget() = default;
    // The drawing area grows to the desktop's client size, which becomes the maximum size.
    virtual void FitToDesktop() = 0;
    // ClsFrame and Cls with the default background.
    virtual void ClearToDefaultBackground() = 0;
    // Takes the bitmap as the clear bitmap and clears with it at once.
    virtual void SetClsBitmap(const CBitmap& bitmap) = 0;
    // One colour fills; a second valid colour makes a vertical gradient.
    virtual void Cls(const RgbColor& first, const RgbColor& second) = 0;
    virtual void ClsRadial(const RgbColor& centre, const RgbColor& edge) = 0;
    // Null: the whole window is the gradient rectangle.
    virtual void SetGradientRect(const SettingsRect* rect) = 0;
    virtual void SetPenGradientRect(const SettingsRect* rect) = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void Show(bool visible) = 0;
};

// The dev-controls panel's calls of the apply step.
class CDefaultsDevTarget {
public:
    virtual ~CDefaultsDevTarget() = default;
    virtual void SetBgBitmap(const CBitmap& bitmap, bool drawBar) = 0;
    virtual void SetNextY(int32_t y) = 0;
};

class CDefaultsFile {
public:
    static constexpr const char* kFileName = "CorvDefaults.ini";
    static constexpr const char* kPathVariable = "CorvDefaults";
    static constexpr const char* kDisableVariable = "CorvDisableDefaults";
    static constexpr size_t kMaxVariableLength = 2047;

    // What the store needs of the rest of the toolkit; each hook may be null.
    struct Hooks {
        bool (*toolkitExists)() = nullptr;              // null: as if it did not exist
        void (*setUpdatePeriod)(int32_t ms) = nullptr;  // receives the file's "WinUpdateTimerMs"
    };

    // The process's defaults, reached by the singleton's start-up and the global functions.
    static CDefaultsFile& Process();

    explicit CDefaultsFile(Hooks hooks);
    CDefaultsFile(const CDefaultsFile&) = delete;
    CDefaultsFile& operator=(const CDefaultsFile&) = delete;

    // The search: gathers the places from this process, or takes them. Returns the path of the file
    // this search loaded ("" when it loaded none: switched off, already loaded or nothing found).
    std::string SearchDefaults();
    std::string SearchDefaults(const DefaultsSearchPlaces& places);
    DefaultsSearchPlaces GatherSearchPlaces() const;
    // The candidates in search order, for the given places.
    static std::vector<std::string> CandidatePaths(const DefaultsSearchPlaces& places);
    // Whether a "CorvDisableDefaults" value switches the defaults off.
    static bool SwitchedOff(const std::optional<std::string>& value);

    // Replaces the defaults text with the file's text up to its first NUL; false for a null or empty
    // path, a missing or empty file, or a text that starts with NUL.
    bool LoadDefaultsFile(const char* path);
    // Reads the defaults text into the stored settings; nothing without a text.
    void ApplyDefaults();
    // Names the file; once the toolkit runs it is loaded and applied at once.
    void SetDefaultsFile(const char* path);
    // Stops the search; once the toolkit runs also forgets the window and panel settings (the period
    // and the text stay).
    void DisableDefaults();
    // Prints the search paths on stdout.
    void DisplayDefaultPaths() const;

    bool HasText() const;
    bool IsDisabled() const;
    WindowDefaults GetWindowDefaults() const;
    DevWindowDefaults GetDevWindowDefaults() const;
    // The "WinUpdateTimerMs" of the last applied text that gave one (a number of 1 or more).
    std::optional<int32_t> FileUpdatePeriod() const;

    // Prepares a new top-level window with the current settings, then shows it unless hidden.
    void ApplyWindowDefaults(CDefaultsWindowTarget& window, bool hidden) const;
    // Gives a new dev-controls panel its background bitmap and first control position.
    void ApplyDevWindowDefaults(CDefaultsDevTarget& panel) const;

    // Decodes a BMP, PNG or JPEG held in memory. *error (and LastImageError): 0, 6 no data, 5 at most
    // 55 bytes, 4 not one of the three formats, 7 decoding failed or gave an unusable bitmap.
    static CBitmap ReadImageData(const void* bytes, size_t length, int* error);
    // An image file read whole and decoded as ReadImageData; "{CorvIcon}" is the built-in icon.
    // *error: 1 for an empty name, 2 when the file cannot be read, else as ReadImageData.
    static CBitmap ReadImageFile(const char* path, int* error);
    static int LastImageError();

private:
    bool ToolkitExists() const { return hooks.toolkitExists != nullptr && hooks.toolkitExists(); }
    std::string TryCandidates(const DefaultsSearchPlaces& places);
    void StoreSettings(const CDefaultsReader& reader);

    Hooks hooks;
    mutable std::mutex lock;
    // Lock: everything below.
    std::string text;  // the loaded defaults text; empty when none
    std::string explicitFile;
    bool disabled = false;
    WindowDefaults window;
    DevWindowDefaults dev;
    std::optional<int32_t> updatePeriod;
};

}  // namespace Corv
