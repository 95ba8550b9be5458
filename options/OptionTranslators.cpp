// The translators from a flattened keyword table to the engine's option text for buttons, input
// boxes (also list and combo boxes), sliders and windows. Each visits a fixed list of entries in
// a fixed order; an entry whose keyword is set appends its words, built in fresh pool slots.

#include <initializer_list>

#include "core/TextString.h"
#include "options/FontText.h"
#include "options/Keyword.h"
#include "options/KeywordValues.h"
#include "options/OptionText.h"
#include "options/OptionWords.h"
#include "options/Placement.h"

namespace Corv::kwType {

namespace {

// Only Button and InputBox are tested for: Button adds its own placement and writes numeric
// defaults as text, InputBox writes a real default as it was given. Slider and Window take the
// common branches.
enum class Target { Button, InputBox, Slider, Window };

// Entries that are not a single keyword id; all other entries are kwId values.
enum Special : int {
    // Visit tests these values before it casts an entry to kwId, so a keyword id with one of these
    // numbers could not be reached from a list.
    kValueFont = -1,
    kPlacementWords = -2,   // the text placement, then (buttons only) the placement
    kResizeableEntry = -3,  // the second entry of id 32
    kColorsDefault = -4,    // id 60 again: "colors=default"
    kColorsWindow = -5,     // id 105 again: "colors=window"
};

// Turns one keyword table into option words. Run hands each list entry to Visit, which deals with
// the special ones and passes the rest to Keyword; there the first handler that knows the id has
// the word built, and Add copies it to the end of m_out. The words therefore stand in list order,
// behind whatever m_out already held.
class CTranslator {
public:
    CTranslator(const kwTable& table, COptionText& out, Target target)
        : m_table(table), m_out(out), m_target(target) {}

    // The list order matters to readers of the text: GetOptionValue looks only at the first
    // occurrence of a keyword, so when two entries write the same option word, the earlier entry
    // wins.
    void Run(std::initializer_list<int> entries) {
        for (int entry : entries) Visit(entry);
    }

private:
    // Takes a new slot from the ring shared by all threads. The word has to be copied out before
    // 5000 further takes, which is why each built word goes straight into Add.
    static COptionText& Slot() { return COptionTextPool::Next(); }

    template <class T>
    const T* Get(kwId id) const {
        // T has to be the type stored under id. The readers below dereference the result without a
        // test, so the keyword must be present; Keyword checks this once for all its handlers.
        return m_table.Get<T>(id);
    }
    bool Present(kwId id) const { return m_table.Has(id); }
    // The presence test comes first, so an absent flag counts as false and its value is not read.
    bool True(kwId id) const { return Present(id) && *Get<bool>(id); }
    const char* Text(kwId id) const { return *Get<const char*>(id); }
    bool NonEmpty(kwId id) const { return Present(id) && Text(id) && *Text(id); }
    int32_t Int(kwId id) const { return *Get<int32_t>(id); }
    float Real(kwId id) const { return *Get<float>(id); }
    PackedColor Colour(kwId id) const { return PackColor(*Get<RgbColor>(id)); }

    // COptionText::Add copies the characters and skips an empty word, so a slot left empty by its
    // builder adds nothing.
    void Add(COptionText& word) { m_out.Add(word); }
    void Raw(const char* text) { Add(opt::Raw(Slot(), text)); }
    // The prefix "GroupID=" with 7 becomes "GroupID=7". The local string only has to last until
    // Raw returns, since the word has been copied to m_out by then.
    void RawWithInt(const char* prefix, int32_t value) {
        CTextString text(prefix);
        text.AppendInt(value);
        Raw(text.GetText());
    }
    // Puts no quotes around value. Under the reading rules of OptionString an unquoted value ends
    // at the first blank, comma, "/" or "|", so a value containing one of these has to bring its
    // own quotes to be read whole.
    void RawWithText(const char* prefix, const char* value) {
        CTextString text(prefix);
        text += value;
        Raw(text.GetText());
    }
    // A font size written as the text of a font word; sizes of 0 or less become 2.
    void FontSize(int32_t size) {
        // The number goes through the text form of opt::Font, the builder that FontText uses as
        // well: 12 gives the text "12", -3 gives "2".
        CTextString text;
        text.AppendInt(size > 0 ? size : 2);
        Add(opt::Font(Slot(), text.GetText()));
    }

