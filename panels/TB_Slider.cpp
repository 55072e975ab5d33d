/*
 * Edits one CSS length with a track bar, a number box, a unit list and a spin button, all run by
 * m_editor. HandsOwnChanges() divides the work: either the panel applies a change to the design
 * target itself, or it notifies its owner, which calls back with the element and often a template
 * to fill. The detail number tells the source of a change: 1 the track bar, 2 the unit list, 3 the
 * number box. The property must be bound before any write, and the control handlers act only while
 * their control has the focus, so values set by the program do not return as edits.
 */
#include "panels/TB_Slider.h"

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "foundation/StyleChange.h"
#include "css/AnalRadius.h"
#include "design/DesignView.h"
#include "panels/PanelCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CTB_Slider, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Slider, CTB_Base)
  ON_MESSAGE(WM_HSCROLL, OnTrackbarScroll)
  ON_EN_CHANGE(CTB_Slider::IDC_NUMBER, OnNumberChanged)
  ON_CONTROL(CBN_SELCHANGE, CTB_Slider::IDC_UNITS, OnUnitChanged)
  ON_NOTIFY(UDN_DELTAPOS, CTB_Slider::IDC_SPIN, OnSpin)
END_MESSAGE_MAP()

namespace {

// Computed font sizes come in points (a pixel is three quarters of one).
constexpr double kPixelsPerPoint = 4.0 / 3.0;

bool StartsWithNoCase(const CString& text, const char16_t* prefix) {
  return text.Left(CString(prefix).GetLength()).CompareNoCase(prefix) == 0;
}

// The height of a line of "normal" line height in the element's computed font: the font's
// height with its external leading, as text is laid out.
double NormalLineHeightPx(const CElementPtr& element, double fontPx) {
  CString face;
  element.GetComputedFontName(face);
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return fontPx;
  // A negative height asks for the character height without internal leading, which is what a CSS
  // font size means; 13.33 px rounds to 13 and 16.6 px to 17.
  HFONT font = ::CreateFontW(-static_cast<int>(fontPx + 0.5), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             face.IsEmpty() ? nullptr : static_cast<LPCWSTR>(face));
  HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  const bool measured = font && ::GetTextMetricsW(dc, &metrics);
  // A font must not be deleted while it is selected, so the previous one goes back into the DC
  // first.
  if (font) {
    ::SelectObject(dc, previous);
    ::DeleteObject(font);
  }
  ::DeleteDC(dc);
  // A text height of 18 with an external leading of 1 gives 19; when the font cannot be measured,
  // the font size itself serves.
  return measured && metrics.tmHeight > 0 ? metrics.tmHeight + metrics.tmExternalLeading : fontPx;
}

}  // namespace

CTB_Slider::CTB_Slider(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_Slider::~CTB_Slider() = default;

BOOL CTB_Slider::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_editor.Init(IDC_TRACKBAR, IDC_NUMBER, IDC_UNITS, 0, IDC_SPIN, this);
  return TRUE;
}

CString& CTB_Slider::GetParameter(CString& out) {
  out = m_editor.ValueText();
  return out;
}

void CTB_Slider::Exchange(IHTMLElement* element, int detail) {
  SetDirty();
  if (detail == 1) m_editor.OnSlider(element, m_property);
  else if (detail == 2) m_editor.WriteValue(element);
}

void CTB_Slider::BindToElement(const CString& property, IHTMLElement* element) {
  m_property = property;
  m_target = element;
  CString value;
  if (element) {
    const CElementPtr target(element);
    if (StartsWithNoCase(property, u"margin") || StartsWithNoCase(property, u"padding")) {
      // Margins and paddings are not inherited: an ancestor's (the BODY's margin) is not this
      // element's, which is 0 when nothing sets it.
      target.GetStyleValue0(property, value);
      if (value.IsEmpty()) target.GetCurrentStyleValue(property, value);
      if (value.IsEmpty()) value = u"0px";
    } else {
      target.GetStyleValue(property, value);
    }
    // The editor needs a number to place the slider, so a keyword or a bare factor is turned into
    // pixels where that is possible.
    value = ValueInForce(property, value, element);
  }
  m_editor.SetValue(property, value, 2);
}

