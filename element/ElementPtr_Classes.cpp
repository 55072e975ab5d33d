// The class-name list and the id of an element, and the automatic ids that copied
// elements receive so that no two elements of the page share an id.
#include "css/NextCssSpanId.h"
#include "platform/base/CharClass.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// A null element or a missing class gives empty text, so callers need no test of their own.
CString ClassNameOf(IHTMLElement* element) {
  CComBSTR name;
  if (element) element->get_className(&name);
  return CString(name);
}

// The element must not be null: it is used without a test, so callers check it first.
void PutClassName(IHTMLElement* element, const CString& text) {
  CComBSTR value(text);
  element->put_className(value);
}

// The class text trimmed of white space; writes it back, or removes the attribute when
// nothing is left.
void WriteClassText(IHTMLElement* element, CString text) {
  text.Trim();
  if (!text.IsEmpty()) {
    PutClassName(element, text);
    return;
  }
  // Here the engine knows the class attribute by its property name, className, and flag 1 matches
  // it with its case. Removing it avoids leaving an empty class attribute in the page.
  CComBSTR key(u"className");
  VARIANT_BOOL removed = VARIANT_FALSE;
  element->removeAttribute(key, 1, &removed);
}

// The first occurrence of name in text that stands between blanks (or the text's ends);
// -1 when none. Only U+0020 separates words.
int FindWholeWord(const CString& text, const CString& name) {
  if (name.IsEmpty()) return -1;
  // Each failed hit moves the search on by one character. For "tab" in "table tab" the hit at 0
  // fails because an "l" follows it, and the next, at 6, ends with the text, so 6 is returned.
  for (int p = text.Find(name.GetString()); p >= 0; p = text.Find(name.GetString(), p + 1)) {
    const int e = p + name.GetLength();
    if ((p == 0 || text[p - 1] == u' ') && (e == text.GetLength() || text[e] == u' ')) return p;
  }
  return -1;
}

}  // namespace

// ---- Class names -------------------------------------------------------------------------------

int CElementPtr::GetClassNames(CStrArray& names) const {
  // A null element returns before the list is emptied, so the caller's old entries survive; in the
  // other cases they are replaced.
  if (!m_element) return 0;
  names.RemoveAll();
  CString text = ClassNameOf(m_element);
  text.Trim();
  if (text.IsEmpty()) return 0;
  names.Split(text.GetString(), u' ');
  names.TrimAll();
  return static_cast<int>(names.GetSize());
}

// The position counts from the start of the trimmed class text, so a caller must trim its own copy
// before cutting there, as RemoveClassName and RenameClass do. It is written only when the name is
// found.
int CElementPtr::HasClassName(LPCWSTR name, int* position) const {
  if (!m_element) return 0;
  CString wanted(name);
  wanted.Trim();
  if (wanted.IsEmpty()) return 0;
  CString text = ClassNameOf(m_element);
  text.Trim();
  const int at = FindWholeWord(text, wanted);
  if (at < 0) return 0;
  if (position) *position = at;
  return 1;
}

// The name is appended as one piece, even if it has blanks inside; AddClassNames is the one that
// splits a text into names.
void CElementPtr::AddClassName(LPCWSTR name) const {
  if (!m_element) return;
  CString added(name);
  added.Trim();
  if (added.IsEmpty() || HasClassName(added.GetString())) return;
  CString text = ClassNameOf(m_element);
  text.Trim();
  PutClassName(m_element, text.IsEmpty() ? added : text + u" " + added);
}

void CElementPtr::AddClassNames(LPCWSTR text) const {
  if (!m_element) return;
  CStrArray names;
  names.Split(text ? text : u"", u' ');
  AddClassNameList(names);
}

// The caller's own list is trimmed in place, which is why the parameter is not const.
void CElementPtr::AddClassNameList(CStrArray& names) const {
  if (!m_element) return;
  names.TrimAll();
  CStrArray list;
  GetClassNames(list);
  // The element's present names form the start of the list, so they keep their order and the new
  // ones follow.
  list.AddUniqueFrom(names);
  // Adding nothing to an element without class names must not leave an empty class
  // attribute behind in the page.
  if (list.GetSize() == 0) return;
  PutClassName(m_element, list.JoinWithSpaces());
}

