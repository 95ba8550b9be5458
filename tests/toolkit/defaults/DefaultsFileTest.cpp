// The defaults file: the search order over real files, the switch that disables it, what a text
// sets (and what it leaves), embedded and file images, the order in which a new window takes the
// settings, disabling and renaming the file later, and the printed search paths.
#include "toolkit/DefaultsFile.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/console/ConsoleCapture.h"
#include "toolkit/AutoUpdatePeriod.h"
#include "toolkit/Corvane.h"

using namespace Corv;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Creates the missing parent directories first, so a test can name "added/CorvDefaults.ini"
// directly. The stream is a temporary that closes at the end of its statement, so the bytes are on
// disk when the function returns. The string may hold NUL bytes, and they are written as they are.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Resolves symbolic links so that an expected path can be compared with one reported by the
// system, which is already resolved. A path that cannot be resolved comes back unchanged.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// A directory of its own under /tmp, removed at the end.
struct TempDir {
    TempDir() {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/corv-defaults-XXXXXX";
        root = mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(root); }
    // Returns a string rather than a path, so the result can be joined to ini text or passed on
    // with c_str(). Such a pointer is valid only until the end of the full expression that made
    // it.
    std::string operator/(const std::string& name) const { return (root / name).string(); }
    fs::path root;
};

// The toolkit's existence as the test stores see it, and the periods they hand on.
bool storeSeesToolkit = true;
// Shared by all the stores made with TestHooks. A test that compares its content has to clear it
// first.
std::vector<int32_t> periodsHandedOn;
// Both lambdas work on the globals at the moment they are called. Flipping storeSeesToolkit
// therefore also changes what a store built earlier sees, which NamingAFileLater relies on.
CDefaultsFile::Hooks TestHooks() {
    return {[] { return storeSeesToolkit; }, [](int32_t ms) { periodsHandedOn.push_back(ms); }};
}

// A bottom-up 24-bit BMP of one colour.
Bytes Bmp(int width, int height, RgbColor color) {
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets (15 + 3)
    // & ~3 = 16; a width of 4 needs 12 and stays at 12.
    int stride = (width * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header. A 4 by 3 image thus takes
    // 54 + 12 * 3 = 90 bytes.
    int size = 54 + stride * height;
    Bytes b(static_cast<size_t>(size), 0);
    auto put32 = [&](int at, uint32_t v) {
        // BMP fields are little-endian, so the lowest byte goes first, whatever the byte order of
        // the machine.
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up. With a single colour
    // the row order does not show in the pixels.
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &b[static_cast<size_t>(54 + y * stride + x * 3)];
            // BMP stores a pixel as blue, green, red. PixelOf reads the decoded bitmap in the same
            // byte order.
            p[0] = static_cast<uint8_t>(color.b);
            p[1] = static_cast<uint8_t>(color.g);
            p[2] = static_cast<uint8_t>(color.r);
        }
    }
    return b;
}

// Encodes a surface that nothing was drawn on, since the tests look at the size of the result and
// not at its colour.
Bytes Png(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    Bytes out;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo may deliver the stream in several pieces, so each piece is appended to the
            // vector that the closure points to.
            static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(surface);
    return out;
}

// Compresses a uniform grey picture in memory with libjpeg, using one row buffer for all the
// scanlines.
Bytes Jpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which already reports its
    // own errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and enlarges it as
    // needed. The caller then owns it, hence the free() below.
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Chooses its settings from in_color_space, so the colour space has to be set before this
    // call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 128);
    // The library advances next_scanline with each row written, and that ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The final address and size reach the two variables only when compression finishes, so the
    // copy into the vector has to come after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(memory, memory + size);
    free(memory);
    return out;
}

// Data volumes as the file stores them: the directory, then each volume's 6-bit quoted lines.
std::string Volumes(const std::vector<std::pair<std::string, Bytes>>& volumes) {
    // Builds both sections side by side, so that each directory entry matches a block of data.
    // Callers put their plain key lines in front of the result, so these do not end up below a
    // section header.
    std::string directory = "[$VolumeDirectory]\n";
    std::string data = "[$VolumeData]\n";
    for (const auto& [name, bytes] : volumes) {
        std::string encoded = "\"";
        int column = 0;
        // Writes one 6-bit value as a character from 32 to 95. Two characters in that range, the
        // quote (value 2) and the backslash (value 60), would upset the quoted string and get a
        // backslash in front. The column counts values, not characters, so an escape does not
        // shorten a line.
        auto put = [&](int v) {
            char c = static_cast<char>(v + 32);
            if (c == '"' || c == '\\') encoded += '\\';
            encoded += c;
            if (++column % 64 == 0) encoded += "\"\n\"";  // long volumes go on over several lines
        };
        // Three bytes become four values. The first bytes of a 90-byte BMP are 0x42, 0x4D, 0x5A;
        // they give 16, 36, 53, 26 and are written as 0DU:. At the end of the data missing bytes
        // count as 0, and the length in the directory tells how many are real.
        for (size_t i = 0; i < bytes.size(); i += 3) {
            int b0 = bytes[i];
            int b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            int b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
            put(b0 >> 2);
            put(((b0 & 3) << 4) | (b1 >> 4));
            put(((b1 & 15) << 2) | (b2 >> 6));
            put(b2 & 63);
        }
        // The checksum is the plain sum of the bytes, cut to 31 bits so that it also fits a signed
        // 32-bit integer.
        uint32_t sum = 0;
        for (uint8_t b : bytes) sum += b;
        directory +=
            name + "," + std::to_string(bytes.size()) + "," + std::to_string(sum & 0x7FFFFFFF) + "\n";
        data += "[$" + name + "]\n" + encoded + "\"\n";
    }
    return directory + data;
}

