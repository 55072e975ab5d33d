// The CSS of one element: its inline style as one text and property by property, the
// value in force (inline, else cascaded, else the nearest ancestor's cascaded value),
// the runtime style, and the stepping of a value with its unit by the step commands.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "css/InlineStyleText.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using engine_com::VariantToText;

namespace {

// Reads and writes CSS values through the engine's style objects. A getter that finds no style
// object tends to leave its argument untouched, so callers pass in an empty string and test for
// that. GetStyleValue looks through the sources in turn, and StepStyleValue builds on it: it takes
// the value found, adds the step and writes the result inline. A stepped value that came from an
// ancestor is thereby set on the element itself. Writes through SetStyleValueChecked skip box
// properties on table sections, rows and columns.
bool StartsWithNoCase(const CString& text, const char16_t* prefix) {
  // A text shorter than the prefix gives a shorter head and so does not match.
  const CString head = text.Left(CString(prefix).GetLength());
  return head.CompareNoCase(prefix) == 0;
}

// Skips blanks (space and U+00A0) from index; the index of a ":" found there, else -1.
int ColonAt(const CString& text, int index) {
  while (index < text.GetLength() && (text[index] == u' ' || text[index] == 0xA0)) ++index;
  return index < text.GetLength() && text[index] == u':' ? index : -1;
}

void ReadStyleAttribute(IHTMLStyle* style, LPCWSTR name, CString& value) {
  if (!style) return;
  CComBSTR key(name ? name : u"");
  CComVariant v;
  style->getAttribute(key, 0, &v);
  value = VariantToText(v);
}

// The step panels show their amounts in points. A browser drops a length written without a
// unit, so a stepped length that has none (nothing set, or a bare number stored earlier) is
// written in points; the properties that take a plain number keep it bare.
CString StepUnit(const CString& property, const CString& unit) {
  if (!unit.IsEmpty()) return unit;
  // Example: a step without a unit becomes "2pt" for margin-left but stays "2" for z-index.
  for (const char16_t* plain : {u"font-weight", u"line-height", u"z-index", u"opacity", u"order", u"flex-grow",
                                u"flex-shrink", u"column-count", u"orphans", u"widows"})
    if (property.CompareNoCase(plain) == 0) return unit;
  return u"pt";
}

CString FormatNumber(double x) {
  CString text;
  // Whole numbers are written without decimals, 14 as "14", while 2.5 becomes "2.500000". The size
  // limit keeps the cast to int within range; larger values take the other branch.
  if (x == std::trunc(x) && std::fabs(x) < 2147483647.0)
    text.Format(u"%d", static_cast<int>(x));
  else
    text.Format(u"%f", x);
  return text;
}

}  // namespace

CComPtr<IHTMLStyle> CElementPtr::InlineStyle() const {
  CComPtr<IHTMLStyle> style;
  if (m_element) m_element->get_style(&style);
  return style;
}

// ---- Inline style as one text ---------------------------------------------------------------

CString& CElementPtr::GetStyleText(CString& text) const {
  CComPtr<IHTMLStyle> style = InlineStyle();
  // Without a style object the text keeps what the caller had in it.
  if (!style) return text;
  CComBSTR css;
  style->get_cssText(&css);
  CHtmlStr buffer(CString(css).GetString());
  CComBSTR image;
  // Only one image is looked up: the list image is asked for only when the text does not mention a
  // background.
  if (buffer.FindFrom(0, u"background") >= 0)
    style->get_backgroundImage(&image);
  else if (buffer.FindFrom(0, u"list") >= 0)
    style->get_listStyleImage(&image);
  const CString value = CString(image);
  // url(x) with x unquoted becomes url('x'); other forms stay as they are.
  if (value.GetLength() > 5 && value.Left(4).CompareNoCase(u"url(") == 0 && value[value.GetLength() - 1] == u')' &&
      value[4] != u'\'' && value[4] != u'"') {
    // The 5 stands for the four characters of "url(" and the closing bracket. For url(a.png), of
    // length 10, Mid(4, 5) gives a.png and the result is url('a.png'). The length test above
    // leaves out an empty url() and makes index 4 valid.
    const CString quoted = u"url('" + value.Mid(4, value.GetLength() - 5) + u"')";
    buffer.ReplaceAllNoCase(value.GetString(), quoted.GetString());
  }
  text = buffer.GetText();
  return text;
}

