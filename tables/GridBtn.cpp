/*
 * Ties the track button of the grid overlay to a slider that edits one row height or column width.
 * The overlay sets the orientation and place, then ShowSlider binds the slider to the guide cell's
 * track and shows both. The slider reports back through WM_APP_NOTIFY; OnAppNotify builds the
 * track list with a placeholder for the edited track and hands it to the slider to write. Grid
 * values are read from the page anew for each request, so nothing measured is kept between calls.
 */
#include "tables/GridBtn.h"

#include "foundation/AppNotify.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "tables/GridAnal.h"
#include "tables/GridOverlay.h"

BEGIN_MESSAGE_MAP(CGridBtn, CGBtnBase)
  ON_WM_CREATE()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

CGridBtn::CGridBtn() = default;

CGridBtn::~CGridBtn() = default;

int CGridBtn::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The slider is optional: without a maker, or when its window cannot be made, m_slider stays
  // empty and the button lives on without it. The maker takes m_roles, so GiveRoles must come
  // before the window is created.
  if (GridTrackSliderMaker make = g_gridTrackSliderMaker.Get()) {
    m_slider = make(m_roles);
    if (m_slider && !m_slider->CreateSlider()) m_slider.reset();
  }
  return 0;
}

void CGridBtn::CreateFace(const RECT& faceRect) {
  m_face.Create(faceRect.left, faceRect.top, faceRect.right, faceRect.bottom, nullptr);
  // SetOrientation returns early when nothing changes, so the glyph for the starting orientation
  // has to be set here.
  UpdateGlyph();
}

void CGridBtn::UpdateGlyph() {
  if (m_orientation == 1)
    m_face.SetVerticalDoubleArrowGlyph();
  else
    m_face.SetDoubleArrowGlyph();
  if (GetSafeHwnd()) Invalidate();
}

int CGridBtn::SetButtonCursor() {
  ::SetCursor(::LoadCursorW(nullptr, m_orientation == 1 ? IDC_SIZENS : IDC_SIZEWE));
  return 1;
}

void CGridBtn::SetOrientation(int orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  UpdateGlyph();
}

void CGridBtn::ShowSlider(BOOL show) {
  if (!show) {
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    if (m_slider) m_slider->HideSlider();
    return;
  }
  // Bound before it is shown, so that it opens with the current track's value; ShowBeside then
  // places it by m_windowRect, which must already hold the button's new position.
  BindSlider();
  if (m_slider) m_slider->ShowBeside(m_windowRect);
  if (GetSafeHwnd() && !IsWindowVisible()) ShowWindow(SW_SHOWNA);
}

void CGridBtn::BindSlider() {
  if (!m_slider || !m_overlay) return;
  if (m_orientation == 1) {
    // Guide indices are zero-based, as CGridAnal::GetTrack expects.
    const int index = m_overlay->GetGuideRow();
    m_slider->BindTrack(u"-ms-grid-rows", GetTrackText(index, FALSE), u"行の高さ", 1);
  } else {
    const int index = m_overlay->GetGuideColumn();
    m_slider->BindTrack(u"-ms-grid-columns", GetTrackText(index, TRUE), u"欄の幅", 2);
  }
  m_slider->SetNotifyWnd(this);
}

CString CGridBtn::GetTrackText(int index, BOOL column) const {
  CString text;
  if (!m_overlay) return text;
  CElementPtr container;
  m_overlay->GetContainer(container);
  if (container.IsEmpty()) return text;
  CGridAnal grid;
  grid = container;
  grid.Analyze();
  float value = 0;
  CString unit;
  grid.GetTrack(index, value, unit, column);
  // Gives for example "1.00fr"; an index outside the tracks gives "0.00" with no unit.
  text.Format(u"%.2f%s", static_cast<double>(value), unit.GetString());
  return text;
}

void CGridBtn::GetTrackTarget(CString& list, int& index, BOOL& column) const {
  list = u"";
  index = 0;
  column = FALSE;
  if (!m_overlay) return;
  const int r = m_overlay->GetGuideRow();
  const int c = m_overlay->GetGuideColumn();
  // A guide cell at row 1, column 3 has r = 0 and c = 2, so it stands for track 2 of the column
  // list. When both or neither are 0, the list stays empty.
  if (r == 0 && c != 0) {
    list = m_overlay->GetColumnList();
    index = c;
    column = TRUE;
  } else if (r != 0 && c == 0) {
    list = m_overlay->GetRowList();
    index = r;
  }
}

void CGridBtn::BuildTemplate(CString& pattern) const {
  CString list;
  int index = 0;
  BOOL column = FALSE;
  GetTrackTarget(list, index, column);
  // A scratch object without a container: only the list text is parsed, and the page is not
  // measured.
  CGridAnal grid;
  grid.BuildTrackTemplate(list, index, pattern);
}

float CGridBtn::GetTrackShare(int index, BOOL column) const {
  if (!m_overlay) return 0;
  CElementPtr container;
  m_overlay->GetContainer(container);
  if (container.IsEmpty()) return 0;
  CGridAnal grid;
  grid = container;
  grid.Analyze();
  if (index < 0 || index >= (column ? grid.GetColumnCount() : grid.GetRowCount())) return 0;
  return grid.GetTrackShare(index, column);
}

float CGridBtn::GetRowTrackShare(int index) const { return GetTrackShare(index, FALSE); }

float CGridBtn::GetColumnTrackShare(int index) const { return GetTrackShare(index, TRUE); }

LRESULT CGridBtn::OnAppNotify(WPARAM wParam, LPARAM) {
  const UINT code = LOWORD(wParam);
  const int detail = HIWORD(wParam);
  if (!m_slider || !m_overlay) return 0;
  CElementPtr container;
  m_overlay->GetContainer(container);
  // A guide cell in both the first row and the first column stands for no single track: its
  // template would replace the whole row list by one track, so nothing is written.
  const int r = m_overlay->GetGuideRow(), c = m_overlay->GetGuideColumn();
  // The two tests are equal when both indices are 0 or neither is; only a guide cell in exactly
  // one of the first row and first column names a track.
  if (container.IsEmpty() || (r == 0) == (c == 0)) return 0;
  CString pattern;
  // Built from the page's present list at each notification, so the other tracks keep the values
  // they have now.
  BuildTemplate(pattern);
  switch (code) {
    case APN_PANEL_DIRTY:
      m_slider->WriteTemplate(detail, pattern, container);
      break;
    case APN_PANEL_VALUE_SET:
      // A typed width changes the page like a dragged one, so the source must follow it too.
      m_slider->WriteTypedTemplate(container, detail, pattern);
      break;
    case APN_PANEL_VALUE_CHANGING:  // the trackbar was released
      m_slider->TrackReleased(detail);
      break;
    default:
      break;
  }
  return 0;
}
