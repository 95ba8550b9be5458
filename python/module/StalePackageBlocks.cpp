#include "python/module/StalePackageBlocks.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace Corv {

namespace {

constexpr std::string_view kPrefix = "_CorvMap_";
constexpr std::string_view kSuffix = "_Map_";

// The process id a block name carries, when the name is exactly "_CorvMap_<digits>_Map_".
std::optional<pid_t> BlockOwnerPid(std::string_view name) {
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.size() > 9) return std::nullopt;  // beyond any process id
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0) return std::nullopt;
    return pid;
}

// A process that exists but belongs to someone else answers EPERM: it is alive too.
bool ProcessGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int RemoveStalePackageBlocks(const char* folder) {
    DIR* directory = opendir(folder);
    if (directory == nullptr) return 0;
    const int folderFd = dirfd(directory);
    const uid_t user = geteuid();
    const pid_t self = getpid();
    int removed = 0;
    while (const dirent* entry = readdir(directory)) {
        const std::optional<pid_t> pid = BlockOwnerPid(entry->d_name);
        if (!pid || *pid == self) continue;
        struct stat info {};
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != user || !ProcessGone(*pid)) continue;
        if (unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(directory);
    return removed;
}

}  // namespace Corv
