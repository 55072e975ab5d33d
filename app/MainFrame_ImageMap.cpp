// The clickable-map editor as a member of the frame: its image window with the area editor.
#include "app/MainFrame.h"
#include "tables/ClickMap1.h"

void CMainFrame::CClickMapDeleter::operator()(CClickMap1* window) const { delete window; }

CClickMap1* CMainFrame::GetClickMap() {
  if (!m_clickMap && GetSafeHwnd()) {
    auto window = std::unique_ptr<CClickMap1, CClickMapDeleter>(new CClickMap1(Roles()));
    if (!window->CreateHidden(this)) return nullptr;
    m_clickMap = std::move(window);
  }
  return m_clickMap.get();
}

void CMainFrame::OnInsertClickableMap() {
  if (CClickMap1* map = GetClickMap()) map->ShowEditor();
}
