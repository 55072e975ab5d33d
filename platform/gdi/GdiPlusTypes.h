/*
 * Defines the value types that the drawing classes exchange: status codes, option enumerations,
 * packed colours, points, sizes and rectangles. Rectangles store an origin and a size, and the
 * right and bottom edges are derived on demand and lie outside the area. Float and integer
 * rectangles behave alike, with ToRectF leading from the integer form to the float one. Option
 * values are explicit because they must equal the platform's numbers; some are bit flags to be
 * combined, others plain choices. Start-up and allocation are declared last and keep no state
 * between calls.
 */
#pragma once
// Values, geometry and enumerations of the 2-D drawing classes (Graphics and friends), with the
// platform's numbers. Light on purpose: no cairo or pango here.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace Gdiplus {

using REAL = float;
using LANGID = WORD;
using ARGB = std::uint32_t;
using PixelFormat = INT;
using GraphicsContainer = UINT;
using GraphicsState = UINT;

// Every operation answers one of these; objects keep the last failure as their last status.
enum Status {
  // Being zero, Ok tests as false, so a Status used directly as a condition is true on failure.
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  // GdiplusStartup answers this when the requested version is anything but 1.
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
// These are one less than ALTERNATE (1) and WINDING (2) in GdiTypes.h, so a GDI fill mode must be
// translated, not cast.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
// Matrix products depend on order: a prepended transform acts on points before the existing one,
// an appended transform after it.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Values 1 to 4 agree with RGN_AND, RGN_OR, RGN_XOR and RGN_DIFF, but the ends do not: replacing
// is 0 here while RGN_COPY is 5, the number that means complement here. Casting between the two
// sets would therefore turn a copy into a complement.
enum CombineMode {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  // Exclude keeps the old area minus the new shape; complement keeps the new shape minus the old
  // area. With old 0..10 and new 5..15, exclude leaves 0..5 and complement leaves 10..15.
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};
// The smoothing, interpolation, pixel offset and compositing quality enumerations take their first
// four values from here, and their own values start at 3. Changing a number here changes it in
// those four as well.
enum QualityMode { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };
enum SmoothingMode {
  SmoothingModeInvalid = QualityModeInvalid,
  SmoothingModeDefault = QualityModeDefault,
  SmoothingModeHighSpeed = QualityModeLow,
  SmoothingModeHighQuality = QualityModeHigh,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  // Same value as SmoothingModeAntiAlias, so a switch cannot have a case for both.
  SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
  SmoothingModeAntiAlias8x8 = 5,
};
enum InterpolationMode {
  InterpolationModeInvalid = QualityModeInvalid,
  InterpolationModeDefault = QualityModeDefault,
  InterpolationModeLowQuality = QualityModeLow,
  InterpolationModeHighQuality = QualityModeHigh,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode {
  PixelOffsetModeInvalid = QualityModeInvalid,
  PixelOffsetModeDefault = QualityModeDefault,
  PixelOffsetModeHighSpeed = QualityModeLow,
  PixelOffsetModeHighQuality = QualityModeHigh,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality {
  CompositingQualityInvalid = QualityModeInvalid,
  CompositingQualityDefault = QualityModeDefault,
  CompositingQualityHighSpeed = QualityModeLow,
  CompositingQualityHighQuality = QualityModeHigh,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};
enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};
// The flip values act as bits: FlipX (1) and FlipY (2) together make FlipXY (3). Clamp (4) stands
// apart.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum BrushType { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2, BrushTypePathGradient = 3, BrushTypeLinearGradient = 4 };
// Values 0 to 5 match the HS_ constants of GdiTypes.h, so those hatch numbers carry over
// unchanged.
enum HatchStyle {
  HatchStyleHorizontal = 0,
  HatchStyleVertical = 1,
  HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3,
  HatchStyleCross = 4,
  HatchStyleLargeGrid = HatchStyleCross,
  HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6,
  HatchStyle10Percent = 7,
  HatchStyle20Percent = 8,
  HatchStyle25Percent = 9,
  HatchStyle30Percent = 10,
  HatchStyle40Percent = 11,
  HatchStyle50Percent = 12,
  HatchStyle60Percent = 13,
  HatchStyle70Percent = 14,
  HatchStyle75Percent = 15,
  HatchStyle80Percent = 16,
  HatchStyle90Percent = 17,
  // The named styles end at 17, so the numbers from 18 to 52 have no enumerator here.
  HatchStyleTotal = 53,
};
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4, DashStyleCustom = 5 };
// There is no value 1: flat, round and triangle keep the numbers they have in LineCap, where 1 is
// the square cap.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
// Callers may pass any number as a cap; the pen refuses the ones it does not know.
enum LineCap : int {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  // Anchor caps begin at 0x10, clear of the plain caps 0 to 3.
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
};
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
// Numbered like BrushType, so a pen's type and the type of the brush it draws with correspond
// value for value.
enum PenType { PenTypeSolidColor = 0, PenTypeHatchFill = 1, PenTypeTextureFill = 2, PenTypePathGradient = 3, PenTypeLinearGradient = 4 };
// Bit flags: bold (1) with italic (2) gives 3, and bold with underline (4) gives 5. Test single
// bits rather than comparing the whole value.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};
// Near and far follow the reading direction: near is the left side for left-to-right text and the
// right side for right-to-left text.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Single bits meant to be ORed together; for example NoWrap with NoClip is 0x5000.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};
enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};
enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };
// Bits again: a lock for both reading and writing is 1 | 2 = 3.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