    void Visit(int entry) {
        switch (entry) {
            case kValueFont:
                return ValueFont();
            case kPlacementWords:
                return PlacementWords();
            case kResizeableEntry:
                // Presence alone counts here, while the plain ResizeOk entry also needs a true
                // value. With ResizeOk set to false, the slider and window lists therefore give
                // this word but not the other.
                if (Present(kwId::ResizeOk)) Add(opt::Resizeable(Slot()));
                return;
            case kColorsDefault:
                // Comes in addition to the bare DefaultColors word that RawWord writes earlier in
                // the input box list.
                if (Present(kwId::DefaultColors)) Raw("colors=default");
                return;
            case kColorsWindow:
                if (Present(kwId::WinColors)) Raw("colors=window");
                return;
            default:
                return Keyword(static_cast<kwId>(entry));
        }
    }

    void ValueFont() {
        CTextString font;
        // The font text is drawn from the table as a whole rather than from one id, so there is no
        // presence test; an empty result means no word.
        GetKwValueFontText(font, m_table, nullptr);
        if (!font.IsEmpty()) Add(opt::ValueFont(Slot(), font.GetText()));
    }

    void PlacementWords() {
        // Both table entries go to FromKeywords without a presence test, and only its result is
        // looked at. LeftCenter and RightCenter have their own words, Center and CenterX share
        // one, and any other placement adds nothing.
        const int32_t text =
            Placement::FromKeywords(m_table[kwId::TextJustText], m_table[kwId::TextJust], 0, false);
        if (text == Placement::LeftCenter)
            Add(opt::TextLeft(Slot()));
        else if (text == Placement::RightCenter)
            Add(opt::TextRight(Slot()));
        else if (text == Placement::Center || text == Placement::CenterX)
            Add(opt::TextCenterX(Slot()));
        // The input box list has this entry too, but stops here with its text placement.
        if (m_target != Target::Button) return;
        const int32_t place = Placement::FromKeywords(m_table[kwId::JustText], m_table[kwId::Just], 0, false);
        // Of the button's own placement only the two centred results are written, both as the same
        // word.
        if (place == Placement::Center || place == Placement::CenterX) Add(opt::CenterX(Slot()));
    }

    // The single presence test makes the unchecked reads in the handlers valid. A handler returns
    // true when it knows the id, even if it wrote nothing: Hidden set to false ends in Flag and is
    // tried no further. Ids that none of the four knows go on to RawWord.
    void Keyword(kwId id) {
        if (!Present(id)) return;
        if (Flag(id) || Numbers(id) || Texts(id) || Colours(id)) return;
        RawWord(id);
    }

