// The window's file dialogs: what the system dialog is asked (filters, title, flags, folder), on
// which thread each dialog runs, and the path handed back as 8-bit text.
#include "window/FileDialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "engine/host/EngineGlobals.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

using namespace Corv;
using Corv::Platform::CFileDialogAnswer;
using Corv::Platform::CFileDialogRecord;
using Corv::Platform::CTestDriver;
using Corv::Platform::FileRefusal;

namespace {

// The toolkit started headless, a CWindow on its hidden main window (as the global functions use
// it) and a scratch folder with one file, "kept.txt".
class FileDialogs : public ::testing::Test {
protected:
    // Main() is bound to the engine's main window by number here, once for the suite, before a
    // test asks it for a dialog. SetUp then checks in each test that the binding is usable.
    static void SetUpTestSuite() {
        CCorvane::Create();
        CCorvane* corvane = CCorvane::Current();
        ASSERT_TRUE(CCorvane::IsReady());
        Main().Attach(corvane->mainWindowNumber, corvane->engine, corvane, GetEngineGlobals().host.load());
    }
    static CWindow& Main() {
        static CWindow* window = new CWindow;  // lives as long as the toolkit's windows
        return *window;
    }
    void SetUp() override {
        ASSERT_TRUE(Main().isValid());
        // The driver's records outlive a single test, so both kinds are emptied first. The save
        // test's count of exactly three message boxes relies on this.
        CTestDriver::ResetFileDialogs();
        CTestDriver::ResetMessageBoxes();
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/corv-toolkit-filedialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test body looks for it.
        std::ofstream(m_root + "/kept.txt") << "x";
    }
    void TearDown() override {
        // The test that turns the hold on leaves it on, so it is released here; otherwise the next
        // test's dialog would wait for an answer by hand.
        CTestDriver::SetFileDialogHold(false);
        CTestDriver::ResetFileDialogs();
        CTestDriver::ResetMessageBoxes();
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    // Queues one path as the user's choice. Successive calls add to the queue, which is how the
    // save test lines up three answers for a single dialog.
    static void Answer(const std::string& path) {
        CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(Platform::Utf8ToWide(path))});
    }
    // With no dialog recorded this gives a blank record, so a dialog that never ran shows up as
    // failed expectations instead of a read from an empty vector.
    static CFileDialogRecord Last() {
        auto records = CTestDriver::FileDialogs();
        return records.empty() ? CFileDialogRecord{} : records.back();
    }
    static DWORD GuiThread() { return GetWindowThreadProcessId(Main().GetWindowHandle(), nullptr); }

    std::string m_root;
};

// One filter text serves as both description and pattern, and null stands for "All Files" with
// *.*. In the last case the bytes C3 A9 are valid UTF-8 and become U+00E9, while the lone FF is
// not and becomes U+00FF.
TEST_F(FileDialogs, TheOpenDialogRunsOnTheGuiThreadWithOneFilterAndReturnsUtf8) {
    struct Case {
        const char* filter;
        std::vector<std::wstring> descriptions;  // the description is the pattern too
        std::vector<std::wstring> patterns;
    } cases[] = {
        {nullptr, {L"All Files"}, {L"*.*"}},
        {"*.png;*.jpg", {L"*.png;*.jpg"}, {L"*.png;*.jpg"}},
        {"", {}, {}},  // an empty filter text: no file-type list at all
        {"Caf\xc3\xa9 \xff", {L"Caf\u00e9 \u00ff"}, {L"Caf\u00e9 \u00ff"}},
    };
    for (const Case& c : cases) {
        CTestDriver::ResetFileDialogs();
        // The chosen path goes in as wide text and must come back as the same UTF-8 bytes. The hex
        // escape ends at the dot, which is no hex digit.
        Answer(m_root + "/caf\xc3\xa9.txt");
        CTextString path = Main().GetOpenFile(c.filter);
        EXPECT_STREQ(path.GetText(), (m_root + "/caf\xc3\xa9.txt").c_str());
        CFileDialogRecord record = Last();
        EXPECT_FALSE(record.save);
        EXPECT_EQ(record.title, L"Open File");
        EXPECT_EQ(record.owner, nullptr);
        EXPECT_EQ(record.threadId, GuiThread()) << "run for the window's record on the GUI thread";
        // The whole flag word is compared, so an extra flag fails the test as surely as a missing
        // one.
        EXPECT_EQ(record.flags, DWORD(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));
        EXPECT_EQ(record.filterIndex, 0u);
        EXPECT_FALSE(record.initialDirectoryGiven);
        EXPECT_TRUE(record.defaultExtension.empty());
        std::vector<std::wstring> descriptions, patterns;
        for (auto& f : record.filters) {
            descriptions.push_back(f.description);
            patterns.push_back(f.pattern);
        }
        EXPECT_EQ(descriptions, c.descriptions);
        EXPECT_EQ(patterns, c.patterns);
    }
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Cancel()});
    EXPECT_STREQ(Main().GetOpenFile(nullptr).GetText(), "");
}

