// CDialogHelper: the entry dialogs for a floating-point number, an integer and a text. Each shows
// the message, one edit box "EditBox1", a hint line, Ok and (unless cancelling is forbidden)
// Cancel. The number dialogs insist on an entry when they may not be cancelled. A dialog that the
// program's end closed (CDialogRuns) gives what Cancel gives.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/NumberText.h"
#include "engine/controls/FloatEntry.h"
#include "engine/start/WinEngineHost.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "options/OptionString.h"
#include "platform/win32.h"
#include "toolkit/DialogHelper.h"
#include "toolkit/DialogLayout.h"
#include "window/Window.h"

namespace Corv {

namespace {

// Both AddEditBox and the later lookups in RunEntry and the Get methods use this name, so they
// must agree.
constexpr const char* kEditName = "EditBox1";
constexpr const char* kNumberHint = "Enter value then press Enter or OK button.";
constexpr const char* kTextHint = "Enter Text then press Enter or OK button.";
constexpr const char* kCancelHint = " Press Cancel button to abort.";
constexpr const char* kRetryText = "Please Enter a valid number and then press RETURN to continue.";
constexpr const char* kRetryTitle = "Get Integer";

// Toward zero, held inside the int32 range (a NaN gives 0).
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // Clamped before the cast, since casting a double outside the int32 range is undefined. So 3.9
    // gives 3, -3.9 gives -3 and 3e9 gives 2147483647.
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// A limit the edit box can compare with: a NaN is no limit.
void SetLimit(DialogItem& item, bool minimum, double value) {
    if (std::isnan(value)) return;
    if (minimum)
        item.SetMin(value);
    else
        item.SetMax(value);
}

// The range, default and no-cancel setting of a number dialog.
struct NumberOptions {
    // A flag apart from each value, because 0 is a valid limit or default and cannot stand for
    // "not given".
    bool hasMin = false, hasMax = false, hasDefault = false, noCancel = false;
    double min = 0, max = 0, defaultValue = 0;
};

// Reads the settings from option text; null text gives no limits, no default and Cancel allowed.
NumberOptions FloatOptions(const char* optionText) {
    NumberOptions options;
    if (optionText == nullptr) return options;
    // Leaves the flag and value untouched when the name is absent. Text that does not start with a
    // number counts as given, with atof's 0.
    auto read = [optionText](const char* name, bool& has, double& value) {
        if (const char* text = OptionString::GetOptionValue(optionText, name)) {
            has = true;
            value = std::atof(text);
        }
    };
    read("MinValue", options.hasMin, options.min);
    read("MaxValue", options.hasMax, options.max);
    read("Default", options.hasDefault, options.defaultValue);
    options.noCancel = OptionString::GetOptionBool(false, optionText, "NoCancel");
    return options;
}

// Reads the settings from a keyword chain. Every value stored here is a whole number inside int32,
// so GetInteger can cast it back without loss.
NumberOptions IntegerOptions(const ckw& chain) {
    kwTable table;
    kwTable::Fill(chain, table);
    NumberOptions options;
    auto read = [&table](kwId intId, kwId floatId, bool& has, double& value) {
        // The integer keyword wins over its float twin, which is truncated: a DefaultF of 7.8
        // gives 7.
        if (const int32_t* v = table.Get<int32_t>(intId)) {
            has = true;
            value = *v;
        } else if (const float* f = table.Get<float>(floatId)) {
            has = true;
            value = TruncateToInt(*f);
        }
    };
    read(kwId::Default, kwId::DefaultF, options.hasDefault, options.defaultValue);
    read(kwId::MinValue, kwId::MinValueF, options.hasMin, options.min);
    read(kwId::MaxValue, kwId::MaxValueF, options.hasMax, options.max);
    // Read after MinValue and MaxValue, so a range replaces both of them. If both kinds of range
    // are given, the float one wins.
    if (const auto* range = table.Get<kwValue::FloatPair>(kwId::RangeF)) {
        options.hasMin = options.hasMax = true;
        options.min = TruncateToInt(range->x);
        options.max = TruncateToInt(range->y);
    } else if (const auto* pair = table.Get<kwValue::IntPair>(kwId::Range)) {
        // Through single precision, as the range has always been carried.
        options.hasMin = options.hasMax = true;
        // Single precision holds whole numbers exactly only up to 16777216, so a bound of 16777217
        // becomes 16777216. A bound of 2147483647 rounds up to 2147483648 and is clamped back.
        options.min = TruncateToInt(static_cast<float>(pair->x));
        options.max = TruncateToInt(static_cast<float>(pair->y));
    }
    const bool* noCancel = table.Get<bool>(kwId::NoCancel);
    options.noCancel = noCancel != nullptr && *noCancel;
    return options;
}

}  // namespace

// What one entry dialog asks of its run.
struct CDialogHelper::EntryRequest {
    bool allowCancel = true;
    bool retryEmpty = true;   // a number dialog asks again for an empty entry it may not cancel
    bool floatEntry = false;  // an entry given (and not cancelled) must read as a number
};

// Runs the dialog until its entry can be accepted or the dialog can no longer ask, and returns the
// edit box's text as it stands. The text comes back even after Cancel, so the caller must check
// for that before using it.
std::string CDialogHelper::RunEntry(CDialogLayout& layout, const EntryRequest& request, bool* ownerClosing) {
    std::string entry;
    for (;;) {
        layout.RunModal();
        entry = layout.GetEditText(kEditName);
        *ownerClosing = OwnerClosing();
        // Tested before the entry is judged: with the dialog closed, its owner closing or the
        // program ending, asking again could not get an answer. This also lets a dialog without
        // Cancel end with an empty entry, for which the callers have a fallback.
        if (layout.Closed() || *ownerClosing || layout.Window() == nullptr || layout.EndedByExit()) break;
        // With cancelling forbidden, an empty box asks again in the number dialogs, while
        // GetString turns this off and accepts it.
        const bool missing = entry.empty() && !request.allowCancel && request.retryEmpty;
        // Cancel is let through with whatever was typed: "abc" and Ok asks again, "abc" and Cancel
        // ends the loop.
        const bool notANumber = request.floatEntry && !entry.empty() && !ReadFloatEntry(entry) &&
                                !layout.ButtonPressed(kDialogCancel);
        if (!missing && !notANumber) break;
        MessageBoxA(m_owner->GetWindowHandle(), kRetryText, kRetryTitle, MB_ICONINFORMATION);
        // Back in the box with its text selected, so that what is typed next replaces it.
        if (DialogItem* item = layout.FindEditItem(kEditName); item != nullptr && item->edit) {
            item->edit->Focus();
            item->edit->SelectAll();
        }
    }
    return entry;
}

// The keyword chain is not used here; limits, default and the no-cancel setting come from
// OptionText(). The result is the number entered, or else the default, or 0 when there is none.
double CDialogHelper::GetFloat(const char* message, bool* cancelled, const ckw& /*options*/) {
    // This early return does not write to cancelled, so a caller should set it beforehand.
    if (!Usable()) return 0.0;
    CDialogLayout layout(CDialogLayout::Template(m_owner->GetEngineHost()));
    ckwList<5> list;
    list.Add(kw::WinTitle("Get Float Dialog"));
    PrepareLayout(layout, message != nullptr && *message != 0 ? message : "Enter a number", list,
                  kDialogIconEnterData);

    const NumberOptions options = FloatOptions(OptionText());
    ckwList<5> edit;
    if (options.hasMin) edit.Add(kw::MinValue(options.min));
    if (options.hasMax) edit.Add(kw::MaxValue(options.max));
    if (options.hasDefault) edit.Add(kw::Default(options.defaultValue));
    // The box starts with the default as text, so pressing Ok at once returns the default; without
    // one it starts empty.
    const std::string start = options.hasDefault ? ShortestNumberText(options.defaultValue) : std::string();
    layout.AddEditBox(2, kEditName, start.c_str(), edit);
    if (DialogItem* item = layout.FindEditItem(kEditName)) {
        // The limits go to the item as well as into the edit keywords; SetLimit leaves out a NaN,
        // with which every ordered comparison is false.
        if (options.hasMin) SetLimit(*item, true, options.min);
        if (options.hasMax) SetLimit(*item, false, options.max);
        if (options.hasDefault) item->SetDefault(options.defaultValue);
        item->SetNoCancel(options.noCancel);
    }
    std::string hint = kNumberHint;
    if (!options.noCancel) hint += kCancelHint;
    layout.AddText(3, hint.c_str(), 2);
    layout.AddButton(kDialogOk);
    if (!options.noCancel) layout.AddButton(kDialogCancel);
    layout.Layout();
    layout.Draw(m_engine, true);

    bool ownerClosing = false;
    // The last flag makes RunEntry refuse text that ReadFloatEntry cannot read.
    const std::string entry = RunEntry(layout, EntryRequest{!options.noCancel, true, true}, &ownerClosing);
    // Asked of the layout before Free() lets it go. An owner that is closing and the program's end
    // count as a cancel too.
    const bool wasCancelled = layout.ButtonPressed(kDialogCancel) || ownerClosing || layout.EndedByExit();
    layout.Free();
    if (cancelled != nullptr) *cancelled = wasCancelled;
    const double fallback = options.hasDefault ? options.defaultValue : 0.0;
    // An entry left in a dialog closed meanwhile may be no number: then the fallback.
    if (!entry.empty() && !wasCancelled) return ReadFloatEntry(entry).value_or(fallback);
    // Reached with an empty or cancelled entry: a default of 2.5 comes back as 2.5, even after
    // Cancel. Callers tell the cases apart by cancelled.
    return fallback;
}

// Takes its settings from the caller's keywords, unlike GetFloat, and otherwise follows the same
// steps.
int32_t CDialogHelper::GetInteger(const char* message, bool* cancelled, const ckw& options) {
    if (!Usable()) return 0;
    CDialogLayout layout(CDialogLayout::Template(m_owner->GetEngineHost()));
    ckwList<10> list;
    list.Add(kw::WinTitle("Get Integer Dialog")).Add(options);
    PrepareLayout(layout, message != nullptr && *message != 0 ? message : "Enter a number", list,
                  kDialogIconEnterData);

    const NumberOptions read = IntegerOptions(list);
    ckwList<5> edit;
    if (read.hasMin) edit.Add(kw::MinValue(static_cast<int32_t>(read.min)));
    if (read.hasMax) edit.Add(kw::MaxValue(static_cast<int32_t>(read.max)));
    if (read.hasDefault) edit.Add(kw::Default(static_cast<int32_t>(read.defaultValue)));
    // The longest text, "-2147483648", needs 12 bytes with its end mark, so 32 is ample.
    char start[32] = "";
    if (read.hasDefault) snprintf(start, sizeof start, "%d", static_cast<int32_t>(read.defaultValue));
    layout.AddEditBox(1, kEditName, start, edit);
    if (DialogItem* item = layout.FindEditItem(kEditName)) {
        // Set without SetLimit, since IntegerOptions never yields a NaN.
        if (read.hasMin) item->SetMin(read.min);
        if (read.hasMax) item->SetMax(read.max);
        if (read.hasDefault) item->SetDefault(read.defaultValue);
        item->SetNoCancel(read.noCancel);
    }
    std::string hint = kNumberHint;
    if (!read.noCancel) hint += kCancelHint;
    layout.AddText(3, hint.c_str(), 2);
    layout.AddButton(kDialogOk);
    if (!read.noCancel) layout.AddButton(kDialogCancel);
    layout.Layout();
    layout.Draw(m_engine, true);

    bool ownerClosing = false;
    // The float check stays off here, so only an empty entry can make RunEntry ask again.
    const std::string entry = RunEntry(layout, EntryRequest{!read.noCancel, true}, &ownerClosing);
    const bool wasCancelled = layout.ButtonPressed(kDialogCancel) || ownerClosing || layout.EndedByExit();
    layout.Free();
    if (cancelled != nullptr) *cancelled = wasCancelled;
    // atol reads the leading whole number and stops at the first other character: "12.7" gives 12,
    // and text without a leading number gives 0 instead of the default.
    if (!entry.empty() && !wasCancelled) return static_cast<int32_t>(std::atol(entry.c_str()));
    return read.hasDefault ? static_cast<int32_t>(read.defaultValue) : 0;
}

// Returns the typed text, or an empty string when the dialog is cancelled, left empty or cannot be
// shown.
CTextString CDialogHelper::GetString(const char* message, bool* cancelled, const ckw& options) {
    CTextString result;
    if (!Usable()) return result;
    CDialogLayout layout(CDialogLayout::Template(m_owner->GetEngineHost()));
    ckwList<20> list;
    list.Add(kw::WinTitle("Get String Dialog")).Add(options);
    PrepareLayout(layout, message != nullptr && *message != 0 ? message : "Enter a String", list,
                  kDialogIconEnterData);

    kwTable table;
    kwTable::Fill(list, table);
    // The table gives a pointer to the stored pointer; either may be null, so both are checked
    // before the text is used.
    const char* const* startText = table.Get<const char*>(kwId::DefaultText);
    const bool* noCancelFlag = table.Get<bool>(kwId::NoCancel);
    const bool noCancel = noCancelFlag != nullptr && *noCancelFlag;
    ckwList<3> edit;
    edit.Add(kw::AutoScroll(true)).Add(kw::Center(true));
    layout.AddEditBox(0, kEditName, startText != nullptr && *startText != nullptr ? *startText : "", edit);
    std::string hint = kTextHint;
    if (!noCancel) hint += kCancelHint;
    layout.AddText(3, hint.c_str(), 2);
    layout.AddButton(kDialogOk);
    if (!noCancel) layout.AddButton(kDialogCancel);
    layout.Layout();
    layout.Draw(m_engine, true);

    bool ownerClosing = false;
    // The second flag is off, so an empty text is a valid entry even when there is no Cancel
    // button.
    const std::string entry = RunEntry(layout, EntryRequest{!noCancel, false}, &ownerClosing);
    const bool wasCancelled = layout.ButtonPressed(kDialogCancel) || layout.EndedByExit();
    layout.Free();
    if (cancelled != nullptr) *cancelled = wasCancelled;
    // After a cancel the result stays empty. The start text is not a fallback, unlike the number
    // dialogs' default: with "abc" preset, Cancel gives an empty string and Ok gives "abc".
    if (!entry.empty() && !wasCancelled) result = entry.c_str();
    return result;
}

}  // namespace Corv
