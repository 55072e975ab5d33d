// The design view's grid overlay: made with the view's window, told of the selected element
// after every mouse or key message the view handles.
#include "design/DesignView.h"
#include "design/IGridOverlay.h"

void CDesignView::CreateGridOverlay() {
  if (GridOverlayMaker make = g_gridOverlayMaker.Get()) m_gridOverlay = make(this, m_roles);
}

void CDesignView::DestroyGridOverlay() { m_gridOverlay.reset(); }

void CDesignView::UpdateGridOverlay() {
  if (!m_gridOverlay) return;
  CComPtr<IHTMLElement> selected;
  GetSelectedElement(&selected);
  m_gridOverlay->OnElementSelected(selected);
}
