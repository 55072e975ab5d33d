#include "panels/GridTrackSlider.h"

namespace {

std::unique_ptr<IGridTrackSlider> MakeGridTrackSlider() { return std::make_unique<CGridTrackSlider>(); }

}  // namespace

void RegisterGridTrackSlider() {
  if (!g_gridTrackSliderMaker.Get()) g_gridTrackSliderMaker.Set(&MakeGridTrackSlider);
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
