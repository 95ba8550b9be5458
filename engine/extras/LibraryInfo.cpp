/*
 * Puts up a topmost window that shows a picture with the library version text near its lower right
 * corner. OpenLibraryInfoWindow builds a heap record and passes it through the creation parameter;
 * LibraryInfoWndProc adopts it at WM_CREATE, stores it in the window's user data and routes later
 * messages to HandleMessage. The two sides settle ownership through a flag on the creator's stack:
 * until it is set the creator frees the record, afterwards WM_DESTROY does. Painting draws the
 * picture first and the text second, since the text lies over it.
 */
#include "engine/extras/LibraryInfo.h"

#include <memory>
#include <mutex>

#include "core/Bitmap.h"
#include "engine/base/WindowDc.h"
#include "engine/host/EngineGlobals.h"
#include "engine/host/EngineServices.h"
#include "platform/win32.h"

namespace Corv {

namespace {

bool DrawBitmap(HDC dc, const CBitmap& bitmap, int x, int y) {
    if (dc == nullptr || bitmap.isInvalid() || bitmap.pixels == nullptr) return false;
    BITMAPINFO info{};
    MakeDibHeader(info.bmiHeader, bitmap.width, bitmap.height);  // bottom-up, as CBitmap keeps its rows
    return SetDIBitsToDevice(dc, x, y, bitmap.width, bitmap.height, 0, 0, 0, bitmap.height, bitmap.pixels,
                             &info, DIB_RGB_COLORS) != 0;
}

}  // namespace

CTextString GetLibraryVersionText() {
    CTextString text;
    text.Printf("Corvane Library version %d.%d (%s-bit)", kLibraryVersionMajor, kLibraryVersionMinor,
                kLibraryWordSize);
    return text;
}

void LibraryInfoRecord::DrawPicture(HDC dc) const {
    DrawBitmap(dc, picture, 0, 0);
}

// Makes its font anew for each call, so nothing has to be kept between paints; without a window or
// a font it draws nothing.
void LibraryInfoRecord::DrawVersion(HDC dc) {
    HFONT font = CreateFontW(11, 0, 0, 0, 700, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
    if (window == nullptr || font == nullptr) {
        if (font != nullptr) DeleteObject(font);
        return;
    }
    HGDIOBJ old = SelectObject(dc, font);
    CTextString text = GetLibraryVersionText();
    SIZE size{};
    GetTextExtentPoint32A(dc, text.GetText(), text.Length(), &size);
    SetBkMode(dc, TRANSPARENT);
    // In transparent mode the background colour is not painted, so the picture stays visible
    // between the letters.
    SetBkColor(dc, 0);
    // A COLORREF holds its bytes as blue, green, red from the top: blue 0x5A, green 0xBE and red
    // 0xBE give a muted yellow.
    SetTextColor(dc, 0x5ABEBE);
    // The measured extent anchors the text 10 pixels from the right edge and 5 from the bottom.
    // For a 400 x 300 picture and a 180 x 11 text it starts at 210, 284.
    TextOutA(dc, picture.width - size.cx - 10, picture.height - size.cy - 5, text.GetText(), text.Length());
    // The old font goes back in first, because a GDI object must not be deleted while it is
    // selected into a context.
    SelectObject(dc, old);
    DeleteObject(font);
}

// Runs on the record stored in the window's user data. WM_CLOSE and a WM_CREATE without a picture
// can delete that record through the nested WM_DESTROY, so code after those calls must not touch
// members.
LRESULT LibraryInfoRecord::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            RECT desktop{};
            GetClientRect(GetDesktopWindow(), &desktop);
            int w = picture.width, h = picture.height;
            RECT frame{0, 0, w, h};
            // Grows the picture's rectangle to the outer window size, so that the client area
            // matches the picture. The left and top edges turn negative, which is why the size is
            // taken as right minus left and bottom minus top.
            AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_LEFT);
            SetWindowTextA(hwnd, kLibraryInfoTitle);
            if (picture.pixels == nullptr || picture.isInvalid()) {
                // The close destroys the window, and with it this record: nothing of it is read
                // after the send.
                SendMessageW(hwnd, WM_CLOSE, 0, 0);
                return 0;
            }
            // Half of the space left over goes before the picture: on a desktop 1920 wide, a
            // picture 400 wide gets x = 760.
            int x = desktop.left + (desktop.right - desktop.left - w) / 2;
            int y = desktop.top + (desktop.bottom - desktop.top - h) / 2;
            SetWindowPos(hwnd, HWND_TOPMOST, x, y, frame.right - frame.left, frame.bottom - frame.top, 0);
            DrawPicture(CWindowDc(hwnd).Get());
            DrawVersion(CWindowDc(hwnd).Get());
            ShowWindow(hwnd, SW_SHOW);
            return 0;
        }
        case WM_PAINT: {
            CPaintDc paint(hwnd);
            DrawPicture(paint.Get());
            DrawVersion(paint.Get());
            break;
        }
        case WM_CLOSE:
            ShowWindow(hwnd, SW_HIDE);
            picture.Free();
            // Destroying frees this record (WM_DESTROY): only the handle, kept on the stack, is used
            // afterwards.
            DestroyWindow(hwnd);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT LibraryInfoWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_CREATE, such as WM_NCCREATE, find empty user data and fall
    // through to DefWindowProcW.
    if (message == WM_CREATE && lParam != 0) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* record = static_cast<LibraryInfoRecord*>(create->lpCreateParams);
        if (record != nullptr) {
            record->window = hwnd;
            if (record->taken != nullptr) *record->taken = true;
            // The flag is a local of OpenLibraryInfoWindow and the record can outlive that call,
            // so the pointer is dropped once used.
            record->taken = nullptr;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        }
    }
    auto* record = reinterpret_cast<LibraryInfoRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (record != nullptr && record->window != nullptr) {
        if (message != WM_DESTROY) return record->HandleMessage(hwnd, message, wParam, lParam);
        // Cleared before the delete, so that messages following WM_DESTROY, such as WM_NCDESTROY,
        // no longer reach the freed record.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        record->picture.Free();
        delete record->self;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND OpenLibraryInfoWindow(HINSTANCE instance) {
    static std::once_flag registered;
    // The class is registered with the first caller's instance; later calls skip this step,
    // whatever instance they pass.
    std::call_once(registered, [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LibraryInfoWndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kLibraryInfoClass;
        RegisterClassExW(&wc);
    });
    auto owned = std::make_unique<LibraryInfoRecord>();
    LibraryInfoRecord* record = owned.get();
    record->self = record;
    record->instance = instance;
    // The picture of the built-in container "LibraryInfo" (read by the controls layer).
    if (auto load = GetEngineServices().loadBuiltinBitmaps; load != nullptr) {
        const char* const key = "Image";
        load("LibraryInfo", &key, &record->picture, 1);
    }
    // A null handle alone cannot tell whether the record is still alive: creation may fail before
    // WM_CREATE, or the window may take the record and then destroy itself. This flag separates
    // the two cases.
    bool taken = false;
    record->taken = &taken;
    HWND hwnd =
        CreateWindowExW(0, kLibraryInfoClass, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, record);
    if (!taken) {
        // Creation failed before the window took the record: it is still ours.
        record->picture.Free();
        return nullptr;
    }
    // The record is the window's now: its WM_DESTROY frees it (and has already when the window
    // closed itself during creation).
    owned.release();
    // The record may be gone by now, so the answer rests on the handle alone.
    return hwnd != nullptr && IsWindow(hwnd) ? hwnd : nullptr;
}

void InstallLibraryInfoService() {
    // The instance is read when a window is opened, not when the service is installed.
    GetEngineServices().openInformationWindow = [] {
        OpenLibraryInfoWindow(GetEngineGlobals().instance.load());
    };
}

}  // namespace Corv
