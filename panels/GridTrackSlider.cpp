/*
 * Adapts the value slider panel to the interface through which the grid overlay edits tracks.
 * Binding and hiding go to the inherited slider, while both template writers finish in one shared
 * commit to the frame's page edits. Roles must be given before the window is created, because its
 * parent window comes from them.
 */
#include "panels/GridTrackSlider.h"

#include "foundation/IFrameWindow.h"
#include "foundation/IPageEdits.h"
#include "platform/mfc/FrameWnd.h"

std::unique_ptr<IGridTrackSlider> MakeGridTrackSlider(const FrameRoles& roles) {
  auto slider = std::make_unique<CGridTrackSlider>();
  slider->GiveRoles(roles);
  return slider;
}

BOOL CGridTrackSlider::CreateSlider() {
  // The slider is a pop-up of the main frame, as every style panel is.
  return Create(IDD, m_roles.window ? m_roles.window->GetFrameWnd() : nullptr);
}

void CGridTrackSlider::BindTrack(const CString& property, const CString& value, const CString& caption, int flags) {
  Bind(property, value, caption, flags);
}

void CGridTrackSlider::HideSlider() {
  if (GetSafeHwnd()) HidePanel();
}

void CGridTrackSlider::WriteTemplate(int detail, const CString& pattern, IHTMLElement* element) {
  // A template is committed only when WriteTemplateTo reports success; the typed path below
  // commits unconditionally.
  if (WriteTemplateTo(detail, pattern, element)) CommitTrack(element);
}

void CGridTrackSlider::WriteTypedTemplate(IHTMLElement* element, int detail, const CString& pattern) {
  SetDirty();
  ApplyTemplate(element, detail, pattern);
  CommitTrack(element);
}

void CGridTrackSlider::CommitTrack(IHTMLElement* element) {
  // Without a page-edits role the commit is silently skipped.
  if (m_roles.pageEdits)
    m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, element, u"グリッドのトラック", true});
}
