#pragma once
// CBillWnd: the quick-style panel. When the mouse rests on a billboard in the design view the
// panel opens over it: icon buttons that style, copy, replace or select the element that
// billboard names (the selected element, an ancestor or a sibling) without moving the design
// selection first, and a 30-pixel band that shows the billboard's label and by which the
// panel (and the label with it) is dragged. After each change the element's source text is
// written again. It is a child window of the design view, made hidden with it.
//
// CBillAssists: the panel's own registry of assist panels.
//
// Threads: UI thread only, like the design view that owns the panel.
#include "design/IQuickStylePanel.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/ButtonsWnd.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CBillboard;
class CBillboards;
class CDesignView;
class CMyRect;

// The assist panels of the quick-style panel's buttons, owned by the panel's registry.
class CBillAssists : public CAssists {
 public:
  using CAssists::CAssists;
  // The slider, colour, clear, border-kind, font name, background image, style, attribute and
  // move-selection panels of their buttons.
  void CreatePanels() override;
};

class CBillWnd : public CButtonsWnd, public IQuickStylePanel {
  DECLARE_DYNAMIC(CBillWnd)

 public:
  static constexpr UINT IDD = 268;
  static constexpr UINT kBitmap = 269;
  static constexpr int kFirstId = 100;  // the buttons are 101 to 136
  static constexpr int kBandHeight = 30;
  static constexpr int kBorderGrip = 4;

  // The button commands.
  enum : int {
    kUndo = 101,
    kRedo = 102,
    kFontColour = 103,
    kFontName = 106,
    kBold = 107,
    kItalic = 108,
    kAlignLeft = 109,
    kAlignRight = 110,
    kAlignCenter = 111,
    kAlignJustify = 112,
    kDisplayBlock = 113,
    kDisplayInline = 114,
    kFloatLeft = 115,
    kFloatRight = 116,
    kVAlignTop = 117,
    kVAlignMiddle = 118,
    kVAlignBottom = 119,
    kBackColour = 120,
    kClear = 121,
    kBackImage = 122,
    kBorderStyle = 123,
    kBorderColour = 124,
    kCut = 125,
    kCopy = 126,
    kOverwrite = 127,
    kInsert = 128,
    kStyleEditor = 129,
    kAttributeEditor = 130,
    kSelect = 131,
    kSelectNextSibling = 132,
    kSelectPrevSibling = 133,
    kSelectParent = 134,
    kSelectChild = 135,
    kFontSize = 136,
  };

  CBillWnd();
  ~CBillWnd() override;

  // Makes the hidden panel from its template as a child of the view; FALSE when the window
  // cannot be made (the billboards then open nothing).
  BOOL CreateInView(CDesignView* view);

  // Opens the panel over a billboard: `rect` is its hit rectangle in the client coordinates
  // of the page window `page`; the list and index name the billboard the commands act on.
  void ShowForBillboard(HWND page, const RECT& rect, COLORREF colour, const CString& label, CBillboards* list,
                        int index) override;

  // ---- overrides of the button panel ----
  // Ends a band drag or a resize, then disables and hides the panel.
  void HideBar() override;
  void HideAssists() override { CButtonsWnd::HideAssists(); }
  void LoadTips() override;
  void CreateAssistList() override;
  // A click outside the panel and its assists hides both; a click on a button shows its
  // assist.
  int OnForwardedClick(const MSG& msg) override;
  // A move over the panel shows the assist of the button under it; a move elsewhere hides the
  // panel unless an assist is open.
  void OnForwardedMove(const MSG& msg) override;
  // The slider's begin and commit hooks, acting on the current billboard's element.
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;

  BOOL OnInitDialog() override;

  // ---- queries ----
  // The billboard the panel serves; null without a list, when the index went out of it, or
  // when the billboard there no longer names the element the panel was opened for (its element
  // was cut or overwritten, or the list was rebuilt).
  CBillboard* GetCurrentBillboard() const;
  // The band where the label shows, in client coordinates; empty when there is none.
  RECT GetBandRect() const;
  const RECT& GetMargins() const { return m_margins; }
  COLORREF GetColour() const { return m_colour; }
  const CString& GetLabel() const { return m_label; }
  int IsMoving() const { return m_moving; }
  int IsSizing() const { return m_sizing; }
  int GetSizingEdge() const { return m_sizingEdge; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnPaint();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);

 private:
  // ---- commands (BillWnd_Commands.cpp) ----
  // One property on the element, then its source written again.
  void ApplyStyle(const CElementPtr& element, LPCWSTR property, LPCWSTR value);
  // The same with the parameter of the id's assist panel; nothing without that panel (or, for
  // the font name, with an empty parameter).
  void ApplyPanelStyle(const CElementPtr& element, int commandId, LPCWSTR property);
  // FALSE when the clipboard took nothing.
  BOOL CopyElement(const CElementPtr& element);
  void CutElement(CBillboard& board);
  void OverwriteElement(CBillboard& board);
  void InsertIntoElement(const CElementPtr& element);
  // Hides the panel and makes the element the design view's selected element.
  void SelectInView(const CElementPtr& element);
  // 132 to 135: the element chosen in the button's move-selection panel becomes the selected
  // element; nothing without a chosen visual element.
  void MoveSelection(int commandId);
  // The source of the element written again, through the main frame of this design view.
  void UpdateSource(const CElementPtr& element);

  // ---- mouse (BillWnd_Mouse.cpp) ----
  // 1 left, 2 top, 3 right, 4 bottom when the point lies on that border strip; 0 otherwise.
  int BorderEdgeAt(POINT client) const;
  void EndMoveAndSize();
  // The panel's window rectangle in the view's client coordinates.
  RECT ToViewClient(RECT screen) const;
  // The band's top-left, where the dragged billboard's label goes.
  void MoveBillboardWithBand();

  CDesignView* m_view = nullptr;  // not owned; the panel is its child
  COLORREF m_colour = 0x00FF0000;
  CString m_label;
  CBillboards* m_list = nullptr;  // not owned: the edit behaviour's list
  int m_index = -1;
  CElementPtr m_element;  // the element of that billboard when the panel opened
  int m_moving = 0;
  POINT m_moveStartPoint{};
  RECT m_moveStartRect{};
  int m_sizing = 0;
  POINT m_sizeStartPoint{};
  RECT m_sizeStartRect{};
  int m_sizingEdge = 0;
};

// A new quick-style panel made hidden over the view, editing the page through the frame's roles;
// null when its window cannot be made. The program registers a maker that calls it.
std::unique_ptr<IQuickStylePanel> MakeQuickStylePanel(CDesignView* view, const FrameRoles& roles);
