/*
 * Checks the error report, the bounds-checked array and the file readers by what a caller can see:
 * returned text, message boxes, exceptions and result codes. The test driver collects message
 * boxes in one list shared by the tests, so a test that counts them empties the list first. The
 * file tests write temporary files to disk and read them back by path.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/CoreServices.h"
#include "core/FatalError.h"
#include "core/MemBuffer.h"
#include "core/MemClass.h"
#include "platform/testing/TestDriver.h"
#include "platform/user/Messages.h"

using namespace Corv;
using Platform::CTestDriver;

namespace {

// Each wide character is cut to one char, so the result is right only for ASCII text such as these
// captions.
std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// A temporary file with the given contents, removed at the end of the test.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& contents) {
        // mkstemp overwrites the X characters in place, so the name must be a writable array and
        // can be copied to path only after the call.
        char name[] = "/tmp/core_memtest_XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        if (!contents.empty()) {
            EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
        }
        close(fd);
    }
    ~TempFile() { std::remove(path.c_str()); }
};

}  // namespace

TEST(FatalError, ShowsTheComposedReportInAnErrorBoxAndReturnsIt) {
    CTestDriver::ResetMessageBoxes();
    const CTextString report = ShowFatalError(nullptr, "m", "f", 7);
    EXPECT_STREQ(report.GetText(), "m\n\nFile: f\nLine: 7\n\nProgram execution will discontinue");
    const auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Narrow(boxes[0].caption), "Program Exception Error");
    EXPECT_EQ(Narrow(boxes[0].text), report.GetText());
    EXPECT_EQ(boxes[0].owner, nullptr);
    // The mask keeps only the icon bits of the type, so other flags do not affect the check.
    EXPECT_EQ(boxes[0].type & 0xF0u, MB_ICONERROR);

    // A title and a line number alone make no report; with message and file both null the fixed
    // text comes back.
    EXPECT_STREQ(ShowFatalError("T", nullptr, nullptr, 1).GetText(), "Empty Except Msg.");
    EXPECT_EQ(CTestDriver::MessageBoxes().size(), 1u);  // nothing shown for an empty report
}

TEST(MemClass, ReadingOutsideReportsAndThrows) {
    CTestDriver::ResetMessageBoxes();
    CMemClass<int> array;
    ASSERT_TRUE(array.Reallocate(3));
    array[2] = 5;
    EXPECT_EQ(array[2], 5);
    try {
        // After Reallocate(3) the valid indexes are 0 to 2, so 3 is the first one outside.
        array[3];
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Mem::[] Value out of range.\n\nValue = 3\nMax Size = 3"),
                  std::string::npos);
    }
    const auto boxes = CTestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Narrow(boxes[0].caption), "Mem Object Error");
    EXPECT_NE(Narrow(boxes[0].text).find("File: CMemClass\nLine: 485"), std::string::npos);

    CMemClass<int> empty;
    // An array without storage has no valid index, not even 0.
    EXPECT_THROW(empty[0], std::runtime_error);
    EXPECT_THROW(array[-1], std::runtime_error);

    // The engine's error report takes over once installed.
    static int reports = 0;
    GetCoreServices().formatErrorText = [](const char* title, const char* message, const char*, int) {
        ++reports;
        return std::string(title) + ": " + message;
    };
    EXPECT_THROW(empty[4], std::runtime_error);
    // The hook is shared by the whole process and must be cleared, or later tests would report
    // through it.
    GetCoreServices().formatErrorText = nullptr;
    EXPECT_EQ(reports, 1);
}

TEST(FileReaders, ReadWholeFileWithAndWithoutALimit) {
    const TempFile file(std::string(200, 'x'));
    int code = -1;
    MemBuffer limited = ReadWholeFile(file.path.c_str(), 100, &code);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(limited.data, nullptr);
    EXPECT_EQ(limited.size, 0);

    // A limit of 0 means no limit, while the limit of 100 above refused the 200 bytes outright
    // instead of cutting them.
    MemBuffer whole = ReadWholeFile(file.path.c_str(), 0, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(whole.size, 200);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole.data), 200), std::string(200, 'x'));
    FreeMemBuffer(whole);
    EXPECT_EQ(whole.data, nullptr);
    FreeMemBuffer(whole);  // safe twice

    const TempFile empty("");
    // The comma operator finishes the call before code is read for the comparison.
    EXPECT_EQ((ReadWholeFile(empty.path.c_str(), 0, &code), code), 2);
    EXPECT_EQ((ReadWholeFile("/nonexistent/file", 0, &code), code), 2);
    EXPECT_EQ((ReadWholeFile("/tmp", 0, &code), code), 2);  // a directory is no file to read
}

TEST(FileReaders, ReadFileToMemoryAddsATerminator) {
    const TempFile file("key=value");
    bool ok = false;
    MemBuffer text = ReadFileToMemory(file.path.c_str(), 1, &ok);
    ASSERT_TRUE(ok);
    // The size leaves out the terminator that the string comparison below relies on.
    EXPECT_EQ(text.size, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(text.data), "key=value");
    FreeMemBuffer(text);

    MemBuffer missing = ReadFileToMemory("/nonexistent/file", 1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(missing.data, nullptr);
}