    // Bare words written through their builders; some only when the flag is true.
    bool Flag(kwId id) {
        // The cases down to Checked read the flag and write the word only for true. From NoBorder
        // on, being present is enough and the stored value is not read.
        switch (id) {
            case kwId::Hidden:
                if (True(id)) Add(opt::Hidden(Slot()));
                return true;
            case kwId::ResizeOk:
                if (True(id)) Add(opt::ResizeOk(Slot()));
                return true;
            case kwId::DirectDraw:
                if (True(id)) Add(opt::DirectDraw(Slot()));
                return true;
            case kwId::RealTime:
                if (True(id)) Add(opt::RealTime(Slot()));
                return true;
            case kwId::DebugMode:
                if (True(id)) Add(opt::DebugMode(Slot()));
                return true;
            case kwId::NonPrimary:
                if (True(id)) Add(opt::NonPrimary(Slot()));
                return true;
            case kwId::Checked:
                if (True(id)) Add(opt::Checked(Slot(), true));
                return true;
            case kwId::NoBorder:
                Add(opt::NoBorder(Slot()));
                return true;
            case kwId::Border:
                Add(opt::Border(Slot()));
                return true;
            case kwId::Recessed:
                Add(opt::Recessed(Slot()));
                return true;
            case kwId::Transparent:
                Add(opt::Transparent(Slot()));
                return true;
            case kwId::AsFloat:
                Add(opt::AsFloat(Slot()));
                return true;
            case kwId::NoSysMenu:
                Add(opt::NoSysMenu(Slot()));
                return true;
            case kwId::NoSizing:
                Add(opt::NoSizing(Slot()));
                return true;
            case kwId::NoClose:
                Add(opt::NoClose(Slot()));
                return true;
            case kwId::NoAutoUpdate:
                Add(opt::NoAutoUpdate(Slot()));
                return true;
            case kwId::NoScrollbar:
                Add(opt::NoScrollbar(Slot()));
                return true;
            case kwId::WinColors:
                // Presence stands for true, so the argument is fixed. AllowRollover, MultiLine,
                // VScroll, HScroll and WantReturn below do the same.
                Add(opt::WinColors(Slot(), true));
                return true;
            case kwId::Horz:
                Add(opt::Horz(Slot()));
                return true;
            case kwId::Vert:
                // One keyword gives two words, Vertical first, each in its own slot.
                Add(opt::Vertical(Slot()));
                Add(opt::Vert(Slot()));
                return true;
            case kwId::ShowValue:
                Add(opt::ShowValue(Slot()));
                return true;
            case kwId::Disabled:
                Add(opt::Disabled(Slot()));
                return true;
            case kwId::AllowRollover:
                Add(opt::AllowRollover(Slot(), true));
                return true;
            case kwId::MultiLine:
                Add(opt::MultiLine(Slot(), true));
                return true;
            case kwId::VScroll:
                Add(opt::VScroll(Slot(), true));
                return true;
            case kwId::HScroll:
                Add(opt::HScroll(Slot(), true));
                return true;
            case kwId::ThickBorder:
                Add(opt::ThickBorder(Slot()));
                return true;
            case kwId::ReadOnly:
                Add(opt::ReadOnly(Slot()));
                return true;
            case kwId::FloatsOnly:
                Add(opt::FloatsOnly(Slot()));
                return true;
            case kwId::NumbersOnly:
                Add(opt::NumbersOnly(Slot()));
                return true;
            case kwId::WantReturn:
                Add(opt::WantReturn(Slot(), true));
                return true;
            case kwId::AllowDrag:
                Add(opt::AllowDrag(Slot()));
                return true;
            default:
                return false;
        }
    }

