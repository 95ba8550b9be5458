/*
 * Keeps one string for the whole process behind a mutex; both functions hold the lock while they
 * use it, and reading returns a copy, so no reference outlives the lock.
 */
#include "platform/controls/internal/Clipboard.h"

#include <mutex>

namespace Corv::Platform {
namespace {

std::mutex& ClipboardLock() {
    static std::mutex lock;
    return lock;
}

std::wstring& ClipboardContents() {
    static std::wstring* contents = new std::wstring;  // outlives every static destructor
    return *contents;
}

}  // namespace

void SetClipboardText(const std::wstring& text) {
    std::lock_guard guard(ClipboardLock());
    ClipboardContents() = text;
}

std::wstring ClipboardText() {
    std::lock_guard guard(ClipboardLock());
    return ClipboardContents();
}

}  // namespace Corv::Platform