void CElementPtr::SetClassNameList(const CStrArray& names) const {
  if (!m_element) return;
  // An empty list takes the class attribute away instead of writing it as empty text.
  if (names.GetSize() == 0) {
    RemoveClassAttribute();
    return;
  }
  PutClassName(m_element, names.JoinWithSpaces());
}

void CElementPtr::RemoveClassName(LPCWSTR name) const {
  int p = -1;
  if (!HasClassName(name, &p)) return;
  CString text = ClassNameOf(m_element);
  text.Trim();
  const int s = text.Find(u' ', p);
  // Cuts the name together with the blank after it. Removing "b" from "a b c" has p 2 and s 3, so
  // "a " and "c" remain. For the last name s is -1, and the blank left at the end is trimmed by
  // WriteClassText.
  WriteClassText(m_element, s < 0 ? text.Left(p) : text.Left(p) + text.Mid(s + 1));
}

void CElementPtr::RemoveClassNameList(const CStrArray& names) const {
  if (!m_element) return;
  CStrArray list;
  GetClassNames(list);
  // If no name is left, SetClassNameList removes the attribute.
  list.RemoveFoundIn(names);
  SetClassNameList(list);
}

void CElementPtr::RemoveClassAttribute() const {
  if (!m_element) return;
  CComBSTR key(u"className");
  VARIANT_BOOL removed = VARIANT_FALSE;
  m_element->removeAttribute(key, 1, &removed);
}

void CElementPtr::RenameClass(LPCWSTR oldName, LPCWSTR newName) const {
  int p = -1;
  if (!HasClassName(oldName, &p)) return;
  CString text = ClassNameOf(m_element);
  text.Trim();
  CString old(oldName);
  old.Trim();
  // The new name takes the place of the old one, so the order is kept: in "a old b" p is 2, and "a
  // ", the new name and " b" are joined. The old name is trimmed first because its length decides
  // where the rest begins.
  WriteClassText(m_element, text.Left(p) + CString(newName) + text.Mid(p + old.GetLength()));
}

void CElementPtr::RenameClassInTree(LPCWSTR oldName, LPCWSTR newName) const {
  if (!m_element) return;
  // The element itself gets its own call; the loop then handles the elements of its collection.
  // Renaming adds and removes no elements, so the length read once stays right.
  RenameClass(oldName, newName);
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(m_element);
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i)) CElementPtr(e.p).RenameClass(oldName, newName);
}

// Adds to the names the other element has, whereas SetClassNamesOf replaces them and strips the
// other's class attribute when this element has no names.
void CElementPtr::CopyClassNamesTo(IHTMLElement* other) const {
  if (!m_element || !other) return;
  CStrArray names;
  GetClassNames(names);
  CElementPtr(other).AddClassNameList(names);
}

void CElementPtr::SetClassNamesOf(IHTMLElement* other) const {
  if (!m_element || !other) return;
  CStrArray names;
  GetClassNames(names);
  CElementPtr(other).SetClassNameList(names);
}

int CElementPtr::HasSameClassNames(IHTMLElement* other) const {
  if (!m_element || !other) return 0;
  CStrArray mine;
  GetClassNames(mine);
  CStrArray theirs;
  CElementPtr(other).GetClassNames(theirs);
  return mine.IsSameSet(theirs) ? 1 : 0;
}

// The word test is the one of CHtmlStr, not FindWholeWord, so a change to either does not carry
// over to the other.
int CElementPtr::TextHasWord(LPCWSTR word, LPCWSTR text) {
  CHtmlStr buffer(text);
  return buffer.ContainsWord(word) ? 1 : 0;
}

int CElementPtr::HasClassWord(LPCWSTR word) const {
  if (!m_element) return 0;
  return TextHasWord(word, ClassNameOf(m_element).GetString());
}

