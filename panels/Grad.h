#pragma once
// CGrad: the colour-mixing canvas on the colour dialog's "Grad" page. The user puts coloured
// squares (nodes) on a black canvas, joins them into chains or closed polygons, and the canvas
// paints the colours in between: a chain as bands 20 pixels wide fading from square to square,
// a closed polygon filled by inverse-distance mixing of its corner colours. Any colour of the
// picture (or of the screen) can then be picked as the dialog's result. Nodes can be selected,
// dragged, recoloured, cut, copied and pasted; a colour sampled from the screen can be given
// to nodes. A small tool bar inside the canvas chooses the tool. The drawing lives only in
// memory, as long as the dialog.
//
// Threads: UI thread only.
#include <functional>

#include "panels/SimpleToolBar.h"
#include "panels/TB_ColPick.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Wnd.h"

class CGrad : public CWnd {
 public:
  // One square (node), in content coordinates (client + scroll offset).
  struct CColRect {
    LONG left = 0, top = 0, right = 20, bottom = 20;
    COLORREF color = 0;
    int id = -1;
    int selected = 0;

    CColRect() = default;
    // A copy starts unselected.
    CColRect(const CColRect& other)
        : left(other.left), top(other.top), right(other.right), bottom(other.bottom), color(other.color), id(other.id) {}
    CColRect& operator=(const CColRect& other) {
      left = other.left, top = other.top, right = other.right, bottom = other.bottom;
      color = other.color, id = other.id, selected = 0;
      return *this;
    }
    POINT Center() const { return POINT{(left + right) / 2, (top + bottom) / 2}; }
    BOOL Contains(POINT content) const {
      return content.x >= left && content.x <= right && content.y >= top && content.y <= bottom;
    }
    // Inside but not in the inner rectangle a quarter of the size in from every edge.
    BOOL InBorderZone(POINT content) const;
  };
  // A chain of squares, or a closed polygon; one square alone is a single node.
  class CPolygon : public CArray<CColRect> {
   public:
    int closed = 0;
    CGrad* owner = nullptr;
  };
  class CPolyA : public CArray<CPolygon> {};
  class CColRectPA : public CArray<CColRect*> {};

  enum Tool { kNewNode = 1, kConnect = 2, kSelect = 3, kSample = 4, kPickUp = 5 };
  // Tool-bar commands.
  enum Command : UINT {
    kCmdPickUp = 33397,
    kCmdSample = 33398,
    kCmdConnect = 33399,
    kCmdCut = 33400,
    kCmdSelect = 33401,
    kCmdPaste = 33402,
    kCmdCopy = 33403,
    kCmdNewNode = 33404,
  };
  static constexpr UINT kToolBarId = 260;
  static constexpr int kBandHalfWidth = 10;

  CGrad();
  ~CGrad() override;

  // The canvas as child window 10 of the dialog, with its tool bar; the dialog gets its OK.
  BOOL CreateEditor(CWnd* dialog);
  // Back to the pick-up tool, the mouse let go (the dialog closes).
  void ReleaseCaptureAndReset();
  // The union of every square; (0, 0, 0, 0) without squares.
  void GetExtent(RECT& extent) const;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- editing ----
  void CutSelection();
  void CopySelection();
  void PasteSquares();
  void CommitChain();
  // The colour dialog on the square's colour; true when a colour was chosen.
  BOOL EditSquareColor(CColRect& square);
  // Every square of the drawing and of the chain with that id.
  void CollectById(int id, CColRectPA& squares);
  // A new one-square chain centred on the content point.
  CColRect& AddNode(POINT content, COLORREF colour);

  // ---- hit tests (client points) ----
  POINT ToContent(POINT client) const { return POINT{client.x + m_scrollX, client.y + m_scrollY}; }
  CColRect* SquareAt(POINT client);
  BOOL HitsPolygon(const CPolygon& polygon, POINT client) const;
  BOOL HitsAnyPolygon(POINT client) const;
  // Within 2 pixels of the segment between the two centres, and between them.
  static BOOL HitsSegment(POINT a, POINT b, POINT p);

  // ---- fills; `put` gets content points ----
  using PixelSink = std::function<void(int x, int y, COLORREF colour)>;
  // A closed polygon of the centres: each pixel inside mixed from the corner colours by the
  // inverse of its distance to them.
  static void FillPolygon(const POINT* vertices, const COLORREF* colours, int count, const PixelSink& put);
  // The band 20 pixels wide from a to b, fading from one colour to the other; nothing for two
  // squares on one centre, which give the band no direction.
  static void FillBand(POINT a, COLORREF colourA, POINT b, COLORREF colourB, const PixelSink& put);
  void PaintDrawing(const PixelSink& put) const;

  // ---- state the dialog and the tests read ----
  int GetTool() const { return m_tool; }
  void SetTool(int tool) { m_tool = tool; }
  int GetSampling() const { return m_sampling; }
  COLORREF GetResultColor() const { return m_resultColor; }
  CPolyA& Polygons() { return m_polygons; }
  const CPolyA& Polygons() const { return m_polygons; }
  CPolygon& Chain() { return m_chain; }
  const CPolygon& CopyBuffer() const { return m_copyBuffer; }
  CSimpleToolBar& ToolBar() { return m_toolBar; }
  CTipDialog& Tip() { return m_tip; }

  int m_scrollX = 0;
  int m_scrollY = 0;
  COLORREF m_resultColor = 0;
  COLORREF m_sampledColor = 0;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void Redraw();
  void ClearChain();
  COLORREF ScreenPixel(POINT client) const;
  void ShowHintTip(POINT client, const CString& hint);
  void ShowColourTip(POINT client, COLORREF colour, const CString& hint);
  void CaptureForSample();
  HCURSOR Cursor(int index) const;

  // The drawing.
  RECT m_defaultRect{0, 0, 20, 20};
  CPolyA m_polygons;
  int m_nextId = 0;

  CSimpleToolBar m_toolBar;
  int m_tool = kNewNode;
  HCURSOR m_cursors[6] = {};
  CPolygon m_chain;
  // The drag of a square in the select tool.
  int m_dragging = 0;
  POINT m_dragStart{};
  int m_dragId = -1;
  CColRect m_grabbed;
  CTipDialog m_tip;
  CStatic m_tipLine;
  CStatic m_tipHint;
  int m_sampling = 1;
  CWnd* m_owner = nullptr;
  CPolygon m_copyBuffer;
};
