// Painting: the visible lines of the visible paragraphs, each run in its colours, back
// colour and underline, the selection in the system's highlight colours.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/richedit/RichEditWindow.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace richedit {

namespace {

// An empty span draws nothing. Wave, dotted and dash return early; every other kind, unknown ones
// included, gets a solid line one pixel high at y, and the double kind adds a second one two rows
// below it.
void Underline(HDC dc, BYTE kind, COLORREF color, int left, int right, int y) {
  if (right <= left) return;
  if (kind == CFU_UNDERLINEWAVE) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    std::vector<POINT> points;
    // The points step two pixels and alternate above and below y: from 10 to 16 they are (10,
    // y-1), (12, y+1), (14, y-1), (16, y+1).
    for (int x = left, i = 0; x <= right; x += 2, ++i) points.push_back(POINT{x, y + (i % 2 ? 1 : -1)});
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    // GDI does not delete a pen that is still selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
    return;
  }
  if (kind == CFU_UNDERLINEDOTTED) {
    for (int x = left; x < right; x += 2) SetPixelV(dc, x, y, color);
    return;
  }
  if (kind == CFU_UNDERLINEDASH) {
    HBRUSH brush = CreateSolidBrush(color);
    // Four pixels on, two off, the last dash cut at the right edge: from 0 to 9 gives 0-4 and 6-9.
    for (int x = left; x < right; x += 6) {
      RECT r{x, y, std::min(x + 4, right), y + 1};
      FillRect(dc, &r, brush);
    }
    DeleteObject(brush);
    return;
  }
  HBRUSH brush = CreateSolidBrush(color);
  RECT r{left, y, right, y + 1};
  FillRect(dc, &r, brush);
  if (kind == CFU_UNDERLINEDOUBLE) {
    RECT second{left, y + 2, right, y + 3};
    FillRect(dc, &second, brush);
  }
  DeleteObject(brush);
}

}  // namespace

// Draws one laid-out line with its top left corner at (left, top). The selection counts from the
// paragraph's start, as the runs and the line do, and may lie wholly or partly outside the line;
// equal ends highlight nothing.
void DrawParagraphLine(HDC dc, const RichParagraph& p, const RichLine& line, CRichMeasure& measure, int left,
                       int top, LONG selFrom, LONG selTo, const CRichText& text) {
  std::vector<int> xs = CRichText::LineAdvances(p, line, measure);
  const LONG lineEnd = line.start + line.length;
  LONG at = 0;
  // Back colours are filled as rectangles below, so the text itself must not paint its own
  // background over them.
  SetBkMode(dc, TRANSPARENT);
  for (const RichRun& run : p.runs) {
    // The part of the run that lies on this line: a run over 5-12 on a line over 8-20 gives 8-12.
    // The position must move on before the skip, or later runs would be misplaced.
    LONG runFrom = std::max(at, line.start), runTo = std::min(at + run.length, lineEnd);
    at += run.length;
    if (runFrom >= runTo) continue;
    const RichCharFormat& f = text.Format(run.format);
    // Pieces split at the selection's edges: inside it the highlight colours win.
    LONG cuts[4] = {runFrom, std::clamp(selFrom, runFrom, runTo), std::clamp(selTo, runFrom, runTo), runTo};
    // Piece 0 lies before the selection, 1 inside it, 2 after it. A run over 0-10 with 3-6
    // selected is cut at 0, 3, 6, 10; a selection before the run leaves only piece 2.
    for (int k = 0; k < 3; ++k) {
      LONG a = cuts[k], b = cuts[k + 1];
      if (a >= b) continue;
      bool selected = k == 1;
      int x0 = left + xs[static_cast<size_t>(a - line.start)];
      int x1 = left + xs[static_cast<size_t>(b - line.start)];
      COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : (f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color);
      if (selected || !f.autoBack) {
        HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : f.backColor);
        RECT r{x0, top, x1, top + line.height};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
      }
      HGDIOBJ old = SelectObject(dc, measure.Font(run.format));
      SetTextColor(dc, fore);
      int ascent = 0, descent = 0;
      // Runs of different sizes share the line's baseline: with a line ascent of 20 and a run
      // ascent of 12, the text starts 8 pixels below the line's top.
      measure.Metrics(run.format, ascent, descent);
      // Tabs are gaps: the text either side of one is drawn at its own place.
      LONG piece = a;
      // The loop runs one step past the piece so that the text after the last tab is drawn too;
      // testing i == b first keeps that step from reading the character there.
      for (LONG i = a; i <= b; ++i) {
        if (i == b || p.text[static_cast<size_t>(i)] == u'\t') {
          if (i > piece)
            TextOutW(dc, left + xs[static_cast<size_t>(piece - line.start)], top + line.ascent - ascent,
                     p.text.data() + piece, static_cast<int>(i - piece));
          piece = i + 1;
        }
      }
      SelectObject(dc, old);
      // The underline spans the whole piece, tabs included, at half the descent below the baseline
      // but at least one pixel: a descent of 7 puts it 3 rows down.
      if (f.underline)
        Underline(dc, f.underline, selected ? fore : UnderlineColorOfIndex(f.underlineColor, fore), x0, x1,
                  top + line.ascent + std::max(1, descent / 2));
    }
  }
}

LRESULT Paint(Window& w) {
  w.wholeInvalidated = false;
  w.UpdateScrollBar();
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(w.hwnd, &ps);
  if (!dc) return 0;
  RECT client = w.Client();
  // Only the band waiting for paint is drawn: a key leaves the rest of the view as it was.
  const RECT area{std::max(client.left, ps.rcPaint.left), std::max(client.top, ps.rcPaint.top),
                  std::min(client.right, ps.rcPaint.right), std::min(client.bottom, ps.rcPaint.bottom)};
  if (area.left >= area.right || area.top >= area.bottom) {
    // BeginPaint must be paired with EndPaint even when there is nothing to draw.
    EndPaint(w.hwnd, &ps);
    return 0;
  }
  COLORREF background = w.systemBackground ? GetSysColor(COLOR_WINDOW) : w.background;
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  const bool showSelection = !w.hideSelection && (w.focused || (w.options & ECO_NOHIDESEL));
  // A hidden selection becomes 0-0, whose equal ends highlight nothing in any paragraph.
  const LONG selFrom = showSelection ? w.SelMin() : 0, selTo = showSelection ? w.SelMax() : 0;
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  const int bottom = w.scrollY + static_cast<int>(area.bottom);
  // Client rows become text rows by adding the scroll position and taking off the top inset; a row
  // inside the inset would come out negative, hence the floor of 0.
  for (size_t index = w.text.ParagraphAtY(std::max(0, w.scrollY + static_cast<int>(area.top) - kInsetY));
       index < w.text.ParagraphCount(); ++index) {
    int top = w.text.ParagraphTop(index);
    if (top >= bottom) break;
    const RichParagraph& p = w.text.LaidOut(index);
    LONG start = w.text.ParagraphStart(index);
    int left = kInsetX + w.measure->FromTwips(p.format.startIndent);
    for (const RichLine& line : p.lines) {
      int y = kInsetY + top + line.top - w.scrollY;
      // Lines wholly outside the band are skipped; one that straddles its edge is drawn in full
      // and cut by the clip.
      if (y + line.height <= area.top || y >= area.bottom) continue;
      // A selection of 50-60 in a paragraph starting at 40 is passed as 10-20.
      DrawParagraphLine(dc, p, line, *w.measure, left, y, selFrom - start, selTo - start, w.text);
    }
  }
  EndPaint(w.hwnd, &ps);
  return 0;
}

}  // namespace richedit
