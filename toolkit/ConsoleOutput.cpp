/*
 * Turns text with brace markup into a compact item stream and replays it on a Windows-style
 * console, restoring the caller's colours at the end. A public write runs the start hook, takes
 * the recursive lock, compiles into the single shared record and plays that record; formatted
 * writes first build their text in a shared buffer under the same lock. Name lookup in one table
 * serves both the markup compiler and the direct colour call. Bind has to succeed before text goes
 * out, and it also fixes the colour that "default" resolves to at compile time.
 */
#include "toolkit/ConsoleOutput.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/console/Console.h"

namespace Corv {

std::atomic<bool> ConsoleWritten{false};

namespace {

// The values only have to differ from one another; kTableEnd stops the scan in FindName, so that
// row must stay last.
enum ConsoleNameKind : uint8_t { kColorName = 1, kFlagName = 14, kRestoreName = 15, kTableEnd = 18 };

struct ConsoleColorName {
    uint8_t kind;
    const char* name;
    // Read according to kind: a colour index 0..15 or kDefaultColor for colours, an attribute mask
    // for flags. The restore row's value is not used.
    int value;
};

// Lies just outside the real indexes 0..15, so it cannot be mistaken for a colour before it is
// resolved.
constexpr int kDefaultColor = 16;  // "default": the colour the console had when the writer was bound

// Names compare without case. Index 8 has no name.
constexpr ConsoleColorName ConsoleColorNames[] = {
    {kColorName, "black", 0},       {kColorName, "blk", 0},        {kColorName, "darkblue", 1},
    {kColorName, "db", 1},          {kColorName, "darkgreen", 2},  {kColorName, "dg", 2},
    {kColorName, "darkcyan", 3},    {kColorName, "dc", 3},         {kColorName, "darkRed", 4},
    {kColorName, "dr", 4},          {kColorName, "darkpurple", 5}, {kColorName, "dp", 5},
    {kColorName, "darkmagenta", 5}, {kColorName, "dm", 5},         {kColorName, "darkYellow", 6},
    {kColorName, "dy", 6},          {kColorName, "gray", 7},       {kColorName, "grey", 7},
    {kColorName, "gry", 7},         {kColorName, "blue", 9},       {kColorName, "b", 9},
    {kColorName, "green", 10},      {kColorName, "g", 10},         {kColorName, "cyan", 11},
    {kColorName, "c", 11},          {kColorName, "red", 12},       {kColorName, "r", 12},
    {kColorName, "purple", 13},     {kColorName, "p", 13},         {kColorName, "magenta", 13},
    {kColorName, "m", 13},          {kColorName, "Yellow", 14},    {kColorName, "y", 14},
    {kColorName, "w", 15},          {kColorName, "white", 15},     {kColorName, "default", kDefaultColor},
    {kFlagName, "u", 0x8000},       {kFlagName, "vl", 0x0800},     {kFlagName, "vr", 0x1000},
    {kFlagName, "ht", 0x0400},      {kFlagName, "hb", 0x8000},     {kFlagName, "rev", 0x4000},
    {kRestoreName, "_", 255},       {kTableEnd, nullptr, 0},
};

enum class TagKeyword { kNone, kLineBackground, kBackground, kColumn };

constexpr struct {
    const char* name;
    TagKeyword keyword;
} ConsoleTagKeywords[] = {
    {"lbg", TagKeyword::kLineBackground},
    {"bg", TagKeyword::kBackground},
    {"x", TagKeyword::kColumn},
};

// Folds ASCII letters only, so matching does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// a is zero-terminated while b is counted, and both must end together: "b" against "bg" with
// length 2 fails at the second character, because a has already ended.
bool SameName(const char* a, const char* b, int bLength) {
    int i = 0;
    for (; i < bLength; ++i) {
        if (a[i] == 0 || Lower(a[i]) != Lower(b[i])) return false;
    }
    return a[i] == 0;
}

// Scans in table order and returns the first match, or null. With coloursOnly set, flags and the
// "_" row are passed over.
const ConsoleColorName* FindName(const char* name, int length, bool coloursOnly) {
    for (const ConsoleColorName* row = ConsoleColorNames; row->kind != kTableEnd; ++row) {
        if (coloursOnly && row->kind != kColorName) continue;
        if (SameName(row->name, name, length)) return row;
    }
    return nullptr;
}

// Compiles one text into a record; the stream never exceeds the record's budget.
class MarkupCompiler {
public:
    // Run fills in the items and their length, but the line background is touched only by an "lbg"
    // tag, so the caller must clear it beforehand.
    MarkupCompiler(ConsoleMarkupRecord& target, WORD defaultAttribute)
        : record(target), bindAttribute(defaultAttribute) {}