void CElementPtr::ApplyStyleText(LPCWSTR text) const { WriteInlineStyleText(m_element, text); }

// Cuts the font-family declaration out of text and hands its value to family. From
// "color:red;font-family: Arial;margin:0" it leaves "color:red;margin:0" and gives " Arial" with
// its leading blank. FALSE means that there was none, and both arguments are unchanged.
BOOL CElementPtr::SplitFontFamily(CString& text, CString& family) {
  CHtmlStr buffer(text.GetString());
  const int b = buffer.FindFrom(0, u"font-family");
  if (b < 0) return FALSE;
  // 11 is the length of "font-family". The position was found in the buffer but is used on text,
  // so both must hold the same characters.
  const int colon = ColonAt(text, b + 11);
  // A name without a colon has no value: family becomes empty and the rest of the text from the
  // name on is dropped.
  if (colon < 0) {
    family.Empty();
    text = text.Left(b);
    return TRUE;
  }
  const int semicolon = text.Find(u';', colon + 1);
  if (semicolon < 0) {
    family = text.Mid(colon + 1);
    text = text.Left(b);
  } else {
    family = text.Mid(colon + 1, semicolon - colon - 1);
    // The declaration's own semicolon goes with it, while the one before it stays and still
    // separates the neighbours.
    text = text.Left(b) + text.Mid(semicolon + 1);
  }
  return TRUE;
}

void CElementPtr::ClearStyle() const { ApplyStyleText(u""); }

BOOL CElementPtr::HasInlineStyle() const {
  if (!m_element) return FALSE;
  CString text;
  return GetStyleText(text).IsEmpty() ? FALSE : TRUE;
}

// ---- Inline style, one property -----------------------------------------------------------------

void CElementPtr::GetInlineStyleValue(LPCWSTR name, CString& value) const {
  ReadStyleAttribute(InlineStyle(), name, value);
}

// A null value is passed on as an empty string.
void CElementPtr::SetStyleValue(LPCWSTR name, LPCWSTR value) const {
  CComPtr<IHTMLStyle> style = InlineStyle();
  if (!style) return;
  CComBSTR key(name ? name : u"");
  style->setAttribute(key, CComVariant(value ? value : u""), 0);
}

void CElementPtr::SetStyleValueChecked(LPCWSTR name, LPCWSTR value) const {
  if (IsIgnoredBoxProperty(name)) return;
  SetStyleValue(name, value);
}

// Tells which properties SetStyleValueChecked drops without notice. The match is by prefix, so on
// a tr "padding-left" and "border-left-width" are both ignored, while a td is not in the list and
// takes them.
BOOL CElementPtr::IsIgnoredBoxProperty(LPCWSTR name) const {
  if (!m_element) return FALSE;
  const CString tag = GetRawTagName();
  bool section = false;
  for (const char16_t* t : {u"tbody", u"thead", u"tfoot", u"tr", u"col", u"colgroup"})
    if (tag.CompareNoCase(t) == 0) section = true;
  if (!section) return FALSE;
  const CString property(name);
  return StartsWithNoCase(property, u"border") || StartsWithNoCase(property, u"padding") ||
                 StartsWithNoCase(property, u"margin")
             ? TRUE
             : FALSE;
}

void CElementPtr::SetStyleValuePairs(const CStrArray& pairs) const {
  // Names and values alternate. A last name without a value is left out.
  for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2)
    SetStyleValueChecked(pairs[i].GetString(), pairs[i + 1].GetString());
}

void CElementPtr::RemoveInlineStyleProperty(LPCWSTR domName) const {
  CComPtr<IHTMLStyle> style = InlineStyle();
  if (!style) return;
  CComBSTR key(domName ? domName : u"");
  VARIANT_BOOL removed = VARIANT_FALSE;
  // The engine's answer is dropped, so a caller does not learn whether the property was there.
  style->removeAttribute(key, 0, &removed);
}

