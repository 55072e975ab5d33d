/*
 * Tries values of one property on the element so that its transition plays, then puts the old
 * style back. BindToElement must come before showing: it saves the style text, showing loads the
 * slider, and hiding restores the saved text. Slider moves, unit changes and colour choices are
 * written at once, a typed number only by the test button.
 */
#include "panels/TB_TransitionTest.h"

#include "foundation/AppNotify.h"
#include "panels/PanelCodes.h"

IMPLEMENT_DYNAMIC(CTB_TransitionTest, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_TransitionTest, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(CTB_TransitionTest::IDC_TEST, OnTest)
END_MESSAGE_MAP()

CTB_TransitionTest::CTB_TransitionTest(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_TransitionTest::~CTB_TransitionTest() = default;

BOOL CTB_TransitionTest::OnInitDialog() {
  CTB_Base::OnInitDialog();
  EmbedSlider();
  return FALSE;
}

void CTB_TransitionTest::EmbedSlider() {
  m_slider.SetOwnerWnd(this);
  if (m_slider.CreateEmbedded(0, 0, this, m_property, CTB_BorderSlider::IDD)) m_slider.ShowStyleList(FALSE);
}

BOOL CTB_TransitionTest::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_slider.OwnsWindow(hwnd); }

// Saves the whole style text, so binding again during a trial would make the tried value the one
// restored.
void CTB_TransitionTest::BindToElement(const CString& property, IHTMLElement* element) {
  m_element = element;
  m_property = property;
  m_slider.SetCaption(property);
  m_savedStyle = u"";
  if (!m_element.IsEmpty()) m_element.GetStyleText(m_savedStyle);
}

void CTB_TransitionTest::LoadSlider() {
  if (m_element.IsEmpty() || m_property.IsEmpty()) return;
  CString value;
  m_element.GetStyleValue(m_property, value);
  m_slider.BindWithValue(m_property, value, 0, 100);
}

// Unlike CTB_Transition::ApplyItem, this neither marks the panel dirty nor commits an edit, as the
// value is temporary.
void CTB_TransitionTest::WriteTrial(const CString& value) {
  if (m_element.IsEmpty() || m_property.IsEmpty()) return;
  m_element.SetStyleValueChecked(m_property, value);
}

void CTB_TransitionTest::OnTest() {
  CString lower = m_property;
  lower.MakeLower();
  // The name decides which control counts: border-top-color takes the colour text, width the
  // number with its unit.
  WriteTrial(lower.Find(u"color") >= 0 ? m_slider.GetColorText() : m_slider.GetValueText());
}

void CTB_TransitionTest::RestoreStyle() {
  if (!m_element.IsEmpty()) m_element.ApplyStyleText(m_savedStyle);
}

LRESULT CTB_TransitionTest::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  // lParam carries the sending panel; notifications from anything but the embedded slider are
  // ignored.
  if (reinterpret_cast<CTB_Base*>(lParam) != &m_slider) return 0;
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_DIRTY:
      if (detail == 1) {
        m_slider.TakeSliderValue(m_element, m_property);
        WriteTrial(m_slider.GetValueText());
      } else if (detail == 2) {
        m_slider.ConvertUnit(m_element);
        WriteTrial(m_slider.GetValueText());
      } else if (detail == 3) {
        WriteTrial(m_slider.GetColorText());
      }
      break;
    case APN_PANEL_SLIDER_RELEASED:
      m_slider.OnSliderReleased(m_element);
      break;
    case APN_PANEL_VALUE_SET:
      // A typed number is tried with the test button.
      m_slider.SyncSlider(m_element);
      break;
    default:
      break;
  }
  return 0;
}

void CTB_TransitionTest::OnShowWindow(BOOL show, UINT status) {
  // Read while the old state still holds, so a repeated show does not reload the slider.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible)
    LoadSlider();
  else if (!show && wasVisible)
    RestoreStyle();
}
