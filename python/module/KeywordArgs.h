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
#include "python/module/CallArgs.h"
#include "python/module/KeywordTextSlots.h"

namespace Corv {

class CWindow;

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
// while the toolkit is ready); keywords: the call's keywords (a keyword dictionary passes for them,
// or null for none). Returns the toolkit's main window when it has one and the option text is not
// empty, else null.
CWindow* ProcessKeywords(PyObject* const* args, KeywordArgs& out, const CallKeywords& keywords);
CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, const CallKeywords& keywords);

// The option words the caller wrote: those of the option objects among args (while the toolkit is
// ready), then those of the option-text keyword (opts). ProcessKeywords' option text holds them
// too, among the words other keywords write for themselves (size= writes SizeX and SizeY) in the
// order the keywords came; read from here, the written words win whatever that order.
CTextString WrittenOptText(PyObject* const* args, const CallKeywords& keywords);

// The node of a call's one keyword when it is a number keyword (pen size, opacity, angle and the
// like) given as an int or a float, made as ProcessKeywords makes it but without its option text and
// keyword record. False for anything else (another keyword or kind, another type of value, an
// unknown name): the caller then converts the keywords as usual, which warns where it must.
bool SingleNumberKeyword(PyObject* key, PyObject* value, ckw& node);

}  // namespace Corv
