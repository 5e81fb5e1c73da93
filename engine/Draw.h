// The drawing routines every screen uses, and the zoom: the world is shown at the scale
// Zoom about the fixed screen centre (400, 300); menus, boxes and text pass 1.0.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <string>

namespace plat {
class TAGFImage;
}

// Effect codes: blend-factor pairs of the renderer. Adding 1 multiplies by the vertex alpha.
inline constexpr int kEffectCopy = 0;
inline constexpr int kEffectAdd = 2;
inline constexpr int kEffectBlend = 4;
inline constexpr int kEffectBlendAlpha = 5;
inline constexpr int kEffectLight = 10;
inline constexpr int kEffectShadow = 37;

inline constexpr plat::TColor kWhite = 0xFFFFFFFF;
inline constexpr plat::TColor kBlack = 0;

// The font kinds DrawText takes.
inline constexpr int kSmallFont = 1;
inline constexpr int kBigFont = 2;

extern long double Zoom;
// The zoom back to its value at program start.
void ResetDraw();

// The zoomed rectangle of a box at scale 1: each coordinate truncated toward zero, the
// right and bottom edges from the truncated size.
plat::TRect ScaledBounds(int x, int y, int w, int h, long double zoom);

void BeginFrame(plat::TColor color);
void EndFrame();

// An image of null (a list not loaded) draws nothing.
void DrawImage(const plat::TAGFImage* image, int x, int y, int pattern, long double zoom);
void DrawImageAlpha(const plat::TAGFImage* image, int x, int y, int pattern, int alpha, long double zoom);
void DrawImageAdd(const plat::TAGFImage* image, int x, int y, plat::TColor color, long double zoom);
void DrawPatternGrid(const plat::TAGFImage* image, int columns, int x, int y, int alpha, long double zoom);
void DrawRotated(const plat::TAGFImage* image, int x, int y, int pattern, int angle, plat::TColor color,
                 long double zoom);
void DrawRotatedShadow(const plat::TAGFImage* image, int x, int y, int width, int height, int pattern,
                       int alpha, int angle, long double zoom);
void DrawTiledCulled(const plat::TAGFImage* image, int x, int y, int lastRow, int lastCol, int effect,
                     int overlap, long double zoom);
// FontKind kSmallFont is the small font, any other the big one. Text is never zoomed.
void DrawText(const std::string& text, int x, int y, plat::TColor color, int fontKind, bool centered);

// Degrees to 1/256 turns, not reduced: 450 gives 320.
int DegToAngle256(int degrees);
// Rectangles that only touch along an edge do not overlap.
bool RectsOverlap(const plat::TRect& a, const plat::TRect& b);
bool RectOnScreen(const plat::TRect& r);

// White with the low 8 bits of alpha in the top byte: 265 acts as 9.
plat::TColor AlphaColor(int alpha);
