// The settings reader over texts: the required file type, comments and quoted texts, line ends of
// every kind, hidden sections, each typed getter, data volumes, and hostile input.
#include "toolkit/DefaultsReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Corv;

namespace {

using Bytes = std::vector<uint8_t>;

// Passes the length explicitly, so texts with NUL or random bytes reach the reader whole and it
// decides where they end.
int Load(CDefaultsReader& reader, const std::string& text) {
    return reader.Load(text.data(), text.size());
}

// The marker keeps a missing setting apart from one that is present but empty, which gives an
// empty string.
std::string Text(const CDefaultsReader& reader, const char* name) {
    std::optional<CTextString> value = reader.GetText(name);
    return value ? value->GetText() : "<absent>";
}

// The 6-bit form of bytes as the file stores it: four characters (value + 32) for three bytes, the
// last group cut short; '"' and '\' written with a backslash.
std::string Encode(const Bytes& bytes) {
    // The bytes 00 80 02 give the values 0, 8, 0 and 2, stored as blank, "(", blank and an escaped
    // quote.
    std::vector<int> values;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        int b0 = bytes[i];
        int b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        int b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        // Bytes past the end count as zero, but only values holding real bits are written: one
        // leftover byte gives two characters, two give three. The single byte 7 becomes the values
        // 1 and 48, stored as "!P".
        size_t left = bytes.size() - i;
        values.push_back(b0 >> 2);
        values.push_back(((b0 & 3) << 4) | (b1 >> 4));
        if (left >= 2) values.push_back(((b1 & 15) << 2) | (b2 >> 6));
        if (left >= 3) values.push_back(b2 & 63);
    }
    std::string out;
    for (int v : values) {
        // Values run from 0 to 63, so the characters run from 32 to 95 and none is a control
        // character, which the reader would refuse inside quotes.
        char c = static_cast<char>(v + 32);
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A plain sum of the bytes kept to 31 bits, so it is never negative: 00 80 02 gives 130.
int64_t Checksum(const Bytes& bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes) sum += b;
    return sum & 0x7FFFFFFF;
}

// Builds everything up to the data section; callers append the "[$name]" blocks. Each directory
// line must bring its own line end, or the data header would run on from the last entry.
std::string Directory(const std::string& lines) {
    return "FileType=Defaults\n[$VolumeDirectory]\n" + lines + "[$VolumeData]\n";
}

}  // namespace

TEST(DefaultsReader, FileTypeIsRequired) {
    // One reader is loaded again and again, so each Load must replace what the one before left
    // behind.
    CDefaultsReader reader;
    EXPECT_EQ(Load(reader, "filetype=x"), 0);
    EXPECT_EQ(reader.FileType(), "X");
    // The file type comes back in capitals, and the two blanks inside the quotes shrink to one.
    EXPECT_EQ(Load(reader, "FileType = \"corv  defaults\"\r\n"), 0);
    EXPECT_EQ(reader.FileType(), "CORV DEFAULTS");
    EXPECT_EQ(Load(reader, "FileType=\nA=1"), 0);  // present, although empty
    EXPECT_EQ(reader.FileType(), "");
    EXPECT_EQ(Load(reader, "File Type=x"), 0);  // blanks outside quotes are dropped everywhere
    EXPECT_EQ(reader.FileType(), "X");

    // Four ways to lack the tag: no text, other settings only, the name without "=", and the tag
    // inside a comment. After the failed load even A=1 must not be found, so a failure leaves no
    // settings behind.
    for (const char* text : {"", "A=1\nTitle=x", "FileType\nA=1", "// FileType=x\nA=1"}) {
        EXPECT_EQ(Load(reader, text), CDefaultsReader::kNoFileType) << text;
        EXPECT_EQ(reader.LastError(), "Required tag 'FileType' was not found.");
        EXPECT_EQ(Text(reader, "A"), "<absent>") << text;
        EXPECT_FALSE(reader.GetInt("A").has_value()) << text;
    }
}

