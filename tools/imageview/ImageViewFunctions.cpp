// The namespace-level image-view functions: forwarders to the image views and the before/after view.
// They need no singleton of their own (the tools start the toolkit through the windows they make)
// and run on the caller's thread; the tools hand their window work to the GUI thread.
#include "core/Bitmap.h"
#include "options/KeywordConstructors.h"
#include "toolkit/Corvane.h"
#include "tools/imageview/BeforeAfter.h"
#include "tools/imageview/ImageView.h"

#include <utility>

namespace Corv {

namespace {

// The caller's options with kw::Reversed (true) in front of them.
ckwList<2> ReversedFirst(const ckw& options) {
    ckwList<2> words;
    words.Add(kw::Reversed(true));
    words.Add(options);
    return words;
}

}  // namespace

// The member functions share their names with the tools' namespaces, so those are named in full.

bool CCorvane::ImgView(CImageWin& handle, const CBitmap& bitmap, const ckw& options) {
    return Corv::ImgView::Create(handle, bitmap, options);
}

bool CCorvane::ImgViewR(CImageWin& handle, const CBitmap& bitmap, const ckw& options) {
    return Corv::ImgView::Create(handle, bitmap, ReversedFirst(options));
}

bool CCorvane::ImgView(CImageWin& handle, CBitmap&& bitmap, const ckw& options) {
    return Corv::ImgView::Create(handle, std::move(bitmap), options);
}

bool CCorvane::ImgViewR(CImageWin& handle, CBitmap&& bitmap, const ckw& options) {
    return Corv::ImgView::Create(handle, std::move(bitmap), ReversedFirst(options));
}

bool CCorvane::ImgBeforeAfter(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after,
                              const ckw& options) {
    return Corv::ImgBeforeAfter::Create(handle, before, after, options);
}

bool CCorvane::ImgBeforeAfterR(ImgBeforeAfterHandle& handle, const CBitmap& before, const CBitmap& after,
                               const ckw& options) {
    return Corv::ImgBeforeAfter::Create(handle, before, after, ReversedFirst(options));
}

bool CCorvane::ShowImgViewInstructions() {
    return Corv::ImgView::ShowInstructions();
}

}  // namespace Corv