CString CTB_Slider::ValueInForce(const CString& property, const CString& value, IHTMLElement* element) {
  const CHtmlStr text(value);
  const bool lineHeight = property.CompareNoCase(u"line-height") == 0;
  // A length keeps its number and unit; a line height without unit is a factor of the font.
  if (text.HasNumber() && !(lineHeight && text.GetUnitPart().Trim().IsEmpty())) return value;
  // Only font-size and line-height can be worked out from the font; another property's value
  // without a number, such as "auto", passes through as it is.
  if (!element || (!lineHeight && property.CompareNoCase(u"font-size") != 0)) return value;
  const CElementPtr target(element);
  const double fontPx = target.GetComputedFontSizePt() * kPixelsPerPoint;
  if (fontPx <= 0) return value;
  double px = fontPx;
  // A line-height of 1.5 in a 12 pt font: 12 * 4/3 is 16 px, times 1.5 gives "24px". A line height
  // without a number, such as "normal", is measured from the font, and a font-size keyword becomes
  // the computed size.
  if (lineHeight) px = text.HasNumber() ? text.GetNumberValue() * fontPx : NormalLineHeightPx(target, fontPx);
  return CComplex::TrimNumber(CComplex::FormatNumber(px)) + u"px";
}

void CTB_Slider::CommitValue(IHTMLElement* element, int) { m_editor.CommitValue(element, m_property); }

void CTB_Slider::RefreshBeforeShow() {
  if (!HandsOwnChanges()) return;
  m_property = m_styleProperty;
  CElementPtr target;
  // Without a design target the property is set but the controls keep their former value.
  if (GetDesignTarget(target)) BindToElement(m_styleProperty, target);
}

void CTB_Slider::CommitTypedValue() {
  CElementPtr target;
  if (!GetDesignTarget(target) || !m_editor.HasValueText(m_property)) return;
  m_roles.styleSink->ApplyStyleChange(StyleChange{m_property, m_editor.GetValueText(), target.m_element, StyleChange::Reach::Block});
  // The track bar follows the typed number here; the number box stays the source of the value.
  m_editor.SyncSliderFromEdit(target);
}

void CTB_Slider::OnSliderReleased(IHTMLElement* element, int) {
  m_editor.SyncSliderFromEdit(element);
  // The drag is over: ApplyToTarget does nothing from here until BindToElement sets a target
  // again.
  m_target = static_cast<IHTMLElement*>(nullptr);
}

void CTB_Slider::BindToElementWithCaption(const CString& property, IHTMLElement* element, const CString& caption) {
  BindToElement(property, element);
  SetCaption(caption);
}

void CTB_Slider::Bind(const CString& property, const CString& value, const CString& caption, int flags) {
  // m_target is left alone: a panel bound to a bare value gets its element from the owner with
  // each write.
  m_property = property;
  m_editor.SetValue(property, value, flags);
  SetCaption(caption);
}

void CTB_Slider::SetCaption(const CString& text) {
  if (m_hWnd) SetDlgItemText(IDC_CAPTION, text);
}

void CTB_Slider::BindToCorner(int corner, IHTMLElement* element, bool vertical) {
  m_property = u"border-radius";
  CString value;
  // The whole border-radius is read and one corner taken out of it; without an element the corner
  // comes from an empty value.
  if (element) CElementPtr(element).GetStyleValue(u"border-radius", value);
  CAnalRadius radius;
  radius.SetValue(value);
  const CString cornerValue = vertical ? radius.GetVerticalCorner(corner) : radius.GetHorizontalCorner(corner);
  m_editor.SetValueAndRange(m_property, cornerValue, vertical ? 5 : 7, 0, 30);
}

void CTB_Slider::BindToCornerRadius(int corner, IHTMLElement* element) { BindToCorner(corner, element, false); }

void CTB_Slider::BindToCornerRadiusV(int corner, IHTMLElement* element) { BindToCorner(corner, element, true); }

BOOL CTB_Slider::IsEditFocused() const {
  HWND focus = ::GetFocus();
  return focus && m_hWnd && focus == ::GetDlgItem(m_hWnd, IDC_NUMBER);
}

BOOL CTB_Slider::IsUnitListFocused() const {
  HWND focus = ::GetFocus();
  HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_UNITS) : nullptr;
  if (!focus || !list) return FALSE;
  if (focus == list) return TRUE;
  // The focus can sit in the combo box's edit field or drop-down list instead of the combo box
  // itself, and both count as the unit list.
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetComboBoxInfo(list, &info)) return FALSE;
  return focus == info.hwndItem || focus == info.hwndList;
}

int CTB_Slider::MaxOffsetSize(IHTMLElement* element) {
  if (!element) return 0;
  RECT r{};
  CElementPtr(element).GetOffsetRect(r);
  // The longer side of the element's box: 200 by 50 gives 200.
  return std::max(r.right - r.left, r.bottom - r.top);
}

