/*
 * Answers environment and working-directory queries from getenv and getcwd with the size protocol
 * of the Windows calls: copy when the text fits, otherwise report the room needed.
 */
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/base/Kernel.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"

using namespace Corv::Platform;

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    if (!name) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* value = getenv(name);
    if (!value) {
        SetLastErrorCode(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    size_t length = strlen(value);
    // For the value "abc", size 4 copies and returns 3, while size 3 returns 4.
    if (!buffer || length + 1 > size) return static_cast<DWORD>(length + 1);
    memcpy(buffer, value, length + 1);
    return static_cast<DWORD>(length);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    std::string path(PATH_MAX, '\0');
    if (!getcwd(path.data(), path.size())) {
        SetLastErrorCode(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Cuts off the zero filler after the path, which would otherwise count as part of it.
    path.resize(strlen(path.c_str()));
    std::wstring wide = Utf8ToWide(path);
    if (!buffer || wide.size() + 1 > size) return static_cast<DWORD>(wide.size() + 1);
    wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}
