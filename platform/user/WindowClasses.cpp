// Window classes: registration, look-up by name or atom, superclassing information.
#include <map>
#include <mutex>

#include "platform/base/HandleTable.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/shared/StandardControls.h"
#include "platform/shared/UserState.h"
#include "platform/user/internal/Classes.h"

namespace Corv::Platform {
namespace {

// The lower-case key makes names case-insensitive. Atoms are handed out in order, 0xC000 first and
// then 0xC001; unregistering a class does not give its atom back.
struct ClassTable {
    std::map<std::wstring, std::shared_ptr<CWindowClass>> byName;  // lower-case names
    ATOM nextAtom = 0xC000;
};

// User lock.
ClassTable& Classes() {
    static ClassTable* table = new ClassTable;
    return *table;
}

std::wstring Lower(const std::wstring& name) {
    std::wstring lower = name;
    for (wchar_t& c : lower) {
        // Only A to Z are folded, independent of the locale. Names that differ in the case of an
        // accented letter are therefore different classes.
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    }
    return lower;
}

// User lock.
std::shared_ptr<CWindowClass> FindLocked(LPCWSTR name) {
    ClassTable& table = Classes();
    // Tested before anything reads the name, because an atom is a small number in a pointer and
    // cannot be dereferenced. The map is keyed by name, so an atom takes a linear search.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, cls] : table.byName) {
            if (cls->atom == atom) return cls;
        }
        return nullptr;
    }
    auto it = table.byName.find(Lower(name));
    return it == table.byName.end() ? nullptr : it->second;
}

ATOM Register(const WNDCLASSEXW& wc) {
    // The order matters: the class name's first character is read only after null and atom values
    // have been ruled out. A class must have a text name, since its atom is assigned here.
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Built before the lock is taken, so the lock covers just the duplicate check and the
    // insertion.
    auto cls = std::make_shared<CWindowClass>();
    cls->name = wc.lpszClassName;
    cls->lowerName = Lower(cls->name);
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->classExtra = wc.cbClsExtra;
    cls->windowExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->smallIcon = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    // A menu given by number is not kept; class information then reports a null menu name.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
    std::lock_guard guard(UserLock());
    ClassTable& table = Classes();
    // Checked before the atom is drawn, so a refused registration uses none up. Both steps share
    // one hold of the lock, which keeps two threads from registering the same name.
    if (table.byName.count(cls->lowerName)) {
        SetLastErrorCode(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    cls->atom = table.nextAtom++;
    table.byName[cls->lowerName] = cls;
    return cls->atom;
}

// Leaves cbSize as the caller had it. The two names are pointers into the class object, not
// copies.
void Fill(const CWindowClass& cls, WNDCLASSEXW* wc) {
    wc->style = cls.style;
    wc->lpfnWndProc = cls.proc;
    wc->cbClsExtra = cls.classExtra;
    wc->cbWndExtra = cls.windowExtra;
    wc->hInstance = cls.instance;
    wc->hIcon = cls.icon;
    wc->hIconSm = cls.smallIcon;
    wc->hCursor = cls.cursor;
    wc->hbrBackground = cls.background;
    wc->lpszMenuName = cls.menuName.empty() ? nullptr : cls.menuName.c_str();
    wc->lpszClassName = cls.name.c_str();  // the class lives for the process once registered
}

}  // namespace

// Call it without the user lock, which it takes itself, as does every registration. Threads
// arriving during the first look-up wait in call_once until the standard classes are there.
// Registration must not look up a class through here, or it would wait on its own flag.
std::shared_ptr<CWindowClass> FindWindowClass(LPCWSTR name) {
    // The standard control classes exist from the first look-up on (no lock held: they register).
    static std::once_flag standardClasses;
    std::call_once(standardClasses, RegisterStandardControlClasses);
    if (!name) return nullptr;
    std::lock_guard guard(UserLock());
    return FindLocked(name);
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wc);
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Positional initialisation, so the values must follow the member order of WNDCLASSEXW. The
    // final null is the small icon, which WNDCLASSW cannot express.
    WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return Register(ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    if (!className) {
        SetLastErrorCode(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // One hold of the lock spans look-up, window count check and removal, so the entry found is
    // the entry erased. An atom works as well as a name.
    std::lock_guard guard(UserLock());
    auto cls = FindLocked(className);
    if (!cls) {
        SetLastErrorCode(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (cls->windowCount > 0) {
        SetLastErrorCode(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The key passed in belongs to the class itself; the local `cls` keeps it alive while the map
    // drops its own reference.
    Classes().byName.erase(cls->lowerName);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    auto cls = FindWindowClass(className);
    if (!cls || !wc) {
        SetLastErrorCode(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Fill(*cls, wc);
    // The atom doubles as the success value: the first class returns 0xC000, not TRUE.
    return cls->atom;
}

// Works through the extended form and drops cbSize and the small icon. On failure `wc` is left
// untouched.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc) {
    WNDCLASSEXW ex{};
    if (!wc) {
        SetLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL result = GetClassInfoExW(instance, className, &ex);
    if (!result) return FALSE;
    *wc = WNDCLASSW{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                    ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return result;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    auto w = CheckWindow(hwnd);
    if (!w) return 0;
    if (!buffer || size <= 0) {
        SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::wstring& name = w->windowClass->name;
    // One place is kept for the terminator: "Button" with size 4 copies min(6, 3) = 3 characters
    // and returns "But". Size 1 gives an empty string and 0.
    int count = std::min<int>(static_cast<int>(name.size()), size - 1);
    name.copy(buffer, static_cast<size_t>(count));
    buffer[count] = 0;
    return count;
}

// ---- Cursors and icons -----------------------------------------------------------------------

namespace {

// Carries no image; it exists so that a cursor handle refers to a real entry in the handle table.
class CCursor : public CHandleObject {
public:
    CCursor() : CHandleObject(HandleKind::Other) {}
};

HCURSOR ArrowCursor() {
    // The static is initialised once even with several threads calling, so every load gives the
    // same handle and handles can be compared.
    static HCURSOR arrow = reinterpret_cast<HCURSOR>(CHandleTable::Insert(std::make_shared<CCursor>()));
    return arrow;
}

// One cursor for the whole process, not one per thread. Being atomic, it needs no user lock, and
// the exchange in SetCursor returns exactly the value it replaced.
std::atomic<HCURSOR> g_cursor{nullptr};

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    // Only the system cursors exist; every one of them looks like the arrow here.
    if (instance || !IS_INTRESOURCE(name)) {
        SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return ArrowCursor();
}

HCURSOR SetCursor(HCURSOR cursor) {
    return g_cursor.exchange(cursor);
}
HCURSOR GetCursor() {
    return g_cursor.load();
}

HICON LoadIconW(HINSTANCE, LPCWSTR) {
    SetLastErrorCode(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HANDLE LoadImageW(HINSTANCE, LPCWSTR, UINT, int, int, UINT) {
    SetLastErrorCode(ERROR_FILE_NOT_FOUND);
    return nullptr;
}
