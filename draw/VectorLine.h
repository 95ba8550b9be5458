// CVectorLine: one vector on a window: a straight line of a given width between two points, a cap
// at each end (flat, arrow, round, square, diamond, or the anchor forms of arrow, round, square
// and diamond) with its own colour and size, an optional label laid out along the line, an
// optional rotation about the midpoint, recentring on a point and a centre mark. Options come as a
// chain of line-label keywords (vkw, options/LineLabelKeywords.h).
//
// Made for one CWindow::DrawVector call on the caller's stack: constructed, coloured, given its
// points and width, Apply'd (options read, then drawn) and destroyed. The label text is the
// caller's and is only read during the call. The GDI+ cap objects are made while drawing, reused
// within the object while their size and kind stay the same, and deleted by the destructor.
//
// Threads: the caller's. The line itself is drawn under the window's raw drawing lock; caps drawn
// apart, the label and the centre mark go through the window's shape and text calls, which take
// the lock themselves, after it is let go.
#pragma once

#include <cstdint>
#include <string>

#include "core/RgbColor.h"
#include "options/LineLabelKeywords.h"
#include "platform/gdiplus/GdiPlusTypes.h"

namespace Corv {

class CWindow;
struct GraphicsHolder;

// Cap types (the line-cap codes): 0 default, 1 flat, 2 arrow, 3 round, 4 square, 5 diamond, and
// the anchor forms 6 arrow, 7 round, 8 square, 9 diamond.
enum VectorCapType : int32_t {
    kCapDefault = 0,
    kCapFlat = 1,
    kCapArrow = 2,
    kCapRound = 3,
    kCapSquare = 4,
    kCapDiamond = 5,
    kCapArrowAnchor = 6,
    kCapRoundAnchor = 7,
    kCapSquareAnchor = 8,
    kCapDiamondAnchor = 9,
};

// The cap type a cap name selects: blanks, tabs, commas, underscores and hyphens removed, letter
// case ignored; of the names that end the word, the longest wins ("anchorarrow" 6, "arrow" 2).
// False when no name matches.
bool MatchCapName(const char* text, int32_t& type);

// The justification code of label words ("left center bottom" 7, "middle" 10, ...); false when the
// text holds none of right, left, center, top, bottom, middle.
bool ReadLabelJustification(const char* text, int32_t& code);

// Where a label goes: its top-left point before turning and its angle (radians, clockwise).
struct LabelPlace {
    int32_t x = 0;
    int32_t y = 0;
    double angle = 0;
};

// What the label placement needs of the line and the label.
struct LabelLayout {
    double x1, y1, x2, y2;  // the line as drawn
    double width;           // line width
    int32_t beginType, endType;
    double beginSize, endSize;
    int32_t justification;
    int32_t orientation;  // 0 along the line, 1 turned -90 degrees, 2 turned +90 degrees
    bool staticOrientation;
    bool upright;
    int32_t padAlong, padAcross;
    int32_t textWidth, textHeight;
};

LabelPlace PlaceLabel(const LabelLayout& layout);

class CVectorLine {
public:
    explicit CVectorLine(CWindow* window);
    ~CVectorLine();
    CVectorLine(const CVectorLine&) = delete;
    CVectorLine& operator=(const CVectorLine&) = delete;

    // A valid colour (every component in 0..255) becomes the line colour and the four cap colours.
    bool SetColor(const RgbColor2& colour);
    void SetPoints(double x1, double y1, double x2, double y2);
    bool SetWidth(double width);
    // Reads the options (when the chain is not empty), then draws; Draw's result.
    bool Apply(const vkwType::ckw& options);
    bool SetOptions(const vkwTable& options);
    // Line, caps, label and centre mark. False (nothing drawn) for a width not above 0 or a
    // missing path; true, nothing drawn, for coordinates that are not finite.
    bool Draw();

    // One end of the line.
    struct Cap {
        int32_t defaultType;
        int32_t type;
        double size = 2.0;
        RgbColor2 colour;  // effective
        RgbColor2 given;   // set by an option
        bool byPen = false;
        // GDI+ objects of a cap the pen draws, and what they were made for.
        GpAdjustableArrowCap* arrow = nullptr;
        double arrowSize = -1.7976931348623157e308;
        GpCustomLineCap* shape = nullptr;
        double shapeSize = -1.7976931348623157e308;
        int32_t shapeType = -1;
        GpPath* path = nullptr;
    };
    struct Label {
        const char* text = nullptr;
        std::string font;  // description; empty: sized from the line width
        int32_t justification = 0;
        int32_t textSize = 2;
        bool staticOrientation = false;
        bool upright = false;
        int32_t orientation = 0;
        int32_t opacity = 255;
        int32_t padAlong = 0, padAcross = 0;
        RgbColor colour{255, 255, 255};
        double scale = 1.0;
    };

    const Cap& Begin() const { return m_begin; }
    const Cap& End() const { return m_end; }
    const Label& GetLabel() const { return m_label; }
    const RgbColor2& LineColor() const { return m_lineColour; }
    int32_t Opacity() const { return m_opacity; }
    double Rotation() const { return m_rotation; }
    // The end points as they will be drawn (after rotation).
    void Points(double& x1, double& y1, double& x2, double& y2) const;
    // The label's font description: its own, else "Arial," and a size from the line width.
    std::string LabelFont() const;

private:
    void ReadCaps(const vkwTable& options);
    void ReadCapSizes(const vkwTable& options);
    void ReadColours(const vkwTable& options);
    void ReadLabel(const vkwTable& options);
    void ReadRotation(const vkwTable& options);
    void PrepareCaps();
    void Recentre();
    void DrawPenLine(GraphicsHolder& holder, double x1, double y1, double x2, double y2);
    GpCustomLineCap* PenCap(Cap& cap);
    void DrawCapShape(const Cap& cap, bool atBegin);
    void DrawLabel();

    CWindow* m_window;
    GraphicsHolder* m_graphics = nullptr;  // the window's; made by the constructor
    Cap m_begin;
    Cap m_end;
    Label m_label;
    RgbColor2 m_lineColour;
    int32_t m_opacity = 255;
    double m_capSizeBase = 1.0;
    double m_width = 0;
    double m_given[4] = {0, 0, 0, 0};  // x1, y1, x2, y2 as set
    double m_current[4] = {0, 0, 0, 0};
    double m_lineAngle = 0;
    double m_rotation = 0;
    bool m_recentre = false;
    double m_recentreX = 0, m_recentreY = 0;
    bool m_showCentre = false;
    RgbColor m_centreColour;
};

}  // namespace Corv
