// CVectorLine's options: caps (types, sizes, colours), the line colour and opacity, the label (text,
// font, colour, justification, orientation, size), rotation, recentring and the centre mark, read
// from a flattened chain of line-label keywords in a fixed order.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/VectorLine.h"
#include "options/NameTables.h"
#include "window/ColorChoice.h"

namespace Corv {

namespace {

// Pi in single precision. An int or float angle multiplied by it stays a float until it is stored
// in the double rotation, so 90 degrees comes out as about 1.570796 with float accuracy, not
// double.
constexpr float kPiF = 3.1415927f;

// Null stands for an option that was not given, so callers test the pointer before reading through
// it. That keeps an absent option apart from one given as 0 or false.
template <class T>
const T* Get(const vkwTable& options, vkwId id) {
    return options.Get<T>(static_cast<int>(id));
}

// A text option that is given and not empty.
const char* Text(const vkwTable& options, vkwId id) {
    // The table holds a pointer to the text, hence three tests: option present, text pointer not
    // null, first character not the terminator. Callers can then treat null as "leave the current
    // setting alone".
    const char* const* text = Get<const char*>(options, id);
    return text != nullptr && *text != nullptr && **text != 0 ? *text : nullptr;
}

// Only blanks and tabs at the two ends go; those inside stay. Text made up of nothing else gives
// an empty string, which must return early because find_last_not_of would find no position either.
// For "  red " first is 2 and last is 4, so three characters are kept.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The colour named by colour text, when it names a valid one.
bool ColourOfText(const std::string& text, RgbColor& colour) {
    // The output is written only after both tests pass. ReadLabel relies on this: it passes the
    // label's colour directly, and a name that is not understood must leave it unchanged.
    bool ok = false;
    const RgbColor parsed = ParseColorName(Trimmed(text).c_str(), &ok);
    if (!ok || !parsed.isValid()) return false;
    colour = parsed;
    return true;
}

// The fourth component is fixed at 255. Opacity is held apart in m_opacity and m_label.opacity, so
// a colour option does not alter it.
RgbColor2 Opaque(const RgbColor& c) {
    return RgbColor2::FromRgba(c.r, c.g, c.b, 255);
}

// A cap colour text: the part before its first comma when the text does not start with the comma
// and something follows it, else the whole text.
std::string CapColourPart(const char* text) {
    const std::string whole(text);
    const size_t comma = whole.find(',');
    // "red,blue" gives "red", while ",blue" and "red," come back whole, comma included.
    if (comma == std::string::npos || comma == 0 || comma + 1 >= whole.size()) return whole;
    return whole.substr(0, comma);
}

}  // namespace

// The type is written only on a match, so a caller can pass a cap's current type and keep it when
// the name is unknown.
bool MatchCapName(const char* text, int32_t& type) {
    static const struct {
        const char* name;
        int32_t type;
    } kRows[] = {{"default", 0},      {"flat", 1},         {"arrow", 2},        {"round", 3},
                 {"circle", 3},       {"square", 4},       {"diamond", 5},      {"arrowanchor", 6},
                 {"roundanchor", 7},  {"circleanchor", 7}, {"squareanchor", 8}, {"diamondanchor", 9},
                 {"anchorarrow", 6},  {"anchorround", 7},  {"anchorcircle", 7}, {"anchorsquare", 8},
                 {"anchordiamond", 9}};
    if (text == nullptr) return false;
    while (*text != 0 && static_cast<unsigned char>(*text) < 32) ++text;
    // Folding the separators away lets one table row serve many spellings: "Round Anchor",
    // "round_anchor" and "round-anchor" all become "roundanchor".
    std::string word;
    for (const char* p = text; *p != 0; ++p)
        if (std::strchr(" \t,_-", *p) == nullptr)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // Length of the longest match so far; 0 means none, which is also what an empty word gives.
    size_t best = 0;
    for (const auto& row : kRows) {
        const size_t length = std::strlen(row.name);
        const size_t at = word.find(row.name);
        // The name must finish the word, so text in front of it is tolerated: in "linearrow",
        // "arrow" is found at 4 and 4 + 5 is the word's length of 9. Comparing lengths makes the
        // table order irrelevant: "anchorarrow" first matches "arrow" (5 characters, type 2) and
        // is then replaced by its own row (11 characters, type 6).
        if (at != std::string::npos && at + length == word.size() && length > best) {
            best = length;
            type = row.type;
        }
    }
    return best > 0;
}

// The codes form a grid: 0 center, 1 left, 2 left center, 3 right, 4 right center, plus 5 for
// bottom or 10 for middle. Top adds nothing. The code is left untouched when the result is false.
bool ReadLabelJustification(const char* text, int32_t& code) {
    if (text == nullptr) return false;
    const std::string words = NormaliseLabelWord(text);
    const auto has = [&](const char* word) { return words.find(word) != std::string::npos; };
    const bool right = has("right"), left = has("left"), center = has("center"), top = has("top"),
               bottom = has("bottom"), middle = has("middle");
    // Right wins if both sides are named. The tests in the chain run from the most specific pair
    // down, and bottom is tried before middle.
    if (right || left) {
        const int32_t base = right ? 0 : 1;  // right: 9, 14, 4, 8, 13, 3; left: one less
        code = center && bottom ? 9 : center && middle ? 14 : center ? 4 : bottom ? 8 : middle ? 13 : 3;
        // The left codes lie two below the right ones: "right center bottom" is 9 and "left center
        // bottom" 7; plain "right" is 3 and plain "left" 1.
        code -= base * 2;
        return true;
    }
    if (center) {
        code = bottom ? 5 : middle ? 10 : 0;
        return true;
    }
    // The comma operator stores the code first and then returns true. With no side and no center,
    // middle is tried before top, and top before bottom.
    if (middle) return code = 10, true;
    if (top) return code = 0, true;
    if (bottom) return code = 5, true;
    return false;
}

// The end points must be set before this call, since ReadRotation turns m_given into m_current. An
// option that is absent generally leaves its member as it was. The result is true whatever the
// options hold.
bool CVectorLine::SetOptions(const vkwTable& options) {
    if (const char* title = Text(options, vkwId::Title)) m_label.text = title;
    // The point is only recorded here; no coordinate moves while options are read.
    if (const auto* centre = Get<vkwValue::CenterPoint>(options, vkwId::SetCenter)) {
        m_recentre = true;
        m_recentreX = centre->x;
        m_recentreY = centre->y;
    }
    if (const RgbColor* mark = Get<RgbColor>(options, vkwId::ShowCenter);
        mark != nullptr && mark->isValid()) {
        m_centreColour = *mark;
        m_showCentre = true;
    }
    // Read after the colour record, so a valid colour name replaces it. A name that gives no
    // colour neither switches the mark on nor changes its colour.
    if (const char* name = Text(options, vkwId::ShowCenterText)) {
        RgbColor mark;
        if (ColourOfText(name, mark)) m_centreColour = mark, m_showCentre = true;
    }
    ReadCapSizes(options);
    if (const bool* up = Get<bool>(options, vkwId::LabelUp)) m_label.upright = *up;
    // The general opacity covers both line and label, so it has to be read before the label's own
    // opacity, which then replaces it for the label alone.
    if (const int32_t* opacity = Get<int32_t>(options, vkwId::Opacity))
        m_opacity = m_label.opacity = *opacity;
    if (const int32_t* opacity = Get<int32_t>(options, vkwId::LabelOpacity)) m_label.opacity = *opacity;
    if (const int32_t* pad = Get<int32_t>(options, vkwId::LabelPadX)) m_label.padAlong = *pad;
    if (const int32_t* pad = Get<int32_t>(options, vkwId::LabelPadY)) m_label.padAcross = *pad;
    ReadLabel(options);
    ReadCaps(options);
    ReadColours(options);
    ReadRotation(options);
    return true;
}

// An end's own size wins over the common base, and the base is raised by one: a base of 3 gives
// both ends size 4, and the initial base of 1 gives 2.
void CVectorLine::ReadCapSizes(const vkwTable& options) {
    const double* base = Get<double>(options, vkwId::CapSize);
    const double capBase = base != nullptr ? *base : m_capSizeBase;
    const double* sizes[2] = {Get<double>(options, vkwId::BegCapSize),
                              Get<double>(options, vkwId::EndCapSize)};
    double values[2] = {0, 0};
    Cap* caps[2] = {&m_begin, &m_end};
    for (int i = 0; i < 2; ++i) {
        // An own size of zero or less does not fall back to the base. The value then fails the
        // test below and the cap keeps the size it had.
        if (sizes[i] != nullptr)
            values[i] = *sizes[i];
        else if (capBase + 1 > 1)
            values[i] = capBase + 1;
        // A size between 0 and 1 becomes 2, so 0.5 is drawn as 2 while 1 stays 1. Only an end's
        // own size can fall in that range, because the base route yields at least 1.
        if (values[i] > 0) caps[i]->size = values[i] >= 1 ? values[i] : 2.0;
    }
}

void CVectorLine::ReadLabel(const vkwTable& options) {
    // The colour record has priority here and the name is looked at only without a valid record,
    // the reverse of the line colour in ReadColours.
    if (const RgbColor* colour = Get<RgbColor>(options, vkwId::LabelColor);
        colour != nullptr && colour->isValid())
        m_label.colour = *colour;
    else if (const char* name = Text(options, vkwId::LabelColorText))
        ColourOfText(name, m_label.colour);
    // A font text fills the description only while it is empty. The numeric font option below
    // replaces whatever is there with its digits, so 14 makes the description "14"; 0 is ignored.
    if (const char* font = Text(options, vkwId::LabelFontText); font != nullptr && m_label.font.empty())
        m_label.font = font;
    if (const int32_t* size = Get<int32_t>(options, vkwId::LabelFont); size != nullptr && *size != 0)
        m_label.font = std::to_string(*size);
    if (const char* angle = Text(options, vkwId::LabelAngle)) {
        // The callback overwrites this for each orientation reported, so the last one counts.
        // Nothing is stored unless at least one was read.
        int32_t last = m_label.orientation;
        if (ReadLabelOrientations(angle, [&](int32_t value) { last = value; }) > 0) {
            m_label.orientation = last;
            // Set afresh with every accepted angle text, so one without "static" turns a static
            // orientation off again.
            m_label.staticOrientation = NormaliseLabelWord(angle).find("static") != std::string::npos;
        }
    }
    if (const char* just = Text(options, vkwId::LabelJust))
        ReadLabelJustification(just, m_label.justification);
    if (const char* size = Text(options, vkwId::TextSize)) ReadTextSize(size, m_label.textSize);
}

// Cap types from the line caps text ("begin,end"; 0 is the end's default) and from each end's own
// cap name, which wins when it names a cap.
void CVectorLine::ReadCaps(const vkwTable& options) {
    // -1 marks an end for which the line caps text gave nothing. Zero cannot serve, as it is a
    // real entry that asks for the end's default type.
    int32_t fromCaps[2] = {-1, -1};
    if (const char* caps = Text(options, vkwId::LineCaps)) ReadLabelLineCaps(caps, fromCaps[0], fromCaps[1]);
    const char* names[2] = {Text(options, vkwId::BegCap), Text(options, vkwId::EndCap)};
    Cap* ends[2] = {&m_begin, &m_end};
    for (int i = 0; i < 2; ++i) {
        Cap& cap = *ends[i];
        // A cap name that is present takes this branch even when it matches nothing; the cap then
        // keeps its current type and the line caps entry for that end is not consulted.
        if (names[i] != nullptr) {
            MatchCapName(names[i], cap.type);
        } else if (fromCaps[i] >= 0) {
            cap.type = fromCaps[i] == 0 ? cap.defaultType : fromCaps[i];
        }
    }
}

// The line colour must be settled before the loop, because each cap starts from it and departs
// from it only through an option of its own. Where both a record and a text are valid, the text
// wins, being read last.
void CVectorLine::ReadColours(const vkwTable& options) {
    if (const RgbColor* colour = Get<RgbColor>(options, vkwId::Color); colour != nullptr && colour->isValid())
        m_lineColour = Opaque(*colour);
    if (const char* text = Text(options, vkwId::ColorText)) {
        RgbColor colour;
        if (ColourOfText(text, colour)) m_lineColour = Opaque(colour);
    }
    const vkwId records[2] = {vkwId::BegCapColor, vkwId::EndCapColor};
    const vkwId texts[2] = {vkwId::BegCapColorText, vkwId::EndCapColorText};
    Cap* ends[2] = {&m_begin, &m_end};
    for (int i = 0; i < 2; ++i) {
        Cap& cap = *ends[i];
        cap.colour = m_lineColour;
        bool set = false;
        // Both ends take the first colour of their pair, and only when it is valid.
        if (const auto* pair = Get<vkwValue::CapColorPair>(options, records[i]);
            pair != nullptr && pair->first.isValid()) {
            cap.colour = Opaque(pair->first);
            set = true;
        }
        RgbColor named;
        if (const char* text = Text(options, texts[i]);
            text != nullptr && ColourOfText(CapColourPart(text), named)) {
            cap.colour = Opaque(named);
            set = true;
        }
        // Recorded only when an option supplied the colour, so a cap that merely follows the line
        // leaves this member alone.
        if (set) cap.given = cap.colour;
    }
}

// The rotation (int degrees, float degrees, radians: each non-zero one replaces the one before)
// turns the given end points about their midpoint.
void CVectorLine::ReadRotation(const vkwTable& options) {
    double rotation = 0;
    // Zero counts as not given, so a zero in a later form does not cancel an earlier one.
    if (const int32_t* degrees = Get<int32_t>(options, vkwId::Angle); degrees != nullptr && *degrees != 0)
        rotation = *degrees * kPiF / 180;
    if (const float* degrees = Get<float>(options, vkwId::AngleF); degrees != nullptr && *degrees != 0)
        rotation = *degrees * kPiF / 180;
    if (const float* radians = Get<float>(options, vkwId::AngleRad); radians != nullptr && *radians != 0)
        rotation = *radians;
    // Tested after the last form is read: an infinite or NaN value means no rotation at all, not a
    // return to an earlier form.
    if (!std::isfinite(rotation)) rotation = 0;
    m_rotation = rotation;
    if (rotation != 0) {
        const double mx = (m_given[0] + m_given[2]) / 2, my = (m_given[1] + m_given[3]) / 2;
        const double c = std::cos(rotation), s = std::sin(rotation);
        // Always starts from the given points, so repeated reads do not add up. With y growing
        // downwards a positive angle turns clockwise: (0,0)-(10,0) at 90 degrees has its midpoint
        // at (5,0) and becomes about (5,-5)-(5,5).
        for (int i = 0; i < 4; i += 2) {
            const double dx = m_given[i] - mx, dy = m_given[i + 1] - my;
            m_current[i] = mx + dx * c - dy * s;
            m_current[i + 1] = my + dy * c + dx * s;
        }
    }
    // Taken from the current points, hence after the turn. Adding pi moves the range of atan2 to
    // roughly 0 to 2 pi: a line running left to right gives pi, one running straight down about
    // 4.712.
    m_lineAngle = std::atan2(m_current[3] - m_current[1], m_current[2] - m_current[0]) + 3.1415927410125732;
}

}  // namespace Corv
