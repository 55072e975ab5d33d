// The position group of the 2-D Edit window: where the element is, in the units its lists
// show; moving it between "static", "relative" and "absolute" without it jumping on the page;
// and the update button's write of left, top, width and height in one piece.
#include <cmath>

#include "foundation/IPageViews.h"
#include "css/Cascade.h"
#include "design/Behave.h"
#include "design/DesignView.h"
#include "panels/2DEdit.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "text/HtmlStr.h"

namespace {

// Starts at zero, so a null element reads as an empty box at 0,0 instead of leaving callers with
// random numbers.
struct Offsets {
  LONG left = 0, top = 0, width = 0, height = 0;
};

// Pixels of the border box, measured from the offset parent. The numbers follow the current
// layout, so callers write a style and call this again to learn where the element went.
Offsets OffsetsOf(IHTMLElement* element) {
  Offsets o;
  if (!element) return o;
  element->get_offsetLeft(&o.left);
  element->get_offsetTop(&o.top);
  element->get_offsetWidth(&o.width);
  element->get_offsetHeight(&o.height);
  return o;
}

// The gate before inline styles are read or written: both a plain S_OK and a non-null style object
// are required.
bool HasStyle(IHTMLElement* element) {
  CComPtr<IHTMLStyle> style;
  return element && element->get_style(&style) == S_OK && style;
}

CString InlineValue(const CElementPtr& element, LPCWSTR property) {
  CString value;
  element.GetInlineStyleValue(property, value);
  value.Trim();
  return value;
}

// An element with no position of its own counts as "static", the initial value in CSS. Other
// schemes, "fixed" for example, come back as they are, so callers must cope with names outside the
// three they handle.
CString SchemeOf(const CElementPtr& element) {
  const CString scheme = InlineValue(element, u"position");
  return scheme.IsEmpty() ? CString(u"static") : scheme;
}

CString Pixels(LONG value) {
  CString text;
  text.Format(u"%ldpx", static_cast<long>(value));
  return text;
}

CString Number(double value) {
  CString text;
  text.Format(u"%.3f", value);
  return text;
}

}  // namespace

// Builds a label such as "div #menu .wide". Several classes stay in one piece after a single dot,
// as "div .wide tall".
CString C2DEdit::DescribeElement(const CElementPtr& element) {
  if (element.IsEmpty()) return CString();
  CString label = element.GetTagNameLower();
  const CString id = element.GetId();
  if (!id.IsEmpty()) label += u" #" + id;
  CComBSTR className;
  element.m_element->get_className(&className);
  if (className.Length() > 0) label += u" ." + CString(className);
  return label;
}

// The factors turn pixels into the list's unit by multiplication. With no unit selected this also
// changes the window: it picks "px" and returns the set's initial factors, and the next call
// measures with the picked entry.
C2DEdit::UnitFactorSet C2DEdit::GetUnitFactors(int unitListId, LPCWSTR property) {
  UnitFactorSet factors;
  HWND list = ::GetDlgItem(m_hWnd, unitListId);
  if (!list) return factors;
  const LRESULT selected = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) {
    const LRESULT px = ::SendMessageW(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"px"));
    if (px != CB_ERR) ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(px), 0);
    return factors;
  }
  CComplex measure;
  measure.m_property = property;
  measure.UnitFactors(ItemText(unitListId), m_element, factors.generic, factors.horizontal, factors.vertical);
  return factors;
}

// The reverse of the lists' conversion: an inline value is divided by the factor of its own unit.
// With a factor of 0.75 units per pixel, a value of 30 gives 40 pixels. The axis matters for units
// whose two factors differ, such as percent.
double C2DEdit::InlinePixels(LPCWSTR property, bool horizontal) {
  CHtmlStr text(InlineValue(m_element, property));
  CComplex measure;
  measure.m_property = property;
  double generic = 1, h = 1, v = 1;
  measure.UnitFactors(text.GetUnitPart(), m_element, generic, h, v);
  return text.GetNumberValue() / (horizontal ? h : v);
}

