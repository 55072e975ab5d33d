#pragma once
// CGridTrackSlider: the value slider panel as the grid overlay's track button uses it, through
// the small interface the table and grid library declares.
//
// Threads: UI thread only.
#include "panels/TB_Slider.h"
#include "tables/IGridTrackSlider.h"

class CGridTrackSlider : public CTB_Slider, public IGridTrackSlider {
 public:
  BOOL CreateSlider() override;
  void BindTrack(const CString& property, const CString& value, const CString& caption, int flags) override;
  void SetNotifyWnd(CWnd* owner) override { SetOwnerWnd(owner); }
  void ShowBeside(const RECT& anchor) override { ShowAt(&anchor); }
  void HideSlider() override;
  BOOL IsSliderVisible() const override { return GetSafeHwnd() && IsWindowVisible(); }
  void WriteTemplate(int detail, const CString& pattern, IHTMLElement* element) override;
  void WriteTypedTemplate(IHTMLElement* element, int detail, const CString& pattern) override;
  void TrackReleased(int detail) override { OnSliderReleased(nullptr, detail); }

 private:
  void CommitTrack(IHTMLElement* element);
};

// A new slider for the grid overlay, editing the page through the frame's roles; the program
// registers a maker that calls it.
std::unique_ptr<IGridTrackSlider> MakeGridTrackSlider(const FrameRoles& roles);