    bool Numbers(kwId id) {
        const bool button = m_target == Target::Button;
        switch (id) {
            case kwId::Opacity:
                Add(opt::Opacity(Slot(), Int(id)));
                return true;
            case kwId::ID:
                Add(opt::ControlID(Slot(), Int(id)));
                return true;
            case kwId::Font:
            case kwId::LabelFont:
                FontSize(Int(id));
                return true;
            case kwId::AutoUpdate:
                Add(opt::AutoUpdate(Slot(), Int(id)));
                return true;
            case kwId::MinValue:
                Add(opt::MinValue(Slot(), Int(id)));
                return true;
            case kwId::MinValueF:
                // The value is held as a float and widens exactly, so 0.1 arrives at the builder
                // as about 0.100000001.
                Add(opt::MinValue(Slot(), static_cast<double>(Real(id))));
                return true;
            case kwId::MaxValue:
                Add(opt::MaxValue(Slot(), Int(id)));
                return true;
            case kwId::MaxValueF:
                Add(opt::MaxValue(Slot(), static_cast<double>(Real(id))));
                return true;
            case kwId::Default:
                // A button gets the number as text, 5 as "5", just as DefaultText passes its text;
                // the other targets pass the integer itself.
                if (button) {
                    CTextString text;
                    text.AppendInt(Int(id));
                    Add(opt::Default(Slot(), text.GetText()));
                } else {
                    Add(opt::Default(Slot(), Int(id)));
                }
                return true;
            case kwId::DefaultF:
                // The same entry is read in two ways: as a float for buttons and sliders, and as a
                // GivenReal for input boxes. Whatever stores DefaultF has to serve both reads. A
                // button then gets decimal text, a slider the widened number.
                if (button) {
                    CTextString text;
                    text.AppendDouble(Real(id));
                    Add(opt::Default(Slot(), text.GetText()));
                } else if (m_target == Target::InputBox) {
                    // A box shows its default: the number as the caller gave it.
                    Add(opt::GivenDefault(Slot(), Get<kwValue::GivenReal>(id)->given));
                } else {
                    Add(opt::Default(Slot(), static_cast<double>(Real(id))));
                }
                return true;
            case kwId::Range: {
                // x is the lower and y the upper bound, taken without comparing them: (0, 100)
                // adds MinValue 0, then MaxValue 100. The lists place ranges after the single
                // bounds, so when both are set, the words of MinValue and MaxValue come first.
                const auto* range = Get<kwValue::IntPair>(id);
                Add(opt::MinValue(Slot(), range->x));
                Add(opt::MaxValue(Slot(), range->y));
                return true;
            }
            case kwId::RangeF: {
                const auto* range = Get<kwValue::FloatPair>(id);
                Add(opt::MinValue(Slot(), static_cast<double>(range->x)));
                Add(opt::MaxValue(Slot(), static_cast<double>(range->y)));
                return true;
            }
            case kwId::GroupID:
                Add(opt::GroupID(Slot(), Int(id)));
                return true;
            case kwId::Keyword117:
                // Writes the GroupID option under a second id. The lists that have it place it
                // directly after GroupID, so with both set the GroupID entry's word comes first.
                RawWithInt("GroupID=", Int(id));
                return true;
            case kwId::InputButton:
                // The blanks around "=" do no harm to the value getters: ValueStart skips them on
                // both sides, so "Button = 5" yields 5.
                RawWithInt("Button = ", Int(id));
                return true;
            case kwId::ValidateGroupNum:
                RawWithInt("ValidateGroupNum=", Int(id));
                return true;
            case kwId::RadioGroupID:
                // A search for the value of GroupID does not stop inside this word:
                // FindValueKeyword rejects a match that follows a letter or digit, here the "o" of
                // "Radio".
                RawWithInt("RadioGroupID=", Int(id));
                return true;
            case kwId::FontHigh:
            case kwId::FontChecked: {
                // Unlike FontSize, this sets no lower limit: a size of 0 is written as "0".
                CTextString text;
                text.AppendInt(Int(id));
                Add(id == kwId::FontHigh ? opt::FontHigh(Slot(), text.GetText())
                                         : opt::FontChecked(Slot(), text.GetText()));
                return true;
            }
            default:
                return false;
        }
    }

    bool Texts(kwId id) {
        // Only presence is known at this point, so an empty text still goes to its builder. The
        // colour texts in Colours are handled differently and are tested for content first.
        switch (id) {
            case kwId::Title:
                Add(opt::Title(Slot(), Text(id)));
                return true;
            case kwId::Name:
                Add(opt::Name(Slot(), Text(id)));
                return true;
            case kwId::FontText:
            case kwId::LabelFontText:
            case kwId::FontHighText:
                Add(opt::Font(Slot(), Text(id)));
                return true;
            case kwId::FontCheckedText:
                Add(opt::FontChecked(Slot(), Text(id)));
                return true;
            case kwId::Opts:
                // The caller's own option text, which may hold several words at once, such as
                // "Hidden, Font=arial". It lands at its list position, so for getters that take
                // the first occurrence, words from earlier entries go before it and words from
                // later entries give way to it.
                Raw(Text(id));
                return true;
            case kwId::DefaultText:
                Add(opt::Default(Slot(), Text(id)));
                return true;
            case kwId::Group:
                Add(opt::Group(Slot(), Text(id)));
                return true;
            case kwId::Style:
                Add(opt::Style(Slot(), Text(id)));
                return true;
            case kwId::Label:
                Add(opt::Label(Slot(), Text(id), 0));
                return true;
            case kwId::TitleCell:
                Add(opt::cbTitleCell(Slot(), Text(id)));
                return true;
            case kwId::ValidateGroup:
                Add(opt::ValidateGroup(Slot(), Text(id)));
                return true;
            case kwId::InputButtonText:
                RawWithText("Button = ", Text(id));
                return true;
            case kwId::RadioGroup:
                RawWithText("RadioGroup=", Text(id));
                return true;
            default:
                return false;
        }
    }