TEST_F(FileDialogs, TheSaveDialogRunsHereAsksBeforeReplacingAndRefusesMissingFolders) {
    // A missing folder, then an existing file declined (No), then the same file confirmed.
    Answer(m_root + "/nowhere/new.txt");
    Answer(m_root + "/kept.txt");
    Answer(m_root + "/kept.txt");
    // One box per answer: OK dismisses the missing-folder notice, No declines replacing kept.txt,
    // Yes confirms it on the third try. That makes three boxes but only two refusals, since the
    // confirmed choice is not refused.
    CTestDriver::ScriptMessageBoxAnswers({IDOK, IDNO, IDYES});
    CTextString path = Main().GetSaveFile("*.txt");
    EXPECT_STREQ(path.GetText(), (m_root + "/kept.txt").c_str());
    CFileDialogRecord record = Last();
    EXPECT_TRUE(record.save);
    EXPECT_EQ(record.title, L"Save File");
    // Unlike the open dialog, which is carried over to the GUI thread, the save dialog runs where
    // it was called.
    EXPECT_EQ(record.threadId, GetCurrentThreadId()) << "the caller's thread";
    std::vector<FileRefusal> refused;
    for (auto& r : record.refused) refused.push_back(r.reason);
    EXPECT_EQ(refused, (std::vector<FileRefusal>{FileRefusal::PathMissing, FileRefusal::OverwriteDeclined}));
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 3u);
    // The save flag lasts one dialog: the next one is an open dialog again.
    Answer(m_root + "/kept.txt");
    Main().GetOpenFile(nullptr);
    EXPECT_FALSE(Last().save);
    EXPECT_EQ(Last().title, L"Open File");
}

TEST_F(FileDialogs, ASpecGivesTitleExtensionFolderAndFilters) {
    FileDialogSpec spec;
    spec.title = CWideTextString("Export the drawing");
    spec.defaultExtension = CWideTextString("csv");
    spec.initialDirectory = CWideTextString(m_root.c_str());
    spec.AddFilter("Tables", "*.csv");
    spec.AddFilter("", "*.txt");  // either text empty: no filter
    spec.AddFilter("Text", nullptr);
    spec.AddFilter("Everything", "*.*");
    for (bool save : {true, false}) {
        CTestDriver::ResetFileDialogs();
        // The scripted choice is a bare name, so the folder and the extension must both come from
        // the spec: "report" becomes m_root/report.csv.
        CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"report")});
        CTextString path = FileDialog(Main(), spec, save);
        EXPECT_STREQ(path.GetText(), (m_root + "/report.csv").c_str()) << save;
        CFileDialogRecord record = Last();
        EXPECT_EQ(record.save, save);
        EXPECT_EQ(record.title, L"Export the drawing");
        EXPECT_EQ(record.initialDirectory, Platform::Utf8ToWide(m_root));
        EXPECT_EQ(record.defaultExtension, L"csv");
        // Two of the four AddFilter calls had an empty or null text and left nothing, so index 1
        // is "Everything" and not the second call.
        ASSERT_EQ(record.filters.size(), 2u);
        EXPECT_EQ(record.filters[0].description, L"Tables");
        EXPECT_EQ(record.filters[1].pattern, L"*.*");
    }
}

TEST_F(FileDialogs, APathLongerThanTheBufferAndAnUnusableWindowGiveEmptyText) {
    // The lengths do not depend on the folder's name. This path has 300 + 1 + 4 = 305 characters,
    // and the one below has exactly 255, whatever m_root.size() is.
    std::string longPath = m_root + "/" + std::string(300 - m_root.size(), 'a') + ".txt";
    for (bool save : {true, false}) {
        CTestDriver::ResetFileDialogs();
        Answer(longPath);
        EXPECT_STREQ((save ? Main().GetSaveFile(nullptr) : Main().GetOpenFile(nullptr)).GetText(), "");
        // The user did choose a path; it is the copy into the buffer that fails. The caller sees
        // the same empty text as after a cancel.
        EXPECT_TRUE(Last().chosen);
        EXPECT_EQ(Last().error, DWORD(FNERR_BUFFERTOOSMALL));
    }
    // 255 characters still fit.
    std::string longest = m_root + "/" + std::string(255 - m_root.size() - 1, 'b');
    Answer(longest);
    EXPECT_STREQ(Main().GetOpenFile(nullptr).GetText(), longest.c_str());

    CTestDriver::ResetFileDialogs();
    // This window was never attached. Empty text alone could also mean a cancelled dialog, so the
    // check that no dialog was recorded tells the two apart.
    CWindow unbound;
    Answer(m_root + "/kept.txt");
    EXPECT_STREQ(unbound.GetOpenFile(nullptr).GetText(), "");
    EXPECT_STREQ(unbound.GetSaveFile(nullptr).GetText(), "");
    EXPECT_TRUE(CTestDriver::FileDialogs().empty()) << "no dialog for a window that is not usable";
}

TEST_F(FileDialogs, WhileTheOpenDialogIsUpTheGuiThreadStillServesTheEngineWindows) {
    CTestDriver::SetFileDialogHold(true);
    // GetOpenFile blocks until the dialog is answered, so it needs a thread of its own. The text
    // is copied into a std::string there, before the returned CTextString is destroyed.
    auto result =
        std::async(std::launch::async, [] { return std::string(Main().GetOpenFile(nullptr).GetText()); });
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    EXPECT_EQ(Last().threadId, GuiThread());
    // A message sent to the main window is handled by the dialog's loop on the GUI thread.
    HWND main = Main().GetWindowHandle();
    // SendMessageW from another thread returns only once the window's own thread has handled the
    // message. This future becoming ready therefore proves that the GUI thread is still
    // dispatching while the dialog is held.
    auto served =
        std::async(std::launch::async, [main] { return SendMessageW(main, WM_GETTEXTLENGTH, 0, 0); });
    EXPECT_EQ(served.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the caller waits";
    // Only this answer lets the dialog finish; get() then waits for the calling thread and yields
    // its path.
    CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(Platform::Utf8ToWide(m_root + "/kept.txt")));
    EXPECT_EQ(result.get(), m_root + "/kept.txt");
}

}  // namespace