// One text with every kind of line end, comments and quoted texts, read through each getter.
TEST(DefaultsReader, GettersOverMixedLineEnds) {
    // Lines end in CR LF, a lone LF or, after Flag2, a lone CR. If one kind were not recognised,
    // the next setting would become part of the value before it.
    const std::string text =
        "FileType = Defaults\r\n"
        "Flag1 = yes\n"
        "Flag2=OFF\r"
        "Flag3 = maybe\r\n"
        "FlagQuoted = \"true\"\n"
        "Num = -42abc\r\n"
        "Word = abc\n"
        "Big = 99999999999\n"
        "Pair = 10, 20\n"
        "HalfPair = 7\n"
        "BadPair = a,5\n"
        "Rect = 1,2, 3,4\n"
        "QuotedRect = \"5, 6, 7, 8\"\n"
        "Rect3 = 1,2,3\n"
        "Title = \"a  b\" // a comment\n"
        "Padded = \"  a  b  \"\n"
        "/* a block\n comment */ After=1\n"
        "Url = \"http://x//y\" /* not inside */\n"
        "Empty=\n"
        "Escaped = \"say \\\"hi\\\" \\\\ there\\n\"\n"
        "Tab = \"a\tb\"\n"
        "name=first\n\n\r\n"
        "NAME=second\n"
        "Prefix=1\n"
        "Open = \"no closing quote";
    CDefaultsReader reader;
    ASSERT_EQ(Load(reader, text), 0) << reader.LastError();

    // Names match without regard to case, here "flag1" against "Flag1".
    EXPECT_TRUE(reader.GetBool("flag1", false));
    EXPECT_FALSE(reader.GetBool("Flag2", true));
    EXPECT_TRUE(reader.GetBool("Flag3", true));  // another word keeps the default
    EXPECT_FALSE(reader.GetBool("Flag3", false));
    // The quotes count for a flag: a quoted "true" is not taken as true.
    EXPECT_FALSE(reader.GetBool("FlagQuoted", false));
    EXPECT_TRUE(reader.GetBool("Empty", true));
    EXPECT_TRUE(reader.GetBool("Missing", true));

    // Reading stops at the first character that is not a digit, so "-42abc" gives -42.
    EXPECT_EQ(reader.GetInt("Num"), -42);
    EXPECT_EQ(reader.GetInt("Word"), 0);  // present, no digits
    // 99999999999 does not fit in 32 bits and is held at 2147483647 instead of wrapping round.
    EXPECT_EQ(reader.GetInt("Big"), INT32_MAX);
    // The block comment before this setting spans a line end and is dropped whole, so the setting
    // still counts as the start of a line.
    EXPECT_EQ(reader.GetInt("After"), 1);
    // An empty value is no number at all, unlike "abc", which reads as 0.
    EXPECT_FALSE(reader.GetInt("Empty").has_value());
    EXPECT_FALSE(reader.GetInt("Pre").has_value());  // a name must be followed by "="

    EXPECT_EQ(reader.GetPoint("Pair", {-1, -1}), (SettingsPair{10, 20}));
    // The default serves only a missing or empty setting. Once there is some text, a part that
    // cannot be read becomes 0, and in "a,5" the bad first part also keeps the 5 from being read.
    EXPECT_EQ(reader.GetPoint("HalfPair", {-1, -1}), (SettingsPair{7, 0}));
    EXPECT_EQ(reader.GetPoint("BadPair", {-1, -1}), (SettingsPair{0, 0}));
    EXPECT_EQ(reader.GetPoint("Empty", {3, 4}), (SettingsPair{3, 4}));
    EXPECT_EQ(reader.GetPoint("Missing", {3, 4}), (SettingsPair{3, 4}));

    // A rectangle is stricter than a pair: it needs four numbers outside quotes, and anything less
    // gives no value instead of zeros.
    EXPECT_EQ(reader.GetRect("Rect"), (SettingsRect{1, 2, 3, 4}));
    EXPECT_FALSE(reader.GetRect("QuotedRect").has_value());
    EXPECT_FALSE(reader.GetRect("Rect3").has_value());
    EXPECT_FALSE(reader.GetRect("Missing").has_value());

    EXPECT_EQ(Text(reader, "Title"), "a b");
    EXPECT_EQ(Text(reader, "Padded"), " a b ");  // collapsed before the quotes go
    // Slashes inside quotes are text, while the block comment after the closing quote is dropped.
    EXPECT_EQ(Text(reader, "Url"), "http://x//y");
    EXPECT_EQ(Text(reader, "Empty"), "");
    // Only the escaped quote and the escaped backslash are resolved; a backslash before "n" stays
    // as two characters.
    EXPECT_EQ(Text(reader, "Escaped"), "say \"hi\" \\ there\\n");
    EXPECT_EQ(Text(reader, "Tab"), "a b");  // a tab is kept, then collapsed like any blank
    // The end of the text closes an open quote without an error.
    EXPECT_EQ(Text(reader, "Open"), "no closing quote");
    EXPECT_EQ(Text(reader, "Name"), "first");  // the first line wins
    EXPECT_EQ(Text(reader, "Missing"), "<absent>");
}