    bool Colours(kwId id) {
        switch (id) {
            case kwId::bgColor: {
                const auto* bg = Get<kwValue::BgColor>(id);
                // BgColorPair is given no slot here and hands back the finished word, as
                // BgColorTextPair does below.
                Add(BgColorPair(bg->first, bg->second));
                return true;
            }
            case kwId::bgColorText: {
                const auto* pair = Get<kwValue::ColorTextPair>(id);
                // The pointer is tested before its first character is read. Without a second
                // colour, null or empty, the word falls back to the single colour form with first
                // alone.
                if (pair->second && *pair->second)
                    Add(BgColorTextPair(pair->first, pair->second));
                else
                    Add(opt::bgColor(Slot(), pair->first));
                return true;
            }
            case kwId::fgColor:
                // Colour reads the entry as an RgbColor and packs it for the builder. The text
                // twin of each such id, further down, gives its text to the same builder name
                // unpacked.
                Add(opt::fgColor(Slot(), Colour(id)));
                return true;
            case kwId::ValueColor:
                Add(opt::ValueColor(Slot(), Colour(id)));
                return true;
            case kwId::fgHigh:
                Add(opt::fgHigh(Slot(), Colour(id)));
                return true;
            case kwId::bgHigh:
                Add(opt::bgHigh(Slot(), Colour(id)));
                return true;
            case kwId::bgChecked:
                Add(opt::bgChecked(Slot(), Colour(id)));
                return true;
            case kwId::fgChecked:
                Add(opt::fgChecked(Slot(), Colour(id)));
                return true;
            case kwId::fgColorText:
                // A null or empty colour text adds no word, yet the id still counts as handled.
                // The text cases after it work the same way.
                if (NonEmpty(id)) Add(opt::fgColor(Slot(), Text(id)));
                return true;
            case kwId::ValueColorText:
                if (NonEmpty(id)) Add(opt::ValueColor(Slot(), Text(id)));
                return true;
            case kwId::fgHighText:
                if (NonEmpty(id)) Add(opt::fgHigh(Slot(), Text(id)));
                return true;
            case kwId::bgHighText:
                if (NonEmpty(id)) Add(opt::bgHigh(Slot(), Text(id)));
                return true;
            case kwId::bgCheckedText:
                if (NonEmpty(id)) Add(opt::bgChecked(Slot(), Text(id)));
                return true;
            case kwId::fgCheckedText:
                if (NonEmpty(id)) Add(opt::fgChecked(Slot(), Text(id)));
                return true;
            default:
                return false;
        }
    }

