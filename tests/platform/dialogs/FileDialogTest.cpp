// The common file dialogs headless: scripted answers and the record, the checks a chosen path
// goes through, the caller's buffers never overrun, filter lists of any characters, folders
// that vanish or cannot be read, and the program's end cancelling every dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/dialogs/FileDialogEnd.h"
#include "platform/dialogs/internal/FileChoice.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"

using Corv::Platform::CFileDialogAnswer;
using Corv::Platform::CFileDialogRecord;
using Corv::Platform::CTestDriver;
using Corv::Platform::FileRefusal;

namespace {

// The result of a dialog on another thread, this thread's windows served meanwhile (the dialog
// enables its owner again with a message to the owner's thread).
template <class T>
T Pumped(std::future<T>& result) {
    // Waiting in result.get() straight away could hang: the dialog's thread sends a message to
    // this thread's window and cannot go on until it is handled here. Each round waits for at most
    // a millisecond and then empties the queue.
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // get() empties the future, so a result can be pumped for once.
    return result.get();
}

// A scratch folder: photo.png, Shot.PNG, notes.txt, sub/inner.txt, and an empty folder "empty".
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers, records and message boxes are kept for the whole process, so each test starts
        // by clearing them.
        CTestDriver::ResetFileDialogs();
        CTestDriver::ResetMessageBoxes();
        // mkdtemp writes the folder's real name over the six X, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/corv-filedialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* file : {"photo.png", "Shot.PNG", "notes.txt"}) Touch(file);
        // The folder must exist before Touch puts a file in it, because opening a stream does not
        // create folders.
        mkdir((m_root + "/sub").c_str(), 0755);
        mkdir((m_root + "/empty").c_str(), 0755);
        Touch("sub/inner.txt");
    }
    void TearDown() override {
        // Takes back the end of the program that a test may have left switched on. Lifting the
        // hold next cancels a dialog that is still waiting.
        Corv::Platform::EndFileDialogs(false);
        CTestDriver::SetFileDialogHold(false);
        // One test takes all rights from a folder, and rm could not look inside it. The rights are
        // given back first, and rm runs if that worked.
        std::string command = "chmod -R u+rwx '" + m_root + "' && rm -rf '" + m_root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
        CTestDriver::ResetFileDialogs();
        CTestDriver::ResetMessageBoxes();
    }
    // The stream is a temporary, so the file is written and closed when the statement ends.
    void Touch(const std::string& name) { std::ofstream(m_root + "/" + name) << "x"; }
    std::wstring Root() const { return Corv::Platform::Utf8ToWide(m_root); }
    std::wstring In(const std::wstring& name) const { return Root() + L"/" + name; }

    // A request as the toolkit makes it: 256-character buffers, both flags, no owner.
    struct Request {
        // The structure holds plain pointers into this object: path, name and the text of folder.
        // A copied Request would still point into the one it came from, so the tests make each one
        // in place and pass its ofn directly. The filter list is not copied, so the caller's array
        // must live as long as the request.
        OPENFILENAMEW ofn{};
        wchar_t path[256] = {};
        wchar_t name[256] = {};
        std::wstring folder;
        explicit Request(const std::wstring& initialFolder, const wchar_t* filters = nullptr)
            : folder(initialFolder) {
            ofn.lStructSize = sizeof(OPENFILENAMEW);
            ofn.lpstrFilter = filters;
            ofn.lpstrFile = path;
            // Both buffer sizes count characters, the terminating zero included.
            ofn.nMaxFile = 256;
            ofn.lpstrFileTitle = name;
            ofn.nMaxFileTitle = 256;
            ofn.lpstrInitialDir = folder.c_str();
            ofn.lpstrTitle = L"Pick a file";
            ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        }
    };

    // With no dialog recorded this gives a default record, so a test fails on its expectations
    // instead of reading the back of an empty vector.
    static CFileDialogRecord LastRecord() {
        auto records = CTestDriver::FileDialogs();
        return records.empty() ? CFileDialogRecord{} : records.back();
    }

    std::string m_root;
};

