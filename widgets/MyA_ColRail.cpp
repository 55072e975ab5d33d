/*
 * Keeps the ordered list of stop handles and paints the gradient they describe. The handles hold
 * the real colours and positions; DrawSelf copies them into the rail line before painting, so the
 * preview needs no update when a handle moves. The rail needs its rectangle and its stop size
 * before stops are added, because CreateStop derives each track from them and doesn't revisit it
 * later.
 */
#include "widgets/MyA_ColRail.h"

#include <memory>

namespace {

Gdiplus::Color RailArgbOf(const CColorF& c) {
  Gdiplus::ARGB argb = 0;
  return Gdiplus::Color(c.ToARGB(argb));
}

}  // namespace

void CMyA_RailLine::DrawSelf(Gdiplus::Graphics* g) {
  PaintGradient(g);
  PaintFrame(g);
}

void CMyA_RailLine::PaintGradient(Gdiplus::Graphics* g) {
  const int n = static_cast<int>(stops.GetSize());
  if (n == 0) return;
  if (n == 1) {
    PaintSegment(g, 0, stops[0].color, 1, stops[0].color);
    return;
  }
  // The ends beyond the outer stops are filled with those stops' plain colours. Stops at 0.2 and
  // 0.8 paint 0.8 to 1, then 0.2 to 0.8, then 0 to 0.2; with stops at 0 and 1 the two end pieces
  // are empty.
  PaintSegment(g, stops[n - 1].pos, stops[n - 1].color, 1, stops[n - 1].color);
  for (int i = n - 1; i >= 1; --i) PaintSegment(g, stops[i - 1].pos, stops[i - 1].color, stops[i].pos, stops[i].color);
  PaintSegment(g, 0, stops[0].color, stops[0].pos, stops[0].color);
}

void CMyA_RailLine::PaintSegment(Gdiplus::Graphics* g, float pos1, const CColorF& colour1, float pos2,
                                 const CColorF& colour2) {
  const float x1 = static_cast<float>(left) + static_cast<float>(right - left) * pos1;
  const float x2 = static_cast<float>(left) + static_cast<float>(right - left) * pos2;
  CMyRect segment;
  // Neighbouring segments compute their shared end from the same position and truncate it alike,
  // so no gap opens between them.
  segment.SetRect(static_cast<int>(x1), top, static_cast<int>(x2), bottom);
  if (segment.right <= segment.left) return;  // nothing to paint between equal or reversed ends
  CMyRect brushRect = segment;
  // The brush begins one pixel before the segment, so that the tiled gradient can't wrap its end
  // colour into the segment's first column.
  brushRect.left -= 1;
  Gdiplus::LinearGradientBrush brush(brushRect.ToRectF(), RailArgbOf(colour1), RailArgbOf(colour2), 0.0f, FALSE);
  brush.SetWrapMode(Gdiplus::WrapModeTile);
  g->FillRectangle(&brush, segment.ToRectF());
}

void CMyA_RailLine::PaintFrame(Gdiplus::Graphics* g) {
  const Gdiplus::Pen grey(Gdiplus::Color(0xFF808080), 1);
  g->DrawRectangle(&grey, ReducedBy(1, 1).ToRect());
}

// The arguments are ignored: the line takes a provisional place from the rail's current members,
// and PlaceRailLine sets it again once the stop size is known.
void CMyA_ColRail::Create(int, int, int, int, CMyArea*) {
  railLine = new CMyA_RailLine;
  railLine->Create(left + stopSize[0], bottom - 18, right - stopSize[0], bottom, this);
}

void CMyA_ColRail::InitStops() {
  // The size comes before the stops because CreateStop reads it. Insetting line and tracks by a
  // full handle width keeps a handle centred on either end inside the rail.
  SetStopSize(30, 70);
  AddStop(0xFF000000, 0);
  AddStop(0xFFFFFFFF, 1);
  PlaceRailLine();
}

void CMyA_ColRail::PlaceRailLine() {
  railLine->SetRect(left + stopSize[0], bottom - 18, right - stopSize[0], bottom);
}

void CMyA_ColRail::AddStop(Gdiplus::ARGB colour, float pos) { stops.Add(CreateStop(colour, pos)); }

void CMyA_ColRail::InsertStop(int index, Gdiplus::ARGB colour, float pos) {
  stops.InsertAt(index, CreateStop(colour, pos));
}

CMyA_ColHandle* CMyA_ColRail::CreateStop(Gdiplus::ARGB colour, float pos) {
  auto* handle = new CMyA_ColHandle;
  handle->Create(0, 0, 0, 0, this);
  const int w = stopSize[0];
  // The track has no height, so the tips of the handles rest at bottom - 20, two pixels above the
  // rail line.
  handle->SetTrack(CMyRect(left + w, bottom - 20, right - w, bottom - 20));
  handle->SetSize(stopSize);
  handle->SetColorAndPos(colour, pos);
  return handle;
}

// Where handles overlap, the lowest index wins. On a miss `bounds` is left untouched.
BOOL CMyA_ColRail::HitTestStop(const POINT& pt, RECT& bounds, int& index) const {
  for (int i = 0; i < StopCount(); ++i) {
    if (stops[i]->ContainsPoint(pt)) {
      bounds = *stops[i];
      index = i;
      return TRUE;
    }
  }
  index = -1;
  return FALSE;
}

void CMyA_ColRail::DuplicateStop(int index) {
  if (index < 0 || index >= StopCount()) return;
  Gdiplus::ARGB colour = 0;
  stops[index]->GetColor().ToARGB(colour);
  float p = stops[index]->GetPosition() + 0.05f;
  // A stop at 0.97 would land at 1.02 and is held at 1, so the label doesn't show more than 100.
  if (p >= 1) p = 1;
  if (index == StopCount() - 1)
    AddStop(colour, p);
  else
    InsertStop(index + 1, colour, p);
}

void CMyA_ColRail::RemoveStop(int index) {
  if (StopCount() <= 2 || index < 0 || index >= StopCount()) return;
  CMyA_ColHandle* handle = stops[index];
  // The entry leaves the list before the child is removed, so the list doesn't keep a pointer to a
  // handle the rail no longer owns.
  stops.RemoveAt(index);
  RemoveChild(handle);
}

void CMyA_ColRail::ClearStops() {
  for (CMyA_ColHandle* handle : stops) RemoveChild(handle);
  stops.RemoveAll();
}

void CMyA_ColRail::LoadStops(CAnalGradation& gradient) {
  ClearStops();
  for (int i = 0; i < gradient.GetStopCount(); ++i) {
    // Opaque black at 0 stands if GetStop leaves its outputs unset.
    DWORD colour = 0xFF000000;
    int percent = 0;
    gradient.GetStop(i, colour, percent);
    AddStop(colour, static_cast<float>(percent) / 100);
  }
}

void CMyA_ColRail::GetStopsText(CString& out) const {
  for (int i = 0; i < StopCount(); ++i) {
    if (i > 0) out += u",";
    out += stops[i]->GetStopText();
  }
}

void CMyA_ColRail::SyncRailLine() {
  railLine->stops.SetSize(0, -1);
  for (CMyA_ColHandle* handle : stops) {
    LocCol stop;
    stop.color = handle->GetColor();
    stop.pos = handle->GetPosition();
    railLine->stops.Add(stop);
  }
}

void CMyA_ColRail::DrawSelf(Gdiplus::Graphics* g) {
  SyncRailLine();
  railLine->DrawSelf(g);
  for (CMyA_ColHandle* handle : stops) handle->DrawSelf(g);
}