    // Words written as raw text, most of them only for presence.
    void RawWord(kwId id) {
        // Last stop for an id. Only AutoCapture and RunletMode read their value; the other cases
        // write their word whatever is stored.
        switch (id) {
            case kwId::AutoCapture:
                if (True(id)) Raw("autocapture");
                return;
            case kwId::RunletMode:
                if (True(id)) Raw("RUNLET");
                return;
            case kwId::Child:
                return Raw("Child");
            case kwId::Raised:
                return Raw("Raised");
            case kwId::Depressed:
                return Raw("Depressed");
            case kwId::Sunken:
                return Raw("Sunken");
            case kwId::NoBorder2:
                // Not mistaken for its shorter relatives: a flag search for NoBorder is stopped by
                // the "2" after the match, and one for Border by the "o" before it.
                return Raw("NoBorder2");
            case kwId::DefaultColors:
                return Raw("DefaultColors");
            case kwId::NoCaption:
                return Raw("NoCaption");
            case kwId::ToolWindow:
                return Raw("Toolwindow");
            case kwId::DoubleClick:
                return Raw("DoubleClick");
            case kwId::NoTaskbar:
                return Raw("NoTaskbar");
            case kwId::NoOwner:
                return Raw("NoOwner");
            case kwId::NoCursor:
                return Raw("NoCursor");
            case kwId::Keyword71:
                return Raw("xransparent");
            case kwId::DropShadow:
                return Raw("DropShadow");
            case kwId::NoTitle:
                return Raw("NoTitle");
            case kwId::NotResizable:
                // One slot carries two option words here; the comma inside the text separates them
                // for the reader.
                return Raw("notresizable, noresize");
            case kwId::LocalWindow:
                return Raw("LocalWindow");
            case kwId::TextOnly:
                return Raw("TextOnly");
            case kwId::AsDialog:
                return Raw("AsDialog");
            case kwId::NoExdent:
                // The underscores are part of the keyword. HasOption accepts only the start, a
                // blank, ";", "," or "-" before a match, so a search for NoExdent without them
                // does not find this word.
                return Raw("__NoExdent");
            case kwId::TempEmptyOk:
                return Raw("__TempEmptyOk");
            case kwId::EmptyBlankErr:
                return Raw("__EmptyBlankErr");
            case kwId::Password:
                return Raw("password");
            case kwId::StartGroup:
                return Raw("StartGroup");
            case kwId::EndGroup:
                return Raw("EndGroup");
            case kwId::TabStop:
                return Raw("TabStop");
            case kwId::AutoHScroll:
                return Raw("autohscroll");
            case kwId::AutoVScroll:
                return Raw("autovscroll");
            case kwId::Checkbox:
                return Raw("checkbox");
            case kwId::RadioButton:
                return Raw("radiobutton");
            case kwId::UsingSysMenu:
                return Raw("UsingSysMenu");
            // An id without a case in any handler adds nothing and gives no sign of it. A new
            // keyword therefore needs a case above as well as a place in the lists of its targets.
            default:
                return;
        }
    }