TEST_F(FileDialogs, AScriptedPathIsReturnedWithItsPartsAndTheDialogIsRecorded) {
    // The list alternates descriptions and patterns, each ended by a zero, and an empty string
    // ends it. The literal's own terminator supplies that last zero.
    const wchar_t filters[] = L"Images\0*.png;*.jpg\0Everything\0*.*\0";
    Request request(Root(), filters);
    // The filter index counts from 1, so 2 is "Everything".
    request.ofn.nFilterIndex = 2;
    // The answer is a bare name, so it is resolved against the folder the dialog starts in.
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"photo.png")});
    ASSERT_TRUE(GetOpenFileNameW(&request.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    std::wstring path = request.path;
    EXPECT_EQ(path, In(L"photo.png"));
    EXPECT_STREQ(request.name, L"photo.png");
    // Both offsets are indices into the full path. The scratch folder's name has 27 characters, so
    // the file name starts at 28, after the slash, and the extension at 34, after the dot.
    EXPECT_EQ(path.substr(request.ofn.nFileOffset), L"photo.png");
    EXPECT_EQ(path.substr(request.ofn.nFileExtension), L"png");
    EXPECT_EQ(request.ofn.nFilterIndex, 2u);

    CFileDialogRecord record = LastRecord();
    EXPECT_FALSE(record.save);
    EXPECT_EQ(record.title, L"Pick a file");
    ASSERT_EQ(record.filters.size(), 2u);
    EXPECT_EQ(record.filters[0].description, L"Images");
    EXPECT_EQ(record.filters[0].pattern, L"*.png;*.jpg");
    EXPECT_EQ(record.filters[1].pattern, L"*.*");
    EXPECT_EQ(record.filterIndex, 2u);
    EXPECT_TRUE(record.initialDirectoryGiven);
    // The folder the caller asked for and the one the dialog ended in are recorded separately.
    // They are equal here, but differ when the requested folder does not exist.
    EXPECT_EQ(record.initialDirectory, Root());
    EXPECT_EQ(record.directory, Root());
    EXPECT_EQ(record.flags, DWORD(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(record.threadId, GetCurrentThreadId());
    EXPECT_TRUE(record.scripted);
    // The dialog has finished, so its record is no longer marked as open.
    EXPECT_FALSE(record.open);
    EXPECT_TRUE(record.chosen);
    EXPECT_EQ(record.path, In(L"photo.png"));
    EXPECT_TRUE(record.refused.empty());
}

TEST_F(FileDialogs, ACancelOrNoAnswerAtAllReturnsFalseWithoutAnError) {
    Request cancelled(Root());
    cancelled.path[0] = L'k';  // a first name; left as it was
    // Two answers are scripted, and the cancelled dialog uses up just the first.
    CTestDriver::ScriptFileDialogAnswers(
        {CFileDialogAnswer::Cancel(), CFileDialogAnswer::Path(L"photo.png")});
    EXPECT_FALSE(GetSaveFileNameW(&cancelled.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cancelled.path[0], L'k');
    // The path buffer is input as well as output: what it holds on entry is the name the dialog
    // starts with.
    EXPECT_EQ(LastRecord().initialName, L"k");
    EXPECT_TRUE(LastRecord().save);
    EXPECT_FALSE(LastRecord().chosen);
    // The next dialog takes the next answer; the one after has none left and cancels unscripted.
    Request next(Root());
    EXPECT_TRUE(GetOpenFileNameW(&next.ofn));
    Request unanswered(Root());
    EXPECT_FALSE(GetOpenFileNameW(&unanswered.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(LastRecord().scripted);
    // The dialog that found no answer is recorded too.
    EXPECT_EQ(CTestDriver::FileDialogs().size(), 3u);
}

// Each answer the checks refuse is followed by the next one; the message boxes a person would
// have seen are shown (and answered) too.
TEST_F(FileDialogs, RefusedAnswersAreFollowedByTheNextAnswer) {
    // One row is one dialog with its scripted answers. A folder as the answer counts as refused
    // but moves the dialog into it, so "sub" and then "inner.txt" give sub/inner.txt. A default
    // extension of ".txt" turns "report" into "report.txt", with a single dot. With no box answer
    // scripted, the overwrite question is taken as No. Not each refusal shows a box: the wildcard
    // and the empty name together make one.
    struct Case {
        const char* what;
        bool save;
        DWORD flags;
        const wchar_t* defaultExtension;
        std::vector<std::wstring> answers;
        std::vector<int> boxAnswers;
        std::wstring chosen;  // relative to the root; empty: the dialog fails
        std::vector<FileRefusal> refused;
        size_t boxes;
    } cases[] = {
        {"a missing folder",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {L"nowhere/a.txt", L"notes.txt"},
         {},
         L"notes.txt",
         {FileRefusal::PathMissing},
         1},
        {"a missing folder without the flag",
         false,
         0,
         nullptr,
         {L"nowhere/a.txt"},
         {},
         L"nowhere/a.txt",
         {},
         0},
        {"open does not ask for the file",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {L"not-there.txt"},
         {},
         L"not-there.txt",
         {},
         0},
        {"overwrite declined (No is the default)",
         true,
         OFN_OVERWRITEPROMPT,
         nullptr,
         {L"notes.txt", L"new.txt"},
         {},
         L"new.txt",
         {FileRefusal::OverwriteDeclined},
         1},
        {"overwrite confirmed",
         true,
         OFN_OVERWRITEPROMPT,
         nullptr,
         {L"notes.txt"},
         {IDYES},
         L"notes.txt",
         {},
         1},
        {"save without the prompt flag", true, 0, nullptr, {L"notes.txt"}, {}, L"notes.txt", {}, 0},
        {"a folder is entered",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {L"sub", L"inner.txt"},
         {},
         L"sub/inner.txt",
         {FileRefusal::Folder},
         0},
        {"the default extension", true, OFN_OVERWRITEPROMPT, L".txt", {L"report"}, {}, L"report.txt", {}, 0},
        {"no extension added to a name that has one",
         true,
         0,
         L"txt",
         {L"report.csv"},
         {},
         L"report.csv",
         {},
         0},
        {"a name ending in / that is no folder",
         false,
         0,
         nullptr,
         {L"missing/", L"photo.png"},
         {},
         L"photo.png",
         {FileRefusal::PathMissing},
         1},
        {"a wildcard, then an empty name",
         false,
         0,
         nullptr,
         {L"*.png", L"", L"photo.png"},
         {},
         L"photo.png",
         {FileRefusal::Pattern, FileRefusal::InvalidName},
         1},
        {"dots resolved",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {L"sub/../sub/./inner.txt"},
         {},
         L"sub/inner.txt",
         {},
         0},
        {"answers run out",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {L"nowhere/x"},
         {},
         L"",
         {FileRefusal::PathMissing},
         1},
    };
    // The resets keep the rows apart. An answer left over from one row would otherwise go to the
    // next row's dialog, and the boxes would add up.
    for (const Case& c : cases) {
        CTestDriver::ResetFileDialogs();
        CTestDriver::ResetMessageBoxes();
        Request request(Root());
        request.ofn.Flags = c.flags;
        request.ofn.lpstrDefExt = c.defaultExtension;
        std::vector<CFileDialogAnswer> answers;
        for (const std::wstring& a : c.answers) answers.push_back(CFileDialogAnswer::Path(a));
        CTestDriver::ScriptFileDialogAnswers(answers);
        CTestDriver::ScriptMessageBoxAnswers(c.boxAnswers);
        BOOL ok = c.save ? GetSaveFileNameW(&request.ofn) : GetOpenFileNameW(&request.ofn);
        // An empty expected path stands for a dialog that fails, as when its answers run out.
        EXPECT_EQ(ok != FALSE, !c.chosen.empty()) << c.what;
        if (ok) {
            EXPECT_EQ(std::wstring(request.path), In(c.chosen)) << c.what;
        }
        CFileDialogRecord record = LastRecord();
        std::vector<FileRefusal> refused;
        for (auto& r : record.refused) refused.push_back(r.reason);
        EXPECT_EQ(refused, c.refused) << c.what;
        auto boxes = CTestDriver::MessageBoxes();
        EXPECT_EQ(boxes.size(), c.boxes) << c.what;
        // The boxes carry the dialog's own title as their caption.
        for (auto& box : boxes) EXPECT_EQ(box.caption, L"Pick a file") << c.what;
    }
}

TEST_F(FileDialogs, APathThatDoesNotFitTheBufferFailsWithoutWritingPastIt) {
    std::wstring chosen = In(L"photo.png");
    // The terminating zero needs room too. For a path of 37 characters, 38 are needed: 37 fails
    // and 38 fits. A room of 1 holds no more than the size that is reported back.
    const size_t need = chosen.size() + 1;
    struct Case {
        size_t room;
        bool fits;
    } cases[] = {{need - 1, false}, {need, true}, {1, false}};
    for (const Case& c : cases) {
        // Eight marked characters follow the room the dialog is told about, and a write past the
        // end would change one of them.
        std::vector<wchar_t> buffer(c.room + 8, L'#');
        // The buffer is read as the first name, so it has to start out as an empty string.
        buffer[0] = L'\0';
        wchar_t title[4];
        std::fill(std::begin(title), std::end(title), L'#');
        Request request(Root());
        request.ofn.lpstrFile = buffer.data();
        request.ofn.nMaxFile = static_cast<DWORD>(c.room);
        request.ofn.lpstrFileTitle = title;
        // The array has four elements but the dialog is told of three. That gives "ph" and a zero,
        // and the fourth must keep its mark.
        request.ofn.nMaxFileTitle = 3;
        CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(chosen)});
        EXPECT_EQ(GetOpenFileNameW(&request.ofn) != FALSE, c.fits) << c.room;
        for (size_t i = c.room; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], L'#') << c.room << " at " << i;
        EXPECT_EQ(title[3], L'#');
        if (c.fits) {
            EXPECT_EQ(std::wstring(buffer.data()), chosen);
            EXPECT_STREQ(title, L"ph");  // the name, cut to its buffer
        } else {
            EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL)) << c.room;
            // On this failure the first element of the buffer holds the needed length in place of
            // a path.
            EXPECT_EQ(static_cast<size_t>(buffer[0]), need) << "the size needed";
            // The record tells the choice from the call's result: a file was chosen, and the call
            // failed afterwards because the path did not fit.
            EXPECT_TRUE(LastRecord().chosen);
            EXPECT_EQ(LastRecord().error, DWORD(FNERR_BUFFERTOOSMALL));
        }
    }
}

TEST_F(FileDialogs, BadRequestsFailWithTheirErrorAndShowNothing) {
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    Request wrongSize(Root());
    wrongSize.ofn.lStructSize = 100;
    EXPECT_FALSE(GetSaveFileNameW(&wrongSize.ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    Request noBuffer(Root());
    noBuffer.ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameW(&noBuffer.ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    // A valid pointer with a size of 0 is refused in the same way as no buffer at all.
    noBuffer.ofn.lpstrFile = noBuffer.path;
    noBuffer.ofn.nMaxFile = 0;
    EXPECT_FALSE(GetOpenFileNameW(&noBuffer.ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    // The checks come before anything is shown, so the four bad requests leave no record.
    EXPECT_TRUE(CTestDriver::FileDialogs().empty());
    // The structure's older, shorter size is accepted.
    Request older(Root());
    // The size up to pvReserved leaves out the fields that were added at the end of the structure.
    older.ofn.lStructSize = offsetof(OPENFILENAMEW, pvReserved);
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"photo.png")});
    EXPECT_TRUE(GetOpenFileNameW(&older.ofn));
}

TEST_F(FileDialogs, FilterListsOfAnyCharactersAreTakenAsGiven) {
    // Descriptions and patterns with characters no font has, code points beyond Unicode and lone
    // surrogates; a description without its pattern ends the list.
    const wchar_t filters[] = {L'\x1', L'\xFFFF',
                               L'\0',  L'*',
                               L'.',   static_cast<wchar_t>(0x7FFFFFFF),
                               L'\0',  static_cast<wchar_t>(0xD800),
                               L'\0',  L'?',
                               L'\0',  L'o',
                               L'r',   L'p',
                               L'h',   L'a',
                               L'n',   L'\0',
                               L'\0'};
    Request request(Root(), filters);
    // There are two complete filters, so 9 is out of range, and the index used is written back as
    // 1.
    request.ofn.nFilterIndex = 9;  // out of range: the first
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"photo.png")});
    ASSERT_TRUE(GetOpenFileNameW(&request.ofn));
    EXPECT_EQ(request.ofn.nFilterIndex, 1u);
    CFileDialogRecord record = LastRecord();
    // The third description, "orphan", is followed by the zero that ends the list, so it has no
    // pattern and is dropped.
    ASSERT_EQ(record.filters.size(), 2u);
    EXPECT_EQ(record.filters[0].description, std::wstring(L"\x1\xFFFF"));
    EXPECT_EQ(record.filters[0].pattern, (std::wstring{L'*', L'.', static_cast<wchar_t>(0x7FFFFFFF)}));
    EXPECT_EQ(record.filters[1].description, std::wstring(1, static_cast<wchar_t>(0xD800)));
    // An empty list (a lone terminator) is no list.
    Request empty(Root(), L"");
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Cancel()});
    GetOpenFileNameW(&empty.ofn);
    EXPECT_TRUE(LastRecord().filters.empty());
}

