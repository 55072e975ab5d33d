#pragma once
// CTLRow: one row of the tree-list control (CTreeList). A row has a tree cell, drawn in the
// tree column (indentation, an expand triangle, a round marker and a text), and a list of
// text cells, drawn in the list columns. Rows form a tree through parent and child links; all
// of them live in the control's owning flat list (CTLRows), in display order: every row is
// followed by its descendants. The small widgets of the tree cell are areas of the custom-drawn
// widget tree (CMyArea). A row reads the control's geometry and colours while it draws.
//
// Threads: UI thread only.
#include <memory>
#include <vector>

#include "platform/mfc/String.h"
#include "widgets/MyArea.h"

class CStrArray;
class CTLRow;
class CTreeCell;
class CTreeList;

// The widgets of the tree cell. Each answers a press through CheckClick.
class CTButtonArea : public CMyArea {
 public:
  enum { kPlain = -1, kMarker = 1, kExpandButton = 2 };
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override;

  Gdiplus::ARGB penColour = 0xFF000000;
  int kind = kPlain;
};

// The triangle that opens and closes the row's children.
class CTreePlusButton : public CTButtonArea {
 public:
  explicit CTreePlusButton(CTLRow* row) : m_row(row) { kind = kExpandButton; }
  void DrawSelf(Gdiplus::Graphics* g) override;
  void OnClick() override;

 private:
  CTLRow* m_row;
};

// The round marker: face 1 the glossy blue ball, face 2 the grey-to-black one.
class CTreeCheckButton : public CTButtonArea {
 public:
  CTreeCheckButton() { kind = kMarker; }
  void DrawSelf(Gdiplus::Graphics* g) override;

  int face = 1;
};

// The head of a tree cell: 40 by 20 pixels holding the expand button and the marker.
class CTreeHead : public CTButtonArea {
 public:
  explicit CTreeHead(CTreeCell* cell);
  // Makes the two child buttons at their places in the head.
  void Build();

  CTreeCell* m_cell;
};

class CTextButton : public CMyArea {
 public:
  void DrawSelf(Gdiplus::Graphics* g) override;

  CString text;
};

class CTreeCell {
 public:
  explicit CTreeCell(CTLRow* row);
  void SetText(LPCWSTR text) { m_text = text; }
  const CString& GetText() const { return m_text; }
  // A press goes to the head's widgets, then to the text.
  void RouteMouse(int kind, int mode, CMyAreaMsg* msg);

  CTLRow* m_row;
  CString m_text;
  CTreeHead m_head;
  CTextButton m_textButton;
};

class CListCell {
 public:
  explicit CListCell(class CListRow* owner) : m_owner(owner) {}
  CListRow* m_owner;
  CString m_text;
};
using CListCellPtr = std::unique_ptr<CListCell>;

// The list cells of a row, one per list column from the left.
class CListRow : public std::vector<CListCellPtr> {
 public:
  explicit CListRow(CTLRow* row) : m_row(row) {}
  // As many cells as texts, each with its text; the row grows to the tallest text.
  void SetCells(const CStrArray& texts);

  CTLRow* m_row;
};

using CTLRowPtr = std::unique_ptr<CTLRow>;

// The control's flat list of all rows; it owns them.
class CTLRows : public std::vector<CTLRowPtr> {
 public:
  explicit CTLRows(CTreeList* control) : m_control(control) {}
  int IndexOf(const CTLRow* row) const;
  // Deletes the row; a row not in the list is left alone.
  void Remove(CTLRow* row);
  // A new row right after `after`; null (nothing made) when `after` is not in the list.
  CTLRow* InsertAfter(const CTLRow* after);
  // The height of the rows that are not hidden.
  int ShownHeight() const;

  CTreeList* m_control;
};

// A row's children (owns nothing).
class CTLRowRefs : public std::vector<CTLRow*> {
 public:
  using std::vector<CTLRow*>::vector;
  int IndexOf(const CTLRow* row) const;
  void Remove(const CTLRow* row);
  // After `after`, or at the end when `after` is not here.
  void InsertAfter(const CTLRow* after, CTLRow* row);
};

class CTLRow {
 public:
  // The face of every text of a row.
  static constexpr WCHAR kFont[] = u"Meiryo UI";
  static constexpr int kFontSize = 12;

  explicit CTLRow(CTreeList* control);
  CTLRow(const CTLRow&) = delete;
  CTLRow& operator=(const CTLRow&) = delete;

  // A new last child, placed in the flat list after this row's last descendant.
  CTLRow* AddChild();
  // A new row with this row's parent, right after this row.
  CTLRow* AddSiblingAfter();
  // Deletes the children (last first, each with its own), then this row itself.
  void Delete();
  // Every marker of the head shows face 2.
  void SetMark();
  // Flips the flag, repaints the control at once and then updates its scroll bars.
  void ToggleExpanded();
  // 3 without children, else 2 expanded, else 1.
  int GetButtonState() const;
  int Depth() const;
  // True when any ancestor is collapsed.
  bool IsHidden() const;
  int Indent() const;
  // The row in client coordinates, scrolled.
  CRect GetRect() const;
  void Draw(Gdiplus::Graphics* g);
  // A mouse message that hits the row goes to its tree cell.
  void HandleMouse(int kind, int mode, CMyAreaMsg* msg);

  CTreeList* m_control;
  int m_height;
  int m_top = 0;
  CTreeCell m_treeCell;
  CListRow m_cells;
  CTLRowRefs m_children;
  CTLRow* m_parent = nullptr;
  int m_expanded = 0;
  int m_shownIndex = -1;
};