// Looks at the first pixel alone, which is enough for the one-colour images made by Bmp. The
// bitmap must hold pixels.
RgbColor PixelOf(const CBitmap& bitmap) {
    const uint8_t* p = bitmap.pixels;
    return {p[2], p[1], p[0]};
}

// A store with one text applied.
std::unique_ptr<CDefaultsFile> Applied(const TempDir& dir, const std::string& text) {
    // Loads the file directly, without a search, so neither the environment nor the current
    // directory plays a part. The text stays in the directory as applied.ini, and another call
    // with the same directory overwrites it.
    auto store = std::make_unique<CDefaultsFile>(TestHooks());
    WriteFile(dir / "applied.ini", text);
    EXPECT_TRUE(store->LoadDefaultsFile((dir / "applied.ini").c_str()));
    store->ApplyDefaults();
    return store;
}

// The toolkit starts once for the whole program, with "CorvDefaults" naming a file: its start-up
// searches and applies it.
class ToolkitWithDefaults : public ::testing::Environment {
public:
    void SetUp() override {
        WriteFile(dir / "startup.ini",
                  "FileType=Defaults\nWindowTitle=\"From the environment\"\nWinUpdateTimerMs=500\n");
        // Must be set before Create(), because the search takes place during start-up.
        setenv(CDefaultsFile::kPathVariable, (dir / "startup.ini").c_str(), 1);
        // A disabling switch inherited from the calling shell would suppress the search and make
        // the start-up test fail.
        unsetenv(CDefaultsFile::kDisableVariable);
        CCorvane::Create();
        // Removed again so that the later tests, which share this process environment, do not find
        // the variable set.
        unsetenv(CDefaultsFile::kPathVariable);
    }
    // GoogleTest owns the registered environment and deletes it at the end of the program, so the
    // directory is there for the whole run.
    TempDir dir;
};
::testing::Environment* const toolkit = ::testing::AddGlobalTestEnvironment(new ToolkitWithDefaults);

}  // namespace

// Checks the store of the process itself, filled during SetUp, where the other tests build stores
// of their own.
TEST(DefaultsFile, StartUpSearchesAndApplies) {
    ASSERT_TRUE(CCorvane::IsReady());
    CDefaultsFile& process = CDefaultsFile::Process();
    EXPECT_TRUE(process.HasText());
    WindowDefaults window = process.GetWindowDefaults();
    EXPECT_TRUE(window.titleSet);
    EXPECT_STREQ(window.title.GetText(), "From the environment");
    EXPECT_EQ(process.FileUpdatePeriod(), 500);
    // The period is held in two places: the store remembers what the file said, and the toolkit's
    // timer setting has received it. Both must show 500.
    EXPECT_EQ(GetAutoUpdatePeriod(), 500);
}

