/*
 * Loads whole files into malloc memory that the caller later releases with FreeMemBuffer. Both
 * readers open the file, measure it and read it in one go, and both refuse empty files and those
 * above INT32_MAX bytes. They differ in reporting: one gives a result code, the other a flag and
 * optional spare bytes.
 */
#include "core/MemBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include "core/MemClass.h"

namespace Corv {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The length of an open regular file; -1 when it is no regular file or the length cannot be taken.
int64_t FileLength(FILE* f) {
    struct stat info;
    // Pipes and devices have no length that seeking could measure, so only regular files pass.
    if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    // Goes back to the start, since ReadAll reads from the current position.
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return length;
}

bool ReadAll(FILE* f, uint8_t* into, int64_t length) {
    return std::fread(into, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
}

}  // namespace

// Clearing the pointer lets a second call free null, which does nothing.
void FreeMemBuffer(MemBuffer& buffer) {
    std::free(buffer.data);
    buffer.data = nullptr;
    buffer.size = 0;
}

MemBuffer ReadWholeFile(const char* path, int64_t sizeLimit, int* resultCode) {
    MemBuffer buffer;
    // The code stays 2 when the file cannot be opened, is empty or is not a regular file.
    int code = 2;
    File f(path ? std::fopen(path, "rb") : nullptr);
    const int64_t length = f ? FileLength(f.get()) : -1;
    if (length > 0) {
        // A limit of 0 or less means no limit of the caller's own.
        if ((sizeLimit > 0 && sizeLimit < length) || length > INT32_MAX) {
            code = 3;
        } else {
            code = 0;
            buffer.size = static_cast<int32_t>(length);
            buffer.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
            if (buffer.data && !ReadAll(f.get(), buffer.data, length)) {
                FreeMemBuffer(buffer);
                code = 2;
            }
        }
    }
    if (resultCode) *resultCode = code;
    return buffer;
}

MemBuffer ReadFileToMemory(const char* path, int extra, bool* ok) {
    MemBuffer buffer;
    if (ok) *ok = false;
    File f(path ? std::fopen(path, "rb") : nullptr);
    const int64_t length = f ? FileLength(f.get()) : -1;
    if (length <= 0 || length > INT32_MAX) return buffer;
    // Added in 64 bits, so a large extra cannot overflow before the check against INT32_MAX.
    const int64_t total = length + (extra > 0 ? extra : 0);
    auto* data = total > INT32_MAX ? nullptr : static_cast<uint8_t*>(std::malloc(static_cast<size_t>(total)));
    if (!data) {
        if (extra > 0) RaiseMemRangeError(length, total);
        return buffer;
    }
    if (!ReadAll(f.get(), data, length)) {
        std::free(data);
        return buffer;
    }
    // Only the first spare byte is set and size leaves the spare ones out: 10 bytes with extra 2
    // allocate 12, zero data[10], leave data[11] unset and report 10.
    if (extra > 0) data[length] = 0;
    buffer.data = data;
    buffer.size = static_cast<int32_t>(length);
    if (ok) *ok = true;
    return buffer;
}

}  // namespace Corv
