// The file dialog on a display: a window of the layer's controls that lists a folder by the type
// chosen and returns the path a person picks with the X server's pointer and keyboard, or none
// when the program ends while it is up.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <future>

#include "platform/base/Text.h"
#include "platform/dialogs/FileDialogEnd.h"
#include "platform/sdl/SdlTestSupport.h"

using namespace CorvSdlTest;

namespace {

class SdlFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (IsChild()) GTEST_SKIP() << "runs in the parent";
        CTestDriver::ResetFileDialogs();
        char pattern[] = "/tmp/corv-sdl-filedialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* file : {"alpha.txt", "beta.png", "gamma.png"})
            std::ofstream(m_root + "/" + file) << "x";
        mkdir((m_root + "/pics").c_str(), 0755);
        std::ofstream(m_root + "/pics/inside.png") << "x";
    }
    void TearDown() override {
        Corv::Platform::EndFileDialogs(false);
        if (m_root.empty()) return;
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Shows the open dialog on its own thread and lets `act` work it through the X server; the
    // path chosen (empty when cancelled, or when `act` did not end the dialog in time).
    std::wstring Run(const std::function<void(HWND dialog)>& act) {
        std::wstring folder = Corv::Platform::Utf8ToWide(m_root);
        auto result = std::async(std::launch::async, [folder] {
            static const wchar_t filters[] = L"Text files\0*.txt\0Pictures\0*.png;*.jpg\0";
            wchar_t path[256] = {};
            OPENFILENAMEW ofn{};
            ofn.lStructSize = sizeof(ofn);
            ofn.lpstrFilter = filters;
            ofn.nFilterIndex = 2;
            ofn.lpstrFile = path;
            ofn.nMaxFile = 256;
            ofn.lpstrInitialDir = folder.c_str();
            ofn.lpstrTitle = L"Open File";
            ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
            return GetOpenFileNameW(&ofn) ? std::wstring(path) : std::wstring();
        });
        HWND dialog = nullptr;
        PumpUntil([&] {
            for (auto& w : CTestDriver::ListWindows()) {
                if (w.className == L"CorvFileDialog" && w.visible && CTestDriver::DisplayWindow(w.hwnd))
                    dialog = w.hwnd;
            }
            return dialog != nullptr;
        });
        EXPECT_NE(dialog, nullptr) << "the dialog was not shown on the display";
        if (dialog) {
            m_list = Child(dialog, L"ListBox");
            CTestDriver::WaitIdle();
            CTestDriver::FlushDisplay(dialog);
            act(dialog);
        }
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the dialog did not end";
            if (dialog) PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
        return result.get();
    }

    static std::wstring WindowText(HWND hwnd) {
        wchar_t text[64] = {};
        GetWindowTextW(hwnd, text, 64);
        return text;
    }

    static HWND Child(HWND dialog, const wchar_t* className) {
        for (auto& w : CTestDriver::ListWindows()) {
            if (w.parent == dialog && w.className == className) return w.hwnd;
        }
        return nullptr;
    }

    std::vector<std::wstring> Items() const {
        std::vector<std::wstring> items;
        LRESULT count = SendMessageW(m_list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            SendMessageW(m_list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    // Clicks the list's item through the X server.
    void ClickItem(int index) const {
        RECT r{};
        SendMessageW(m_list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        POINT at = ClientOnScreen(m_list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_TRUE(Server().Click(at.x, at.y));
    }

    // Until the list shows `expected` (the dialog's thread fills it), at most a few seconds.
    bool ListShows(const std::vector<std::wstring>& expected) const {
        return PumpUntil([&] {
            CTestDriver::WaitIdle();
            return Items() == expected;
        });
    }

    std::wstring In(const char* name) const { return Corv::Platform::Utf8ToWide(m_root + "/" + name); }

    std::string m_root;
    HWND m_list = nullptr;
};

TEST_F(SdlFileDialog, ListsTheFolderByTypeAndReturnsThePathPicked) {
    std::wstring chosen = Run([&](HWND dialog) {
        // Pictures first (the filter index), folders before files.
        EXPECT_TRUE(ListShows({L"pics/", L"beta.png", L"gamma.png"}));
        if (const char* png = getenv("CORV_FILEDIALOG_PNG")) CTestDriver::SaveWindowPng(dialog, png);
        // A wildcard typed in the name box lists by it.
        EXPECT_TRUE(Server().TypeText("*.txt"));
        EXPECT_TRUE(Server().PressKey("Return"));
        EXPECT_TRUE(ListShows({L"pics/", L"alpha.txt"}));
        // Into the folder with a click and Enter, then a double click picks the file.
        ClickItem(0);
        EXPECT_TRUE(Server().PressKey("Return"));
        EXPECT_TRUE(ListShows({}));  // "*.txt" still lists: nothing matches in there
        EXPECT_TRUE(Server().PressKey("BackSpace"));
        EXPECT_TRUE(ListShows({L"pics/", L"alpha.txt"}));
        ClickItem(0);
        EXPECT_TRUE(Server().PressKey("Return"));
        // Tab to the type list and choose with the keyboard: Text files, then Pictures again.
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(Server().PressKey("Tab"));
        EXPECT_TRUE(Server().PressKey("Up"));
        EXPECT_TRUE(ListShows({}));
        EXPECT_TRUE(Server().PressKey("Down"));
        EXPECT_TRUE(ListShows({L"inside.png"}));
        ClickItem(0);
        ClickItem(0);
    });
    EXPECT_EQ(chosen, In("pics/inside.png"));
    auto records = CTestDriver::FileDialogs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].scripted);
    EXPECT_EQ(records[0].path, chosen);
}

TEST_F(SdlFileDialog, ANameTypedAndEnterChooseItEscapeCancels) {
    std::wstring typed = Run([&](HWND) {
        EXPECT_TRUE(ListShows({L"pics/", L"beta.png", L"gamma.png"}));
        EXPECT_TRUE(Server().TypeText("gamma.png"));
        EXPECT_TRUE(Server().PressKey("Return"));
    });
    EXPECT_EQ(typed, In("gamma.png"));
    std::wstring cancelled = Run([&](HWND) { EXPECT_TRUE(Server().PressKey("Escape")); });
    EXPECT_EQ(cancelled, L"");
    // A missing folder is refused with a box on the display; Enter closes it and the dialog stays.
    std::wstring refused = Run([&](HWND dialog) {
        EXPECT_TRUE(Server().TypeText("nowhere/a.png"));
        EXPECT_TRUE(Server().PressKey("Return"));
        EXPECT_TRUE(PumpUntil([] {
            for (auto& w : CTestDriver::ListWindows()) {
                if (w.className == L"CorvMessageBox" && w.visible) return true;
            }
            return false;
        }));
        EXPECT_TRUE(Server().PressKey("Return"));
        // As a person would, type on once the box has gone and the name box has the keys again.
        EXPECT_TRUE(PumpUntil([&] {
            bool boxUp = false, front = false, nameFocused = false;
            for (auto& w : CTestDriver::ListWindows()) {
                boxUp = boxUp || (w.className == L"CorvMessageBox" && w.visible);
                front = front || (w.hwnd == dialog && w.foreground);
                nameFocused = nameFocused || (w.parent == dialog && w.className == L"Edit" && w.focus);
            }
            return !boxUp && front && nameFocused;
        }));
        // The X server hands its keyboard focus back to the dialog in its own time: keys typed
        // before that go to the box that has just gone. As a person would, look at the name box
        // and type again (over whatever arrived) until the name is there.
        HWND name = Child(dialog, L"Edit");
        bool typed = false;
        for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
            SetWindowTextW(name, L"");
            EXPECT_TRUE(Server().TypeText("beta.png"));
            typed = PumpUntil([&] { return WindowText(name) == L"beta.png"; }, 2000);
        }
        EXPECT_TRUE(typed);
        // The same for Enter: pressed again if the dialog is still there after a while.
        bool ended = false;
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            EXPECT_TRUE(Server().PressKey("Return"));
            ended = PumpUntil([&] { return !IsWindow(dialog); }, 2000);
        }
        EXPECT_TRUE(ended);
    });
    EXPECT_EQ(refused, In("beta.png"));
}

TEST_F(SdlFileDialog, TheProgramsEndClosesTheDialogOnTheDisplayAndCancelsThoseAskedWhileItLasts) {
    uint64_t native = 0;
    std::wstring ended = Run([&](HWND dialog) {
        native = CTestDriver::DisplayWindow(dialog);
        Corv::Platform::EndFileDialogs(true);
    });
    EXPECT_EQ(ended, L"");
    // A dialog asked for meanwhile gives its cancel at once, without a window.
    auto meanwhile = std::async(std::launch::async, [] {
        wchar_t path[256] = {};
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.lpstrFile = path;
        ofn.nMaxFile = 256;
        return GetSaveFileNameW(&ofn);
    });
    if (meanwhile.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the dialog asked for during the end waited for its user";
        for (auto& w : CTestDriver::ListWindows())
            if (w.className == L"CorvFileDialog") PostMessageW(w.hwnd, WM_CLOSE, 0, 0);
    }
    Corv::Platform::EndFileDialogs(false);
    EXPECT_FALSE(meanwhile.get());
    auto records = CTestDriver::FileDialogs();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[1].chosen || records[1].open);
    CTestDriver::FlushDisplay();
    SIZE size;
    bool mapped;
    EXPECT_FALSE(Server().WindowState(native, &size, &mapped)) << "the dialog stayed on the display";
}

}  // namespace