TEST(DefaultsFile, SearchOrderFirstHitWins) {
    TempDir dir;
    // Writes a small defaults file whose title names its origin, so a loaded title tells which
    // place won. Returns the full path.
    auto file = [&](const std::string& name, const std::string& title) {
        WriteFile(dir / name, "FileType=Defaults\nWindowTitle=" + title + "\n");
        return dir / name;
    };
    const std::string explicitFile = file("explicit.ini", "Explicit");
    const std::string envFile = file("env.ini", "Env");
    file("added/CorvDefaults.ini", "Added");
    file("cwd/CorvDefaults.ini", "Current");
    file("exe/CorvDefaults.ini", "Module");
    WriteFile(dir / "empty.ini", "");
    // The length of 28 is given because a plain literal would end at its leading NUL and produce
    // an empty file, which is a different case.
    WriteFile(dir / "nul.ini", std::string("\0FileType=x\nWindowTitle=Nul\n", 28));
    fs::create_directories(dir / "nothing");

    struct Case {
        const char* label;
        // The fields are, in order, explicit file, added directory, path variable, disabling
        // switch, current directory and module directory. This is not the search order: the
        // variable is tried before the added directory, as the case with the missing explicit file
        // shows, where env.ini wins although added/CorvDefaults.ini exists.
        DefaultsSearchPlaces places;
        std::string loaded;  // "" when nothing is loaded
        const char* title;
    } cases[] = {
        {"all five",
         {explicitFile, dir / "added", envFile, std::nullopt, dir / "cwd", dir / "exe"},
         explicitFile,
         "Explicit"},
        {"explicit file missing",
         {dir / "nosuch.ini", dir / "added", envFile, std::nullopt, dir / "cwd", dir / "exe"},
         envFile,
         "Env"},
        {"variable empty",
         {"", dir / "added", "", std::nullopt, dir / "cwd", dir / "exe"},
         dir / "added/CorvDefaults.ini",
         "Added"},
        {"variable names an empty file",
         {"", dir / "added", dir / "empty.ini", std::nullopt, dir / "cwd", ""},
         dir / "added/CorvDefaults.ini",
         "Added"},
        {"variable names a text starting with NUL",
         {"", "", dir / "nul.ini", std::nullopt, dir / "cwd", ""},
         dir / "cwd/CorvDefaults.ini",
         "Current"},
        {"variable names a directory",
         {"", "", dir / "cwd", std::nullopt, dir / "cwd", ""},
         dir / "cwd/CorvDefaults.ini",
         "Current"},
        {"current directory",
         {"", "", std::nullopt, std::nullopt, dir / "cwd", dir / "exe"},
         dir / "cwd/CorvDefaults.ini",
         "Current"},
        {"module directory",
         {"", "", std::nullopt, std::nullopt, dir / "nothing", dir / "exe"},
         dir / "exe/CorvDefaults.ini",
         "Module"},
        {"module directory with a trailing slash",
         {"", "", std::nullopt, std::nullopt, "", dir / "exe/"},
         dir / "exe/CorvDefaults.ini",
         "Module"},
        {"nothing anywhere",
         {"", "", std::nullopt, std::nullopt, dir / "nothing", dir / "nothing"},
         "",
         nullptr},
        {"switched off", {explicitFile, "", envFile, " TRUE ", dir / "cwd", dir / "exe"}, "", nullptr},
        {"not switched off by yes", {"", "", envFile, "yes", "", ""}, envFile, "Env"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh store, because a text that is already loaded survives a later
        // search and would hide the result.
        CDefaultsFile store(TestHooks());
        // The search returns the path it loaded from. A candidate that is missing, empty, a
        // directory or starts with NUL does not end the search; the next place is tried. The
        // switch stops all of it, even for an explicit file.
        EXPECT_EQ(store.SearchDefaults(c.places), c.loaded) << c.label;
        EXPECT_EQ(store.HasText(), !c.loaded.empty()) << c.label;
        WindowDefaults window = store.GetWindowDefaults();
        EXPECT_EQ(window.titleSet, c.title != nullptr) << c.label;
        if (c.title != nullptr) {
            EXPECT_STREQ(window.title.GetText(), c.title) << c.label;
        }
    }

    // The module directory is not tried again when it is the current directory.
    DefaultsSearchPlaces same{"", "", std::nullopt, std::nullopt, dir / "cwd", dir / "cwd"};
    EXPECT_EQ(CDefaultsFile::CandidatePaths(same), std::vector<std::string>{dir / "cwd/CorvDefaults.ini"});

    // A text once loaded is kept by later searches, which apply it again.
    CDefaultsFile store(TestHooks());
    store.SearchDefaults(cases[0].places);
    // On a fresh store the same places load the file in the current directory. Here the result is
    // empty because this call loaded nothing, although the store still holds the first text.
    EXPECT_EQ(store.SearchDefaults(cases[6].places), "");
    EXPECT_STREQ(store.GetWindowDefaults().title.GetText(), "Explicit");
}

TEST(DefaultsFile, DisablingSwitchSpellings) {
    struct Case {
        std::optional<std::string> value;
        bool off;
    } cases[] = {
        {"true", true},     {" TRUE ", true}, {"TrUe\t", true}, {"t r u e", true}, {"untrue", true},
        {"true-ish", true}, {"yes", false},   {"1", false},     {"", false},       {std::nullopt, false},
    };
    // The switch looks for "true" anywhere in the value, ignoring case and blanks, so "t r u e"
    // and "untrue" both count. Other ways of saying yes, such as "1", do not, and neither does an
    // empty or unset variable.
    for (const Case& c : cases)
        EXPECT_EQ(CDefaultsFile::SwitchedOff(c.value), c.off) << c.value.value_or("<unset>");
}

// Changes the current directory and two environment variables, which belong to the whole process,
// so all of them are put back before the end.
TEST(DefaultsFile, GathersTheProcessPlaces) {
    TempDir dir;
    std::string savedCwd = fs::current_path();
    ASSERT_EQ(chdir(dir.root.c_str()), 0);
    setenv(CDefaultsFile::kPathVariable, std::string(3000, 'a').c_str(), 1);
    setenv(CDefaultsFile::kDisableVariable, "nope", 1);

    CDefaultsFile store(TestHooks());
    DefaultsSearchPlaces places = store.GatherSearchPlaces();
    // A long variable is cut and not rejected: 3000 characters go in and the first 2047 come out.
    EXPECT_EQ(places.pathVariable, std::string(2047, 'a'));
    EXPECT_EQ(places.disableVariable, "nope");
    // The system reports the current directory with links resolved, so the expected path is
    // resolved as well; /tmp itself may be a link.
    EXPECT_EQ(places.currentDirectory, RealPath(dir.root));
    EXPECT_EQ(places.moduleDirectory, RealPath(CORV_TEST_BINARY_DIR));
    EXPECT_EQ(places.explicitFile, "");
    EXPECT_EQ(places.addedDirectory, "");

    unsetenv(CDefaultsFile::kPathVariable);
    unsetenv(CDefaultsFile::kDisableVariable);
    places = store.GatherSearchPlaces();
    // An unset variable is reported as no value at all, which keeps it apart from one that is set
    // but empty.
    EXPECT_FALSE(places.pathVariable.has_value());
    EXPECT_FALSE(places.disableVariable.has_value());
    // Has to happen before TempDir removes the directory. Otherwise the process would be left in a
    // deleted directory, and later calls to current_path() would fail.
    ASSERT_EQ(chdir(savedCwd.c_str()), 0);
}

TEST(DefaultsFile, LoadingRefusesWhatHoldsNoText) {
    TempDir dir;
    WriteFile(dir / "empty.ini", "");
    WriteFile(dir / "nul.ini", std::string("\0FileType=x", 11));
    WriteFile(dir / "cut.ini", std::string("FileType=x\nWindowTitle=Kept\0\nDevWindowYOffset=9\n", 46));
    CDefaultsFile store(TestHooks());
    // The cast gives the three list elements one common type; a bare nullptr beside string
    // literals would not compile here.
    for (const char* path : {static_cast<const char*>(nullptr), "", "/nonexistent/x.ini"}) {
        EXPECT_FALSE(store.LoadDefaultsFile(path));
    }
    EXPECT_FALSE(store.LoadDefaultsFile((dir / "empty.ini").c_str()));
    EXPECT_FALSE(store.LoadDefaultsFile((dir / "nul.ini").c_str()));
    // A directory can exist under the given name and still hold no text, so it is refused like a
    // missing file.
    EXPECT_FALSE(store.LoadDefaultsFile(dir.root.c_str()));
    // A refused load leaves no trace, so after all these attempts the store is still empty.
    EXPECT_FALSE(store.HasText());
    store.ApplyDefaults();  // nothing to apply
    EXPECT_FALSE(store.GetWindowDefaults().titleSet);

    ASSERT_TRUE(store.LoadDefaultsFile((dir / "cut.ini").c_str()));
    store.ApplyDefaults();
    EXPECT_STREQ(store.GetWindowDefaults().title.GetText(), "Kept");
    EXPECT_FALSE(store.GetDevWindowDefaults().offsetSet);  // after the NUL
}

TEST(DefaultsFile, WhatATextSets) {
    TempDir dir;
    struct Case {
        const char* text;
        // The third argument is the update period from the file, empty when the file gave no
        // usable one. As the cases show, 5 and 20000 are taken as they stand, while 0, negative
        // numbers and words count as not given.
        std::function<void(const WindowDefaults&, const DevWindowDefaults&, std::optional<int32_t>)> check;
    } cases[] = {
        {"RadialCls=",
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             EXPECT_TRUE(w.radialSet);
             EXPECT_EQ(w.radialColors.colour1, (RgbColor{22, 44, 133}));  // 10 % lighter than (20,40,121)
             EXPECT_EQ(w.radialColors.colour2, (RgbColor{14, 28, 84}));   // 30 % darker
             EXPECT_FALSE(w.clsSet);
         }},
        {"Cls=",
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             // An empty Cls= sets nothing, unlike an empty RadialCls=, which falls back on its
             // built-in colours.
             EXPECT_FALSE(w.clsSet);
             EXPECT_FALSE(w.radialSet);
         }},
        {"Cls = {255, 0, 0} , {0, 0, 255}",
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             EXPECT_TRUE(w.clsSet);
             EXPECT_EQ(w.clsColors.colour1, (RgbColor{255, 0, 0}));
             EXPECT_EQ(w.clsColors.colour2, (RgbColor{0, 0, 255}));
         }},
        {"WinGradient=0,0,0,0\nWinPenGradient=1,2,3",
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             EXPECT_TRUE(w.gradientSet);
             // Four zeros are a valid rectangle and count as set; when applied to a window they
             // mean the whole window. Three numbers, as for the pen gradient here, are too few and
             // set nothing.
             EXPECT_EQ(w.gradient, (SettingsRect{0, 0, 0, 0}));
             EXPECT_FALSE(w.penGradientSet);
         }},
        {"WindowTitle=\"  My   Title \"",
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             EXPECT_TRUE(w.titleSet);
             // Blanks at both ends are removed and each inner run shrinks to one, even inside
             // quotes.
             EXPECT_STREQ(w.title.GetText(), "My Title");
         }},
        {"DevWindowYOffset=40\nDevWindowDrawBar=no",
         [](const WindowDefaults&, const DevWindowDefaults& d, auto) {
             EXPECT_TRUE(d.offsetSet);
             EXPECT_EQ(d.yOffset, 40);
             EXPECT_FALSE(d.drawBar);
         }},
        {"Other=1",
         [](const WindowDefaults& w, const DevWindowDefaults& d, std::optional<int32_t> period) {
             EXPECT_FALSE(w.clsSet || w.radialSet || w.gradientSet || w.penGradientSet || w.titleSet);
             EXPECT_FALSE(d.offsetSet);
             // The bar is on unless the text says otherwise, so a file that does not mention it
             // leaves it drawn.
             EXPECT_TRUE(d.drawBar);
             EXPECT_FALSE(period.has_value());
         }},
        {"WinUpdateTimerMs=5", [](auto&, auto&, std::optional<int32_t> period) { EXPECT_EQ(period, 5); }},
        {"WinUpdateTimerMs=20000",
         [](auto&, auto&, std::optional<int32_t> period) { EXPECT_EQ(period, 20000); }},
        {"WinUpdateTimerMs=0", [](auto&, auto&, std::optional<int32_t> period) { EXPECT_FALSE(period); }},
        {"WinUpdateTimerMs=-3", [](auto&, auto&, std::optional<int32_t> period) { EXPECT_FALSE(period); }},
        {"WinUpdateTimerMs=abc", [](auto&, auto&, std::optional<int32_t> period) { EXPECT_FALSE(period); }},
        {"DisableInit=yes\nCls={1,2,3}\nWinUpdateTimerMs=50",
         [](const WindowDefaults& w, const DevWindowDefaults& d, std::optional<int32_t> period) {
             EXPECT_FALSE(w.clsSet);
             EXPECT_FALSE(d.drawBar);  // not even the bar is read
             EXPECT_FALSE(period);
         }},
        {"WindowTitle=\"bad\x01\"\nCls={1,2,3}",  // the reader refuses the text
         [](const WindowDefaults& w, const DevWindowDefaults&, auto) {
             // One control character in a value discards the whole text, so even the well-formed
             // Cls line after it has no effect.
             EXPECT_FALSE(w.clsSet);
             EXPECT_FALSE(w.titleSet);
         }},
    };
    for (const Case& c : cases) {
        // The list is global and still holds the periods of the case before, which would spoil the
        // comparison at the end of the loop.
        periodsHandedOn.clear();
        auto store = Applied(dir, std::string("FileType=Defaults\n") + c.text);
        SCOPED_TRACE(c.text);
        std::optional<int32_t> period = store->FileUpdatePeriod();
        c.check(store->GetWindowDefaults(), store->GetDevWindowDefaults(), period);
        // The period goes on to the timer only when the file gave one.
        EXPECT_EQ(periodsHandedOn, period ? std::vector<int32_t>{*period} : std::vector<int32_t>{});
    }
}