TEST(DefaultsReader, HiddenSectionsHideAllButTexts) {
    const std::string text =
        "FileType=x\n"
        "Before=1\n"
        "<$PublicSymbols> Start=1\n"
        "Flag=yes\n"
        "Number=5\n"
        "Pair=1,2\n"
        "Rect=1,2,3,4\n"
        "Label=\"shown\"\n"
        "End=1 </$PublicSymbols>\n"
        "After=yes\n"
        "Number=9\n";
    // The section runs from its opening tag to the end of the line with the closing tag. The typed
    // getters skip it, while GetText looks through it.
    CDefaultsReader reader;
    ASSERT_EQ(Load(reader, text), 0);
    EXPECT_EQ(reader.GetInt("Before"), 1);
    EXPECT_FALSE(reader.GetBool("Flag", false));
    // Without the section the first line would win and give 5.
    EXPECT_EQ(reader.GetInt("Number"), 9);  // the one after the section
    EXPECT_EQ(reader.GetPoint("Pair", {7, 7}), (SettingsPair{7, 7}));
    EXPECT_FALSE(reader.GetRect("Rect").has_value());
    EXPECT_EQ(Text(reader, "Label"), "shown");
    EXPECT_FALSE(reader.GetInt("End").has_value());  // the closing line belongs to the section
    EXPECT_TRUE(reader.GetBool("After", false));

    // A section never closed hides everything after it.
    ASSERT_EQ(Load(reader, "<$PublicSymbols>\nFileType=x\nA=1"), 0);
    // The load above succeeded although FileType itself stands in the hidden section, so the
    // required tag is looked up as text.
    EXPECT_FALSE(reader.GetInt("A").has_value());
    EXPECT_EQ(Text(reader, "A"), "1");
}

TEST(DefaultsReader, ControlCharactersInQuotesAreAnError) {
    CDefaultsReader reader;
    // A carriage return, a line feed and the byte 1, the last one in the file type itself.
    for (const char* text : {"FileType=x\nA=\"a\rb\"", "FileType=x\nA=\"a\nb\"", "FileType=\"x\x01\""}) {
        EXPECT_EQ(Load(reader, text), CDefaultsReader::kBadQuotedChar) << text;
        // The error empties the reader completely, even of a file type that stood before the bad
        // character.
        EXPECT_EQ(reader.FileType(), "");
        EXPECT_EQ(Text(reader, "FileType"), "<absent>");
    }
    // Outside quotes the byte 1 acts as a blank, giving "a b", and bytes from 0x7F up are allowed
    // inside quotes. The literal is split after \x01 because the "b" would otherwise be read as
    // another hex digit.
    EXPECT_EQ(Load(reader,
                   "FileType=x\nA=a\x01"
                   "b\nB=\"\x7f\xc3\xa9\""),
              0);  // only inside quotes
    EXPECT_EQ(Text(reader, "A"), "a b");
    EXPECT_EQ(Text(reader, "B"), "\x7f\xc3\xa9");
}

TEST(DefaultsReader, CommentsAndCutsAtTheTextsEnd) {
    CDefaultsReader reader;
    // A comment that is never closed swallows the rest of the text, so B goes with it.
    ASSERT_EQ(Load(reader, "FileType=x\nA=1/*unterminated\nB=2"), 0);
    EXPECT_EQ(reader.GetInt("A"), 1);
    EXPECT_FALSE(reader.GetInt("B").has_value());
    // A single slash belongs to the value; only two in a row start a comment, even with nothing
    // after them.
    ASSERT_EQ(Load(reader, "FileType=x\nA=a/b//c\nB=2//"), 0);
    EXPECT_EQ(Text(reader, "A"), "a/b");
    EXPECT_EQ(reader.GetInt("B"), 2);

    // The text ends at its first NUL, whatever length is given.
    const std::string withNul("FileType=x\nA=1\0B=2\n", 19);
    // The length of 19 takes in the NUL and the "B=2" line behind it, so B is missing because the
    // reader stopped, not because it was never passed.
    ASSERT_EQ(reader.Load(withNul.data(), withNul.size()), 0);
    EXPECT_EQ(reader.GetInt("A"), 1);
    EXPECT_FALSE(reader.GetInt("B").has_value());
    // A null pointer is read as an empty text whatever length comes with it.
    EXPECT_EQ(reader.Load(nullptr, 10), CDefaultsReader::kNoFileType);
}