// Cuts toward zero, 7.9 to 7 and -7.9 to -7, so that the margins subtract from the offsets as
// whole pixels.
POINT C2DEdit::InlineMargins() {
  // A margin in percent is a share of the width for both sides; each side is still converted
  // along its own axis, as the unit lists show them.
  return POINT{static_cast<LONG>(std::trunc(InlinePixels(u"margin-left", true))),
               static_cast<LONG>(std::trunc(InlinePixels(u"margin-top", false)))};
}

// Gives the pixels that left and top would hold under the scheme. Any scheme but "relative" and
// "absolute" gets the plain offsets.
POINT C2DEdit::MeasurePosition(const CString& scheme) {
  const Offsets o = OffsetsOf(m_element);
  // Here left and top are a displacement from the place in the flow. The offsets would include
  // that place as well, so the inline values are read instead.
  if (scheme == u"relative")
    return POINT{static_cast<LONG>(InlinePixels(u"left", true)), static_cast<LONG>(InlinePixels(u"top", false))};
  if (scheme == u"absolute") {
    // Left and top place the margin edge; the offsets measure the border edge.
    const POINT margin = InlineMargins();
    return POINT{o.left - margin.x, o.top - margin.y};
  }
  return POINT{o.left, o.top};
}

// Takes pixels and shows each number in the unit of its own list. Left and width use the
// horizontal factor, top and height the vertical one.
void C2DEdit::ShowPositionTexts(int left, int top, int width, int height) {
  SetItemText(IDC_X, Number(left * GetUnitFactors(IDC_X_UNIT, u"left").horizontal));
  SetItemText(IDC_Y, Number(top * GetUnitFactors(IDC_Y_UNIT, u"top").vertical));
  SetItemText(IDC_WIDTH, Number(width * GetUnitFactors(IDC_WIDTH_UNIT, u"width").horizontal));
  SetItemText(IDC_HEIGHT, Number(height * GetUnitFactors(IDC_HEIGHT_UNIT, u"height").vertical));
}

// Does nothing while tracking is off. A null element still replaces the current one, but the texts
// of the earlier element stay in the fields.
void C2DEdit::RefreshPosition(IHTMLElement* element) {
  if (!m_tracking || !GetSafeHwnd()) return;
  m_element = element;
  if (m_element.IsEmpty()) return;
  SetWindowText(DescribeElement(m_element));
  if (!HasStyle(m_element)) return;
  const CString scheme = SchemeOf(m_element);
  const LRESULT entry = ::SendDlgItemMessageW(m_hWnd, IDC_SCHEME, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(scheme)));
  // Selecting by message sends no CBN_SELCHANGE, so showing the scheme does not count as the user
  // choosing one. A scheme the list lacks leaves the selection alone.
  if (entry != CB_ERR) ::SendDlgItemMessageW(m_hWnd, IDC_SCHEME, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  const Offsets o = OffsetsOf(m_element);
  const POINT at = MeasurePosition(scheme);
  ShowPositionTexts(at.x, at.y, o.width, o.height);
  ShowParentInfo(m_element);
}

void C2DEdit::ShowParentInfo(IHTMLElement* element) {
  CComPtr<IHTMLElement> parent;
  if (!element || element->get_parentElement(&parent) != S_OK || !parent) return;
  SetItemText(IDC_PARENT_LABEL, DescribeElement(CElementPtr(parent.p)));
  const Offsets o = OffsetsOf(parent);
  CString geometry;
  geometry.Format(u"l:%ld,t:%ld,w:%ld,h:%ld", static_cast<long>(o.left), static_cast<long>(o.top),
                  static_cast<long>(o.width), static_cast<long>(o.height));
  SetItemText(IDC_PARENT_GEOMETRY, geometry);
}