void CElementPtr::SetCssProperty(LPCWSTR name, LPCWSTR value) const {
  // This way of access needs the IHTMLCSSStyleDeclaration interface; a style object that does not
  // offer it makes the call do nothing.
  CComQIPtr<IHTMLCSSStyleDeclaration> declaration(InlineStyle().p);
  if (!declaration) return;
  CComBSTR key(name ? name : u"");
  CComVariant v(value ? value : u"");
  // The priority stays an empty variant, so no "important" is asked for.
  CComVariant priority;
  declaration->setProperty(key, &v, &priority);
}

void CElementPtr::GetCssPropertyValue(LPCWSTR name, CString& value) const {
  CComQIPtr<IHTMLCSSStyleDeclaration> declaration(InlineStyle().p);
  if (!declaration) return;
  CComBSTR key(name ? name : u"");
  CComBSTR result;
  declaration->getPropertyValue(key, &result);
  value = CString(result);
}

void CElementPtr::RemoveCssProperty(LPCWSTR name) const {
  CComQIPtr<IHTMLCSSStyleDeclaration> declaration(InlineStyle().p);
  if (!declaration) return;
  CComBSTR key(name ? name : u"");
  declaration->removeProperty(key, nullptr);
}

// ---- Values in force ----------------------------------------------------------------------------

void CElementPtr::GetStyleValue(LPCWSTR name, CString& value) const {
  CString found;
  GetStyleValue0(name, found);
  if (found.IsEmpty()) GetCurrentStyleValue(name, found);
  if (found.IsEmpty()) GetInheritedStyleValue(name, found);
  // With an element the value is overwritten even if nothing was found, and is then empty. Without
  // an element the caller's text remains.
  if (m_element) value = found;
}

void CElementPtr::GetCurrentStyleValue(LPCWSTR name, CString& value) const {
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return;
  CComPtr<IHTMLCurrentStyle> current;
  element2->get_currentStyle(&current);
  if (!current) return;
  CComBSTR key(name ? name : u"");
  CComVariant v;
  current->getAttribute(key, 0, &v);
  value = VariantToText(v);
}

void CElementPtr::GetInheritedStyleValue(LPCWSTR name, CString& value) const {
  // Starts at the parent, not at the element itself, and the nearest ancestor with a non-empty
  // value wins.
  for (CComPtr<IHTMLElement> e = engine_com::ParentElementOf(m_element); e; e = engine_com::ParentElementOf(e)) {
    CString found;
    CElementPtr(e.p).GetCurrentStyleValue(name, found);
    if (!found.IsEmpty()) {
      value = found;
      return;
    }
  }
}

void CElementPtr::GetRuntimeStyleValue(LPCWSTR name, CString& value) const {
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return;
  CComPtr<IHTMLStyle> runtime;
  element2->get_runtimeStyle(&runtime);
  ReadStyleAttribute(runtime, name, value);
}

void CElementPtr::GetInlineStyleValues(const CStrArray& names, CStrArray& values) const {
  // One entry is added per name, an empty one where nothing was found, so values added to an empty
  // array match the names by index. Entries already in the array are kept.
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    CString value;
    GetInlineStyleValue2(names[i].GetString(), value);
    values.AddStr(value.GetString());
  }
}

void CElementPtr::GetCurrentStyleValues(const CStrArray& names, CStrArray& values) const {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    CString value;
    GetCurrentStyleValue(names[i].GetString(), value);
    values.AddStr(value.GetString());
  }
}

void CElementPtr::GetRuntimeStyleValues(const CStrArray& names, CStrArray& values) const {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    CString value;
    GetRuntimeStyleValue(names[i].GetString(), value);
    values.AddStr(value.GetString());
  }
}

// ---- Declaration lists ----------------------------------------------------------------------------

void CElementPtr::GetAllCollection(IHTMLElementCollection** collection) const {
  if (!collection) return;
  *collection = engine_com::AllOf(m_element).Detach();
}

void CElementPtr::RemoveClassNamesBelow(const CStrArray& names) const {
  CComPtr<IHTMLElementCollection> all;
  GetAllCollection(&all);
  if (!all) return;
  // The length can be read once, because changing class names neither adds nor removes elements.
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i)) CElementPtr(e.p).RemoveClassNameList(names);
}