TEST(DefaultsFile, ImagesFromFilesAndVolumes) {
    TempDir dir;
    // The two images differ in width as well as in colour, so the width alone tells whether the
    // volume (4) or the file (5) was used.
    const Bytes red = Bmp(4, 3, {255, 0, 0});
    const Bytes blue = Bmp(5, 2, {0, 0, 255});
    WriteFile(dir / "blue.bmp", std::string(blue.begin(), blue.end()));
    const std::string blueFile = "\"" + (dir / "blue.bmp") + "\"";
    struct Case {
        std::string text;
        // A volume counts only when the text also gives its size and that size matches the image.
        // It then wins over a named file; with a wrong size such as 9,9 the file is used, and
        // without a file there is no bitmap.
        int width;  // 0: no bitmap
        RgbColor color;
    } cases[] = {
        {"ClsBitmapSize=4,3\n" + Volumes({{"ClsBitmap", red}}), 4, {255, 0, 0}},
        {"ClsBitmapSize=4,4\n" + Volumes({{"ClsBitmap", red}}), 0, {}},
        {Volumes({{"ClsBitmap", red}}), 0, {}},  // no size given
        {"ClsBitmap=" + blueFile, 5, {0, 0, 255}},
        {"ClsBitmap=" + blueFile + "\nClsBitmapSize=4,3\n" + Volumes({{"ClsBitmap", red}}), 4, {255, 0, 0}},
        {"ClsBitmap=" + blueFile + "\nClsBitmapSize=9,9\n" + Volumes({{"ClsBitmap", red}}), 5, {0, 0, 255}},
        {"ClsBitmap=\"/nonexistent.bmp\"", 0, {}},
    };
    for (const Case& c : cases) {
        auto store = Applied(dir, "FileType=Defaults\n" + c.text);
        std::shared_ptr<const CBitmap> bitmap = store->GetWindowDefaults().clsBitmap;
        // Cut to 60 characters because the encoded volumes would flood the failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        ASSERT_EQ(bitmap != nullptr, c.width != 0);
        if (bitmap == nullptr) continue;
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(PixelOf(*bitmap), c.color);
    }

    // The dev panel's bitmap comes the same way; a later text without images keeps both bitmaps
    // while the flags it does not set are cleared.
    auto store =
        Applied(dir, "FileType=x\nDevWindowBitmap=" + blueFile + "\nWindowTitle=T\nDevWindowYOffset=3\n");
    ASSERT_NE(store->GetDevWindowDefaults().bitmap, nullptr);
    EXPECT_EQ(store->GetDevWindowDefaults().bitmap->width, 5);
    WriteFile(dir / "second.ini", "FileType=x\nOther=1\n");
    ASSERT_TRUE(store->LoadDefaultsFile((dir / "second.ini").c_str()));
    // Applying starts by resetting the flags, but a bitmap is replaced only when the new text
    // brings one.
    store->ApplyDefaults();
    EXPECT_NE(store->GetDevWindowDefaults().bitmap, nullptr);
    EXPECT_FALSE(store->GetWindowDefaults().titleSet);
    EXPECT_FALSE(store->GetDevWindowDefaults().offsetSet);
}