void C2DEdit::OnPositionChange() {
  if (!m_ready || m_element.IsEmpty() || !HasStyle(m_element)) return;
  const LRESULT selected = ::SendDlgItemMessageW(m_hWnd, IDC_SCHEME, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return;
  const CString target = ItemText(IDC_SCHEME);
  const CString current = SchemeOf(m_element);
  // "absolute" is entered only from "static" or "relative", the two cases the code below can
  // place; from another scheme, such as "fixed", the choice changes nothing.
  if (target == current || (target == u"absolute" && current != u"static" && current != u"relative")) return;
  const CElementPtr element = m_element;
  WriteTracked(m_element, [&] {
    // Must be measured before the first write, because changing the position can already move the
    // element.
    const Offsets before = OffsetsOf(element);
    if (target == u"static") {
      element.SetStyleValue(u"position", u"static");
      element.RemoveInlineStyleProperty(u"left");
      element.RemoveInlineStyleProperty(u"top");
    } else if (target == u"absolute") {
      // From "static" the place is measured once the element left the flow at its own place;
      // from "relative" it is where it was shown. The margin edge goes where it was.
      element.SetStyleValue(u"position", u"absolute");
      Offsets placed = before;
      if (current == u"static") {
        // On a static element left and top had no effect, but they would take hold once it is
        // absolute. Without them it stays at its place in the flow, which the next line measures.
        element.RemoveInlineStyleProperty(u"left");
        element.RemoveInlineStyleProperty(u"top");
        placed = OffsetsOf(element);
      }
      const POINT margin = InlineMargins();
      // With an offset of 120 and a margin of 20, left becomes 100px and the border edge lands on
      // 120 again.
      element.SetStyleValue(u"left", Pixels(placed.left - margin.x));
      element.SetStyleValue(u"top", Pixels(placed.top - margin.y));
    } else {
      element.SetStyleValue(u"position", u"relative");
      element.SetStyleValue(u"left", u"0px");
      element.SetStyleValue(u"top", u"0px");
      if (current != u"static") {
        // With left and top at zero this is the place in the flow. An element seen at 300 whose
        // flow place is 80 gets a left of 220px.
        const Offsets zero = OffsetsOf(element);
        element.SetStyleValue(u"left", Pixels(before.left - zero.left));
        element.SetStyleValue(u"top", Pixels(before.top - zero.top));
      }
    }
  });
  FinishEdit();
  UpdateFromElement(m_element);
}

// Pixels to add to the typed left and top when the scheme changes to or from "relative". The flow
// place is measured as "static", where left and top are ignored. With a flow place of 80, a
// displacement of 15 becomes 95 on leaving "relative", and 95 becomes 15 on entering it.
POINT C2DEdit::SchemeShift(const CString& before, const CString& target) {
  const bool fromRelative = before == u"relative", toRelative = target == u"relative";
  if (fromRelative == toRelative || m_element.IsEmpty() || !HasStyle(m_element)) return POINT{0, 0};
  m_element.SetStyleValue(u"position", u"static");
  const Offsets placed = OffsetsOf(m_element);
  m_element.SetStyleValue(u"position", u"relative");
  return fromRelative ? POINT{placed.left, placed.top} : POINT{-placed.left, -placed.top};
}

void C2DEdit::UpdatePositionAndSize() {
  if (m_element.IsEmpty()) return;
  const bool styled = HasStyle(m_element);
  CString before, target;
  if (styled) {
    before = SchemeOf(m_element);
    if (::SendDlgItemMessageW(m_hWnd, IDC_SCHEME, CB_GETCURSEL, 0, 0) != CB_ERR) target = ItemText(IDC_SCHEME);
  }
  CString x = ItemText(IDC_X), y = ItemText(IDC_Y), w = ItemText(IDC_WIDTH), h = ItemText(IDC_HEIGHT);
  const POINT shift = SchemeShift(before, target);
  // The shift is in pixels and the field in its list's unit, hence the factor: 80 pixels at 0.75
  // add 60. The call also picks "px" in a list without a selection, before withUnit reads that
  // list.
  x = Number(CHtmlStr(x).GetNumberValue() + shift.x * GetUnitFactors(IDC_X_UNIT, u"left").horizontal);
  y = Number(CHtmlStr(y).GetNumberValue() + shift.y * GetUnitFactors(IDC_Y_UNIT, u"top").vertical);
  auto withUnit = [this](const CString& number, int unitList) {
    CString text = CComplex::TrimNumber(number);
    if (::SendDlgItemMessageW(m_hWnd, unitList, CB_GETCURSEL, 0, 0) != CB_ERR) text += ItemText(unitList);
    return text;
  };
  x = withUnit(x, IDC_X_UNIT);
  y = withUnit(y, IDC_Y_UNIT);
  w = withUnit(w, IDC_WIDTH_UNIT);
  h = withUnit(h, IDC_HEIGHT_UNIT);
  if (!styled) return;

  const bool position = IsChecked(IDC_POSITION), width = IsChecked(IDC_WIDTH_BOX), height = IsChecked(IDC_HEIGHT_BOX);
  CCascade::css declarations;
  // SetStyleText replaces the whole inline style, so the existing declarations are read first and
  // the changes merged into them; otherwise every other inline property would be lost.
  declarations.ReadInlineStyle(m_element);
  CCascade::css changes;
  if (position) {
    changes.Add(CCascade::attr_val(u"left", x));
    changes.Add(CCascade::attr_val(u"top", y));
  }
  if (width) changes.Add(CCascade::attr_val(u"width", w));
  if (height) changes.Add(CCascade::attr_val(u"height", h));
  declarations.Merge(changes);
  CString text;
  declarations.Format(text);
  if (position || width || height) m_element.SetStyleText(text);
  if (!position || target.IsEmpty()) return;
  // Written after the style text, which would overwrite it with the position it was read with.
  m_element.SetStyleValue(u"position", target);
  // A static element needs none of the three, so the left and top just written go again, while
  // width and height stay.
  if (target == u"static") {
    m_element.RemoveInlineStyleProperty(u"left");
    m_element.RemoveInlineStyleProperty(u"top");
    m_element.RemoveInlineStyleProperty(u"position");
  }
}

// `rect` comes in as the border box the drag asks for and is changed in place. For a relative
// element at offset 130 with a left of 50, the flow place is 80: a rect.left of 140 shows 60 and
// leaves as 60.
void C2DEdit::AdjustDragRect(IHTMLElement* element, RECT& rect) {
  m_element = element;
  if (m_element.IsEmpty() || !HasStyle(m_element) || !GetSafeHwnd()) return;
  const CString scheme = SchemeOf(m_element);
  const Offsets o = OffsetsOf(m_element);
  // Measured as the refresh measures, margins in any unit included, so that the drag and the
  // refresh after it show the same numbers.
  const POINT at = MeasurePosition(scheme);
  // The fields show where this step of the drag puts the element, not where the last one left it.
  ShowPositionTexts(at.x + rect.left - o.left, at.y + rect.top - o.top, o.width, o.height);
  // Comes after the fields are filled, since they are computed from the unshifted rectangle. Both
  // edges move alike, so the size is kept.
  if (scheme == u"relative") {
    // Placed by left and top from its place in the flow.
    const LONG dx = o.left - at.x, dy = o.top - at.y;
    rect.left -= dx, rect.right -= dx;
    rect.top -= dy, rect.bottom -= dy;
  }
  SetWindowText(DescribeElement(m_element));
  ShowParentInfo(m_element);
}

// Keeps the behaviour on one element at a time. m_element must still be the earlier carrier when
// this is called, because the behaviour is removed from it.
void C2DEdit::AttachBehavior(IHTMLElement* element) {
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  if (!view) return;
  LONG& cookie = view->m_2DEditCookie;
  if (cookie != 0 && !m_element.IsEmpty() && m_element.IsSameObject(element)) return;
  if (cookie != 0 && !m_element.IsEmpty()) {
    CComQIPtr<IHTMLElement2> carrier(m_element.m_element.p);
    VARIANT_BOOL removed = VARIANT_FALSE;
    if (carrier) carrier->removeBehavior(cookie, &removed);
  }
  // Cleared even when the removal failed. A failed attach below leaves it at zero too, so the next
  // call tries again instead of returning early.
  cookie = 0;
  // The first element after the window opened gets the behaviour too, and so does the window's
  // own element when it lost it: otherwise its drags would never reach the window.
  IElementBehaviorFactory* factory = view->GetBehaviorFactory();
  CComQIPtr<IHTMLElement2> target(element);
  if (!target || !factory) return;
  CComVariant unknown(static_cast<IUnknown*>(factory));
  LONG added = 0;
  if (SUCCEEDED(target->addBehavior(CComBSTR(kBehave2DEditName), &unknown, &added))) cookie = added;
}
