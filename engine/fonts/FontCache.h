// CFontCache: the engine's font list, the lock that serialises every font operation, and the
// look-ups the font request makes in it. One cache is embedded in the engine; every window's font
// request (FontRequest.h) goes through it.
//
// The list only grows: records are appended at the tail under the font lock and never removed, so
// the walks below read it without the lock. The destructor frees the records but not their fonts,
// which live as long as the process.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/fonts/FontDescription.h"
#include "engine/fonts/FontRecord.h"
#include "platform/base/Types.h"

struct LOGFONTW;

namespace Corv {

class CFontCache {
public:
    static constexpr const char* kDefaultKey = "DEFAULTFONT";
    static constexpr const char* kGeneratedPrefix = "$DF.";

    CFontCache() = default;
    ~CFontCache();
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The font lock: held for a whole font request. Lock order: font lock, then a window's drawing
    // lock, then the text and list locks.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_lock); }

    FontRecord* Head() const { return m_head.load(std::memory_order_acquire); }

    // The list's first record, keyed "DEFAULTFONT" with Arial at a 17-pixel cell in all four variants;
    // made by the first call (with the first engine window). Null when it cannot be made.
    FontRecord* EnsureDefaultRecord();

    // The first record whose key equals `key` without regard to ASCII case (registered names and
    // generated keys alike); null for none or an empty key.
    FontRecord* FindByKey(const char* key) const;

    // The first unregistered record (key beginning "$DF.") whose attributes equal the logical font's
    // (italic, underline, strike-out, weight, height, width) and whose wide face name equals its face
    // without regard to ASCII case.
    FontRecord* FindEqual(const LOGFONTW& logFont) const;

    // Links a complete record at the tail and returns it. Call with the font lock held.
    FontRecord* Append(std::unique_ptr<FontRecord> record);

    // Position of a record in the list (0 for the head), -1 when it is not in this list; the record
    // at a position, or null. Text escapes carry fonts as positions, checked here.
    int IndexOf(const FontRecord* record) const;
    FontRecord* At(int index) const;

    // "$DF." + name + "." + size + "." + a five-digit serial, letters a-z upper-cased; the serial
    // rises by one per key. The key grows with the name (no cut). Call with the font lock held.
    std::string GenerateKey(const char* name, int32_t size);

    // Whether the system knows a face: the name (at most 31 wide characters) is enumerated on a DC
    // of the face window (the engine's status window; the screen when none is set). Sets
    // faceFound and pitchAndFamily. The installed families stay the same while the process runs,
    // so the same name asked again takes the answer of the last enumeration. Call with the font
    // lock held.
    bool FaceExists(const char* name);

    // The description `text` reads as (ParseFontDescription); false when it can't be used. Reading
    // is a pure function of the text, so the last text read is remembered with its description: a
    // font asked again by the same text (a label drawn every frame) is not read again. Call with
    // the font lock held.
    bool Describe(const char* text, FontDescription& out);
    void SetFaceWindow(HWND window) { m_faceWindow.store(window, std::memory_order_relaxed); }

    // Engine fields of the font operations, written under the font lock.
    int32_t faceFound = 0;
    int32_t pitchAndFamily = 0;  // of the last family the enumeration found

private:
    std::mutex m_lock;
    std::atomic<FontRecord*> m_head{nullptr};
    FontRecord* m_tail = nullptr;
    int m_serial = 0;
    std::atomic<HWND> m_faceWindow{nullptr};
    // The last name FaceExists enumerated and what it found (font lock).
    std::string m_lastFace;
    bool m_lastFaceKnown = false;
    int32_t m_lastFaceFound = 0;
    int32_t m_lastPitchAndFamily = 0;
    // The last description read and its text (font lock).
    std::string m_lastDescriptionText;
    bool m_lastDescriptionKnown = false;
    FontDescription m_lastDescription;
};

}  // namespace Corv
