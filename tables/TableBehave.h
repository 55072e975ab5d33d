#pragma once
// CTableBehave: the element behaviour on one page TABLE while the table bar is shown. One
// object is its own factory, the behaviour the engine keeps, a painter over the table (cell
// frames and selection marks) that answers hit tests and cursors, and a sink of the page's
// document events. It holds the table's cell selection, made with the mouse and the arrow
// keys, drags cell edges into inline sizes, and carries out the table bar's clipboard,
// structural and style commands. Everything works on the live page and builds the cell grid
// afresh; nothing of the table is cached between commands.
//
// Threads: UI thread only, like the engine that calls it; the timer table is the UI thread's.
#include "design/Behave.h"
#include "tables/CellSelect.h"
#include "tables/TableClip.h"
#include "tables/TableLog.h"

class CDataObj;
class CTableBA;

// The URL the set attaches the behaviour with (compared case-sensitively).
inline constexpr const char16_t* kTableBehaveName = u"Quorvane_Table_Behavior";

class CTableBehave : public CBehave {
 public:
  // The object with its first reference held by the caller (the engine takes its own ones).
  static CComPtr<CTableBehave> Create();
  CTableBehave();
  ~CTableBehave() override;

  // ---- The behaviour object (TableBehave_Behavior.cpp) ----------------------------------------
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;
  // Keeps the site; the table behaviour hears the document's events, not the element's.
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG event, VARIANT* argument) override;
  HRESULT Detach() override;
  // The document-event sink: mouse, key and drag-start events of the whole page.
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  HRESULT GetEventInfoFlags(LONG* flags) override;
  HRESULT SetCursor(LONG partId) override;

  // The set this behaviour belongs to (its capture and the other tables' selections).
  void SetOwner(CTableBA* owner) { m_owner = owner; }
  void AdviseDocumentEvents();
  void UnadviseDocumentEvents();
  void SetEventReturnValue(int flag);
  void InvalidatePaint();
  // The zone of a page point: -1 nothing of this table, 0 inside a cell, 1 to 15 the edge
  // bands of a cell (bits 1 left, 2 top, 4 right, 8 bottom), 17 to 31 the bands of the
  // table's own edges (16 + bits), 32 the handle of a selected cell.
  int HitTest(POINT point, CElementPtr* cell = nullptr);
  int HitTestLocal(POINT point);
  void SetCursorAt(POINT point);
  static int GetEdgeZone(const RECT& rect, POINT point);
  bool IsOnSelectionHandle(POINT point) const;
  void ClearSelection();
  // The cursor a zone shows (an index into the cursor list), -1 for none.
  static int CursorIndexOfZone(LONG zone);

  // Takes the table once; the snapshot history follows it.
  void SetTable(const CElementPtr& element);
  // Drops the table, its selection and the drag flags.
  void ReleaseTable();
  bool IsOnTable(const CElementPtr& element) const { return m_table.IsSameObject(element.m_element) != 0; }
  bool HasSelection() const { return m_selection.HasCellInTable(); }

  // ---- Cut, copy, paste and drop (TableBehave_Clipboard.cpp) --------------------------------
  void CopyCells();
  // Mode 1 shifts the rest of each row left, 2 the cells below up.
  void CutCells(int mode);
  // Mode 1 content and attributes, 2 content only, anything else attributes only.
  void PasteCells(int mode);
  // The block placed by its reference cell at the cell under the page point; true when placed.
  bool DropCells(POINT point, const CTableCellBlock& block);
  void PasteBlock(const CTableCellBlock& block, const CRowCol& target, int mode);
  void PasteCellAll(const CElementPtr& cell, LPCWSTR text);
  void PasteCellAllKeepSpan(const CElementPtr& cell, LPCWSTR text);
  void PasteCellContent(const CElementPtr& cell, LPCWSTR text);
  void PasteCellStyle(const CElementPtr& cell, LPCWSTR text);
  void PasteCellStyleKeepSpan(const CElementPtr& cell, LPCWSTR text);
  void RemoveCellsUnderSpan(const CElementPtr& cell, int rs, int cs);
  bool HasMergedCellsInWay(const CRowCol& target, const CRowCol& reference, const CTableCellBlock& block,
                           const CGrid& grid) const;
  bool FindMergedCellsIn(const CGrid& grid, const CRowCol& at, const CRowCol& span,
                         CArray<CRowCol, const CRowCol&>* positions) const;
  void SplitMergedCellsInWay(const CRowCol& target, const CRowCol& reference, const CTableCellBlock& block,
                             CGrid& grid);
  static CRowCol GetTopLeftOfPositions(const CArray<CRowCol, const CRowCol&>& positions);
  CElementPtr GetCellAtGridOffset(const CGrid& grid, const CRowCol& target, const CRowCol& position,
                                  const CRowCol& reference) const;
  // The cell under a page point, depth first from the element; a nested table's cells are
  // not searched by the outer table.
  static CElementPtr GetCellAtPoint(POINT point, const CElementPtr& element);
  virtual void ShowCutRefusal();
  // The question before merged cells are split; true for OK.
  virtual bool AskSplitMergedCells();

  // ---- Rows, columns, merge and split (TableBehave_Structure.cpp) ---------------------------
  void InsertColumn();
  void InsertRow();
  void DeleteColumn();
  void DeleteColumns(const CIntArray& columns);
  void DeleteRow();
  void DeleteRows(const CIntArray& rows);
  // Takes out those of the deleted rows that were left without cells. Other empty rows stay:
  // a row whose positions are all covered by cells from above holds up their row spans.
  void RemoveEmptyRows(const CElementPtrA& rows);
  void MergeCellsHorizontally();
  void MergeCellsVertically();
  void UnmergeCells();
  void EnlargeTable(int rows, int columns);
  void AppendRows(int count);
  void AppendColumns(int count);

  // ---- Cell and table style (TableBehave_Style.cpp) ------------------------------------------
  void Undo() { m_log.Undo(); }
  void Redo() { m_log.Redo(); }
  void ClearCellContents(int mode);
  void ClearCellStyle();
  void ClearTableStyle();
  void SetCellTextStyle(LPCWSTR color, LPCWSTR fontSize, LPCWSTR fontFamily, LPCWSTR textAlign,
                        LPCWSTR verticalAlign, LPCWSTR backgroundColor);
  void SetCellBorderLeft(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderTop(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetInnerBordersTopBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetInnerBordersLeftRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void StepCellSpacing(int step);
  void DecreaseCellSpacing(int step) { StepCellSpacing(step); }
  void IncreaseCellSpacing(int step) { StepCellSpacing(step); }
  int GetCellSpacing() const;
  void PutCellSpacing(int value);
  void ClearCellSizeAttributes();

  // ---- Selection by mouse and keys (TableBehave_Mouse.cpp) ------------------------------------
  void OnMouseDown();
  void OnMouseMove();
  void OnMouseUp();
  void OnKeyDown();
  // A routed window message; true when this behaviour took it.
  bool RouteMouse(const MSG& msg);
  bool OnRoutedMouseDown(POINT point);
  bool OnRoutedMouseMove(POINT point);
  bool OnRoutedMouseUp(POINT point);
  void SelectAt(int zone, POINT point, int* unit);
  void UpdateSelection(int mode, POINT point, const int* unit);
  RECT GetSelectionRect(POINT point) const;
  void CollectCellsInRange(POINT topLeft, POINT bottomRight, int unit, CElementPtrA& cells) const;
  void CollectAllCells(CElementPtrA& cells) const;
  POINT GetTableOrigin() const;
  bool IsOverInnerTable(POINT point) const;
  void ClearOtherSelections();
  void SaveScrollPosition();
  void StartScrollTimer();
  void StopScrollTimer();
  void OnScrollTimer();
  // The step (-4 to 4) of each axis by how near to or far beyond the client area's edges the
  // point lies; the client rectangle's right and bottom are its width and height.
  static POINT GetScrollSteps(POINT point, const RECT& client);
  CElementPtr GetNeighbourCell(UINT key, const CElementPtr& cell) const;
  void MoveSelectionByKey(UINT key);
  void ExtendSelectionByKey(UINT key);
  bool IsBusy() const { return m_selecting || m_resizing || m_dragPending || m_dragging; }

  // The auto-scroll timers of all behaviours: ids from 101, one per behaviour.
  class CIdA {
   public:
    UINT_PTR Register(CTableBehave* behave);
    CTableBehave* Find(UINT_PTR id) const;
    UINT_PTR FindId(const CTableBehave* behave) const;
    void Remove(UINT_PTR id);

   private:
    struct timer_inst {
      UINT_PTR m_id;
      CTableBehave* m_behave;
    };
    CArray<timer_inst, const timer_inst&> m_timers;
  };
  static CIdA& Timers();

  // ---- Painting and the cell-block drag (TableBehave_Paint.cpp) --------------------------------
  void PaintTable(HDC dc, POINT origin, const CElementPtr& table);
  void PaintCells(HDC dc, POINT origin, const CElementPtr& element);
  void PaintCellFrame(HDC dc, POINT origin, const CElementPtr& cell);
  void PaintSelectedMark(HDC dc, POINT origin, const CElementPtr& cell);
  void PaintAnchorCell(HDC dc, POINT origin);
  void PaintAnchorMark(HDC dc, POINT origin, const CElementPtr& cell);
  bool IsCellSelected(const CElementPtr& cell) const;
  static void DrawFrame(const RECT& rect, HDC dc, POINT origin);
  static void DrawFilledBox(const RECT& rect, HDC dc, POINT origin, COLORREF colour);
  // The selection's formats, with the cell the block is placed by, for a drag or a copy.
  void FillCellData(CDataObj& data, const CElementPtr& reference) const;
  void StartCellDrag(POINT point);

  // ---- Cell edge dragging (TableBehave_Resize.cpp) ---------------------------------------------
  void ResizeAt(POINT point);
  void ResizeWidth(const CElementPtr& element, POINT point);
  void ResizeHeight(const CElementPtr& element, POINT point);
  void ResizeRowOf(const CElementPtr& cell, POINT point);
  static CElementPtr GetPreviousCell(const CElementPtr& cell);
  static CElementPtr GetRowAbove(const CElementPtr& cell);
  static CElementPtr GetLastRowBefore(const CElementPtr& section);
  virtual void UpdateSource(const CElementPtr& element);
  // One auto-scroll tick of an edge drag with the pointer at a page point: the page and the
  // press point move by the scroll done, then the drag is applied at the pointer.
  void ScrollDuringResize(POINT steps, POINT pointer);

  CElementPtr m_table;
  int m_tableSet = 0;
  CCursorArray m_cursors;
  CCellSelComb m_selection;
  int m_dragging = 0;
  int m_dragPending = 0;
  int m_selecting = 0;
  POINT m_pressPoint{0, 0};
  int m_shiftDown = 0;
  int m_ctrlDown = 0;
  int m_pressUnit = 0;
  int m_resizing = 0;
  POINT m_resizeFrom{0, 0};
  CElementPtr m_resizeCell;
  int m_resizeEdges = 0;
  int m_startWidth = 0;
  int m_widthPending = 1;
  int m_startHeight = 0;
  int m_heightPending = 1;
  CTableLog m_log;
  POINT m_scrollPos{0, 0};

 private:
  void LoadCursors();
  // Where a press lands on the path it came by: the event path captures on the table, the
  // routed path on the view's window.
  bool Press(POINT point, bool routed);
  void EndGesture(bool routed);
  void TakeCapture(bool routed);
  void SetTableCapture();
  void ReleaseTableCapture();
  void TakeWindowCapture();
  void ReleaseWindowCapture();
  bool HasMovedForDrag(POINT point) const;
  HWND ViewWindow() const;
  void GetTableDocument(CDocHelper& document) const;

  void SetBorder(int side, bool inner, LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void WriteCell(int mode, bool block, const CElementPtr& cell, LPCWSTR text);

  CTableBA* m_owner = nullptr;
  DWORD m_documentCookie = 0;
};
