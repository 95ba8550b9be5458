// The fixture of the control tests: a visible top-level parent window that records every message
// (WindowTestSupport.h), controls made in it, and readers for the notifications they send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestDriver.h"
#include "platform/user/WindowTestSupport.h"
#include "platform/win32.h"

namespace CorvTest {

struct Command {
    UINT id;
    UINT code;
    HWND control;
    bool operator==(const Command& other) const {
        return id == other.id && code == other.code && control == other.control;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Command& c) {
    return out << "{id " << c.id << ", code " << c.code << "}";
}

class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Corv::Platform::CTestDriver::MoveMouse(0, 0);
        parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 420, 320);
        SetForegroundWindow(parent);
        Settle();
    }

    HWND Control(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int w, int h, UINT id = 1,
                 DWORD exStyle = 0) {
        HWND hwnd =
            CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr) << "class " << std::string(className, className + wcslen(className));
        return hwnd;
    }

    // Lets every queue drain (input is queued; painting waits for an idle queue).
    static void Settle() { Corv::Platform::CTestDriver::WaitIdle(); }

    // WM_COMMAND notifications the parent received, in order.
    std::vector<Command> Commands() {
        std::vector<Command> out;
        for (auto& m : Log().Of(parent, WM_COMMAND))
            out.push_back(Command{LOWORD(m.wParam), HIWORD(m.wParam), reinterpret_cast<HWND>(m.lParam)});
        return out;
    }
    std::vector<UINT> CommandCodes() {
        std::vector<UINT> out;
        for (auto& c : Commands()) out.push_back(c.code);
        return out;
    }
    // The TB_/SB_ codes of the WM_HSCROLL or WM_VSCROLL messages the parent received.
    std::vector<int> ScrollCodes(UINT message = WM_HSCROLL) {
        std::vector<int> out;
        for (auto& m : Log().Of(parent, message)) out.push_back(LOWORD(m.wParam));
        return out;
    }

    static COLORREF Pixel(HWND hwnd, int x, int y) {
        return Corv::Platform::CTestDriver::WindowPixel(hwnd, x, y);
    }

    static std::wstring Text(HWND hwnd) {
        int length = GetWindowTextLengthW(hwnd);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
        return text;
    }

    HWND parent = nullptr;
};

}  // namespace CorvTest
