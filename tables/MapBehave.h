#pragma once
// CMapBehave: the behaviour the image-map editor window attaches to the image whose map is
// edited. It draws the area being edited (a rectangle, a circle or a polygon) over the image
// and lets the user reshape it with the mouse: an edge of a rectangle, the rim of a circle, a
// vertex of a polygon, or (with Shift) the whole shape; a plain press on a polygon's side
// inserts a vertex there and drags it, Ctrl with a press on a vertex deletes it. It keeps no
// area of its own: shape, coordinates and line colour come from the area editor at every
// paint and every mouse event, and every change goes back into the editor's coordinate box.
//
// Threads: UI thread only, like the engine that calls it.
#include "design/Behave.h"
#include "platform/mfc/Rect.h"
#include "text/PointArray.h"

class CClickMapArea;
class CIntArray;
class CString;

// The URL the image-map editor attaches the behaviour with (compared case-sensitively).
inline constexpr const char16_t* kMapBehaveName = u"Quorvane_ClickMap_Behavior";

// The program's cursors over a polygon: an arrow with a plus sign (a press inserts a vertex)
// and one with a minus sign (a press deletes the vertex).
inline constexpr UINT kCursorMapInsertVertex = 268;
inline constexpr UINT kCursorMapDeleteVertex = 269;

class CMapBehave : public CBehave {
 public:
  // The object with its first reference held by the caller.
  static CComPtr<CMapBehave> Create();

  // The area editor the behaviour reads and writes; the editor window sets it right after
  // creating the behaviour and outlives it. Without one the behaviour draws and does nothing.
  void SetOwner(CClickMapArea* owner) { m_owner = owner; }

  // ---- what the engine calls ----
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;
  // Draws the current area shifted to the image's place in the window.
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  // Every point of the image is the behaviour's while the site gives the element.
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  HRESULT GetEventInfoFlags(LONG* flags) override;
  // The cursor follows the mouse events instead: nothing here.
  HRESULT SetCursor(LONG partId) override;

  // ---- drawing (MapBehave_Draw.cpp); coordinates are shifted by the image's top-left ----
  void DrawArea(HDC dc, POINT origin);
  static void DrawRect(HDC dc, const CIntArray& coords, POINT origin);
  static void DrawCircle(HDC dc, const CIntArray& coords, POINT origin);
  static void DrawPolygon(HDC dc, const CIntArray& coords, POINT origin);

  // ---- the mouse (MapBehave_Mouse.cpp); positions are relative to the image ----
  void OnMouseDown();
  void OnMouseMove();
  void OnMouseUp();
  void BeginRectDrag(const CIntArray& coords, POINT mouse);
  void BeginCircleDrag(const CIntArray& coords, POINT mouse);
  void BeginPolygonDrag(const CIntArray& coords, POINT mouse);
  void DragArea(int shape, POINT mouse);
  void DragRect(POINT mouse);
  void DragCircle(POINT mouse);
  void DragPolygon(POINT mouse);
  // The edge within 2 pixels of the mouse (0 top, 1 right, 2 bottom, 3 left; the lower at a
  // corner) in edge; 0 when none or the list is no rectangle.
  static int HitRectOutline(const CIntArray& coords, POINT mouse, int* edge);
  static int HitCircle(const CIntArray& coords, POINT mouse);
  // The first vertex (or side) within 2 pixels of the mouse; polygons of fewer than three
  // points have none.
  static int HitPolygonVertex(const CPointArray& closed, POINT mouse, int* index);
  static int HitPolygonEdge(const CPointArray& closed, POINT mouse, int* index);

  // ---- writing back ----
  void SetRectCoords(LONG left, LONG top, LONG right, LONG bottom);
  void SetCircleCoords(LONG x, LONG y, LONG radius);
  // A closed point list: its repeated first point is left out.
  void SetPolygonCoords(const CPointArray& closed);
  void SetCoords(const CString& text);
  // Lays the image out and paints it again, so the painter shows the new area.
  void RefreshImage();
  void ShowMousePosition(POINT mouse);
  // A CSS cursor name into the image's inline style.
  void SetElementCursor(LPCWSTR name);

  // ---- the area editor's values; empty or -1 without an owner ----
  void GetCoords(CIntArray& coords);
  int GetShape();
  COLORREF GetLineColour();
  int IsLeftButtonDown();

  int IsDragging() const { return m_dragging; }

 protected:
  CMapBehave() = default;
  ~CMapBehave() override = default;

 private:
  void CancelDragStart();

  int m_dragging = 0;
  CRect m_startRect;
  POINT m_startPoint{0, 0};
  int m_grabbedEdge = 0;
  int m_circleX = 0;
  int m_circleY = 0;
  int m_circleRadius = 0;
  CPointArray m_savedPoints;
  int m_vertexMode = 0;
  int m_grabbedVertex = 0;
  CClickMapArea* m_owner = nullptr;
};
