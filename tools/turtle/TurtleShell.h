// CTurtleShell: a drawing turtle bound to one window. It has a position, a heading and a pen, moves
// forward and turns, draws lines and circle arcs as it goes, can fill the outline it traces, and
// can slow its steps down by a delay so that a drawing builds up visibly.
//
// Coordinates: the origin is the window's centre at construction; the position is relative to it,
// x to the right, y downward. The heading is in degrees: 0 points along +x, and adding degrees
// turns clockwise on the screen.
//
// Drawing goes into the window's back buffer through the window's anti-aliased drawing calls (the
// straight steps through the turtle's own stroke, TurtleStroke.h, which draws the same line), or
// (fills and translucent batches) straight through its GDI+ graphics. While a fill is active the
// steps are recorded (TurtleItem) and, without a delay, drawn only at EndFill, over the fill.
//
// Non-finite numbers (turns, headings, pen sizes, speeds) are ignored: the turtle keeps its state.
// Coordinates that leave the int range are held at its ends.
//
// Threads: every operation runs on the caller's thread (the delay sleeps it); one thread drives a
// turtle at a time. The window must outlive the turtle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Bitmap.h"
#include "core/Point.h"
#include "core/RgbColor.h"
#include "tools/turtle/TurtlePath.h"
#include "tools/turtle/TurtleStroke.h"

namespace Corv {

class CWindow;

// One recorded drawing step of a fill.
struct TurtleItem {
    enum Kind : int32_t { kLine = 0, kCircle = 1 };
    int32_t kind = kLine;
    int32_t r = 0, g = 0, b = 0, opacity = 255;  // the pen colour at the time
    float penSize = 1;
    // line: x1, y1, x2, y2 (window coordinates); circle: centre x, centre y, radius, radius
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t radiusX = 0, radiusY = 0;  // circles
    int32_t sweep = 0;                 // circles, degrees
    float start = 0;                   // circles, degrees
};

class CTurtleShell {
public:
    // The most steps one fill records; later steps are drawn at once and not replayed.
    static constexpr int32_t kItemCapacity = 1048576;

    explicit CTurtleShell(CWindow* window);
    CTurtleShell(const CTurtleShell&) = delete;
    CTurtleShell& operator=(const CTurtleShell&) = delete;

    void Forward(int32_t distance);
    // Moves to (x, y) relative to the origin, drawing when the pen is down.
    void LineTo(int32_t x, int32_t y);
    void Right(float degrees);
    void Left(float degrees);
    void SetHeading(float degrees);
    float GetHeading() const { return m_heading; }
    CfPointf GetPos() const { return {m_x, m_y}; }
    void PenUp() { m_penDown = false; }
    void PenDown() { m_penDown = true; }
    bool IsPenDown() const { return m_penDown; }
    void SetPenSize(float size);
    float GetPenSize() const { return m_penSize; }
    // Colour 1 and its opacity.
    void SetLineColor(const RgbColor2& colour);
    // A circle arc of the radius over the sweep (degrees, clockwise), the centre to the turtle's
    // right; steps above 1 draw it as that many chords.
    void Circle(int32_t radius, int32_t sweep, int32_t steps);
    void BeginFill(const RgbColor2& colour);
    void EndFill();
    void SetSolidFill() { m_fillKind = 0; }
    // <= 0: no delay; >= 1: a delay of that many ms on every step; between: 1 ms every
    // (1 / speed + 1)-th step, or no delay when 1 / speed exceeds 200.
    void SetSpeed(float speed);

    // State for tests and tools.
    bool IsFilling() const { return m_fillActive; }
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
    // The room the item buffer holds now (it grows on demand up to kItemCapacity).
    size_t ItemRoom() const { return m_items.capacity(); }
    int32_t DelayMs() const { return m_delayMs; }
    int32_t StepsPerDelay() const { return m_stepsPerDelay; }
    CfPointf Origin() const { return {m_originX, m_originY}; }
    // How many delay sleeps the turtle has taken.
    int64_t Sleeps() const { return m_sleeps; }
    const TurtleStroke& Stroke() const { return m_stroke; }

private:
    bool Filling() const;
    bool DelaySet() const { return m_delayMs != 0 || m_stepsPerDelay != 0; }
    // Appends a step to the fill's record; false when the buffer is full (or cannot grow).
    bool Record(const TurtleItem& item);
    TurtleItem PenItem(TurtleItem::Kind kind) const;
    RgbColor2 PenColour() const;
    // A line in the colour r, g, b, opacity and the pen size given, drawn now.
    void DrawLineNow(CfPointf start, CfPointf end, int32_t r, int32_t g, int32_t b, int32_t opacity, float penSize);
    void DelayStep();
    void SmoothCircle(CfPointf centre, int32_t radius, int32_t sweep, float startDeg);
    void SteppedCircle(CfPointf centre, int32_t radius, int32_t sweep, int32_t steps, float startRad);
    void ReplayItems();
    void DrawItem(const TurtleItem& item);
    void AddItemFigure(TurtlePath& path, const TurtleItem& item);

    CWindow* m_window;
    float m_heading = 0;
    float m_penSize = 2.0f;
    int32_t m_penR = 255, m_penG = 255, m_penB = 255, m_penOpacity = 255;
    int32_t m_fillR = 255, m_fillG = 0, m_fillB = 0, m_fillOpacity = 128;
    bool m_penDown = true;
    float m_x = 0, m_y = 0;
    float m_originX = 0, m_originY = 0;
    bool m_fillActive = false;
    int32_t m_countdown = 0;
    int32_t m_stepsPerDelay = 0;
    int32_t m_delayMs = 25;
    int32_t m_fillKind = 0;
    int64_t m_sleeps = 0;
    // Made after the window's graphics, which start GDI+ (a path cannot be made before).
    std::optional<TurtlePath> m_fillPath;
    bool m_hasGraphics = false;
    CBitmap m_savedImage;
    std::vector<TurtleItem> m_items;
    TurtleStroke m_stroke;  // the pen of the straight steps, kept while colour and width stay
};

}  // namespace Corv
