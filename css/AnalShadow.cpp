/*
 * Cuts a shadow list at its top-level commas, sorts the words of each shadow into six fields, and
 * writes the list back in one fixed field order. SetValue stores the text, has m_brackets map the
 * ranges of that same text, and calls ReadShadow for each stretch between commas. Both steps ask
 * m_brackets by index, so the text and the ranges have to be set together. Build is
 * BuildWithPlaceholder with an index that matches no shadow.
 */
#include "css/AnalShadow.h"

#include <mutex>

#include "text/StrArray.h"

namespace {

const char16_t kPlaceholder[] = u"~~wild~~";

bool HasLeadingNumber(const CString& text) { return CHtmlStr(text.GetString()).HasNumber() != FALSE; }

// The keyword transparent is a shadow colour too, though it has no entry among the named
// colours (they map to COLORREF values); it is kept as written like any other colour.
bool IsColorText(const CString& text) {
  if (CString(text).Trim().CompareNoCase(u"transparent") == 0) return true;
  return CAnalShadow::ColorTestBuffer().IsColorValue(text.GetString()) != FALSE;
}

}  // namespace

const CHtmlStr& CAnalShadow::ColorTestBuffer() {
  static CHtmlStr buffer;
  static std::once_flag named;
  std::call_once(named, [] { buffer.EnsureColorNames(); });
  return buffer;
}

CString CAnalShadow::shadow::GetText() const {
  return offsetX + u" " + offsetY + u" " + blur + u" " + spread + u" " + color + u" " + inset;
}

void CAnalShadow::SetValue(LPCWSTR value) {
  m_text.SetText(value);
  m_brackets.SetTextAndParse(m_text.GetText().GetString());
  m_shadows.RemoveAll();
  // Shadows are separated by the commas outside brackets and quotes: «rgba(0,0,0,.5)» is
  // one colour.
  const int length = m_text.GetLength();
  int first = 0;
  for (int i = 0; i < length; ++i) {
    if (m_text.GetText()[i] == u',' && !m_brackets.IsInsideRange(i)) {
      ReadShadow(first, i - 1);
      first = i + 1;
    }
  }
  // The last shadow has no comma after it. An empty value also gets here, as the range 0..-1, and
  // still adds one shadow with every field empty.
  ReadShadow(first, length - 1);
}

void CAnalShadow::ReadShadow(int first, int last) {
  // Parts are separated by spaces (also no-break spaces) outside brackets and quotes.
  CStrArray parts;
  const CString& text = m_text.GetText();
  int start = first;
  for (int i = first; i <= last + 1; ++i) {
    // The extra step past the last index closes the last word. This test comes first so that no
    // character is read there.
    const bool end = i > last;
    if (end || ((text[i] == u' ' || text[i] == 0xA0) && !m_brackets.IsInsideRange(i))) {
      CString part = text.Mid(start, i - start);
      part.Trim();
      if (!part.IsEmpty()) parts.Add(part);
      start = i + 1;
    }
  }

  shadow s;
  if (parts.GetSize() > 0) {
    // The inset word and the colour are taken out of a copy; the lengths are later picked from the
    // untouched parts.
    CStrArray rest(parts);
    for (INT_PTR i = 0; i < rest.GetSize(); ++i) {
      if (rest[i].CompareNoCase(u"inset") == 0) {
        s.inset = u"inset";
        rest.RemoveAt(i);
        break;
      }
    }
    for (INT_PTR i = 0; i < rest.GetSize(); ++i) {
      if (IsColorText(rest[i])) {
        s.color = rest[i];
        rest.RemoveAt(i);
        break;
      }
    }
    // Lengths that are not written count as 0px, but only in a shadow that has any words.
    s.offsetX = s.offsetY = s.blur = s.spread = u"0px";
    // The lengths, in order, are the parts that begin with a number; "none" has none.
    if (rest.GetSize() > 0 && parts[0].Compare(u"none") != 0) {
      CString* lengths[] = {&s.offsetX, &s.offsetY, &s.blur, &s.spread};
      int n = 0;
      // Stops at four lengths, the size of the table. "2px 3px red" fills the two offsets and
      // leaves blur and spread at 0px.
      for (INT_PTR i = 0; i < parts.GetSize() && n < 4; ++i)
        if (HasLeadingNumber(parts[i])) *lengths[n++] = parts[i];
    }
  }
  m_shadows.Add(s);
}

const CAnalShadow::shadow* CAnalShadow::At(int index) const {
  return index >= 0 && index < m_shadows.GetSize() ? &m_shadows[index] : nullptr;
}

CString CAnalShadow::GetOffsetX(int index) const { return At(index) ? At(index)->offsetX : CString(); }
CString CAnalShadow::GetOffsetY(int index) const { return At(index) ? At(index)->offsetY : CString(); }
CString CAnalShadow::GetBlur(int index) const { return At(index) ? At(index)->blur : CString(); }
CString CAnalShadow::GetSpread(int index) const { return At(index) ? At(index)->spread : CString(); }
CString CAnalShadow::GetColor(int index) const { return At(index) ? At(index)->color : CString(); }
CString CAnalShadow::GetInset(int index) const { return At(index) ? At(index)->inset : CString(); }

void CAnalShadow::SetInset(int index, BOOL inset) {
  if (index < 0 || index >= m_shadows.GetSize()) return;
  m_shadows[index].inset = inset ? u"inset" : u"";
}

CString CAnalShadow::Build() const { return BuildWithPlaceholder(-1, -1); }

CString CAnalShadow::BuildWithPlaceholder(int part, int index) const {
  CString out;
  for (INT_PTR i = 0; i < m_shadows.GetSize(); ++i) {
    // The placeholder goes into a copy, so the stored shadow keeps its value for the next build.
    shadow s = m_shadows[i];
    if (i == index) {
      CString* fields[] = {&s.offsetX, &s.offsetY, &s.blur, &s.spread, &s.color, &s.inset};
      // The table above has to keep the order of the Part values, since the part is its index. A
      // part outside 0..5 leaves the shadow as it is.
      if (part >= 0 && part <= 5) *fields[part] = kPlaceholder;
    }
    if (i > 0) out += u" , ";
    out += s.GetText();
  }
  return out;
}