void CElementPtr::CollectElementsWithClass(LPCWSTR word, CElementPtrA& found) const {
  if (!m_element) return;
  // The qualified call picks the Add of CArray, which stores a copy of this CElementPtr; the plain
  // Add in the loop is given an interface pointer.
  if (HasClassWord(word)) found.CArray<CElementPtr>::Add(*this);
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(m_element);
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i);
    if (e && TextHasWord(word, ClassNameOf(e).GetString())) found.Add(e.p);
  }
}

// ---- Ids -------------------------------------------------------------------------------------------

CString CElementPtr::GetId() const {
  CComBSTR id;
  if (m_element) m_element->get_id(&id);
  return CString(id);
}

void CElementPtr::SetId(LPCWSTR id) const {
  if (!m_element) return;
  CComBSTR value(id ? id : u"");
  m_element->put_id(value);
}

void CElementPtr::ClearId() const { SetId(u""); }

// A null element counts as having an empty id.
int CElementPtr::HasEmptyId() const { return !m_element || GetId().IsEmpty() ? 1 : 0; }

// An empty prefix answers 0 at once; without that test it would match every id. The comparison
// respects case.
int CElementPtr::IdHasPrefix() const {
  if (!m_element || m_idPrefix.IsEmpty()) return 0;
  const CString id = GetId();
  if (id.GetLength() < m_idPrefix.GetLength()) return 0;
  return id.Left(m_idPrefix.GetLength()).Compare(m_idPrefix.GetString()) == 0 ? 1 : 0;
}

// Passes over exactly one character before reading the number, so "s12" gives 12 and "s-7x" gives
// -7, while "ab12" gives 0 because "b" is no digit.
int CElementPtr::GetIdNumber() const {
  const CString digits = GetId().Mid(1);
  int i = 0;
  const int n = digits.GetLength();
  while (i < n && CharIsWideSpace(digits[i])) ++i;
  bool negative = false;
  if (i < n && (digits[i] == u'+' || digits[i] == u'-')) negative = digits[i++] == u'-';
  long long value = 0;
  for (; i < n && digits[i] >= u'0' && digits[i] <= u'9'; ++i) {
    value = value * 10 + (digits[i] - u'0');
    // The cap is applied after each digit, so value never exceeds 2147483647 before the next
    // multiplication and the long long cannot overflow. Negated, it still fits an int.
    if (value > 0x7fffffffLL) value = 0x7fffffffLL;  // an absurd id does not overflow
  }
  return static_cast<int>(negative ? -value : value);
}

// Setting a prefix also switches automatic ids on; EnsureId and EnsureIdsInTree do nothing while
// m_autoId is 0.
void CElementPtr::SetIdPrefix(LPCWSTR prefix) {
  m_idPrefix = prefix;
  m_autoId = 1;
}

void CElementPtr::EnsureId() const {
  if (!m_element || m_autoId == 0) return;
  if (!IdHasPrefix() && !HasEmptyId()) return;  // an author's id stays
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CString id;
  // The counter starts again with every run, so a page saved earlier (or written by
  // hand) may already hold the id it gives next: such a number is passed over, since
  // two elements with one id would make later edits find the wrong element.
  for (;;) {
    // Each turn draws a fresh number, so an element that already has a prefixed id is renumbered
    // too. That is what separates a copy from its original.
    id.Format(u"%s%d", m_idPrefix.GetString(), NextCssSpanId());
    if (!document) break;
    CComPtr<IHTMLElement> holder;
    CComBSTR text(id.GetString());
    // The search ends when the lookup fails, when nobody holds the id, or when the holder is this
    // very element.
    if (FAILED(document->getElementById(text, &holder)) || !holder || IsSameObject(holder)) break;
  }
  SetId(id.GetString());
}

void CElementPtr::EnsureIdsInTree() const {
  if (!m_element || m_autoId == 0) return;
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(m_element);
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i);
    if (!e) continue;
    CElementPtr item(e.p);
    // The new wrapper knows nothing of this object's settings, so the prefix is handed on, which
    // also turns automatic ids on for it. Unlike RenameClassInTree, this method makes no separate
    // call for the element itself.
    item.SetIdPrefix(m_idPrefix.GetString());
    item.EnsureId();
  }
}