// ---- Stepping ---------------------------------------------------------------------------------------

void CElementPtr::StepStyleValue(LPCWSTR name, int step) const {
  if (!m_element) return;
  const CString property(name);
  CString value;
  GetStyleValue(name, value);
  CHtmlStr buffer(value.GetString());
  if (buffer.HasNumber()) {
    CString number = buffer.GetNumberPart();
    number.Trim();
    double x = std::strtod(number.ToUtf8().c_str(), nullptr) + step;
    // A weight is held between 100 and 900: 900 with a step of 100 stays 900.
    if (property.CompareNoCase(u"font-weight") == 0) x = x < 100 ? 100 : (x > 900 ? 900 : x);
    // A step never ends at zero or below; 2 with a step of -5 gives 1.
    if (x <= 0) x = 1;
    // With the number 12, the unit pt and a step of 2 this writes "14pt". The checked setter may
    // still drop the write on a table row.
    SetStyleValueChecked(name, (FormatNumber(x) + StepUnit(property, buffer.GetUnitPart())).GetString());
    return;
  }
  // Border widths given as a keyword are turned into pixels first: "medium" with a step of -1
  // becomes 3 - 1 and is written as "2.000000px". An empty or other value counts as 0.
  for (const char16_t* side : {u"border-left-width", u"border-top-width", u"border-right-width", u"border-bottom-width"}) {
    if (property.CompareNoCase(side) != 0) continue;
    double x = 0;
    if (value.CompareNoCase(u"thin") == 0) x = 1;
    else if (value.CompareNoCase(u"medium") == 0) x = 3;
    else if (value.CompareNoCase(u"thick") == 0) x = 6;
    x += step;
    if (x <= 0) x = 1;
    CString text;
    text.Format(u"%fpx", x);
    SetStyleValueChecked(name, text.GetString());
    return;
  }
  const bool fontSize = property.CompareNoCase(u"font-size") == 0;
  if (fontSize || property.CompareNoCase(u"font-weight") == 0) {
    // A keyword ("medium", "bold") steps from the size or weight as laid out; without a
    // computed style nothing is written.
    CComPtr<IHTMLComputedStyle> computed;
    GetComputedStyle(&computed);
    if (!computed) return;
    LONG measure = 0;
    CString text;
    if (fontSize) {
      computed->get_fontSize(&measure);
      // The integer division drops the rest: a measure of 250 gives 12, and a step of 1 writes
      // "13pt". The sum is formed in 64 bits and limited below before it is cast to int.
      long long points = static_cast<long long>(measure / 20) + step;
      if (points <= 0) points = 1;
      if (points > INT32_MAX) points = INT32_MAX;
      text.Format(u"%dpt", static_cast<int>(points));
      SetStyleValueChecked(u"font-size", text.GetString());
    } else {
      computed->get_fontWeight(&measure);
      long long weight = static_cast<long long>(measure) + step;
      weight = weight < 100 ? 100 : (weight > 900 ? 900 : weight);
      text.Format(u"%d", static_cast<int>(weight));
      SetStyleValueChecked(u"font-weight", text.GetString());
    }
    return;
  }
  CString text;
  // Nothing to step from, for example "auto": a positive step becomes the value itself, and zero
  // or a negative step gives 1.
  if (step > 0)
    text.Format(u"%d", step);
  else
    text = u"1";
  SetStyleValueChecked(name, (text + StepUnit(property, CString())).GetString());
}

void CElementPtr::StepStyleValueInTree(LPCWSTR name, int step) const {
  CComPtr<IHTMLElementCollection> children = engine_com::ChildrenOf(m_element);
  if (!children) return;
  const LONG length = engine_com::CollectionLength(children);
  // The children are stepped before the element. A child without a value of its own reads the one
  // in force from above, so if the parent went first from 12pt to 14pt, such a child would read 14
  // and end at 16.
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> e = engine_com::CollectionElement(children, i)) CElementPtr(e.p).StepStyleValueInTree(name, step);
  StepStyleValue(name, step);
}
