/*
 * Two embedded sliders edit the horizontal and vertical radius of one corner. Bind loads both from
 * the element, and what a slider reports comes back through OnAppNotify to the OnChild handlers.
 * These build the whole border-radius anew with a placeholder and hand it to the slider that
 * reported, which fills in its value and writes it. The owner has to set the corner before Bind,
 * because loading and templates both depend on it.
 */
#include "panels/TB_Radius.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "css/AnalRadius.h"
#include "panels/PanelCodes.h"

IMPLEMENT_DYNAMIC(CTB_Radius, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Radius, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

CTB_Radius::~CTB_Radius() = default;

BOOL CTB_Radius::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_horizontal.SetOwnerWnd(this);
  m_vertical.SetOwnerWnd(this);
  m_horizontal.CreateEmbedded(3, 18, this, u"半径(横)：", CTB_Slider::IDD);
  m_vertical.CreateEmbedded(3, 65, this, u"半径(縦)：", CTB_Slider::IDD);
  return FALSE;
}

void CTB_Radius::Bind(int, IHTMLElement* element, const CString& caption) {
  m_element = element;
  if (!caption.IsEmpty() && m_hWnd) SetDlgItemText(IDC_CAPTION, caption);
  m_horizontal.BindToCornerRadius(m_corner, element);
  m_vertical.BindToCornerRadiusV(m_corner, element);
}

CString CTB_Radius::BuildTemplate(BOOL horizontal) const {
  if (m_element.IsEmpty()) return CString();
  CString value;
  m_element.GetStyleValue(u"border-radius", value);
  // The element is read and parsed at each call, so the radii not being edited keep what the page
  // holds at that moment.
  CAnalRadius radius;
  radius.SetValue(value);
  return radius.BuildWithPlaceholder(m_corner, horizontal);
}

void CTB_Radius::OnChildSliderChanging(CTB_Base* child, int detail) {
  auto* slider = dynamic_cast<CTB_Slider*>(child);
  if (!slider || m_element.IsEmpty()) return;
  // The pointer comparison decides which radii get the placeholder: whatever is not m_horizontal
  // counts as vertical.
  slider->ApplyTemplateTo(detail, BuildTemplate(slider == &m_horizontal), m_element);
  // The sliders are children and never hide on their own: this panel records the change.
  if (detail == 1 || detail == 2) SetDirty();
}

void CTB_Radius::OnChildValueEdited(CTB_Base* child, int detail) {
  auto* slider = dynamic_cast<CTB_Slider*>(child);
  if (!slider || m_element.IsEmpty()) return;
  slider->ApplyTemplate(m_element, detail, BuildTemplate(slider == &m_horizontal));
  // A typed radius is an edit like a dragged one: the source and the modified mark follow, and
  // hiding the panel records it for undo.
  SetDirty();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

void CTB_Radius::OnChildSliderReleased(CTB_Base* child, int detail) {
  if (auto* slider = dynamic_cast<CTB_Slider*>(child)) slider->OnSliderReleased(m_element, detail);
}

LRESULT CTB_Radius::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  // Some codes carry something other than a panel in lParam, so the pointer is only compared here
  // and used after it matches.
  if (child == &m_horizontal || child == &m_vertical) DispatchSliderNotify(wParam, lParam);
  return 0;
}
