#include "panels/GridTrackSlider.h"

std::unique_ptr<IGridTrackSlider> MakeGridTrackSlider(const FrameRoles& roles) {
  auto slider = std::make_unique<CGridTrackSlider>();
  slider->GiveRoles(roles);
  return slider;
}

BOOL CGridTrackSlider::CreateSlider(CWnd* parent) { return Create(IDD, parent); }

void CGridTrackSlider::BindTrack(const CString& property, const CString& value, const CString& caption, int flags) {
  Bind(property, value, caption, flags);
}

void CGridTrackSlider::HideSlider() {
  if (GetSafeHwnd()) HidePanel();
}

void CGridTrackSlider::WriteTemplate(int detail, const CString& pattern, IHTMLElement* element) {
  ApplyTemplateTo(detail, pattern, element);
}

void CGridTrackSlider::WriteTypedTemplate(IHTMLElement* element, int detail, const CString& pattern) {
  SetDirty();
  ApplyTemplate(element, detail, pattern);
}
