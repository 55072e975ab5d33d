// The declaration list and the inline and runtime styles of page elements.
#include "css/Cascade.h"
#include "css/InlineStyleText.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"

namespace {

// Moves declarations between a css list and the inline or runtime style of a page element. Reading
// takes the style object's cssText and parses it into the list. Writing goes either through one
// cssText assignment, with font-family set apart, or through setAttribute for one declaration
// after another. A null element or a failed lookup becomes a null style pointer, which is tested
// before use, so the element is then left alone.
CComPtr<IHTMLStyle> InlineStyleOf(IHTMLElement* element) {
  CComPtr<IHTMLStyle> style;
  if (element) element->get_style(&style);
  return style;
}

void AppendStyleText(CCascade::css& list, IHTMLStyle* style) {
  if (!style) return;
  CComBSTR text;
  // A failed read or a null string leaves the list as it was.
  if (FAILED(style->get_cssText(&text)) || !text) return;
  list.Parse(CString(text).GetString());
}

}  // namespace

void WriteInlineStyleText(IHTMLElement* element, LPCWSTR text) {
  CComPtr<IHTMLStyle> style = InlineStyleOf(element);
  if (!style) return;
  const CString whole(text ? text : u"");
  // The text is parsed only to find a font-family. Without one the caller's text goes out
  // unchanged, not as the list would format it.
  CCascade::css list;
  list.Parse(whole.GetString());
  const int family = list.FindProperty(u"font-family");
  if (family < 0) {
    style->put_cssText(CComBSTR(whole));
    return;
  }
  // Copied first, because RemoveAt drops the entry that holds it.
  const CString value = list[family].value;
  list.RemoveAt(family);
  CString rest;
  list.Format(rest);
  // Assigning cssText replaces the whole inline style, so it has to come before put_fontFamily or
  // it would wipe the family again.
  style->put_cssText(CComBSTR(rest));
  style->put_fontFamily(CComBSTR(value));
}

void CCascade::css::ReadInlineStyle(IHTMLElement* element) {
  AppendStyleText(*this, InlineStyleOf(element));
}

void CCascade::css::ReadInlineStyleOf(IUnknown* element) {
  if (!element) return;
  CComPtr<IHTMLElement> html;
  if (FAILED(element->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&html))) || !html)
    return;
  ReadInlineStyle(html);
}

void CCascade::css::ReadRuntimeStyle(IHTMLElement* element) {
  if (!element) return;
  CComPtr<IHTMLStyle> runtime;
  if (FAILED(element->get_runtimeStyle(&runtime))) return;
  AppendStyleText(*this, runtime);
}

void CCascade::css::ApplyToElementStyle(IHTMLElement* element) const {
  CComPtr<IHTMLStyle> style = InlineStyleOf(element);
  if (!style) return;
  for (const attr_val& declaration : *this) {
    const CComBSTR name(declaration.name);
    CComVariant current;
    style->getAttribute(name, 1, &current);
    // VT_NULL means there is no current value to compare with, so the declaration is written at
    // once.
    if (current.vt != VT_NULL) {
      CString text = CString(current);
      text.Trim();
      // Only a value that differs (with case) is written.
      if (text == declaration.value) continue;
    }
    // The engine's answer is not examined: a refused declaration is skipped.
    style->setAttribute(name, CComVariant(declaration.value), 1);
  }
}

void CCascade::css::WriteInlineStyle(IHTMLElement* element) const {
  CString text;
  Format(text);
  WriteInlineStyleText(element, text.GetString());
}

void CCascade::css::ClearElementStyle(IHTMLElement* element) {
  CComPtr<IHTMLStyle> style = InlineStyleOf(element);
  if (style) style->put_cssText(CComBSTR(u""));
}

void CCascade::css::ReplaceElementStyle(IHTMLElement* element) const {
  // ApplyToElementStyle only adds or changes properties. Without clearing first, properties
  // missing from the list would survive.
  ClearElementStyle(element);
  ApplyToElementStyle(element);
}
