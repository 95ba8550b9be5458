// The line-label family of keyword arguments: the vector drawing call's caps, cap colours and sizes,
// label font, justification, padding, opacity and angle, and its centre point and mark.
#include "python/module/KeywordArgs.h"

#include "python/module/internal/KeywordConverter.h"
#include "python/module/internal/KeywordFamily.h"

namespace Corv {

int LineLabelArgs::Count() const {
    int count = 0;
    while (count < kKeywordNodeCapacity && !nodes[count].IsEmpty()) ++count;
    return count;
}

using namespace KeywordDetail;

CWindow* ProcessVectorKeywords(PyObject* const* args, LineLabelArgs& out, PyObject* kwargs) {
    CWindow* mainWindow = CollectPositionalOptions(args, out.optText);
    if (kwargs != nullptr && PyDict_Check(kwargs)) {
        CKeywordFamily<LineLabelArgs> family(out);
        CKeywordConverter<CKeywordFamily<LineLabelArgs>> converter(family);
        converter.Run(kwargs, out.optText);
    }
    return out.optText.IsEmpty() ? nullptr : mainWindow;
}

}  // namespace Corv
