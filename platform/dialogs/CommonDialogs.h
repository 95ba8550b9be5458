// The common file dialogs: GetOpenFileNameW and GetSaveFileNameW ask the user for one file path.
//
// Both run modally on the calling thread, serving that thread's other windows meanwhile, and
// return TRUE with the chosen path, or FALSE when the user cancelled or the call failed
// (CommDlgExtendedError tells which: 0 for a cancel).
//
// With a display the dialog is a window of the layer's own controls: the folder's list, a name
// box, the file-type list, Up, OK and Cancel. Headless it takes the test driver's scripted answers
// (a path or cancel) and cancels when there are none; the same checks apply either way, and a
// refused path is followed by the next answer. Every dialog is recorded (dialogs/FileDialogLog.h).
//
// Fields read: lStructSize (sizeof(OPENFILENAMEW), or the shorter size that ends before
// pvReserved), hwndOwner (disabled while the dialog is up), lpstrFilter (pairs of description and
// pattern, each ended by a zero, the list by another zero; patterns are separated by ";" and match
// with "*" and "?" without regard to case, "*.*" matching every name), nFilterIndex (1-based; 0 or
// out of range means the first), lpstrFile/nMaxFile (its text, when not empty, is the name first
// shown), lpstrInitialDir (null, or a folder that does not exist, means the current folder),
// lpstrTitle ("Open" and "Save As" when null), Flags and lpstrDefExt (appended with a dot when the
// chosen name has none). Custom filters, hooks, templates and the other flags are ignored.
//
// Flags honoured: OFN_PATHMUSTEXIST refuses a path whose folder does not exist, with a message
// box; OFN_OVERWRITEPROMPT (save dialog) asks before an existing file is chosen, with a Yes/No
// box whose default is No.
//
// Written on success: lpstrFile (the full path), lpstrFileTitle (the name, cut to
// nMaxFileTitle), nFileOffset, nFileExtension and nFilterIndex. A path that does not fit nMaxFile
// fails with FNERR_BUFFERTOOSMALL, lpstrFile[0] then holding the size needed (in characters, the
// terminator included); nothing is ever written beyond nMaxFile.
#pragma once

#include "platform/base/Types.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800

// CommDlgExtendedError.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

BOOL GetOpenFileNameW(LPOPENFILENAMEW request);
BOOL GetSaveFileNameW(LPOPENFILENAMEW request);
// Why the calling thread's last file dialog returned FALSE: 0 when the user cancelled (or it
// succeeded), CDERR_* or FNERR_* otherwise.
DWORD CommDlgExtendedError();
