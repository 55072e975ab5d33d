#pragma once
// Image lists for the editor's own buttons: strips of 16-pixel images from bitmap resources,
// their icons, one-image copies for push buttons, blank 32-bit lists, and GDI+ paths painted
// into single images, directly with anti-aliasing or eight times enlarged and reduced again.
// Used on the UI thread while the panels and the status bar are made; one painting at a time.
#include "platform/mfc/Array.h"
#include "platform/mfc/ImageList.h"
#include "widgets/DCBitmap.h"

class CWnd;
namespace Gdiplus {
class Brush;
class GraphicsPath;
class Pen;
}  // namespace Gdiplus

// One-image lists of buttons; the array destroys them.
class CImgListA : public CArray<HIMAGELIST, HIMAGELIST> {
 public:
  ~CImgListA() override;
  // Shows list `index` centred on the button; an index out of range does nothing.
  void SetOnButton(CWnd* button, int index) const;
};

// Icons; the array destroys them.
class CIconA : public CArray<HICON, HICON> {
 public:
  ~CIconA() override;
};

class CMyImageList : public CImageList {
 public:
  ~CMyImageList() override { canvas.Release(); }

  // A missing resource leaves the list empty.
  void LoadStrip(UINT id);
  void ExtractIcons(CIconA& icons) const;
  void LoadWithIcons(UINT id, CIconA& icons);
  void CopyImageToNewList(int index, CImgListA& lists) const;
  void SetButtonImage(CWnd* button, int index, CImgListA& lists) const;
  // A bottom-up 32-bit DIB section of transparent black pixels.
  static HBITMAP CreateDIB32(int width, int height);
  // `count` transparent cx x cy images.
  void CreateBlank(int count, int cx, int cy);

  // ---- painting (paths in the image's pixels; the scaled painter takes unit-square paths) ----
  void PaintGlyph(int index, Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush);
  void BeginGlyph(int index);
  void DrawGlyphPath(Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush);
  void EndGlyph();
  void BeginScaledGlyph(int index, int scale);
  // The pen width is a fraction of the unit square; the caller's path is scaled in place.
  void DrawScaledPath(Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush);
  void EndScaledGlyph();

  // ---- the painted glyph sets of the style panels (MyImageList_Glyphs.cpp) ----
  void AddBorderGlyphs();
  void AddShadowGlyphs();
  void AddBoxModelGlyphs();
  // Corner 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left; others add no figure.
  void PaintCornerArc(int index, int corner);
  void PaintHLine(int index);
  void PaintVLine(int index);
  void PaintHArrow(int index, const RECT& r);
  void PaintVArrow(int index, const RECT& r);
  void PaintDiagonalArrow(int index, const RECT& r);
  void PaintGradientBox(int index, const RECT& r, DWORD top, DWORD bottom);
  void PaintColorStripes(int index, const RECT& r);
  void PaintVDoubleArrow(int index);
  void PaintHDoubleArrow(int index);
  static void AddDoubleArrow(Gdiplus::GraphicsPath& path);
  static void SqueezeToMiddle(Gdiplus::GraphicsPath& path);
  static void TurnQuarter(Gdiplus::GraphicsPath& path);

  CGlyphCanvas canvas;

 private:
  // The image alone as a 32-bit DIB section of its own size, alpha and all.
  HBITMAP CopyImageAlone(int index) const;
  void PutBack();
};
