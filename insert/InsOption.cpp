/*
 * Converts between a plain list of lines and the markup of one SELECT. On opening, the edit box is
 * filled line by line, from the SELECT in m_select or from a built-in sample; on OK the whole text
 * is split and rebuilt as markup in m_html. Reading and building share one notation, a bracketed
 * heading followed by its entries, so a list that was read can be edited and built again.
 */
#include "insert/InsOption.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "insert/InsertTexts.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/ControlWnds.h"
#include "text/StrArray.h"

namespace {

// Text content inside the SELECT: "<" and "&" typed by the user stay visible characters.
CString EscapeText(const CString& text) {
  // One pass over the input, so the "&" of a reference just written is not escaped a second time.
  // Quotes stay as they are because the result is element text, not an attribute value.
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (const char16_t ch = text[i]) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      default: out.AppendChar(ch);
    }
  }
  return out;
}

}  // namespace

// "a\r\nb\r\n" gives "a", "b" and an empty last piece; an empty text gives one empty piece.
void CInsOption::SplitLines(const CString& text, CStrArray& lines) {
  lines.RemoveAll();
  int start = 0;
  for (int at = text.Find(u"\r\n"); at >= 0; at = text.Find(u"\r\n", start)) {
    lines.Add(text.Mid(start, at - start));
    start = at + 2;
  }
  lines.Add(text.Mid(start));
}

CString CInsOption::BuildSelectHtml(const CStrArray& lines) {
  CString html(u"<select>");
  bool groupOpen = false;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    CString line = lines[i];
    line.Trim();
    if (line.IsEmpty()) continue;
    if (line.GetLength() >= 2 && line[0] == u'[' && line[line.GetLength() - 1] == u']') {
      // Groups are written flat, so a heading first closes the group before it; entries belong to
      // the latest heading until the next one or the end.
      if (groupOpen) html += u"</optgroup>";
      html += u"<optgroup label=\"";
      html += inserttext::EscapeAttribute(line.Mid(1, line.GetLength() - 2));
      html += u"\">";
      groupOpen = true;
    } else {
      html += u"<option>";
      html += EscapeText(line);
      html += u"</option>";
    }
  }
  if (groupOpen) html += u"</optgroup>";
  html += u"</select>";
  return html;
}

void CInsOption::FindSelectOf(const CElementPtr& element, CComPtr<IHTMLElement>& select) {
  select = nullptr;
  if (element.IsEmpty()) return;
  CComPtr<IHTMLElement> found;
  if (element.FindSelfOrAncestor(u"select", &found) && found) select = found;
}

void CInsOption::ReadSelectElement(const CElementPtr& select, CStrArray& lines) {
  if (select.IsEmpty()) return;
  CElementPtrA all;
  CComPtr<IHTMLElementCollection> collection;
  select.GetAllCollection(&collection);
  if (collection) all.AddCollection(collection);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    const CElementPtr& element = all[i];
    const CString tag = element.GetTagNameLower();
    if (tag == u"optgroup") {
      CString label;
      if (element.GetSpecifiedAttribute(u"label", &label)) lines.Add(CString(u"[") + label + u"]");
    } else if (tag == u"option") {
      CString text;
      element.GetInnerText(text);
      lines.Add(text);
    }
  }
}

void CInsOption::AppendLine(const CString& text) {
  // The selection goes to the very end, so the line is appended (not undoable).
  const HWND edit = ::GetDlgItem(GetSafeHwnd(), kLines);
  if (!edit) return;
  const int end = ::GetWindowTextLengthW(edit);
  ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  // Each entry ends with a line break, the last one too. The empty piece this leaves for
  // SplitLines is skipped as blank by BuildSelectHtml.
  const CString line = text + u"\r\n";
  ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.GetString()));
}

BOOL CInsOption::OnInitDialog() {
  CDialog::OnInitDialog();
  CStrArray lines;
  if (m_select) ReadSelectElement(CElementPtr(m_select.p), lines);
  else
    for (const char16_t* line : {u"[お菓子]", u"チョコ", u"クッキー", u"ポテトチップス", u"[果物]", u"りんご", u"バナナ"})
      lines.Add(line);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) AppendLine(lines[i]);
  return TRUE;
}

void CInsOption::OnOK() {
  CString text;
  GetDlgItemText(kLines, text);
  CStrArray lines;
  SplitLines(text, lines);
  m_html = BuildSelectHtml(lines);
  CDialog::OnOK();
}