void CTB_Slider::ApplyToSelection(int detail) {
  CElementPtr element;
  if (!GetDesignTarget(element)) return;
  SetDirty();
  if (detail == 1) {
    m_editor.ShowSliderValue(m_property);
    // A dragged value goes out without an element and with inline reach, while a unit change below
    // names the target element and reaches the block.
    if (m_roles.styleSink) m_roles.styleSink->ApplyStyleChange(StyleChange{m_property, m_editor.ValueText(), nullptr, StyleChange::Reach::Inline, true});
  } else if (detail == 2) {
    // The value converted to the chosen unit, on the element the selection targets.
    CString number, unit;
    m_editor.ConvertUnit(element, number, unit);
    // A unit without a number is no value and is not written. When both are empty the change still
    // goes out, with an empty value.
    if ((number.IsEmpty() && !unit.IsEmpty()) || !m_roles.styleSink) return;
    m_roles.styleSink->ApplyStyleChange(StyleChange{m_property, number + unit, element.m_element, StyleChange::Reach::Block, true});
  }
}

void CTB_Slider::ApplyToTarget(int detail) {
  if (m_target.IsEmpty()) return;
  SetDirty();
  if (detail == 1) {
    m_editor.ShowSliderValue(m_property);
    if (m_roles.styleSink)
      m_roles.styleSink->ApplyStyleChange(StyleChange{m_property, m_editor.ValueText(), static_cast<IHTMLElement*>(m_target), StyleChange::Reach::Block, true});
  } else if (detail == 2) {
    // The editor writes straight to the element here, not through the style sink, so the edit is
    // committed separately to make the source follow.
    m_editor.WriteValue(m_target);
    if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_target, u"スタイル"});
  }
}

void CTB_Slider::ApplyTemplateTo(int detail, const CString& pattern, IHTMLElement* element) {
  // Without an element, or with a detail other than 1 or 2, nothing was written and there is
  // nothing to commit.
  if (!WriteTemplateTo(detail, pattern, element)) return;
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, element, u"スタイル"});
}

bool CTB_Slider::WriteTemplateTo(int detail, const CString& pattern, IHTMLElement* element) {
  if (!element) return false;
  SetDirty();
  if (detail == 1) {
    m_editor.ShowSliderValue(m_property);
    CHtmlStr value(pattern);
    // With the slider at 8px the template "0px ~~wild~~ 0px 0px gray" becomes "0px 8px 0px 0px
    // gray"; the parts around the placeholder are written back as the owner built them.
    value.ReplaceAllNoCase(u"~~wild~~", m_editor.ValueText());
    CElementPtr(element).SetStyleValueChecked(m_property, value.GetText());
  } else if (detail == 2) {
    m_editor.WriteTemplateConverted(element, pattern);
  } else {
    return false;
  }
  return true;
}

void CTB_Slider::ApplyTemplate(IHTMLElement* element, int, const CString& pattern) {
  // This only writes: marking the panel dirty and committing the edit are left to the caller.
  m_editor.WriteTemplate(element, pattern);
}

LRESULT CTB_Slider::OnTrackbarScroll(WPARAM wParam, LPARAM) {
  HWND trackbar = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_TRACKBAR) : nullptr;
  // Moves the program makes (and scrolls while another control has the focus) report nothing.
  if (!trackbar || ::GetFocus() != trackbar) return 0;
  if (HandsOwnChanges()) {
    const LRESULT result = Default();
    ApplyToSelection(1);
    CElementPtr target;
    // The release comes after ApplyToSelection has applied the last position, so the slider is
    // synchronised with the final value.
    if (LOWORD(wParam) == TB_ENDTRACK && GetDesignTarget(target)) OnSliderReleased(target, 1);
    return result;
  }
  // The change is sent before the release, so the owner writes the last value before it ends the
  // drag.
  PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 1), reinterpret_cast<LPARAM>(this));
  if (LOWORD(wParam) == TB_ENDTRACK)
    PostToOwner(MakeAppNotify(APN_PANEL_SLIDER_RELEASED, 1), reinterpret_cast<LPARAM>(this));
  return Default();
}

void CTB_Slider::OnNumberChanged() {
  // EN_CHANGE also arrives when the program fills the box, for instance while the slider is
  // dragged; without the focus check each such fill would count as typing.
  if (!IsEditFocused()) return;
  if (HandsOwnChanges()) {
    CommitTypedValue();
    return;
  }
  PostToOwner(MakeAppNotify(APN_PANEL_VALUE_SET, 3), reinterpret_cast<LPARAM>(this));
}

void CTB_Slider::OnUnitChanged() {
  if (!IsUnitListFocused()) return;
  if (HandsOwnChanges()) {
    ApplyToSelection(2);
    return;
  }
  PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 2), reinterpret_cast<LPARAM>(this));
}

void CTB_Slider::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  if (change) m_editor.SpinStep(change->iDelta > 0);
  // A nonzero result keeps the up-down control from changing its own position; the step has
  // already been made in the editor.
  if (result) *result = 1;
}