    // A null p from Escaped or Tag ends the loop early; everything compiled up to then is kept.
    // The closing 0 fits even in a full stream because the array has one byte more than the
    // budget.
    void Run(const char* text) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        while (p != nullptr && *p != 0 && Remaining() > 0) {
            unsigned char c = *p;
            if (c == '\n' || c == '\t' || c == 7) {
                // Line break and tab get item codes of their own (10 becomes 12, 9 becomes 11).
                // All codes lie below 32, so they cannot collide with plain characters.
                Put({c == '\n' ? kItemLineBreak : c == '\t' ? kItemTab : kItemBell});
                ++p;
            } else if (c < 32 || c >= 128) {
                // Other control bytes need the prefix, since their raw value could be read as an
                // item code: a carriage return is stored as 17, 13.
                p = Escaped(p);
            } else if (c == '{') {
                p = Markup(p);
            } else {
                Put({c});
                ++p;
            }
        }
        record.streamLength = length;
        record.items[length] = 0;
    }

private:
    int Remaining() const { return ConsoleMarkupRecord::kBudget - length; }

    // All or nothing, so an item is never stored without its operands.
    bool Put(std::initializer_list<uint8_t> bytes) {
        if (static_cast<int>(bytes.size()) > Remaining()) return false;
        for (uint8_t b : bytes) record.items[length++] = b;
        return true;
    }

    // A byte outside 32..127 goes out as it is; a UTF-8 character is kept whole or not at all.
    const unsigned char* Escaped(const unsigned char* p) {
        // The lead byte gives the expected size, 0xE2 for instance 3 bytes. The loop below stops
        // at the first byte that is no continuation byte, the terminator included, so a cut-off
        // character does not read past the text.
        int expected = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 1;
        int n = 1;
        while (n < expected && (p[n] & 0xC0) == 0x80) ++n;
        // Each byte costs two in the stream, so a 3-byte character needs 6. Null ends the
        // compilation, so no later text can follow a dropped character.
        if (2 * n > Remaining()) return nullptr;
        for (int i = 0; i < n; ++i) Put({kItemEscaped, p[i]});
        return p + n;
    }

    const unsigned char* Markup(const unsigned char* p) {
        unsigned char next = p[1];
        if (next == '{') {
            Put({'{'});
            return p + 2;
        }
        if (next == '}') {
            Put({kItemRestore});
            return p + 2;
        }
        if (next == '/' && p[2] == '}') {
            Put({kItemRestore});
            return p + 3;
        }
        // Only a letter or "_" opens a tag. Anything else leaves the brace as text and scanning
        // resumes right behind it, so "{5}" is shown as typed.
        if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '_') return Tag(p + 1);
        Put({'{'});
        return p + 1;
    }

    // Collects a tag up to a "}" that resolves it. Returns where scanning goes on, or null when the
    // text ended inside the tag.
    const unsigned char* Tag(const unsigned char* q) {
        static constexpr int kMaxName = 40;
        char name[kMaxName];
        int n = 0;
        TagKeyword keyword = TagKeyword::kNone;
        bool keywordRead = false;
        for (;;) {
            unsigned char c = *q;
            if (c == 0) return nullptr;
            if (c == ' ' || c == '\t') {
                ++q;
                continue;
            }
            if (c == '}') {
                ++q;
                // A failed match keeps the collected name, and later characters are added to it:
                // "{re}d}" fails on "re", then resolves as "red".
                if (Resolve(keyword, name, n)) return q;
                continue;  // nothing matched: the tag stays open
            }
            // A digit can end the keyword as well as "=" can, so "{x20}" means the same as
            // "{x=20}". The digit is not consumed here; the next pass collects it as the first
            // character of the value.
            if (!keywordRead && (c == '=' || (c >= '0' && c <= '9'))) {
                for (const auto& row : ConsoleTagKeywords) {
                    if (SameName(row.name, name, n)) {
                        keyword = row.keyword;
                        keywordRead = true;
                        n = 0;
                        break;
                    }
                }
                // The "=" is consumed; a digit starts the value. Without a keyword both are dropped.
                if (c == '=' || !keywordRead) ++q;
                continue;
            }
            name[n++] = static_cast<char>(c);
            ++q;
            if (n == kMaxName) return q;  // abandoned; what it collected shows nothing
        }
    }

