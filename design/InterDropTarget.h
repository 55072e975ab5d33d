#pragma once
// CInterDropTarget: the one drop-target class of both views. The design view's control site
// registers one on the design view window in place of the engine's, the source edit control
// another on its own window in place of the rich-edit window's. For each drag it shows the
// drop effect, scrolls the view near its edges, moves the drop caret under the cursor, and on
// the drop inserts what it understands: dropped files as HTML snippets chosen by their
// extension, HTML clipboard fragments (design view only), Unicode and plain text, and on the
// design view cell blocks dropped onto a table being edited. The
// document is then marked modified and the view that changed is marked so for the
// synchronisation. A target registered on any other window refuses every drop.
//
// UI thread only: drag and drop calls back on the thread that registered the target.
#include "platform/com/ComPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/String.h"
#include "foundation/FrameRoles.h"

class CDataObjReader;
class CDesignView;
class CElementPtr;

// What the drop target needs of the source edit control it is registered on. The source view
// lies above this library: its edit control implements this and hands itself to its target.
class ISourceDropEdit {
 public:
  virtual ~ISourceDropEdit() = default;
  virtual HWND GetDropWindow() const = 0;
  // Scrolls the text by lines (negative: up).
  virtual void ScrollLinesForDrop(int lines) = 0;
  // Whether a drag of the control's own text runs and the caret lies inside the dragged text.
  virtual BOOL IsDropOnOwnDrag() const = 0;
  // The caret, as an empty selection, at the character under the client point.
  virtual void MoveCaretToPoint(POINT point) = 0;
  // The editing primitive that keeps the element tree in step with the text.
  virtual void ReplaceSel(LPCWSTR text) = 0;
  // The drop landed in this control: its own drag then leaves the moved text to the drop.
  virtual void SetDroppedInSource() = 0;
  // The roles of the frame the edit shows its page in (none while it has no frame).
  virtual FrameRoles GetFrameRoles() const = 0;
};

class CInterDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  // The design view's target: the frame's roles are the view's, read at each drag (the frame
  // hands them after the view made its site); a view without them refuses every drop.
  explicit CInterDropTarget(const CDesignView* view = nullptr);
  // The target of the source edit that makes it, reaching the frame through the edit's roles.
  explicit CInterDropTarget(ISourceDropEdit* sourceEdit);

  // RevokeDragDrop on the window (removing any target it had), then this one is registered.
  BOOL Register(HWND hwnd);
  void Revoke();
  HWND GetWindow() const { return m_hwnd; }

  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // Points in the window's client coordinates.
  DROPEFFECT OnDragEnter(IDataObject* data, DWORD keyState, CPoint point);
  DROPEFFECT OnDragOver(IDataObject* data, DWORD keyState, CPoint point);
  BOOL OnDrop(IDataObject* data, DROPEFFECT effect, CPoint point);

  BOOL IsDesignViewTarget() const;
  BOOL IsSourceViewTarget() const;
  // The drop caret goes under the cursor: the design view's own drop caret, or the source
  // caret as an empty selection at the character there.
  void MoveDropCaret();
  // Design: the text at the drop caret (1), or 0 without one. Source: the text replaces the
  // source selection (1).
  int DropText(const CString& text);
  // Every dropped file as its snippet at the source selection: 1 when any snippet was not empty.
  int DropFilesInSource(CDataObjReader& reader);
  // Every dropped file as its snippet in the page: style sheets and scripts after the last
  // child of HEAD, the rest at the drop caret. 1 when any snippet was not empty; `changed` is
  // the element that holds everything that went in.
  int DropFilesInDesign(CDataObjReader& reader, CElementPtr& changed);
  // The HTML that stands for a file of the reference's extension, the reference escaped for
  // a quoted attribute value; "" for an extension without one.
  static CString FileSnippet(const CString& reference);
  // The scroll amount for a distance to an edge inside a zone (0 outside it).
  static int EdgeScrollSpeed(int distance, int zone);
  // Whether the drag carries an icon of the link-and-anchor panel.
  static BOOL IsAnchorDrag(CDataObjReader& reader);
  // The anchor panel's answer for the element under the drop point; none without the panel.
  DROPEFFECT QueryAnchorDropEffect() const;
  // Hands a dropped icon of the anchor panel to the panel: TRUE when it took it.
  BOOL DropAnchorIcon(CDataObjReader& reader) const;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  DROPEFFECT DesignDragOver(CDataObjReader& reader, CPoint point);
  DROPEFFECT SourceDragOver(CDataObjReader& reader, CPoint point);
  BOOL DropInDesign(CDataObjReader& reader);
  BOOL DropInSource(CDataObjReader& reader);
  // A cell block into the table under the drop point, through the table editing.
  BOOL DropCellsInDesign(CDataObjReader& reader);
  // The dropped paths as references relative to the design page.
  void DroppedReferences(CDataObjReader& reader, CStringArray& references) const;
  // The roles of the frame the target's view belongs to; the views' role alone.
  FrameRoles Roles() const;
  IPageViews* Views() const { return Roles().views; }

  HWND m_hwnd = nullptr;
  const CDesignView* m_view = nullptr;       // not owned: the design view whose site made this target
  ISourceDropEdit* m_sourceEdit = nullptr;  // not owned: the edit that made this target
  UINT m_cfHtml = 0;
  UINT m_cfRtf = 0;
  DWORD m_keyState = 0;
  // The design page's scroll position, taken as a drag enters and moved by the auto-scroll.
  int m_keptScrollX = 0;
  int m_keptScrollY = 0;
  CPoint m_dragPoint;           // the cursor of the last drag-over, in the window's client area
  CComPtr<IDataObject> m_data;  // the data of the drag in progress
};