TEST(FilePatterns, WildcardsMatchNamesAsTheFileTypeListDoes) {
    // The pattern list is split at semicolons, and spaces around a piece are ignored. Empty pieces
    // don't count: ";*.png;" is just *.png and refuses x.txt, while " ; " holds no pattern at all
    // and takes every name. "*.*" also takes README, which has no dot. Case is ignored, for
    // letters outside ASCII too, and ? stands for exactly one character.
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    } cases[] = {
        {L"photo.png", L"*.png", true},
        {L"PHOTO.PNG", L"*.png", true},
        {L"photo.pngx", L"*.png", false},
        {L"photo.jpg", L"*.png;*.jpg", true},
        {L"photo.jpg", L" *.gif ; *.jpg ", true},
        {L"README", L"*.*", true},
        {L"README", L"*", true},
        {L"a.b.c", L"*.c", true},
        {L"abc", L"a?c", true},
        {L"ac", L"a?c", false},
        {L"x", L"", true},
        {L"x", L" ; ", true},
        {L"x.txt", L";*.png;", false},
        {L"aaab", L"*a*b", true},
        {L"\u00e9t\u00e9.txt", L"\u00e9*.TXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Corv::Platform::MatchesPattern(c.name, c.pattern), c.matches)
            << c.name << " / " << c.pattern;
}

TEST_F(FileDialogs, TheListingShowsFoldersFirstThenTheMatchingFiles) {
    auto listing = Corv::Platform::ListFolder(Root(), L"*.png");
    EXPECT_EQ(listing.error, 0);
    std::vector<std::wstring> names;
    // The added slash lets one comparison check both the order and which entries are folders.
    for (auto& e : listing.entries) names.push_back(e.name + (e.folder ? L"/" : L""));
    // The pattern filters files but not folders. photo.png comes before Shot.PNG because case is
    // ignored in the order; by character code the capital S would come first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"empty/", L"sub/", L"photo.png", L"Shot.PNG"}));
}

TEST_F(FileDialogs, VanishedAndUnreadableFoldersGiveAnEmptyListingOrTheCurrentFolder) {
    // The error is an errno value, and 0 means that the folder could be read.
    auto vanished = Corv::Platform::ListFolder(In(L"gone"), L"");
    EXPECT_EQ(vanished.error, ENOENT);
    EXPECT_TRUE(vanished.entries.empty());
    auto notAFolder = Corv::Platform::ListFolder(In(L"notes.txt"), L"");
    EXPECT_EQ(notAFolder.error, ENOTDIR);
    if (geteuid() != 0) {  // the superuser reads every folder
        // Mode 0 takes away the right to list the folder even from its owner. TearDown gives it
        // back.
        chmod((m_root + "/sub").c_str(), 0);
        auto locked = Corv::Platform::ListFolder(In(L"sub"), L"");
        EXPECT_EQ(locked.error, EACCES);
        EXPECT_TRUE(locked.entries.empty());
    }
    // An initial folder that does not exist: the dialog starts in the current folder.
    Request missing(In(L"gone"));
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Cancel()});
    GetOpenFileNameW(&missing.ofn);
    // The record keeps the folder that was asked for, next to the one really used.
    EXPECT_EQ(LastRecord().initialDirectory, In(L"gone"));
    EXPECT_EQ(LastRecord().directory, Corv::Platform::CurrentFolder());
    // A current folder that was removed: the dialog starts at the root, relative answers from there.
    char saved[4096];
    // The current folder belongs to the whole process, so it is saved here and restored once the
    // dialog has returned.
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir((m_root + "/empty").c_str()), 0);
    // The process is still inside the folder it removes, so its current folder no longer has a
    // path.
    ASSERT_EQ(rmdir((m_root + "/empty").c_str()), 0);
    Request noFolder(L"");
    // Request sets a pointer even for an empty string, so it is cleared here to make a request
    // with no initial folder.
    noFolder.ofn.lpstrInitialDir = nullptr;
    noFolder.ofn.Flags = 0;
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"tmp/x.txt")});
    EXPECT_TRUE(GetOpenFileNameW(&noFolder.ofn));
    EXPECT_EQ(chdir(saved), 0);
    EXPECT_FALSE(LastRecord().initialDirectoryGiven);
    EXPECT_EQ(LastRecord().directory, L"/");
    EXPECT_STREQ(noFolder.path, L"/tmp/x.txt");
    // A folder that vanishes while the dialog shows it: the next answer is refused for its
    // missing folder and the one after is taken.
    CTestDriver::SetFileDialogHold(true);
    auto into = std::async(std::launch::async, [&] {
        Request request(Root());
        return GetOpenFileNameW(&request.ofn) ? std::wstring(request.path) : std::wstring();
    });
    // Each wait makes sure the dialog is ready for an answer before one is given, and so keeps the
    // two threads in step.
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    // "sub" is a folder, so the dialog moves into it and waits again.
    CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(L"sub"));
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    std::string command = "rm -rf '" + m_root + "/sub'";
    ASSERT_EQ(system(command.c_str()), 0);
    CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(L"x.txt"));
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    // The dialog still counts from the vanished folder. The path is resolved as text, so
    // sub/../notes.txt becomes notes.txt in the root even though sub is gone.
    CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(L"../notes.txt"));
    EXPECT_EQ(Pumped(into), In(L"notes.txt"));
    CTestDriver::SetFileDialogHold(false);
    std::vector<FileRefusal> refused;
    for (auto& r : LastRecord().refused) refused.push_back(r.reason);
    EXPECT_EQ(refused, (std::vector<FileRefusal>{FileRefusal::Folder, FileRefusal::PathMissing}));
}