// Pixel formats the bitmaps hold.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Colour channels here are already multiplied by alpha, unlike in PixelFormat32bppARGB, so pixels
// cannot be copied between the two without conversion unless they are opaque.
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// Point types of a path: the low three bits give the kind, the flags mark ends of figures.
enum PathPointType : BYTE {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  PathPointTypeBezier = 3,
  // Mask before comparing kinds: a line point that closes its figure is 0x81, and 0x81 & 0x07
  // gives 1, the line type.
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,
};

// A colour held as one 32-bit number with alpha in the top byte, then red, green and blue.
// COLORREF orders its channels the other way, with red lowest, so conversions go channel by
// channel and never copy the raw number.
class Color {
 public:
  // Opaque black, not transparent.
  Color() : m_argb(0xFF000000) {}
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : m_argb(argb) {}  // NOLINT: colours convert from ARGB as the platform's do

  // The narrowing cast keeps only the low eight bits, which drops the higher channels after the
  // shift.
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  // The alpha is dropped, as COLORREF has none.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  // COLORREF brings no alpha, so the result is made opaque and any earlier alpha is lost.
  void SetFromCOLORREF(COLORREF rgb) { m_argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }

  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Widening comes before shifting because a BYTE would promote to signed int, where 255 << 24
    // does not fit. Channels 255, 0, 128, 0 give 0xFF008000.
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }

  // The fixed ARGB base type lets these constants pass through the converting constructor wherever
  // a Color is expected. Transparent is white with zero alpha, and Green is the half-strength
  // shade; full green is Lime.
  enum : ARGB {
    Transparent = 0x00FFFFFF,
    Black = 0xFF000000,
    White = 0xFFFFFFFF,
    Red = 0xFFFF0000,
    Green = 0xFF008000,
    Lime = 0xFF00FF00,
    Blue = 0xFF0000FF,
    Yellow = 0xFFFFFF00,
    Gray = 0xFF808080,
    Silver = 0xFFC0C0C0,
  };

 private:
  ARGB m_argb;
};

struct PointF {
  REAL X = 0, Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  PointF operator+(const PointF& o) const { return PointF(X + o.X, Y + o.Y); }
  PointF operator-(const PointF& o) const { return PointF(X - o.X, Y - o.Y); }
  // Exact comparison with no tolerance, so results of rounded arithmetic may differ though they
  // look equal.
  bool Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
};

