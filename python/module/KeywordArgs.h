// Keyword arguments: one call turns a function's keyword dictionary into a list of keyword-option
// nodes (for the toolkit call the function makes) and an option text in the engine's syntax (the
// option objects among the positional arguments first, then ",", then one word per keyword).
//
// Each keyword is looked up by its normalised name (A-Z lowered, underscores outside quotes
// removed) in the main table (KeywordMap.h); its value is converted by the row's kind and made
// into a node by the row's makers. An unknown
// keyword, or a value the kind cannot take, is reported as a Python warning of category
// AttributeError (and a Warning debug line) and skipped; the call goes on.
//
// Everything a call's nodes point at lives in its KeywordArgs, on the caller's stack: the texts of
// text-valued keywords (at most 20 per call; further ones make no node) and the colour records of
// the colour keywords. So a call that waits with the interpreter lock released keeps its nodes
// whatever other calls convert meanwhile. At most 50 nodes are kept; later ones are dropped.
#pragma once

#include "python/module/PythonApi.h"

#include <type_traits>

#include "core/RgbColor.h"
#include "core/TextString.h"
#include "options/Keyword.h"
#include "options/LineLabelKeywords.h"

namespace Corv {

class CWindow;

inline constexpr int kKeywordNodeCapacity = 50;

// The texts and colour records the nodes of one keyword conversion point at. A slot is built only
// when a keyword takes it: every call makes a set, and most calls give few keywords or none.
class KeywordTextSlots {
public:
    static constexpr int kTextSlots = 20;

    KeywordTextSlots() {}
    ~KeywordTextSlots();
    KeywordTextSlots(const KeywordTextSlots&) = delete;
    KeywordTextSlots& operator=(const KeywordTextSlots&) = delete;

    bool TextsFull() const { return m_textCount >= kTextSlots; }
    int TextCount() const { return m_textCount; }
    // Copies text into the next slot and returns the copy; null when all slots are taken.
    const char* KeepText(const char* text);
    // A copy of the colour record that lives as long as the slots.
    const RgbColor2* KeepColor(const RgbColor2& color);

private:
    // Slots 0 .. count-1 hold a constructed value; the others are raw storage.
    union TextSlot {
        TextSlot() {}
        ~TextSlot() {}
        CTextString text;
    };
    union ColorSlot {
        ColorSlot() {}
        RgbColor2 color;
    };
    static_assert(std::is_trivially_destructible_v<RgbColor2>);

    TextSlot m_texts[kTextSlots];
    int m_textCount = 0;
    ColorSlot m_colors[kKeywordNodeCapacity];
    int m_colorCount = 0;
};

// The result of ProcessKeywords. Not copyable: the nodes point into it.
struct KeywordArgs {
    using Node = ckw;

    KeywordArgs() = default;
    KeywordArgs(const KeywordArgs&) = delete;
    KeywordArgs& operator=(const KeywordArgs&) = delete;

    // The chain to hand to the toolkit (the empty node when there were none).
    const ckw& Chain() const { return list.count > 0 ? list.Head() : kwNone; }
    void Append(const ckw& node) { list.Add(node); }

    ckwList<kKeywordNodeCapacity> list;
    CTextString optText;
    KeywordTextSlots slots;
};

// The same for the line-label keywords of the vector drawing call.
struct LineLabelArgs {
    using Node = vkwType::ckw;

    LineLabelArgs() = default;
    LineLabelArgs(const LineLabelArgs&) = delete;
    LineLabelArgs& operator=(const LineLabelArgs&) = delete;

    int Count() const;
    const vkwType::ckw& Head() const { return nodes[0]; }
    // Copies the node into the next free place and links it behind the first; a full list drops it.
    void Append(const vkwType::ckw& node) { AppendKeyword(nodes, node); }

    vkwType::ckw nodes[kKeywordNodeCapacity];
    CTextString optText;
    KeywordTextSlots slots;
};

// args: the call's 20 argument slots (their option objects make the front of the option text,
// while the toolkit is ready); kwargs: the keyword dictionary or null. Returns the toolkit's main
// window when it has one and the option text is not empty, else null.
CWindow* ProcessKeywords(PyObject* const* args, KeywordArgs& out, PyObject* kwargs);
CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, PyObject* kwargs);

}  // namespace Corv
