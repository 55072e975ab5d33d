#pragma once
// CGridBtn: the grid overlay's track button over a selected guide cell. A guide cell in
// column 1 stands for a row, one in row 1 for a column; the button opens a value slider for
// that row's height or column's width and writes the container's track list back, with that
// track replaced by the slider's value.
//
// Threads: UI thread only.
#include <memory>

#include "tables/GBtnBase.h"
#include "tables/IGridTrackSlider.h"

class CGridBtn : public CGBtnBase {
 public:
  CGridBtn();
  ~CGridBtn() override;

  void CreateFace(const RECT& faceRect) override;
  int SetButtonCursor() override;
  // The roles of the view the button goes on, before its window is made with its slider.
  void GiveRoles(const FrameRoles& roles) { m_roles = roles; }

  // 0: a column's width, 1: a row's height.
  void SetOrientation(int orientation);
  int GetOrientation() const { return m_orientation; }
  void UpdateGlyph();
  void ShowSlider(BOOL show);
  void BindSlider();
  // The track's number and unit as "%.2f%s"; empty without a container.
  CString GetTrackText(int index, BOOL column) const;
  // Which list and track the guide cell stands for: row 1 a column, column 1 a row.
  void GetTrackTarget(CString& list, int& index, BOOL& column) const;
  void BuildTemplate(CString& pattern) const;
  float GetRowTrackShare(int index) const;
  float GetColumnTrackShare(int index) const;

  IGridTrackSlider* GetSlider() const { return m_slider.get(); }

 protected:
  // The share of the grid's row or column track at the index; 0 without a grid or such a track.
  float GetTrackShare(int index, BOOL column) const;
  int OnCreate(LPCREATESTRUCT cs);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<IGridTrackSlider> m_slider;
  int m_orientation = 0;
  FrameRoles m_roles;  // the design view's, for the slider made with the window
};
