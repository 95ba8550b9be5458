// Patterns, paths, folder listings and the checks of a chosen name (see internal/FileChoice.h).
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/internal/FileChoice.h"
#include "platform/user/User.h"

namespace Corv::Platform {
namespace {

// Turns what was typed or picked in a file dialog into a decision, and reads the folders such a
// dialog shows. WeighChoice is the centre: it makes the text absolute with ResolvePath, asks the
// disk about the result, and returns either an accepted path or a reason for refusal, showing a
// message box where the user must be told or asked. ListFolder fills the list, using
// MatchesPattern for files and LessByName for the order. No state is kept between calls, so every
// answer reflects the disk at that moment.
wchar_t FoldCase(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
}

// One wildcard against the whole name; "*" backtracks to the last star only, which is enough for
// a pattern without character classes.
bool MatchOne(std::wstring_view name, std::wstring_view wildcard) {
    size_t n = 0, w = 0, starW = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison because a file name may itself contain
        // "*", which would otherwise use the wildcard up as an ordinary character.
        if (w < wildcard.size() && wildcard[w] == L'*') {
            starW = w++;
            starN = n;
        } else if (w < wildcard.size() &&
                   (wildcard[w] == L'?' || FoldCase(wildcard[w]) == FoldCase(name[n]))) {
            ++w;
            ++n;
        } else if (starW != std::wstring_view::npos) {
            // Lets the last star swallow one more character and retries. "aab" against "*ab": "a"
            // matches, then "a" fails against "b", so the star takes the first "a" and "ab"
            // matches from index 1.
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == L'*') ++w;
    return w == wildcard.size();
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

bool LessByName(const CFolderEntry& a, const CFolderEntry& b) {
    if (a.folder != b.folder) return a.folder;
    size_t count = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < count; ++i) {
        wchar_t x = FoldCase(a.name[i]), y = FoldCase(b.name[i]);
        if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    // Names differing only in case still need a fixed order; without this they would compare equal
    // and std::sort could leave them either way round.
    return a.name < b.name;
}

// The text as a line of a message box: up to a zero character.
std::wstring Shown(const std::wstring& text) {
    return text.substr(0, text.find(L'\0'));
}

}  // namespace

// The list is pairs of zero-terminated strings closed by an empty one: "Text\0*.txt\0\0" gives one
// filter. Without that closing zero the loop would read past the end.
std::vector<CFileFilter> ParseFilterList(LPCWSTR list) {
    std::vector<CFileFilter> filters;
    if (!list) return filters;
    for (const wchar_t* p = list; *p;) {
        CFileFilter filter;
        filter.description = p;
        p += filter.description.size() + 1;
        // A description with no pattern after it is dropped; p already stands on the closing zero
        // and must not step over it.
        if (!*p) break;
        filter.pattern = p;
        p += filter.pattern.size() + 1;
        filters.push_back(std::move(filter));
    }
    return filters;
}

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
    bool anyWildcard = false;
    while (true) {
        size_t semicolon = pattern.find(L';');
        std::wstring_view part = Trim(pattern.substr(0, semicolon));
        if (!part.empty()) {
            anyWildcard = true;
            // "*.*" has to be a special case: MatchOne would demand a dot and so miss "Makefile".
            if (part == L"*.*" || MatchOne(name, part)) return true;
        }
        if (semicolon == std::wstring_view::npos) break;
        pattern.remove_prefix(semicolon + 1);
    }
    // A pattern with no wildcard in it, such as "" or " ; ", lets every name through.
    return !anyWildcard;
}

bool HasWildcard(std::wstring_view text) {
    return text.find_first_of(L"*?") != std::wstring_view::npos;
}

std::string PathBytes(const std::wstring& path) {
    return WideToUtf8(path);
}

// Works on the text alone, so links are not followed and the path need not exist. "/home/a" with
// "../b//c/." gives "/home/b/c". A trailing "/" is lost, so callers who care must look at the
// original text.
std::wstring ResolvePath(const std::wstring& directory, const std::wstring& name) {
    std::wstring full;
    const char* home = getenv("HOME");
    if (!name.empty() && name[0] == L'/') {
        full = name;
    } else if (home && *home && (name == L"~" || name.rfind(L"~/", 0) == 0)) {
        full = Utf8ToWide(home) + L"/" + name.substr(1);
    } else {
        full = directory + L"/" + name;
    }
    // These views point into `full`, which must stay unchanged until `out` is built.
    std::vector<std::wstring_view> parts;
    std::wstring_view rest = full;
    while (!rest.empty()) {
        size_t slash = rest.find(L'/');
        std::wstring_view part = rest.substr(0, slash);
        if (part == L"..") {
            // At the root ".." has nothing to remove, so the path stays there.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        if (slash == std::wstring_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::wstring out;
    for (std::wstring_view part : parts) {
        out += L'/';
        out += part;
    }
    return out.empty() ? L"/" : out;
}

std::wstring ParentOf(const std::wstring& path) {
    return ResolvePath(path, L"..");
}

std::wstring NameOf(const std::wstring& path) {
    size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::wstring& path) {
    struct stat info;
    return stat(PathBytes(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::wstring& path) {
    struct stat info;
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    return lstat(PathBytes(path).c_str(), &info) == 0;
}

std::wstring CurrentFolder() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // Only a buffer that is too short is worth a retry, and growth stops once it has passed 1
        // MiB; any other failure falls back to the root.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return L"/";
        buffer.resize(buffer.size() * 2);
    }
    return ResolvePath(L"/", Utf8ToWide(buffer.data()));
}

CFolderListing ListFolder(const std::wstring& folder, std::wstring_view pattern) {
    CFolderListing listing;
    std::string bytes = PathBytes(folder);
    DIR* dir = opendir(bytes.c_str());
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;  // ".", ".." and hidden names
        CFolderEntry item;
        item.name = Utf8ToWide(entry->d_name);
        item.folder = entry->d_type == DT_DIR;
        // A link's own type does not tell whether it leads to a folder, and some file systems
        // report no type, so stat decides. A broken link is listed as a file.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            // Built from the raw bytes rather than the converted name, so stat gets exactly the
            // name that readdir returned.
            std::string path = bytes + (bytes == "/" ? "" : "/") + entry->d_name;
            item.folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        // Folders skip the pattern, or the user could not move through them while a type such as
        // "*.txt" is chosen.
        if (item.folder || MatchesPattern(item.name, pattern)) listing.entries.push_back(std::move(item));
    }
    closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(), LessByName);
    return listing;
}

CChoice WeighChoice(const CFileDialogRequest& request, const std::wstring& directory,
                    const std::wstring& text, HWND boxOwner) {
    CChoice choice;
    auto refuse = [&](FileRefusal reason, std::wstring path) {
        choice.kind = ChoiceKind::Refused;
        choice.reason = reason;
        choice.path = std::move(path);
        return choice;
    };
    const wchar_t* title = request.title.c_str();
    // Empty text must be refused here, since text.back() is used further down. A wildcard may not
    // come with a folder, as it filters only the folder shown.
    bool invalid = text.empty() || text.find(L'\0') != std::wstring::npos ||
                   (HasWildcard(text) && text.find(L'/') != std::wstring::npos);
    if (invalid) {
        // The box reads up to the first zero character, so uncut text would hide the explanation
        // after it.
        std::wstring line = Shown(text) + L"\nThe file name is not valid.";
        MessageBoxW(boxOwner, line.c_str(), title, MB_OK | MB_ICONWARNING);
        return refuse(FileRefusal::InvalidName, text);
    }
    if (HasWildcard(text)) return refuse(FileRefusal::Pattern, text);
    std::wstring full = ResolvePath(directory, text);
    // Checked before the extension is added, so typing "docs" enters that folder instead of naming
    // "docs.txt".
    if (IsFolder(full)) return refuse(FileRefusal::Folder, full);
    std::wstring extension = request.defaultExtension;
    // Accepts "txt" and ".txt" alike; an extension of dots alone becomes empty and adds nothing.
    extension.erase(0, extension.find_first_not_of(L'.'));
    // "report" becomes "report.txt", while "report.bak" stays as typed.
    if (!extension.empty() && NameOf(full).find(L'.') == std::wstring::npos && text.back() != L'/') {
        full += L"." + extension;
        if (IsFolder(full)) return refuse(FileRefusal::Folder, full);
    }
    // A name ending in "/" asks for a folder, and this one does not exist.
    bool folderMissing =
        text.back() == L'/' || ((request.flags & OFN_PATHMUSTEXIST) && !IsFolder(ParentOf(full)));
    if (folderMissing) {
        std::wstring line = full + L"\nThe path does not exist.\nCheck the path and try again.";
        MessageBoxW(boxOwner, line.c_str(), title, MB_OK | MB_ICONWARNING);
        return refuse(FileRefusal::PathMissing, full);
    }
    // Comes after the extension is added, so the question is about the name that will be returned.
    if (request.save && (request.flags & OFN_OVERWRITEPROMPT) && PathExists(full)) {
        std::wstring line = NameOf(full) + L" already exists.\nDo you want to replace it?";
        int answer = MessageBoxW(boxOwner, line.c_str(), title, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        // Anything but Yes, including a box that could not be shown, keeps the existing file from
        // being chosen.
        if (answer != IDYES) return refuse(FileRefusal::OverwriteDeclined, full);
    }
    choice.kind = ChoiceKind::Accepted;
    choice.path = std::move(full);
    return choice;
}

}  // namespace Corv::Platform
