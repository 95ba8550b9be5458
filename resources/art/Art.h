// Drawing helpers of the resource packer: one palette for every picture, a Cairo canvas, the
// conversions from a canvas into container items (24-bit and 32-bit BMP files, grey masks) and
// the preview book that writes what was drawn as PNG files for looking at.
//
// Every picture of the built-in containers is drawn here, in code, with Cairo (anti-aliased); no
// picture comes from anywhere else. Runs at build time only, on one thread.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/resources/PgrWriter.h"

namespace CorvArt {

struct Color {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The palette: dark neutrals for surfaces, light neutrals for text, one accent and four signal
// colours. Every picture takes its colours from here.
namespace Palette {
constexpr Color Ink{22, 26, 34};        // deepest surface
constexpr Color Slate{34, 39, 50};      // panels
constexpr Color SlateHigh{46, 52, 66};  // raised panels, dark buttons
constexpr Color Line{62, 69, 86};       // borders on dark
constexpr Color Muted{140, 148, 166};   // secondary text
constexpr Color Text{228, 232, 240};    // text on dark
constexpr Color Paper{245, 247, 250};   // light surface
constexpr Color PaperLine{212, 218, 228};
constexpr Color TextDark{34, 39, 50};  // text on light
constexpr Color Accent{52, 120, 246};
constexpr Color AccentDeep{41, 102, 222};
constexpr Color AccentSoft{120, 166, 250};
constexpr Color Teal{20, 160, 150};
constexpr Color Green{34, 168, 96};
constexpr Color Amber{240, 160, 30};
constexpr Color Red{224, 64, 64};
constexpr Color Violet{128, 90, 236};
constexpr Color White{255, 255, 255};
}  // namespace Palette

Color Mix(Color a, Color b, double t);  // a at t = 0, b at t = 1
std::string Triple(Color c);            // "r,g,b"

void SetColor(cairo_t* cr, Color c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Text in the packer's face (Liberation Sans, the face the toolkit's "Arial" maps to).
void SetFont(cairo_t* cr, double size, bool bold = false);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text with its left end at x and its baseline at y; centred on x when centre is set.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, bool centre = false);

// The toolkit's mark: an open ring of five coloured arcs (the accent and the signal colours).
void DrawLogo(cairo_t* cr, double cx, double cy, double radius, double lineWidth);

// An ARGB canvas, cleared to transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Fill(Color c);
    // Unpremultiplied colour and coverage of a pixel (x from the left, y from the top).
    void Pixel(int x, int y, uint8_t rgba[4]) const;
    // Blurs the whole canvas (three box passes of the given radius), for soft shadows.
    void Blur(int radius);
    bool WritePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Row order of a bitmap item. Bmp files are stored bottom-up, so Upright shows the canvas as drawn
// wherever the reader honours that; TopRowFirst stores the canvas's top row first, for readers
// that take a bitmap's first stored row as the topmost row (the hover window).
enum class RowOrder { Upright, TopRowFirst };

std::vector<uint8_t> Bmp24(const Canvas& canvas, RowOrder order = RowOrder::Upright);
// The canvas composited over a solid background.
std::vector<uint8_t> Bmp24Over(const Canvas& canvas, Color background, RowOrder order = RowOrder::Upright);
// Colour and coverage: the coverage becomes the bitmap's 8-bit mask.
std::vector<uint8_t> Bmp32(const Canvas& canvas, RowOrder order = RowOrder::Upright);
// The colour composited over a background (what a plain copy shows), the coverage as the mask
// (what a blend through the mask uses): right either way it is drawn.
std::vector<uint8_t> Bmp32Over(const Canvas& canvas, Color background);
// The coverage as a grey 24-bit picture: a mask whose first (blue) byte is the weight.
std::vector<uint8_t> MaskBmp(const Canvas& canvas, RowOrder order = RowOrder::Upright);

// Where previews go: every picture as a PNG in a folder, for looking at. Without a folder nothing
// is written.
class ArtBook {
public:
    explicit ArtBook(std::string folder) : m_folder(std::move(folder)) {}
    bool Enabled() const { return !m_folder.empty(); }
    void Picture(const std::string& name, const Canvas& canvas) const;
    // A mask shown as white on black.
    void Mask(const std::string& name, const Canvas& canvas) const;

private:
    std::string m_folder;
};

// Adds the text entry key naming an item that holds data; an item of the same data already in the
// source is named again instead of stored twice.
void AddPicture(Corv::PgrContainerSource& source, const std::string& key, const std::string& itemName,
                std::vector<uint8_t> data);

// Plain pixel buffers for previews that compose layers as the toolkit will.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, 3 bytes per pixel
    uint8_t* At(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};
RgbImage SolidImage(int width, int height, Color c);
std::vector<uint8_t> CoverageOf(const Canvas& canvas);  // rows from the top
RgbImage ColourOf(const Canvas& canvas);
// d = (d * (255 - m) + c * m) / 255 through the mask (same size as the image).
void Tint(RgbImage& image, const std::vector<uint8_t>& mask, Color c);
// d = (t * m + d * (255 - m)) / 255.
void MaskBlend(RgbImage& image, const RgbImage& picture, const std::vector<uint8_t>& mask);
// Writes an image to a preview canvas (for drawing captions on it before it is shown).
void PutImage(Canvas& canvas, const RgbImage& image, int x, int y);

// One built-in container: its name in the toolkit's table and its source.
struct ContainerArt {
    std::string name;
    Corv::PgrContainerSource source;
};

// The art of each container group; each appends its containers.
void AddButtonStyles(std::vector<ContainerArt>& out, const ArtBook& book);
void AddMessageIcons(std::vector<ContainerArt>& out, const ArtBook& book);
void AddSliderStyle(std::vector<ContainerArt>& out, const ArtBook& book);
void AddArrowBox(std::vector<ContainerArt>& out, const ArtBook& book);
void AddColorWheel(std::vector<ContainerArt>& out, const ArtBook& book);
void AddHelpPictures(std::vector<ContainerArt>& out, const ArtBook& book);  // image view, before/after, info
void AddProcessWindow(std::vector<ContainerArt>& out, const ArtBook& book);
void AddHoverWindow(std::vector<ContainerArt>& out, const ArtBook& book);

}  // namespace CorvArt