    // True means the tag is closed, even if its item was dropped for lack of room or its column
    // was out of range. False makes Tag go on collecting.
    bool Resolve(TagKeyword keyword, const char* name, int n) {
        if (keyword == TagKeyword::kColumn) {
            if (n == 0) return false;
            long column = 0;
            for (int i = 0; i < n; ++i) {
                if (name[i] < '0' || name[i] > '9') return false;
                // Stops accumulating once the value reaches 1000000, so a long row of digits
                // cannot overflow; the result is still above 65534 and gets refused.
                if (column < 1000000) column = column * 10 + (name[i] - '0');
            }
            if (Remaining() > 3 && column >= 1 && column <= 65534) {
                // Low byte first, as Play reads it: column 300 is stored as 44, 1 and read back as
                // 44 + 256.
                Put({kItemColumn, static_cast<uint8_t>(column & 0xFF), static_cast<uint8_t>(column >> 8)});
            }
            return true;
        }
        // After a background keyword only colours match, so "{bg=rev}" does not resolve.
        const ConsoleColorName* row = FindName(name, n, keyword != TagKeyword::kNone);
        if (row == nullptr) return false;
        if (keyword == TagKeyword::kNone) {
            if (row->kind == kColorName && Remaining() > 4) {
                Put({kItemForeground, ForegroundOf(row->value), 0, 0});
            } else if (row->kind == kFlagName && Remaining() > 3) {
                Put({kItemAddFlags, static_cast<uint8_t>(row->value & 0xFF),
                     static_cast<uint8_t>(row->value >> 8)});
            } else if (row->kind == kRestoreName) {
                Put({kItemRestore});  // "{_}" restores and shows nothing
            }
        } else if (keyword == TagKeyword::kBackground) {
            if (Remaining() > 4) Put({kItemBackground, BackgroundOf(row->value), 0, 0});
        } else {
            // Kept beside the stream rather than in it: the last such tag wins and applies to the
            // whole text, wherever it stands.
            record.lineBackground = {BackgroundOf(row->value), 0, 0};
        }
        return true;
    }

    uint8_t ForegroundOf(int value) const {
        return static_cast<uint8_t>(value == kDefaultColor ? (bindAttribute & 0x0F) : value);
    }
    // Moves the index into the upper four bits, so blue (9) gives 0x90. "default" takes those bits
    // from the bound attribute without shifting, as they are already in place.
    uint8_t BackgroundOf(int value) const {
        return static_cast<uint8_t>(value == kDefaultColor ? (bindAttribute & 0xF0) : value * 16);
    }

    ConsoleMarkupRecord& record;
    WORD bindAttribute;
    // Bytes stored so far; it reaches the record only at the end of Run.
    int length = 0;
};

// Writes in chunks of up to 64, so 100 spaces go out as 64 and 36. The chunk size must not exceed
// the literal's length; zero or a negative count writes nothing.
void WriteSpaces(int n) {
    static const char kSpaces[] = "                                                                ";
    while (n > 0) {
        int chunk = n < 64 ? n : 64;
        fwrite(kSpaces, 1, static_cast<size_t>(chunk), stdout);
        n -= chunk;
    }
}

// Atomic because it is read without the writer's lock; null means there is no hook.
std::atomic<void (*)()> g_startHook{nullptr};

}  // namespace

CConsoleOutput::CConsoleOutput() {
    outputBuffer.Reserve(kInitialBuffer, true);
    // One record is enough, since each compilation overwrites it.
    compiled.Reallocate(1);
}

CConsoleOutput& CConsoleOutput::Instance() {
    static CConsoleOutput writer;
    return writer;
}

void CConsoleOutput::SetStartHook(void (*hook)()) {
    g_startHook.store(hook);
}