TEST(DefaultsReader, LongValuesComeBackWholeUpTo9999Bytes) {
    CDefaultsReader reader;
    const std::string whole(9999, 'v');
    // The second value is 10003 bytes long and loses its last four.
    ASSERT_EQ(Load(reader, "FileType=x\nWhole=" + whole + "\nLonger=" + whole + "tail"), 0);
    EXPECT_EQ(Text(reader, "Whole"), whole);
    EXPECT_EQ(Text(reader, "Longer"), whole);
    // A cut never splits a character: "é" (2 bytes) straddling byte 9999 is left out whole.
    ASSERT_EQ(Load(reader, "FileType=x\nA=" + std::string(9998, 'v') + "\xc3\xa9"), 0);
    EXPECT_EQ(Text(reader, "A"), std::string(9998, 'v'));

    // Many lines: the last setting is still found.
    std::string many = "FileType=x\n";
    for (int i = 0; i < 100000; ++i) many += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    ASSERT_EQ(Load(reader, many), 0);
    // Key9999 stands earlier and is the start of this name, so the search must also compare names
    // to their end.
    EXPECT_EQ(reader.GetInt("Key99999"), 99999);
}

TEST(DefaultsReader, VolumesDecodeWhenSizeAndChecksumMatch) {
    // Bytes chosen so that the encoding holds both escaped characters ('"' is value 2, '\' 60).
    const Bytes image = {0x00, 0x80, 0x02, 0xF0, 0xC0, 0x10, 0x41, 0xFF, 0x7E, 0x33};
    const std::string encoded = Encode(image);
    // Guards the test data: 00 80 02 yields the value 2 and F0 starts a group with 60. Without
    // both escapes in the text, decoding them would go untested.
    ASSERT_NE(encoded.find("\\\""), std::string::npos);
    ASSERT_NE(encoded.find("\\\\"), std::string::npos);
    const std::string sum = std::to_string(Checksum(image));
    const std::string size = std::to_string(image.size());

    // Each failing case spoils one thing about a volume that would otherwise decode. Names match
    // without regard to case, as "pic" and "[$PIC]" show. The continued case splits after three
    // bytes, a full group, because Encode would cut a group short in the middle. Where the size is
    // 3 of four encoded bytes, the checksum covers just those three, 130, and the fourth is
    // ignored.
    struct Case {
        const char* label;
        std::string text;
        const char* name;
        Bytes expected;  // empty: not found
    } cases[] = {
        {"one line", Directory("Pic," + size + "," + sum + "\n") + "[$Pic]\n\"" + encoded + "\"\n", "pic",
         image},
        {"continued over two lines",
         Directory("Pic," + size + "," + sum + "\n") + "[$PIC]\n\"" + Encode({0x00, 0x80, 0x02}) + "\"\n\"" +
             Encode(Bytes(image.begin() + 3, image.end())) + "\"\n",
         "Pic", image},
        {"size 3 of four encoded bytes",
         Directory("Pic,3," + std::to_string(Checksum({0x00, 0x80, 0x02})) + "\n") + "[$Pic]\n\"" +
             Encode({0x00, 0x80, 0x02, 0xF0}) + "\"\n",
         "Pic", Bytes{0x00, 0x80, 0x02}},
        {"wrong checksum", Directory("Pic," + size + ",1\n") + "[$Pic]\n\"" + encoded + "\"\n", "Pic", {}},
        {"data too short", Directory("Pic,11," + sum + "\n") + "[$Pic]\n\"" + encoded + "\"\n", "Pic", {}},
        {"no closing quote", Directory("Pic," + size + "," + sum + "\n") + "[$Pic]\n\"" + encoded, "Pic", {}},
        {"no data line", Directory("Pic," + size + "," + sum + "\n") + "[$Pic]\n", "Pic", {}},
        {"no data section",
         "FileType=x\n[$VolumeDirectory]\nPic," + size + "," + sum + "\n[$Pic]\n\"" + encoded + "\"\n",
         "Pic",
         {}},
        {"data header before the data section",
         "FileType=x\n[$Pic]\n\"" + encoded + "\"\n[$VolumeDirectory]\nPic," + size + "," + sum +
             "\n[$VolumeData]\n",
         "Pic",
         {}},
        {"other name",
         Directory("Pic," + size + "," + sum + "\n") + "[$Pic]\n\"" + encoded + "\"\n",
         "Picture",
         {}},
    };
    for (const Case& c : cases) {
        CDefaultsReader reader;
        // Loading succeeds even for a damaged volume; the damage shows only when its data is asked
        // for.
        ASSERT_EQ(Load(reader, c.text), 0) << c.label;
        // Starts as true so that the failing cases show GetData clears it.
        bool found = true;
        Bytes data = reader.GetData(c.name, &found);
        EXPECT_EQ(found, !c.expected.empty()) << c.label;
        EXPECT_EQ(data, c.expected) << c.label;
    }
}