TEST(DefaultsFile, ReadImageDataCodes) {
    Bytes bmp = Bmp(3, 2, {1, 2, 3});
    // One byte short of the 56 used for the GIF below. The bytes are a genuine BMP start, so code
    // 5 shows that the length is checked before the format.
    Bytes header55(bmp.begin(), bmp.begin() + 55);
    Bytes gif(56, 0);
    std::copy_n("GIF89a", 6, gif.begin());
    // A correct signature followed by nonsense: the format is recognised and decoding then fails,
    // which gives code 7 and not code 4.
    Bytes badBmp(56, 0xAB);
    badBmp[0] = 'B';
    badBmp[1] = 'M';
    Bytes png = Png(7, 5);
    Bytes badPng = png;
    // Keeps the PNG signature but drops the end of the stream, so the failure comes from the
    // decoder.
    badPng.resize(60);
    Bytes jpeg = Jpeg(9, 4);
    Bytes badJpeg(80, 0);
    badJpeg[0] = 0xFF, badJpeg[1] = 0xD8, badJpeg[2] = 0xFF;
    struct Case {
        const char* label;
        const Bytes* bytes;
        // Kept apart from the vector so that a null pointer can be paired with a length of 100,
        // and valid data with a length of 0. Both give code 6.
        size_t length;
        int error;
        int width;
    } cases[] = {
        {"null", nullptr, 100, 6, 0},
        {"empty", &bmp, 0, 6, 0},
        {"55 bytes of a BMP", &header55, 55, 5, 0},
        {"GIF", &gif, 56, 4, 0},
        {"damaged BMP", &badBmp, 56, 7, 0},
        {"BMP", &bmp, bmp.size(), 0, 3},
        {"PNG", &png, png.size(), 0, 7},
        {"cut PNG", &badPng, badPng.size(), 7, 0},
        {"JPEG", &jpeg, jpeg.size(), 0, 9},
        {"damaged JPEG", &badJpeg, badJpeg.size(), 7, 0},
    };
    for (const Case& c : cases) {
        // Starts with a value that is no result code, so a call that forgets to set the error is
        // noticed.
        int error = -1;
        CBitmap image = CDefaultsFile::ReadImageData(c.bytes ? c.bytes->data() : nullptr, c.length, &error);
        EXPECT_EQ(error, c.error) << c.label;
        // The last error is updated on success too, so it goes back to 0 and does not keep the
        // code of an earlier failure.
        EXPECT_EQ(CDefaultsFile::LastImageError(), c.error) << c.label;
        EXPECT_EQ(image.width, c.width) << c.label;
        EXPECT_EQ(image.isInvalid(), c.width == 0) << c.label;
    }

    int error = -1;
    EXPECT_TRUE(CDefaultsFile::ReadImageFile("", &error).isInvalid());
    // Files add two codes of their own: 1 for an empty name and 2 for a file that cannot be
    // opened.
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(CDefaultsFile::ReadImageFile("/nonexistent.png", &error).isInvalid());
    EXPECT_EQ(error, 2);
    // A name in braces that matches no file on disk, yet yields a 32 by 32 picture.
    CBitmap icon = CDefaultsFile::ReadImageFile("{CorvIcon}", &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
}

namespace {

// Turns each call into one line of text. Comparing the whole list then checks the arguments, the
// order, and that no further call was made.
class RecordingWindow : public CDefaultsWindowTarget {
public:
    void FitToDesktop() override { calls.push_back("fit"); }
    void ClearToDefaultBackground() override { calls.push_back("clear"); }
    void SetClsBitmap(const CBitmap& bitmap) override {
        calls.push_back("bitmap " + std::to_string(bitmap.width));
    }
    void Cls(const RgbColor& first, const RgbColor& second) override {
        calls.push_back("cls " + Text(first) + " " + Text(second));
    }
    void ClsRadial(const RgbColor& centre, const RgbColor& edge) override {
        calls.push_back("radial " + Text(centre) + " " + Text(edge));
    }
    void SetGradientRect(const SettingsRect* rect) override { calls.push_back("gradient " + Text(rect)); }
    void SetPenGradientRect(const SettingsRect* rect) override {
        calls.push_back("pen gradient " + Text(rect));
    }
    void SetTitle(const char* title) override { calls.push_back(std::string("title ") + title); }
    void Show(bool visible) override { calls.push_back(visible ? "show" : "stay hidden"); }

    static std::string Text(const RgbColor& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    static std::string Text(const SettingsRect* r) {
        // A null rectangle is how the store asks for a gradient over the whole window, so it gets
        // wording of its own.
        if (r == nullptr) return "whole window";
        return std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->width) + "," +
               std::to_string(r->height);
    }
    std::vector<std::string> calls;
};

class RecordingPanel : public CDefaultsDevTarget {
public:
    void SetBgBitmap(const CBitmap& bitmap, bool drawBar) override {
        // The bar has no call of its own; it travels with the bitmap, so the flag is recorded in
        // the same line.
        calls.push_back("bitmap " + std::to_string(bitmap.width) + (drawBar ? " with bar" : ""));
    }
    void SetNextY(int32_t y) override { calls.push_back("next y " + std::to_string(y)); }
    std::vector<std::string> calls;
};

}  // namespace

TEST(DefaultsFile, NewWindowsTakeTheSettingsInOrder) {
    TempDir dir;
    using Calls = std::vector<std::string>;
    auto store = Applied(
        dir,
        std::string("FileType=x\nClsBitmapSize=4,3\nCls={1,2,3}\nRadialCls={10,20,30},{40,50,60}\n"
                    "WinGradient=0,0,0,0\nWinPenGradient=1,2,3,4\nWindowTitle=T\nDevWindowYOffset=12\n") +
            "DevBitmapSize=6,1\n" +
            Volumes({{"ClsBitmap", Bmp(4, 3, {9, 9, 9})}, {"DevBitmap", Bmp(6, 1, {1, 1, 1})}}));
    RecordingWindow window;
    // The window is fitted and cleared first, then painted, and shown last, so its contents are in
    // place before it becomes visible. A single Cls colour passes -1,-1,-1 as the second, and
    // WinGradient=0,0,0,0 arrives as a null rectangle.
    store->ApplyWindowDefaults(window, false);
    EXPECT_EQ(window.calls,
              (Calls{"fit", "clear", "bitmap 4", "cls 1,2,3 -1,-1,-1", "radial 10,20,30 40,50,60",
                     "gradient whole window", "pen gradient 1,2,3,4", "title T", "show"}));
    RecordingPanel panel;
    store->ApplyDevWindowDefaults(panel);
    EXPECT_EQ(panel.calls, (Calls{"bitmap 6 with bar", "next y 12"}));

    CDefaultsFile empty(TestHooks());
    RecordingWindow plain;
    // Even without any settings the window is fitted and cleared. The second argument asks for it
    // to stay hidden, and Show is called in that case too, with false.
    empty.ApplyWindowDefaults(plain, true);
    EXPECT_EQ(plain.calls, (Calls{"fit", "clear", "stay hidden"}));
    RecordingPanel plainPanel;
    empty.ApplyDevWindowDefaults(plainPanel);
    EXPECT_TRUE(plainPanel.calls.empty());
}

TEST(DefaultsFile, DisablingForgetsTheSettingsButNotThePeriod) {
    TempDir dir;
    // DisableDefaults acts differently depending on this flag, so the test sets the state it
    // needs.
    storeSeesToolkit = true;
    auto store =
        Applied(dir, std::string("FileType=x\nWindowTitle=T\nCls={1,2,3}\nDevWindowYOffset=4\n"
                                 "WinUpdateTimerMs=300\nClsBitmapSize=4,3\nDevBitmapSize=4,3\n") +
                         Volumes({{"ClsBitmap", Bmp(4, 3, {1, 1, 1})}, {"DevBitmap", Bmp(4, 3, {2, 2, 2})}}));
    ASSERT_NE(store->GetWindowDefaults().clsBitmap, nullptr);
    ASSERT_NE(store->GetDevWindowDefaults().bitmap, nullptr);
    store->DisableDefaults();
    EXPECT_TRUE(store->IsDisabled());
    WindowDefaults window = store->GetWindowDefaults();
    DevWindowDefaults dev = store->GetDevWindowDefaults();
    EXPECT_FALSE(window.titleSet || window.clsSet);
    EXPECT_STREQ(window.title.GetText(), "");
    // Disabling switches the bar off as well; it does not go back to the default of a fresh text,
    // where it is on.
    EXPECT_FALSE(dev.offsetSet || dev.drawBar);
    EXPECT_EQ(window.clsBitmap, nullptr);
    EXPECT_EQ(dev.bitmap, nullptr);
    EXPECT_EQ(dev.yOffset, 0);
    EXPECT_EQ(store->FileUpdatePeriod(), 300);
    // The text itself stays loaded; only the settings read from it are dropped. A file named later
    // can therefore bring them back.
    EXPECT_TRUE(store->HasText());
    // A disabled store searches no more.
    DefaultsSearchPlaces places{dir / "applied.ini", "", std::nullopt, std::nullopt, "", ""};
    // applied.ini still exists and contains a title, so the empty result comes from the disabled
    // state and not from a missing file.
    EXPECT_EQ(store->SearchDefaults(places), "");
    EXPECT_FALSE(store->GetWindowDefaults().titleSet);

    // Before the toolkit runs, disabling only stops the search.
    storeSeesToolkit = false;
    auto early = Applied(dir, "FileType=x\nWindowTitle=T\n");
    early->DisableDefaults();
    EXPECT_TRUE(early->GetWindowDefaults().titleSet);
    // The flag is global, so the tests that follow need it back at true.
    storeSeesToolkit = true;
}

TEST(DefaultsFile, NamingAFileLater) {
    TempDir dir;
    WriteFile(dir / "first.ini", "FileType=x\nWindowTitle=First\n");
    WriteFile(dir / "second.ini", "FileType=x\nWindowTitle=Second\n");
    WriteFile(dir / "cwd/CorvDefaults.ini", "FileType=x\nWindowTitle=Current\n");

    // Before start-up the file is only remembered; the search then tries it first.
    storeSeesToolkit = false;
    CDefaultsFile store(TestHooks());
    // Null and empty names are accepted without effect, and the next call can still set a file.
    store.SetDefaultsFile(nullptr);
    store.SetDefaultsFile("");
    store.SetDefaultsFile((dir / "first.ini").c_str());
    EXPECT_FALSE(store.HasText());
    DefaultsSearchPlaces places = store.GatherSearchPlaces();
    EXPECT_EQ(places.explicitFile, dir / "first.ini");
    // Offers a competing file that does exist, so the result shows that the remembered file is
    // tried first.
    places.currentDirectory = dir / "cwd";
    storeSeesToolkit = true;
    EXPECT_EQ(store.SearchDefaults(places), dir / "first.ini");

    // Once running, a named file is loaded and applied at once; one that cannot be read applies
    // the text loaded before again; disabling does not stop it.
    store.SetDefaultsFile((dir / "second.ini").c_str());
    EXPECT_STREQ(store.GetWindowDefaults().title.GetText(), "Second");
    store.DisableDefaults();
    // Disabling has just cleared the title. The missing file loads nothing, but the earlier text
    // is applied again, and the title "Second" returns.
    store.SetDefaultsFile((dir / "missing.ini").c_str());
    EXPECT_TRUE(store.GetWindowDefaults().titleSet);
    EXPECT_STREQ(store.GetWindowDefaults().title.GetText(), "Second");
}

TEST(DefaultsFile, DisplaysTheSearchPaths) {
    // While the toolkit seems not to be running, SetDefaultsFile only remembers the name, so the
    // path used below need not exist.
    storeSeesToolkit = false;
    CDefaultsFile store(TestHooks());
    const std::string cwd = fs::current_path();
    const std::string module = RealPath(CORV_TEST_BINARY_DIR);
    // The capture has to exist before the paths are printed and be finished afterwards. The lambda
    // makes a new one for each call, so the second text does not contain the first.
    auto shown = [&] {
        ConsoleCapture capture(ConsoleCapture::Mode::kRedirected);
        store.DisplayDefaultPaths();
        return capture.Finish();
    };
    EXPECT_EQ(shown(),
              "--> Corvane Default Ini Search Paths, in order of search priority:\n\n"
              "    Explicit File = <no explicit directory set>\n"
              "    Added Dirs    = <no added directories set set>\n"
              "    Current Dir   = \"" +
                  cwd +
                  "\"\n"
                  "    Module Dir    = \"" +
                  module + "\"\n\n");
    store.SetDefaultsFile("/some/where.ini");
    EXPECT_NE(shown().find("    Explicit File = \"/some/where.ini\"\n"), std::string::npos);
    storeSeesToolkit = true;
}

TEST(DefaultsFile, TheFilesUpdatePeriodIsKeptUnclamped) {
    // The period belongs to the running toolkit, and the start-up test expects 500 there. It is
    // put back at the end so that the order of the tests does not matter.
    const int32_t saved = GetAutoUpdatePeriod();
    EXPECT_TRUE(SetAutoUpdatePeriodFromDefaults(5));  // the setter would store 22
    EXPECT_EQ(GetAutoUpdatePeriod(), 5);
    EXPECT_TRUE(SetAutoUpdatePeriodFromDefaults(20000));  // the setter would refuse it
    EXPECT_EQ(GetAutoUpdatePeriod(), 20000);
    // Zero is refused, and the return value says so; the period stored before stays in force.
    EXPECT_FALSE(SetAutoUpdatePeriodFromDefaults(0));
    EXPECT_EQ(GetAutoUpdatePeriod(), 20000);
    EXPECT_TRUE(SetAutoUpdatePeriodFromDefaults(saved));
}
