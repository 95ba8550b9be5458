// The turtle's fills: BeginFill starts recording the outline, EndFill fills the traced path and
// draws the recorded outline again on top (opaque steps one by one, translucent runs as one path).
#include "options/KeywordConstructors.h"
#include "tools/turtle/TurtleShell.h"
#include "window/Window.h"

namespace Corv {

void CTurtleShell::BeginFill(const RgbColor2& colour) {
    if (!m_hasGraphics || !m_fillPath || !m_fillPath->Valid()) return;
    m_items.clear();
    m_fillR = colour.colour1.r;
    m_fillG = colour.colour1.g;
    m_fillB = colour.colour1.b;
    m_fillOpacity = colour.opacity1;
    m_fillActive = true;
    // With a delay the outline shows while it grows; EndFill puts this image back first.
    if (DelaySet()) m_savedImage = m_window->GetWindowBitmap();
    m_fillPath->Reset();
}

void CTurtleShell::EndFill() {
    if (!Filling()) return;
    if (DelaySet() && m_savedImage.isValid()) m_window->DisplayBitmap(0, 0, m_savedImage);
    m_fillPath->Fill(*m_window, TurtleArgb(m_fillR, m_fillG, m_fillB, m_fillOpacity));
    m_fillActive = false;
    ReplayItems();
    if (DelaySet()) DelayStep();
}

namespace {

bool SameColour(const TurtleItem& a, const TurtleItem& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.opacity == b.opacity;
}

}  // namespace

// A translucent item followed by one of its colour opens a batch; the batch takes every following
// item up to the next opaque one into one path, drawn once with the first item's colour and size.
void CTurtleShell::ReplayItems() {
    TurtlePath batch;
    const TurtleItem* batchHead = nullptr;
    auto flush = [&] {
        if (batchHead == nullptr) return;
        batch.Stroke(*m_window, TurtleArgb(batchHead->r, batchHead->g, batchHead->b, batchHead->opacity),
                     batchHead->penSize);
        batch.Reset();
        batchHead = nullptr;
    };
    for (size_t i = 0; i < m_items.size(); ++i) {
        const TurtleItem& item = m_items[i];
        if (item.opacity == 255) {
            flush();
            DrawItem(item);
        } else if (batchHead != nullptr) {
            AddItemFigure(batch, item);
        } else if (i + 1 < m_items.size() && SameColour(item, m_items[i + 1])) {
            batchHead = &item;
            AddItemFigure(batch, item);
        } else {
            DrawItem(item);
        }
    }
    flush();
}

void CTurtleShell::DrawItem(const TurtleItem& item) {
    const RgbColor2 colour = RgbColor2::FromRgba(item.r, item.g, item.b, item.opacity);
    const ckw pen = kw::PenSize(static_cast<double>(item.penSize));
    const float r = static_cast<float>(item.radiusX);
    if (item.kind == TurtleItem::kLine)
        DrawLineNow(CfPointf{item.x1, item.y1}, CfPointf{item.x2, item.y2}, item.r, item.g, item.b, item.opacity,
                    item.penSize);
    else if (item.sweep == 360)
        m_window->DrawEllipse(item.x1, item.y1, r, r, colour, pen);
    else
        m_window->DrawArc(CfPointf{item.x1, item.y1}, CfPointf{r, r}, item.start,
                          static_cast<float>(item.sweep), colour, pen);
}

void CTurtleShell::AddItemFigure(TurtlePath& path, const TurtleItem& item) {
    path.StartFigure();
    const float r = static_cast<float>(item.radiusX);
    if (item.kind == TurtleItem::kLine)
        path.AddLine(item.x1, item.y1, item.x2, item.y2);
    else if (item.sweep == 360)
        path.AddEllipse(item.x1 - r, item.y1 - r, 2 * r, 2 * r);
    else
        path.AddArc(item.x1 - r, item.y1 - r, 2 * r, 2 * r, item.start, static_cast<float>(item.sweep));
}

}  // namespace Corv
