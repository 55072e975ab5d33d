// The design view's location history and the source view's caret history, and what the
// element tree asks of the frame around them: whether the page is XML, where the caret history
// moves after a source edit, and where the design selection is.
#include <algorithm>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "source/ETreeImpl.h"
#include "source/SourceCont.h"

namespace {

// Two records name the same place: the same element, count and blanks, and the same
// preceding child and count after it.
bool SamePlace(const CElemLoc& a, const CElemLoc& b) {
  return a.element.IsEqualObject(b.element) && a.visible == b.visible && a.blanks == b.blanks &&
         a.element2.IsEqualObject(b.element2) && a.visible2 == b.visible2;
}

}  // namespace

void CMainFrame::ConnectElementTree() {
  m_locationHistory.SetTarget(&m_locationTarget);
  CETreeServices& services = GetElementTree()->m_services;
  services.isSourceXml = [this] { return IsSourceXml(); };
  services.shiftCaretHistory = [this](int offset, int change) { ShiftCaretHistory(offset, change); };
  services.designSelection = [this](CElemLoc& start, CElemLoc& end) {
    if (CDesignView* view = GetDesignView()) view->GetSelection(start, end);
  };
}

int CMainFrame::IsSourceXml() {
  CString encoding;
  // A document opened through the source container keeps its prolog there (the design view
  // was given the page without it).
  if (m_sourceCont && !m_strDocumentPath.IsEmpty() && m_sourceContDocument == m_strDocumentPath)
    return m_sourceCont->IsXmlDocument(encoding) ? 1 : 0;
  // A start-up or new document was shown from its own file, prolog and all.
  CDesignView* view = GetDesignView();
  if (!view) return 0;
  CSourceCont page;
  page.prolog = view->GetPrologText();
  return page.IsXmlDocument(encoding) ? 1 : 0;
}

void CMainFrame::ShiftCaretHistory(int offset, int change) { m_caretHistory.ShiftPositions(offset, change); }

void CMainFrame::ReanalyseSelectedElement() { GetElementTree()->ReanalyseSelectedElement(); }

void CMainFrame::ClearCaretHistories() {
  m_caretHistory.Clear();
  m_locationHistory.Clear();
}

void CMainFrame::CLocationTarget::RestoreLocRange(const CElemLoc& start, const CElemLoc& end) {
  if (CDesignView* view = m_frame->GetDesignView()) view->RestoreLocRange(start, end);
}

void CMainFrame::DesignHistoryBack() {
  CDesignView* view = GetDesignView();
  CElemLoc here, end;
  const bool known = view && view->GetSelection(here, end) == 0;
  // The newest entry is where the caret stands (every selection change is recorded), so a
  // step that would land there goes on to the place before it.
  while (m_locationHistory.CanGoBack()) {
    const int index = std::min<int>(m_locationHistory.GetIndex(), static_cast<int>(m_locationHistory.GetSize())) - 1;
    const bool stay = known && SamePlace(m_locationHistory[index], here);
    m_locationHistory.Back();
    if (!stay) break;
  }
}

void CMainFrame::DesignHistoryForward() {
  CDesignView* view = GetDesignView();
  CElemLoc here, end;
  const bool known = view && view->GetSelection(here, end) == 0;
  while (m_locationHistory.CanGoForward()) {
    const int index = std::max(m_locationHistory.GetIndex(), 0);
    const bool stay = known && SamePlace(m_locationHistory[index], here);
    m_locationHistory.Forward();
    if (!stay) break;
  }
}
