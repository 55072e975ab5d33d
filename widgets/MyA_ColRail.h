#pragma once
// The stop editor of the gradient panels: a strip painted with the gradient (the rail line) and
// one handle per colour stop above it. The list order of the stops is their order in the CSS
// text and in the preview, whatever their x positions. A root area owned by its panel.
#include "css/AnalGradation.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "widgets/MyA_ColHandle.h"

struct LocCol {
  CColorF color;
  float pos = 0;
};

// The strip with the gradient preview and a grey frame.
class CMyA_RailLine : public CMyArea {
 public:
  void DrawSelf(Gdiplus::Graphics* g) override;
  // The tail, the segments from the last entry back to the first, then the head, so that with
  // unordered stops the earlier entries paint over the later ones.
  void PaintGradient(Gdiplus::Graphics* g);
  void PaintSegment(Gdiplus::Graphics* g, float pos1, const CColorF& colour1, float pos2, const CColorF& colour2);
  void PaintFrame(Gdiplus::Graphics* g);

  CArray<LocCol> stops;
};

class CMyA_ColRail : public CMyArea {
 public:
  // Creates the rail line; the rail's own rectangle comes from Assign and the line's final
  // place from PlaceRailLine.
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  // Handles 30 x 70, a black stop at 0 and a white one at 1.
  void InitStops();
  void SetStopSize(int w, int h) {
    stopSize[0] = w;
    stopSize[1] = h;
  }
  void PlaceRailLine();
  void AddStop(Gdiplus::ARGB colour, float pos);
  void InsertStop(int index, Gdiplus::ARGB colour, float pos);
  CMyA_ColHandle* CreateStop(Gdiplus::ARGB colour, float pos);
  BOOL HitTestStop(const POINT& pt, RECT& bounds, int& index) const;
  // A copy 5 per cent further right (at most 1), right after the stop in the list.
  void DuplicateStop(int index);
  // Two stops are the least the user can reach; an index out of range does nothing.
  void RemoveStop(int index);
  void ClearStops();
  void LoadStops(CAnalGradation& gradient);
  // The stop texts joined by ",", appended to out.
  void GetStopsText(CString& out) const;
  void SyncRailLine();
  // The rail line, then the handles in stop order; no background.
  void DrawSelf(Gdiplus::Graphics* g) override;
  int StopCount() const { return static_cast<int>(stops.GetSize()); }
  CMyA_ColHandle* Stop(int i) const { return stops[i]; }

  CArray<CMyA_ColHandle*, CMyA_ColHandle*> stops;  // the rail's children own them
  CMyA_RailLine* railLine = nullptr;
  int stopSize[2] = {0, 0};
};