TEST_F(FileDialogs, AnswersWithAnyCharactersAreWeighedNeverTrusted) {
    const std::wstring odd{L'a', static_cast<wchar_t>(0x7FFFFFFF), L'\xFFFE', L'.', L't', L'x', L't'};
    // The length is given because the literal would otherwise end at its zero, after "pho".
    const std::wstring withZero(L"pho\0to.png", 10);
    Request request(Root());
    request.ofn.Flags = OFN_PATHMUSTEXIST;
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(withZero), CFileDialogAnswer::Path(odd)});
    ASSERT_TRUE(GetOpenFileNameW(&request.ofn));
    // The name is taken unchanged although no such file exists: the flag asks for the folder, not
    // for the file.
    EXPECT_EQ(std::wstring(request.path), In(odd));
    ASSERT_EQ(LastRecord().refused.size(), 1u);
    EXPECT_EQ(LastRecord().refused[0].reason, FileRefusal::InvalidName);
    // The refused text is recorded in full, with its zero. In the caller's zero-terminated buffer
    // such a path would end at "pho".
    EXPECT_EQ(LastRecord().refused[0].path, withZero);
}

TEST_F(FileDialogs, AHeldDialogKeepsItsOwnerDisabledUntilTheDriverAnswers) {
    HWND owner =
        CreateWindowExW(0, L"Static", L"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    CTestDriver::SetFileDialogHold(true);
    // Runs on a worker thread, since the call does not return while the dialog is held. The owner
    // window belongs to the test's thread, so the result is collected with Pumped.
    auto dialog = [&](std::wstring* chosen) {
        Request request(Root());
        request.ofn.hwndOwner = owner;
        BOOL ok = GetSaveFileNameW(&request.ofn);
        *chosen = request.path;
        return ok;
    };
    std::wstring chosen;
    auto held = std::async(std::launch::async, dialog, &chosen);
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    EXPECT_FALSE(IsWindowEnabled(owner));
    // A refused answer keeps it held for the next one.
    EXPECT_TRUE(CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(L"nowhere/a")));
    // "nowhere/a" names a missing folder, so it is refused, and the same dialog must come back to
    // waiting.
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    EXPECT_TRUE(CTestDriver::AnswerFileDialog(CFileDialogAnswer::Path(L"kept.txt")));
    EXPECT_TRUE(Pumped(held));
    EXPECT_EQ(chosen, In(L"kept.txt"));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Ending the hold cancels a dialog still up.
    auto cancelled = std::async(std::launch::async, dialog, &chosen);
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    CTestDriver::SetFileDialogHold(false);
    EXPECT_FALSE(Pumped(cancelled));
    // No dialog is waiting any more, so there is nothing to answer and the call says so.
    EXPECT_FALSE(CTestDriver::AnswerFileDialog(CFileDialogAnswer::Cancel()));
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(FileDialogs, TheProgramsEndCancelsAHeldDialogAndEveryDialogShownWhileItLasts) {
    // The error code is kept per thread, so it has to be read on the thread that ran the dialog
    // and handed back with the result.
    struct Ended {
        BOOL ok;
        DWORD error;
    };
    auto save = [this] {
        Request request(Root());
        BOOL ok = GetSaveFileNameW(&request.ofn);
        return Ended{ok, CommDlgExtendedError()};
    };
    CTestDriver::SetFileDialogHold(true);
    auto held = std::async(std::launch::async, save);
    ASSERT_TRUE(CTestDriver::WaitForHeldFileDialog());
    Corv::Platform::EndFileDialogs(true);
    // The time limit turns a dialog that does not end into a failed check. The outcome is stored
    // before the hold is lifted, because lifting it cancels the dialog as well.
    bool prompt = held.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    CTestDriver::SetFileDialogHold(false);  // a cancel, if the end did not give one
    EXPECT_TRUE(prompt) << "the held dialog waited on";
    // A plain get() is enough here: the request has no owner, so no window of this thread has to
    // be served.
    Ended first = held.get();
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error, 0u);  // a cancel
    // While the end lasts a dialog cancels at once, held or scripted, and leaves the scripted
    // answers to the dialogs after the end.
    CTestDriver::ScriptFileDialogAnswers({CFileDialogAnswer::Path(L"kept.txt")});
    // Runs on this thread and returns at once. The scripted "kept.txt" is still there for the
    // dialog after the end.
    Ended meanwhile = save();
    EXPECT_FALSE(meanwhile.ok);
    EXPECT_EQ(meanwhile.error, 0u);
    Corv::Platform::EndFileDialogs(false);
    Request after(Root());
    EXPECT_TRUE(GetSaveFileNameW(&after.ofn));
    EXPECT_EQ(std::wstring(after.path), In(L"kept.txt"));
    auto records = CTestDriver::FileDialogs();
    ASSERT_EQ(records.size(), 3u);
    // The first two records are the held dialog and the one tried during the end. Both are closed
    // with nothing chosen and no path.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(records[i].open || records[i].chosen) << i;
        EXPECT_EQ(records[i].path, L"") << i;
    }
}

}  // namespace
