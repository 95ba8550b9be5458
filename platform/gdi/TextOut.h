// GDI text: measuring and drawing with the font selected in a device context.
//
// Text is laid out on whole pixels with each character's advance (no kerning), so that extents
// are exactly what is drawn. Positions are the top-left corner of the text cell (ascent + descent
// high). In OPAQUE background mode the cell is filled with the background colour first.
//
// "A" functions take UTF-8 and count bytes: a character never splits, and per-character results
// are given per byte (every byte of a character carries that character's value). Invalid UTF-8
// bytes are one Windows-1252 character each. Control characters take no room and draw nothing;
// characters the face lacks are drawn from a fallback face that has them.
#pragma once

#include "platform/base/Types.h"

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

// Width of the text and the font's cell height. FALSE for a bad DC, a negative count, or a null
// text or size.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
// As GetTextExtentPoint32, and: `fit` (when not null) gets how many characters fit within
// `maxExtent` pixels; `partial` (when not null, `count` entries) gets the width of the text up to
// and including each character.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT partial,
                           LPSIZE size);
BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT partial,
                           LPSIZE size);

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills `rect` with the background colour (in any background mode), ETO_CLIPPED
// limits the text to it. `dx` (may be null) gives each character's advance.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);

// Draws text in a rectangle: DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM (the vertical ones for
// DT_SINGLELINE only), DT_WORDBREAK, DT_SINGLELINE, DT_NOCLIP, DT_EXTERNALLEADING, DT_NOPREFIX ("&"
// underlines the next character and "&&" is "&" unless given). DT_CALCRECT draws nothing and sets
// the rectangle's right and bottom to bound the text. Count -1: up to the terminating zero.
// Returns the height of the text (from the rectangle's top to the text's bottom with DT_VCENTER
// or DT_BOTTOM), 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