    // Table and output text are held by reference and must outlive the translator. The callers
    // below create it as a temporary for a single Run.
    const kwTable& m_table;
    COptionText& m_out;
    Target m_target;
};

// Lets keyword ids stand next to the special entries, which are plain negative numbers, in one
// list of int. Visit casts them back.
constexpr int operator+(kwId id) {
    return static_cast<int>(id);
}

}  // namespace

// Appends to out without emptying it first. A keyword missing from the list is ignored even when
// set, as Title is for a button. Default, DefaultF and DefaultText do not exclude one another:
// each one present adds a word, in that order.
void kwTable::ButtonOptions(COptionText& out) const {
    CTranslator(*this, out, Target::Button)
        .Run({+kwId::Hidden,
              +kwId::Name,
              +kwId::ID,
              +kwId::Font,
              +kwId::FontText,
              +kwId::bgColor,
              +kwId::bgColorText,
              +kwId::fgColor,
              +kwId::fgColorText,
              +kwId::NoBorder,
              +kwId::Border,
              +kwId::Raised,
              +kwId::Recessed,
              +kwId::Depressed,
              +kwId::Sunken,
              +kwId::NoBorder2,
              +kwId::DefaultColors,
              +kwId::NoClose,
              +kwId::Transparent,
              +kwId::NoScrollbar,
              +kwId::Opts,
              +kwId::WinColors,
              +kwId::ValueColor,
              +kwId::ValueColorText,
              +kwId::MinValue,
              +kwId::MinValueF,
              +kwId::MaxValue,
              +kwId::MaxValueF,
              +kwId::Default,
              +kwId::DefaultF,
              +kwId::DefaultText,
              +kwId::Range,
              +kwId::RangeF,
              +kwId::Group,
              +kwId::GroupID,
              +kwId::Keyword117,
              +kwId::Horz,
              +kwId::Vert,
              +kwId::ShowValue,
              +kwId::Style,
              +kwId::Disabled,
              +kwId::Label,
              kValueFont,
              kPlacementWords,
              +kwId::Checked,
              +kwId::FontHigh,
              +kwId::FontHighText,
              +kwId::FontChecked,
              +kwId::FontCheckedText,
              +kwId::LabelFont,
              +kwId::LabelFontText,
              +kwId::fgHigh,
              +kwId::fgHighText,
              +kwId::bgHigh,
              +kwId::bgHighText,
              +kwId::fgChecked,
              +kwId::fgCheckedText,
              +kwId::bgChecked,
              +kwId::bgCheckedText,
              +kwId::Checkbox,
              +kwId::RadioButton,
              +kwId::ValidateGroup,
              +kwId::ValidateGroupNum,
              +kwId::RadioGroup,
              +kwId::RadioGroupID});
}

// Shares its first part, up to the value font, with the button list, then adds the editing words.
// WinColors and DefaultColors each count twice, once early under their own id and once near the
// end as a "colors=" word. The placement entry yields text placement only.
void kwTable::InputBoxOptions(COptionText& out) const {
    CTranslator(*this, out, Target::InputBox)
        .Run({+kwId::Hidden,        +kwId::Name,          +kwId::ID,
              +kwId::Font,          +kwId::FontText,      +kwId::bgColor,
              +kwId::bgColorText,   +kwId::fgColor,       +kwId::fgColorText,
              +kwId::NoBorder,      +kwId::Border,        +kwId::Raised,
              +kwId::Recessed,      +kwId::Depressed,     +kwId::Sunken,
              +kwId::NoBorder2,     +kwId::DefaultColors, +kwId::NoClose,
              +kwId::Transparent,   +kwId::NoScrollbar,   +kwId::Opts,
              +kwId::WinColors,     +kwId::ValueColor,    +kwId::ValueColorText,
              +kwId::MinValue,      +kwId::MinValueF,     +kwId::MaxValue,
              +kwId::MaxValueF,     +kwId::Default,       +kwId::DefaultF,
              +kwId::DefaultText,   +kwId::Range,         +kwId::RangeF,
              +kwId::Group,         +kwId::GroupID,       +kwId::Keyword117,
              +kwId::Horz,          +kwId::Vert,          +kwId::ShowValue,
              +kwId::Style,         +kwId::Disabled,      +kwId::Label,
              kValueFont,           +kwId::NoExdent,      +kwId::TempEmptyOk,
              +kwId::EmptyBlankErr, +kwId::MultiLine,     +kwId::Password,
              +kwId::VScroll,       +kwId::HScroll,       +kwId::AutoHScroll,
              +kwId::AutoVScroll,   +kwId::ThickBorder,   kPlacementWords,
              +kwId::ReadOnly,      +kwId::FloatsOnly,    +kwId::NumbersOnly,
              +kwId::StartGroup,    +kwId::EndGroup,      +kwId::TabStop,
              +kwId::WantReturn,    +kwId::InputButton,   +kwId::InputButtonText,
              kColorsDefault,       kColorsWindow,        +kwId::TitleCell});
}

// The only list with AsFloat and AllowRollover. It has neither DefaultText nor the placement
// entry, so those keywords have no effect on a slider. ResizeOk is visited twice: near the start
// for its own word, and later through kResizeableEntry.
void kwTable::SliderOptions(COptionText& out) const {
    CTranslator(*this, out, Target::Slider).Run({+kwId::Hidden,        +kwId::ResizeOk,
                                                 +kwId::DirectDraw,    +kwId::RealTime,
                                                 +kwId::RunletMode,    +kwId::DebugMode,
                                                 +kwId::NonPrimary,    +kwId::Title,
                                                 +kwId::Name,          +kwId::ID,
                                                 +kwId::Font,          +kwId::FontText,
                                                 +kwId::bgColor,       +kwId::bgColorText,
                                                 +kwId::fgColor,       +kwId::fgColorText,
                                                 +kwId::NoBorder,      +kwId::Child,
                                                 +kwId::Border,        +kwId::Raised,
                                                 +kwId::Recessed,      +kwId::Depressed,
                                                 +kwId::Sunken,        +kwId::NoBorder2,
                                                 +kwId::DefaultColors, +kwId::NoSysMenu,
                                                 +kwId::NoCaption,     +kwId::ToolWindow,
                                                 +kwId::DoubleClick,   +kwId::NoTaskbar,
                                                 +kwId::NoOwner,       +kwId::NoCursor,
                                                 kResizeableEntry,     +kwId::NoSizing,
                                                 +kwId::NoClose,       +kwId::Transparent,
                                                 +kwId::Keyword71,     +kwId::DropShadow,
                                                 +kwId::NoAutoUpdate,  +kwId::NoTitle,
                                                 +kwId::AutoUpdate,    +kwId::NotResizable,
                                                 +kwId::LocalWindow,   +kwId::NoScrollbar,
                                                 +kwId::TextOnly,      +kwId::AsDialog,
                                                 +kwId::Opts,          +kwId::WinColors,
                                                 +kwId::ValueColor,    +kwId::ValueColorText,
                                                 +kwId::MinValue,      +kwId::MinValueF,
                                                 +kwId::MaxValue,      +kwId::MaxValueF,
                                                 +kwId::Default,       +kwId::DefaultF,
                                                 +kwId::Range,         +kwId::RangeF,
                                                 +kwId::Group,         +kwId::GroupID,
                                                 +kwId::Keyword117,    +kwId::Horz,
                                                 +kwId::Vert,          +kwId::ShowValue,
                                                 +kwId::AsFloat,       +kwId::Style,
                                                 +kwId::Disabled,      +kwId::Label,
                                                 kValueFont,           +kwId::AllowRollover,
                                                 +kwId::Opacity});
}

// Leaves out the value, range, group and label entries of the other lists and alone has
// AutoCapture, AllowDrag and UsingSysMenu. Opts stands almost last, so apart from Opacity the
// words built from the table come before the caller's own text.
void kwTable::WindowOptions(COptionText& out) const {
    CTranslator(*this, out, Target::Window)
        .Run({+kwId::AutoCapture,  +kwId::Hidden,        +kwId::ResizeOk,     +kwId::DirectDraw,
              +kwId::RealTime,     +kwId::RunletMode,    +kwId::DebugMode,    +kwId::NonPrimary,
              +kwId::Title,        +kwId::Name,          +kwId::ID,           +kwId::Font,
              +kwId::FontText,     +kwId::bgColor,       +kwId::bgColorText,  +kwId::fgColor,
              +kwId::fgColorText,  +kwId::NoBorder,      +kwId::Child,        +kwId::Border,
              +kwId::Raised,       +kwId::Recessed,      +kwId::Depressed,    +kwId::Sunken,
              +kwId::NoBorder2,    +kwId::DefaultColors, +kwId::NoSysMenu,    +kwId::NoCaption,
              +kwId::ToolWindow,   +kwId::DoubleClick,   +kwId::NoTaskbar,    +kwId::NoOwner,
              +kwId::NoCursor,     kResizeableEntry,     +kwId::NoSizing,     +kwId::NoClose,
              +kwId::Transparent,  +kwId::Keyword71,     +kwId::DropShadow,   +kwId::NoAutoUpdate,
              +kwId::NoTitle,      +kwId::AutoUpdate,    +kwId::NotResizable, +kwId::LocalWindow,
              +kwId::NoScrollbar,  +kwId::TextOnly,      +kwId::AsDialog,     +kwId::AllowDrag,
              +kwId::UsingSysMenu, +kwId::Opts,          +kwId::Opacity});
}

}  // namespace Corv::kwType