TEST(DefaultsReader, DirectoryEndsAtItsFirstBadLineAndHoldsFifty) {
    const Bytes one = {7};
    // The tail of a good directory line, ",1,7": a size of one byte and its checksum.
    const std::string entry = ",1," + std::to_string(Checksum(one)) + "\n";
    // Every name gets sound data, so a volume that cannot be read below was lost through its
    // directory line.
    auto volumeData = [&](const std::vector<std::string>& names) {
        std::string data;
        for (const std::string& name : names) data += "[$" + name + "]\n\"" + Encode(one) + "\"\n";
        return data;
    };

    std::string lines;
    std::vector<std::string> names;
    // One entry more than the directory holds: V50 is the last one kept, and V51 is dropped
    // without making the load fail.
    for (int i = 1; i <= 51; ++i) {
        names.push_back("V" + std::to_string(i));
        lines += names.back() + entry;
    }
    CDefaultsReader reader;
    ASSERT_EQ(Load(reader, Directory(lines) + volumeData(names)), 0);
    EXPECT_EQ(reader.GetData("V50"), one);
    EXPECT_TRUE(reader.GetData("V51").empty());

    // A size of zero, a negative size, no comma, no name, no checksum, and another section's
    // header. Each one ends the directory, so A before it stays readable and B after it is lost.
    const char* enders[] = {"Zero,0,0\n", "Neg,-1,0\n", "NoComma\n", ",1,7\n", "OneComma,1\n", "[$Other]\n"};
    for (const char* ender : enders) {
        ASSERT_EQ(Load(reader, Directory("A" + entry + ender + "B" + entry) + volumeData({"A", "B"})), 0);
        EXPECT_EQ(reader.GetData("A"), one) << ender;
        EXPECT_TRUE(reader.GetData("B").empty()) << ender;
    }
    // An overlong name counts as a bad line too and ends the directory, although its size and
    // checksum are in order.
    const std::string longName(1030, 'n');
    ASSERT_EQ(Load(reader, Directory(longName + entry + "B" + entry) + volumeData({longName, "B"})), 0);
    EXPECT_TRUE(reader.GetData("B").empty());
    // A size too large to decode leaves the entry without data and the others readable.
    ASSERT_EQ(Load(reader, Directory("Huge,52428800,0\nB" + entry) + volumeData({"Huge", "B"})), 0);
    // The line itself is well formed, so unlike the bad lines above it does not end the directory
    // and B is still read.
    EXPECT_TRUE(reader.GetData("Huge").empty());
    EXPECT_EQ(reader.GetData("B"), one);
}

// Whatever the bytes, loading returns one of its codes and leaves a reader that answers lookups.
TEST(DefaultsReader, BinaryAndTruncatedTextsAreSafe) {
    const Bytes image = {1, 2, 3, 4, 5, 6, 7};
    const std::string valid =
        Directory("Pic," + std::to_string(image.size()) + "," + std::to_string(Checksum(image)) + "\n") +
        "[$Pic]\n\"" + Encode(image) + "\"\r\nTitle=\"a b\"\nRect=1,2,3,4\n/* c */";
    CDefaultsReader reader;
    // Tries every beginning of a valid text, from nothing at all to the whole, so a cut falls
    // inside each header, number, quoted text and comment once.
    for (size_t cut = 0; cut <= valid.size(); ++cut) {
        int code = Load(reader, valid.substr(0, cut));
        // A cut can only leave a quoted text open, which is allowed, so the code for a bad quoted
        // character must not appear.
        EXPECT_TRUE(code == 0 || code == CDefaultsReader::kNoFileType) << cut;
        Bytes data = reader.GetData("Pic");
        // Data comes back whole or not at all, never as a shorter piece.
        EXPECT_TRUE(data.empty() || data == image) << cut;
    }
    // The fixed seed makes every run test the same bytes, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(random() % 4000), '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        // Random bytes hardly ever hold the required tag. Giving it to every second round takes
        // those loads past that check and into the rest of the reader.
        if (round % 2 == 0) bytes = "FileType=x\n" + bytes;
        int code = Load(reader, bytes);
        EXPECT_TRUE(code == 0 || code == CDefaultsReader::kBadQuotedChar ||
                    code == CDefaultsReader::kNoFileType);
        // The answers do not matter here; the lookups just have to return, also after a load that
        // failed.
        reader.GetText("FileType");
        reader.GetRect("A");
        reader.GetData("A");
    }
}