struct Point {
  INT X = 0, Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
  bool Equals(const Point& o) const { return X == o.X && Y == o.Y; }
};

struct SizeF {
  REAL Width = 0, Height = 0;
  SizeF() = default;
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
};

struct Size {
  INT Width = 0, Height = 0;
  Size() = default;
  Size(INT w, INT h) : Width(w), Height(h) {}
};

// An origin and a size in floats. A zero or negative width or height is allowed and means an empty
// area; nothing normalises it.
struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  void GetLocation(PointF* p) const { *p = PointF(X, Y); }
  void GetSize(SizeF* s) const { *s = SizeF(Width, Height); }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  // Left and top edges are inside, right and bottom outside, so a point on the edge shared by two
  // adjoining rectangles belongs to just one. With X 0 and Width 10, 0 is inside and 10 is not.
  bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  bool Contains(const PointF& p) const { return Contains(p.X, p.Y); }
  bool Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  // Moves each side outwards, hence the doubled size: (10, 10, 20, 20) inflated by 2 and 3 becomes
  // (8, 7, 24, 26). Negative amounts shrink and can leave a negative size.
  void Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
  void Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
  // False, leaving an empty rectangle in `out`, when the two do not overlap.
  static bool Intersect(RectF& out, const RectF& a, const RectF& b);
  // Overwrites this rectangle even when there is no overlap; keep a copy if the old value is still
  // needed.
  bool Intersect(const RectF& r) { return Intersect(*this, *this, r); }
  static bool Union(RectF& out, const RectF& a, const RectF& b);
};

// The whole-number counterpart of RectF, with the same edge and emptiness rules. X + Width and Y +
// Height must fit in an INT, as the edges are computed from them.
struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  Rect(const Point& p, const Size& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  bool Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  bool Contains(const Point& p) const { return Contains(p.X, p.Y); }
  bool Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  void Inflate(INT dx, INT dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
  void Offset(INT dx, INT dy) { X += dx; Y += dy; }
  static bool Intersect(Rect& out, const Rect& a, const Rect& b);
  bool Intersect(const Rect& r) { return Intersect(*this, *this, r); }
  static bool Union(Rect& out, const Rect& a, const Rect& b);
};

// A float holds whole numbers exactly only up to 16777216; beyond that, values may round, as
// 16777217 does to 16777216.
inline RectF ToRectF(const Rect& r) {
  return RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width), static_cast<REAL>(r.Height));
}
inline PointF ToPointF(const Point& p) { return PointF(static_cast<REAL>(p.X), static_cast<REAL>(p.Y)); }

// Describes a block of pixels: row y starts y * Stride bytes from Scan0. Stride is signed because
// rows may run upwards in memory. The structure has no destructor, so it never frees the pixels.
struct BitmapData {
  UINT Width = 0;
  UINT Height = 0;
  INT Stride = 0;
  // The type is qualified because the member bears the same name and would otherwise clash with
  // it.
  Gdiplus::PixelFormat PixelFormat = 0;
  void* Scan0 = nullptr;
  UINT_PTR Reserved = 0;
};

// The defaults are already acceptable to GdiplusStartup, which reads only the version.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
// GdiplusStartup leaves this untouched, so both hooks stay null unless the caller sets them.
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Nothing needs starting: the drawing layer is ready from the first call. Start-up answers Ok
// with a token, so that code written for the platform runs unchanged.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Does nothing with the token, so calling it twice or without a start-up has no effect.
void GdiplusShutdown(ULONG_PTR token);

// Plain allocation; the platform's callers pair these with placement or their own delete.
void* GdipAlloc(size_t size);
// Takes memory from GdipAlloc, or null, which is ignored. No destructors run, so objects placed
// there must be destroyed first.
void GdipFree(void* ptr);

}  // namespace Gdiplus
