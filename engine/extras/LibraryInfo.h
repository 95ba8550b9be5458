// The information window: the toolkit's picture with the library version written into its lower
// right corner, opened by item 16 of an engine window's system menu. And the library version text
// of the start banner.
//
// GUI thread only. Each opening makes its own window with its own LibraryInfoRecord, which the
// window frees when it is destroyed.
#pragma once

#include "core/Bitmap.h"
#include "core/TextString.h"
#include "platform/base/Types.h"

namespace Corv {

inline constexpr int kLibraryVersionMajor = 1;
inline constexpr int kLibraryVersionMinor = 24;
inline constexpr const char* kLibraryWordSize = "64";
inline constexpr const char* kLibraryInfoTitle =
    "Corvane Windows C++ Tools  (Procedural and Pure Windows). Version 1.0 (Alpha)";
inline constexpr const wchar_t* kLibraryInfoClass = L"_CORVANE_INFOWINDOW";

struct LibraryInfoRecord {
    CBitmap picture;
    LibraryInfoRecord* self = nullptr;  // what WM_DESTROY frees
    HWND window = nullptr;              // set at WM_CREATE
    HINSTANCE instance = nullptr;
    // The creator's flag, set when WM_CREATE takes the record over: from then on the window frees
    // it, also when it closes itself during its own creation.
    bool* taken = nullptr;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawVersion(HDC dc);

private:
    void DrawPicture(HDC dc) const;
};

LRESULT LibraryInfoWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// "Corvane Library version 1.24 (64-bit)".
CTextString GetLibraryVersionText();

// Opens another information window on the calling (GUI) thread: registers the window class once per
// process, reads the picture and creates the window, which sizes, centres, draws and shows itself.
// Returns the window, or null when it could not be made or closed itself for want of a picture.
HWND OpenLibraryInfoWindow(HINSTANCE instance);

// Makes the engine open the information window for system-menu item 16.
void InstallLibraryInfoService();

}  // namespace Corv