namespace {
// The hook may print (the start banner) through this writer: it is not entered again meanwhile.
void RunStartHook() {
    // Per thread, so only the hook's own thread skips it. Other threads writing meanwhile call the
    // hook too, so it has to stand repeated and concurrent calls.
    thread_local bool running = false;
    void (*hook)() = g_startHook.load();
    if (hook == nullptr || running) return;
    running = true;
    hook();
    running = false;
}
}  // namespace

bool CConsoleOutput::Bind(HANDLE handle) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // An invalid handle is folded into null, so the other methods need to test for null only.
    console = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // Falls back to 0x07, light grey on black, when the attribute cannot be read, as with
    // redirected output.
    bindAttribute =
        console != nullptr && GetConsoleScreenBufferInfo(console, &info) ? info.wAttributes : 0x07;
    lastAttribute = bindAttribute;
    notUsable = console == nullptr || outputBuffer.Capacity() <= 0 || compiled.capacity < 1;
    return notUsable;
}

// The result points into the writer's own record and holds only until the next compilation. The
// lock is released on return, so a caller that keeps reading it must prevent other writes itself.
const ConsoleMarkupRecord* CConsoleOutput::CompileMarkup(const char* text) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (compiled.capacity < 1) return nullptr;
    ConsoleMarkupRecord& record = compiled[0];
    record.streamLength = 0;
    record.lineBackground.SetNone();
    record.items[0] = 0;
    MarkupCompiler(record, bindAttribute).Run(text != nullptr ? text : "");
    return &record;
}

bool CConsoleOutput::Write(const char* text) {
    RunStartHook();
    return WriteText(text);
}

bool CConsoleOutput::WriteText(const char* text) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (notUsable) return false;
    // Set before the null check, so even a null text counts as output on a usable writer.
    ConsoleWritten.store(true);
    if (text == nullptr) return false;
    const ConsoleMarkupRecord* record = CompileMarkup(text);
    if (record == nullptr || record->streamLength == 0 || console == nullptr) return false;
    Play(*record);
    // Spaces, line breaks and raw bytes may still sit in the C runtime's buffer; this pushes them
    // out before returning.
    fflush(stdout);
    return true;
}

void CConsoleOutput::Play(const ConsoleMarkupRecord& record) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    bool haveInfo = GetConsoleScreenBufferInfo(console, &info) != FALSE;
    // The attribute found on entry is put back at the end. The writer's own record stands in when
    // the console cannot be read.
    const WORD entry = haveInfo ? info.wAttributes : lastAttribute;
    WORD current = entry;
    bool changed = false;
    auto setAttribute = [&](WORD attribute) {
        SetConsoleTextAttribute(console, attribute);
        lastAttribute = attribute;
        changed = true;
    };
    // Fills the cursor's row from column 0, then keeps the entry foreground on the new background:
    // 0x07 with blue gives 0x97. Nothing is pushed on the stack, so restore tags inside the text
    // do not undo it.
    if (record.lineBackground.r != -1) {
        WORD background = static_cast<WORD>(record.lineBackground.r & 0xF0);
        DWORD filled = 0;
        COORD row = {0, haveInfo ? info.dwCursorPosition.Y : SHORT{0}};
        FillConsoleOutputAttribute(console, background, haveInfo ? info.dwMaximumWindowSize.X : 80, row,
                                   &filled);
        current = static_cast<WORD>((entry & 0x0F) | background);
        setAttribute(current);
    }

    WORD stack[kStackDepth];
    int depth = 0;
    int column = 0;  // counted from the start of this write, and from each line break
    std::string run;
    // The column advances only when the run is written, so the run must be flushed before anything
    // reads the column or changes the colour.
    auto flushRun = [&] {
        if (run.empty()) return;
        DWORD written = 0;
        WriteConsoleA(console, run.data(), static_cast<DWORD>(run.size()), &written, nullptr);
        column += static_cast<int>(run.size());
        run.clear();
    };
    const uint8_t* items = record.items;
    const int length = record.streamLength;
    for (int i = 0; i < length; ++i) {
        uint8_t item = items[i];
        if (item >= 32 && item < 128) {
            run += static_cast<char>(item);
            continue;
        }
        flushRun();
        // An operand beyond the end of the stream reads as 0.
        auto operand = [&](int k) -> int { return i + k < length ? items[i + k] : 0; };
        switch (item) {
            case kItemEscaped: {
                uint8_t byte = static_cast<uint8_t>(operand(1));
                putchar(byte);
                if (byte >= 0xC0) ++column;  // a UTF-8 lead byte starts a character: one column
                i += 1;
                break;
            }
            case kItemTab: {
                // Column 5 gets 3 spaces and column 8 gets 4, so a tab always moves.
                int n = 4 - column % 4;  // to the next multiple of 4
                WriteSpaces(n);
                column += n;
                break;
            }
            case kItemLineBreak:
                putchar('\n');
                column = 0;
                break;
            case kItemColumn: {
                // Moves forward only: from column 3 to 20 writes 17 spaces, while a target already
                // reached or passed writes nothing.
                int target = operand(1) | (operand(2) << 8);
                if (column < target) {
                    WriteSpaces(target - column);
                    column = target;
                }
                i += 2;
                break;
            }
            case kItemForeground:
            case kItemBackground: {
                // Replaces just the four bits concerned and keeps the flags: 0x17 with foreground
                // 12 becomes 0x1C.
                WORD keep = item == kItemForeground ? 0xFFF0 : 0xFF0F;
                WORD next = static_cast<WORD>((current & keep) | operand(1));
                setAttribute(next);
                if (depth < kStackDepth) {
                    stack[depth++] = current;
                    current = next;
                }
                // Skips the attribute byte and the two zero bytes; otherwise they would be played
                // as items.
                i += 3;
                break;
            }
            case kItemAddFlags: {
                if (depth < kStackDepth) stack[depth++] = current;
                // Flags are added to the current colours, so 0x07 with "rev" becomes 0x4007.
                current = static_cast<WORD>(current | operand(1) | (operand(2) << 8));
                setAttribute(current);
                i += 2;
                break;
            }
            case kItemRestore:
                // A restore without an open tag does nothing.
                if (depth > 0) {
                    current = stack[--depth];
                    setAttribute(current);
                }
                break;
            default:
                break;  // the bell and unknown items write nothing
        }
    }
    // The last run must go out before the entry attribute returns, or it would appear in the wrong
    // colour.
    flushRun();
    if (changed) setAttribute(entry);
}

