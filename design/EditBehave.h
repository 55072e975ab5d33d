#pragma once
// CEditBehave: the behaviour the selection controller attaches to the page's BODY while an
// element is selected. Its work is painting: in the topmost layer of the document window it
// frames the selected element (the target) in solid red, each of its ancestors in dotted blue
// and each of its siblings in dotted green, then paints the billboards that name them. It
// handles no events itself; the controller forwards billboard hit tests and drags to it.
//
// Threads: UI thread only, like the engine that calls it and the controller.
#include "design/Behave.h"
#include "design/Billboards.h"
#include "element/ElementPtr.h"

// The URL the controller attaches the behaviour with (compared case-sensitively).
inline constexpr const char16_t* kEditBehaveName = u"Quorvane_Edit_Behavior";

class IQuickStylePanel;
class ISizingBar;

class CEditBehave : public CBehave {
 public:
  // The object with its first reference held by the caller.
  static CComPtr<CEditBehave> Create();

  // ---- what the engine calls ----
  // The cursor position in the client coordinates of the body's document window.
  void GetEventClientPos(POINT& point) override;
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;
  // Keeps the site without connecting to the element's events: the behaviour hears none.
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Detach() override;
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // Writes HTMLPAINT_EVENT_SETCURSOR but answers E_NOTIMPL, so the engine keeps its cursor.
  HRESULT GetEventInfoFlags(LONG* flags) override;

  // ---- what the selection controller calls ----
  // Remembers the BODY the behaviour was attached to; nothing while already attached.
  void AttachToBody(IHTMLElement* body);
  // Forgets the BODY, the billboards and the sizing panel's target; nothing while detached.
  void DetachFromBody();
  int IsAttached() const { return m_attached; }
  IHTMLElement* GetBody() const { return m_body; }
  // The element to frame; empty clears it.
  void SetTarget(IHTMLElement* target) { m_target = target; }
  IHTMLElement* GetTarget() const { return m_target; }
  CBillboards& GetBillboards() { return m_billboards; }

  int HitTestBillboard(POINT point) const;
  void BeginBillboardDrag(POINT point);
  void DragBillboard(POINT point);
  void EndBillboardDrag();
  void ShiftBillboardDragOrigin(int dx, int dy);
  // Opens the quick-style panel over the billboard the mouse rests on; its index, -1 when none.
  int ShowBillboardPanel(POINT point);
  // The design view's quick-style panel (not owned); null before the view's window exists and
  // after it went, and then the billboards open nothing.
  void SetBillWnd(IQuickStylePanel* panel) { m_billWnd = panel; }
  IQuickStylePanel* GetBillWnd() const { return m_billWnd; }
  // The view's sizing bar (not owned; null without one).
  void SetSizingWnd(ISizingBar* bar) { m_sizingWnd = bar; }
  // Has the engine repaint the whole painter; nothing without a site that paints.
  void InvalidateOverlay();
  void ClearBillboards();
  // Give the sizing bar its element, or take it away; 1 without a bar (nothing to act on).
  int SetSizingTarget(IHTMLElement* element);
  int HideSizingWnd();

 protected:
  CEditBehave() : m_billboards(this) {}
  ~CEditBehave() override = default;

 private:
  int m_attached = 0;
  CElementPtr m_body;
  CElementPtr m_target;
  CBillboards m_billboards;
  IQuickStylePanel* m_billWnd = nullptr;
  ISizingBar* m_sizingWnd = nullptr;
};