bool CConsoleOutput::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool result = VPrintf(format, args);
    va_end(args);
    return result;
}

// Formats into the shared buffer, so the lock is held until the text is written; being recursive,
// it lets WriteText take it again. Markup is compiled after formatting, so braces that come from
// the arguments act as tags too.
bool CConsoleOutput::VPrintf(const char* format, va_list args) {
    RunStartHook();
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (notUsable) return false;
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int capacity = outputBuffer.Capacity();
    int n = vsnprintf(outputBuffer.GetText(), static_cast<size_t>(capacity), format != nullptr ? format : "",
                      args);
    // n does not count the terminator, so n equal to the capacity already means that the text was
    // cut.
    if (n >= capacity && capacity < kBufferLimit + 1) {
        // Grown once to hold the whole text; a buffer already past the limit cuts instead.
        outputBuffer.Reserve(n, true);
        capacity = outputBuffer.Capacity();
        vsnprintf(outputBuffer.GetText(), static_cast<size_t>(capacity), format != nullptr ? format : "",
                  again);
    }
    va_end(again);
    // A formatting error becomes an empty text: nothing is shown, yet the call still returns true.
    if (n < 0) outputBuffer.GetText()[0] = 0;
    outputBuffer.Length();
    WriteText(outputBuffer.GetText());
    return true;
}

bool CConsoleOutput::SetColor(const char* name) {
    RunStartHook();
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (console == nullptr || name == nullptr || name[0] == 0) return false;
    const ConsoleColorName* row = FindName(name, static_cast<int>(strlen(name)), true);
    if (row == nullptr) return false;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // Starts from the live attribute so that background and flags survive: 0x1F with "red" (12)
    // becomes 0x1C. Play reads the same attribute on entry, so later markup returns to the colour
    // set here.
    WORD current = GetConsoleScreenBufferInfo(console, &info) ? info.wAttributes : lastAttribute;
    WORD foreground = static_cast<WORD>(row->value == kDefaultColor ? (bindAttribute & 0x0F) : row->value);
    lastAttribute = static_cast<WORD>((current & 0xFFF0) | foreground);
    SetConsoleTextAttribute(console, lastAttribute);
    return true;
}

}  // namespace Corv
