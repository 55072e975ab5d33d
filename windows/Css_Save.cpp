// Saving the upper list: the rows of each external sheet go into its file in the sheet's own
// charset, and the page's sheets are replaced by a STYLE that imports the external sheets and a
// STYLE with the page's own rows. A sheet that cannot be written keeps its file as it was, the
// page is left as it was, and the user is told which sheet and why.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "foundation/IPageEdits.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"
#include "windows/Css.h"
#include "css/CssCommentScan.h"
#include "css/CssNesting.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/CssSheetFit.h"

namespace {

CString TrimmedCopy(const CString& text) {
  CString t = text;
  t.Trim();
  return t;
}

// The first character of the text that the charset cannot hold, or empty when it holds them
// all. The writer would turn such a character into an HTML reference, which a style sheet
// does not read.
CString FirstUnmappable(const CString& text, LPCWSTR charset) {
  CMLangConv& service = HtmlFileCharsetService();
  auto roundTrips = [&](const CString& piece) {
    CByteArray bytes;
    if (!service.EncodePlainCharset(piece, charset, bytes)) return false;
    CString back;
    service.DecodePlainCharset(reinterpret_cast<const char*>(bytes.GetData()), charset,
                               static_cast<UINT>(bytes.GetSize()), back);
    return back == piece;
  };
  if (roundTrips(text)) return CString();
  for (int i = 0; i < text.GetLength();) {
    const int n = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.GetLength()) ? 2 : 1;
    const CString piece = text.Mid(i, n);
    if (!roundTrips(piece)) return piece;
    i += n;
  }
  return u"?";
}

// The external sheets the list's rows come from: each href trimmed, once, in the rows' order.
void SheetHrefs(CCssListView1& list, CStrArray& hrefs) {
  CStrArray collected;
  list.CollectHrefs(collected);
  for (INT_PTR i = 0; i < collected.GetSize(); ++i) {
    const CString href = TrimmedCopy(collected[i]);
    if (!href.IsEmpty()) hrefs.AddUnique(href);
  }
}

// The head of a sheet's text that has no rows: after its @charset, the comments and @import
// statements before the first rule, as written, without the line breaks before them.
CString LeadingStatements(const CString& text) {
  int i = 0;
  const int n = text.GetLength();
  auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; };
  // The end of a statement: its ";" outside quotes and brackets.
  auto statementEnd = [&](int from) {
    CCssNesting nesting;
    for (int j = from; j < n; ++j) {
      if (!nesting.Outside(text, j)) continue;
      if (text[j] == u';') return j;
      if (text[j] == u'{') return -1;
    }
    return -1;
  };
  // Skips blanks and comments; `kept` moves past each comment.
  auto skipBlanksAndComments = [&](int& kept) {
    for (;;) {
      while (i < n && isBlank(text[i])) ++i;
      if (i + 1 < n && text[i] == u'/' && text[i + 1] == u'*') {
        const int end = text.Find(u"*/", i + 2);
        i = end < 0 ? n : end + 2;
        kept = i;
        continue;
      }
      return;
    }
  };
  int ignored = 0;
  skipBlanksAndComments(ignored);
  if (text.Mid(i, 8).CompareNoCase(u"@charset") == 0) {
    const int end = statementEnd(i);
    if (end < 0) return CString();
    i = end + 1;
  } else {
    i = 0;
  }
  int start = i;
  int last = start;
  for (;;) {
    skipBlanksAndComments(last);
    if (text.Mid(i, 7).CompareNoCase(u"@import") != 0) break;
    const int end = statementEnd(i);
    if (end < 0) break;
    i = end + 1;
    last = i;
  }
  while (start < last && (text[start] == u'\r' || text[start] == u'\n')) ++start;
  return text.Mid(start, last - start);
}

// The page's sheet text without the @import statements it starts with: the page's STYLE
// elements are read as one text, the one holding the imports first, and the imports are
// written again by a STYLE of their own.
CString WithoutLeadingImports(const CString& text) {
  CString out = text;
  for (;;) {
    int i = 0;
    while (i < out.GetLength() && (out[i] == u' ' || out[i] == u'\t' || out[i] == u'\r' || out[i] == u'\n')) ++i;
    if (out.Mid(i, 7).CompareNoCase(u"@import") != 0) return out;
    const int end = out.Find(u';', i);
    if (end < 0) return out;
    out.Delete(0, end + 1);
  }
}

// The media a sheet of the page applies to, as its LINK or STYLE element or its @import gave
// it; empty for all media.
CString MediaOf(IHTMLStyleSheet* sheet) {
  CComBSTR media;
  sheet->get_media(&media);
  CString text = media.m_str ? CString(media.m_str) : CString();
  text.Trim();
  if (text.CompareNoCase(u"all") == 0) text.Empty();
  return text;
}

// Calls `visit(sheet, href)` for each sheet of the collection, href trimmed.
template <typename Visit>
void VisitSheets(IHTMLStyleSheetsCollection* sheets, Visit visit) {
  LONG length = 0;
  if (sheets) sheets->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i), item;
    sheets->item(&index, &item);
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    if (!sheet) continue;
    CComBSTR href;
    sheet->get_href(&href);
    visit(sheet.p, TrimmedCopy(href.m_str ? CString(href.m_str) : CString()));
  }
}

// Calls `visit(sheet, href)` for each sheet of the page and each sheet a STYLE element imports,
// href trimmed (empty for a STYLE element).
template <typename Visit>
void VisitPageSheets(IHTMLDocument2* document, Visit visit) {
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  document->get_styleSheets(&sheets);
  VisitSheets(sheets.p, [&](IHTMLStyleSheet* sheet, const CString& href) {
    visit(sheet, href);
    if (!href.IsEmpty()) return;
    CComPtr<IHTMLStyleSheetsCollection> imports;
    sheet->get_imports(&imports);
    VisitSheets(imports.p, [&](IHTMLStyleSheet* imported, const CString& importedHref) {
      if (!importedHref.IsEmpty()) visit(imported, importedHref);
    });
  });
}

// The head whose sheets were taken out and whose new STYLE elements were put in goes to the
// source a step at a time, each the one run of its children the source takes alone: the new
// elements put in after the old sheets, then each old sheet taken out. Handed at once, a new
// STYLE where an old one stood differs in its tag and in its text, and the whole head would be
// written anew from the page, every tag lowered and what the page does not hold lost (the
// compatibility META the source took since the page was read). The new STYLE goes where the
// old sheets stood, after anything the source holds between them and the title.
void CommitHeadInSteps(const CElementPtr& head, const CElementPtrA& before,
                       const std::function<void(const CEditCommit&)>& commit) {
  CComQIPtr<IHTMLDOMNode> headNode(head.m_element.p);
  if (!headNode) return;
  auto inHead = [&](const CElementPtr& element) {
    return engine_com::SameObject(CElementPtr(engine_com::ParentElementOf(element)), head);
  };
  CElementPtrA now;
  head.GetChildren(now);
  std::vector<CComPtr<IHTMLDOMNode>> added, removed;
  for (INT_PTR i = 0; i < now.GetSize(); ++i) {
    bool known = false;
    for (INT_PTR j = 0; j < before.GetSize() && !known; ++j) known = engine_com::SameObject(now[i], before[j]);
    CComQIPtr<IHTMLDOMNode> node(now[i].m_element.p);
    if (!known && node) added.push_back(node);
  }
  for (const auto& node : added) {
    CComPtr<IHTMLDOMNode> out;
    headNode->removeChild(node, &out);
  }
  // The old sheets back in their places, as the source still has them.
  for (INT_PTR i = 0; i < before.GetSize(); ++i) {
    if (inHead(before[i])) continue;
    CComQIPtr<IHTMLDOMNode> node(before[i].m_element.p);
    if (!node) continue;
    CComQIPtr<IHTMLDOMNode> next;
    for (INT_PTR j = i + 1; j < before.GetSize() && !next; ++j)
      if (inHead(before[j])) next = before[j].m_element.p;
    CComPtr<IHTMLDOMNode> in;
    if (next) {
      CComVariant place(static_cast<IDispatch*>(next.p));
      headNode->insertBefore(node, place, &in);
    } else {
      headNode->appendChild(node, &in);
    }
    removed.push_back(node);
  }
  for (const auto& node : added) {
    CComPtr<IHTMLDOMNode> in;
    headNode->appendChild(node, &in);
  }
  if (!added.empty()) commit(CEditCommit{true, CEditCommit::Follow::ElementLive, head.m_element, u"スタイルシートの保存"});
  for (const auto& node : removed) {
    CComPtr<IHTMLDOMNode> out;
    headNode->removeChild(node, &out);
    commit(CEditCommit{true, CEditCommit::Follow::ElementLive, head.m_element, u"スタイルシートの保存"});
  }
}

}  // namespace

void CCss::OnSaveToCssFile() { SaveToCssFiles(); }

void CCss::FindRowsOfHref(const CString& href, CArray<int>& rows) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  CListCtrl& list = upper->GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (TrimmedCopy(list.GetItemText(row, kColHref)) == href) rows.Add(row);
}

CString CCss::SheetRowsText(const CString& href) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return CString();
  CListCtrl& list = upper->GetListCtrl();
  CArray<int> rows;
  FindRowsOfHref(href, rows);
  CString text;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    for (int column : {kColSel, kColRule, kColHref, kColComment, kColAt}) {
      text += list.GetItemText(rows[r], column);
      text += u'\x1f';
    }
    text += u'\x1e';
  }
  return text;
}

CString CCss::GetSheetCharset(int firstRow, const CString& read) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return CString();
  const CString at = upper->GetListCtrl().GetItemText(firstRow, kColAt);
  const int p = CHtmlStr(at).FindNoCaseInRange(0, u"@charset", at.GetLength() - 1);
  if (p >= 0) {
    int end = at.Find(u';', p);
    if (end < 0) end = at.GetLength() - 1;
    CString charset = at.Mid(p + 8, end - (p + 8));
    charset.Remove(u'\'');
    charset.Remove(u'"');
    charset.Trim();
    return charset;
  }
  // A sheet without @charset was read in what its mark, the page or the user gave it: it is
  // written back in the same, so a UTF-16 sheet stays one under a UTF-8 page.
  if (!read.IsEmpty()) return read;
  CComPtr<IHTMLDocument2> document;
  if (GetDocument(&document)) {
    CDocHelper helper;
    helper.Attach(document.Detach());
    CString charset;
    if (helper.FindContentTypeMeta(charset) == 1 && !TrimmedCopy(charset).IsEmpty()) return TrimmedCopy(charset);
  }
  CString chosen;
  UINT codePage = 0;
  if (CharsetChooser choose = g_charsetChooser.Get()) choose(this, chosen, codePage);
  return chosen;
}

CString CCss::SheetTextFromRows(const CString& href, const CArray<int>& rows, const CString& existing,
                                const CString& lineEnd) {
  CListCtrl& list = GetUpperList()->GetListCtrl();
  CCssListText writer;
  CString css;
  // A sheet's @import lines and the comments before its first rule have no rows: they are
  // kept from its file, after any @charset.
  CString imports = LeadingStatements(existing);
  if (!imports.IsEmpty()) {
    CArray<int> head, rest;
    const CString firstAt = TrimmedCopy(list.GetItemText(rows[0], kColAt));
    const bool charsetFirst = CCssListText::KindOf(firstAt) == CCssListText::kOtherAtRule &&
                              firstAt.Left(8).CompareNoCase(u"@charset") == 0;
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) (r == 0 && charsetFirst ? head : rest).Add(rows[r]);
    CString headCss, restCss;
    writer.RowsToCss(list, head, headCss);
    writer.RowsToCss(list, rest, restCss);
    // The comments right after @charset are its row's too: they are written once.
    for (const CString& comment : CCssCommentScan::CommentsOf(headCss)) {
      const int at = imports.Find(comment.GetString());
      if (at < 0) continue;
      int end = at + comment.GetLength();
      while (end < imports.GetLength() && (imports[end] == u'\r' || imports[end] == u'\n')) ++end;
      imports.Delete(at, end - at);
    }
    css = headCss + (charsetFirst && !imports.IsEmpty() ? u"\n" : u"") + imports;
    // The kept statements end where their last one ended; the rows' first statement starts
    // a line of its own, as each of the others does.
    const bool lineEnded = css.IsEmpty() || css[css.GetLength() - 1] == u'\n' || css[css.GetLength() - 1] == u'\r';
    if (!lineEnded && !restCss.IsEmpty() && restCss[0] != u'\n' && restCss[0] != u'\r') css += u"\n";
    css += restCss;
  } else {
    writer.RowsToCss(list, rows, css);
  }
  AppendUnlistedComments(href, css);
  // The blanks after the last statement belong to no row: the file keeps its own end.
  int tail = existing.GetLength();
  while (tail > 0 && (existing[tail - 1] == u'\n' || existing[tail - 1] == u'\r' || existing[tail - 1] == u' ' ||
                      existing[tail - 1] == u'\t'))
    --tail;
  const CString ending = existing.Mid(tail);
  if (!ending.IsEmpty() && (css.IsEmpty() || css.Right(ending.GetLength()) != ending)) css += ending;
  // The rows join their statements with LF: the sheet keeps the line ends its file had.
  if (!lineEnd.IsEmpty() && lineEnd != u"\n") {
    css.Replace(u"\r\n", u"\n");
    css.Replace(u"\n", lineEnd.GetString());
  }
  return css;
}

void CCss::NoteSheetText(const CString& href, const CCssSheetSplice& sheet) {
  const CString key = TrimmedCopy(href);
  const INT_PTR known = m_readHrefs.Find(key);
  if (known >= 0) {
    m_readSheets[known] = sheet;
    return;
  }
  m_readHrefs.Add(key);
  m_readSheets.push_back(sheet);
}

CString CCss::SheetTextToWrite(const CString& href, const CArray<int>& rows, const CString& existing,
                               const CString& lineEnd, bool& spliced) {
  CListCtrl& list = GetUpperList()->GetListCtrl();
  // Rows edited only in their selectors and declarations, or removed, go into the sheet's own
  // text, when that is still the text they were read from.
  const INT_PTR readAt = m_readHrefs.Find(TrimmedCopy(href));
  CString css;
  spliced = false;
  if (readAt >= 0 && m_readSheets[readAt].Text() == existing) {
    // Only the cells the splice compares are read: a long sheet has many rows.
    std::vector<CssRow> current(static_cast<size_t>(rows.GetSize()));
    for (INT_PTR r = 0; r < rows.GetSize(); ++r)
      for (int column : {kColAt, kColSel, kColRule, kColComment})
        current[static_cast<size_t>(r)][column] = list.GetItemText(rows[r], column);
    spliced = m_readSheets[readAt].Splice(current, lineEnd.IsEmpty() ? CString(u"\n") : lineEnd, css);
  }
  if (spliced) return href.IsEmpty() ? WithoutLeadingImports(css) : css;
  if (!href.IsEmpty()) return SheetTextFromRows(href, rows, existing, lineEnd);
  CCssListText().RowsToCss(list, rows, css);
  AppendUnlistedComments(CString(), css);
  return css;
}

BOOL CCss::WriteExternalSheets(CString& failures) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return FALSE;
  CStrArray hrefs;
  SheetHrefs(*upper, hrefs);
  BOOL allWritten = TRUE;
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    const CString& href = hrefs[i];
    CArray<int> rows;
    FindRowsOfHref(href, rows);
    if (rows.IsEmpty()) continue;
    // A sheet whose rows are as they were read or last written stays as it is on disk.
    const INT_PTR known = m_unchangedHrefs.Find(href);
    if (known >= 0 && m_unchangedRows[known] == SheetRowsText(href)) continue;
    CString existing;
    CHtmlFile reader(m_roles.views);
    const CString place = ResolveSheetHref(href);
    const bool read = reader.ReadTextFromHref(existing, place, this) != FALSE;
    const CHtmlFile::TextForm form = read ? reader.LastReadForm() : CHtmlFile::TextForm();
    bool spliced = false;
    const CString css = SheetTextToWrite(href, rows, read ? existing : CString(), form.lineEnd, spliced);
    const CString charset = GetSheetCharset(rows[0], form.charset);
    CString reason;
    if (charset.IsEmpty()) {
      reason = u"文字コードが選ばれませんでした";
    } else if (!HtmlFileCharsetService().IsKnownCharset(charset)) {
      reason = u"文字コード「" + charset + u"」は使えません";
    } else {
      const CString bad = FirstUnmappable(css, charset);
      if (!bad.IsEmpty()) {
        reason = u"文字「" + bad + u"」は文字コード「" + charset + u"」で書けません";
      } else {
        // A sheet that began with a byte-order mark keeps it while it stays in that charset.
        UINT readPage = 0, writtenPage = 0;
        CMLangConv& service = HtmlFileCharsetService();
        const bool mark = form.mark && service.CharsetToCodePage(readPage, form.charset) &&
                          service.CharsetToCodePage(writtenPage, charset) && readPage == writtenPage;
        CHtmlFile file;
        CHtmlFile::ClearLastFileError();
        if (!file.WriteCssFile(mark ? u"\uFEFF" + css : css, charset, place)) {
          const int error = CHtmlFile::GetLastFileError();
          reason = u"書き込めません";
          if (error) reason += u"（" + CString(Utf8ToUtf16(std::strerror(error)).c_str()) + u"）";
        }
      }
    }
    if (!reason.IsEmpty()) {
      allWritten = FALSE;
      failures += href + u"：" + reason + u"\r\n";
      continue;
    }
    NoteSheetText(href, CCssSheetSplice(css));
    if (known >= 0) {
      m_unchangedRows[known] = SheetRowsText(href);
    } else {
      m_unchangedHrefs.Add(href);
      m_unchangedRows.Add(SheetRowsText(href));
    }
  }
  return allWritten;
}

void CCss::RemovePageStyleSheets() {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.RemoveStyleSheetElements();
}

void CCss::NoteUnlistedComments(const CString& href, const CString& text, int firstRow, int endRow) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return;
  CListCtrl& list = upper->GetListCtrl();
  CString held = href.IsEmpty() ? CString() : LeadingStatements(text);
  for (int row = firstRow; row < endRow && row < list.GetItemCount(); ++row)
    for (int column : {kColSel, kColRule, kColComment, kColAt}) held += list.GetItemText(row, column);
  CString unlisted;
  for (const CString& comment : CCssCommentScan::CommentsOf(text))
    if (held.Find(comment) < 0) unlisted += comment + u"\n";
  if (unlisted.IsEmpty()) return;
  const INT_PTR known = m_unlistedHrefs.Find(href);
  if (known >= 0) {
    m_unlistedComments[known] += unlisted;
  } else {
    m_unlistedHrefs.Add(href);
    m_unlistedComments.Add(unlisted);
  }
}

void CCss::AppendUnlistedComments(const CString& href, CString& css) const {
  const INT_PTR known = m_unlistedHrefs.Find(href);
  if (known < 0) return;
  for (const CString& comment : CCssCommentScan::CommentsOf(m_unlistedComments[known])) {
    if (css.Find(comment) >= 0) continue;
    if (!css.IsEmpty() && css[css.GetLength() - 1] != u'\n' && css[css.GetLength() - 1] != u'\r') css += u"\n";
    css += comment;
  }
}

void CCss::AddImportStyle(const CStrArray& mediaHrefs, const CStrArray& media) {
  CCssListView1* upper = GetUpperList();
  CComPtr<IHTMLDocument2> document;
  if (!upper || !GetDocument(&document)) return;
  // A sheet that another listed sheet imports stays imported by it (its @import line is kept).
  CStrArray nested;
  const CString page = PageUrl();
  auto addNested = [&](const CCascade& sheet, const CString& importer) {
    CStrArray reached;
    CollectReachedHrefs(sheet, importer, page, reached);
    // The first is the sheet itself.
    for (INT_PTR i = 1; i < reached.GetSize(); ++i) nested.Add(reached[i]);
  };
  for (const CCascade& sheet : m_sheets) {
    // A STYLE element's own imports are the page's, which this STYLE writes again; what they
    // import stays imported by them.
    if (TrimmedCopy(sheet.href).IsEmpty()) {
      for (const CCascade& imported : sheet.imports) addNested(imported, page);
    } else {
      addNested(sheet, CString());
    }
  }
  CStrArray listed, hrefs;
  SheetHrefs(*upper, listed);
  // A sheet that gave no rows when it was read (missing, unreadable, empty) is still the
  // page's: it stays imported, after the sheet that came before it.
  for (INT_PTR i = 0; i < m_unchangedHrefs.GetSize(); ++i) {
    if (!m_unchangedRows[i].IsEmpty() || listed.Find(m_unchangedHrefs[i]) >= 0) continue;
    INT_PTR at = 0;
    for (INT_PTR j = i - 1; j >= 0 && at == 0; --j) at = listed.Find(m_unchangedHrefs[j]) + 1;
    listed.InsertAt(at, m_unchangedHrefs[i]);
  }
  for (INT_PTR i = 0; i < listed.GetSize(); ++i)
    if (nested.Find(listed[i]) < 0) hrefs.Add(listed[i]);
  CDocHelper helper;
  helper.Attach(document.Detach());
  CComPtr<IHTMLStyleSheet> sheet;
  helper.AddStyleElement(&sheet);
  if (hrefs.IsEmpty()) {
    CComPtr<IHTMLElement> owner;
    if (sheet) sheet->get_owningElement(&owner);
    if (owner) CElementPtr(owner).RemoveFromParent();
    return;
  }
  CString text;
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    const INT_PTR known = mediaHrefs.Find(hrefs[i]);
    const CString condition = known >= 0 && !media[known].IsEmpty() ? u" " + media[known] : CString();
    text += u"\n@import url(\"" + hrefs[i] + u"\")" + condition + u";";
  }
  helper.AppendTextToLastSheetOwner(text);
}

BOOL CCss::GetPageStyleMedia(CString& media) {
  media.Empty();
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return TRUE;
  bool first = true, same = true;
  VisitPageSheets(document.p, [&](IHTMLStyleSheet* sheet, const CString& href) {
    if (!href.IsEmpty()) return;
    // A STYLE element that only imports sheets gives its own condition to no rule.
    CComBSTR text;
    sheet->get_cssText(&text);
    if (TrimmedCopy(WithoutLeadingImports(text.m_str ? CString(text.m_str) : CString())).IsEmpty()) return;
    const CString own = MediaOf(sheet);
    if (first) media = own;
    else if (own.CompareNoCase(media) != 0) same = false;
    first = false;
  });
  return same;
}

void CCss::AddInternalStyle(const CString& css, const CString& media) {
  // A page without rules of its own gets no empty STYLE.
  CComPtr<IHTMLDocument2> document;
  if (TrimmedCopy(css).IsEmpty() || !GetDocument(&document)) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  CComPtr<IHTMLStyleSheet> sheet;
  helper.AddStyleElement(&sheet);
  CComPtr<IHTMLElement> owner;
  if (sheet && !media.IsEmpty()) sheet->get_owningElement(&owner);
  if (owner) CElementPtr(owner).SetAttribute(u"media", media);
  helper.AppendTextToLastSheetOwner(css);
}

BOOL CCss::FindSheetsThatWouldLose(CString& failures, CString& pageCss, bool pageAsOne) {
  CCssListView1* upper = GetUpperList();
  if (!upper) return FALSE;
  auto lost = [&](const CString& sheet, const CString& text) {
    const CString head = CCssSheetFit::FirstUnheld(text);
    if (!head.IsEmpty()) failures += sheet + u"：「" + head + u"」の規則はこの一覧に載らないため、書き込むと失われます\r\n";
  };
  CStrArray hrefs;
  SheetHrefs(*upper, hrefs);
  for (INT_PTR i = 0; i < hrefs.GetSize(); ++i) {
    // A sheet left as it is loses nothing.
    const INT_PTR known = m_unchangedHrefs.Find(hrefs[i]);
    if (known >= 0 && m_unchangedRows[known] == SheetRowsText(hrefs[i])) continue;
    CString existing;
    CHtmlFile reader(m_roles.views);
    if (!reader.ReadTextFromHref(existing, ResolveSheetHref(hrefs[i]), this)) continue;
    if (!reader.LastReadForm().exact) {
      failures += hrefs[i] + u"：文字セット「" + reader.LastReadForm().charset +
                  u"」として読めない文字を含みます。書き込むと、その文字が失われます\r\n";
      continue;
    }
    CArray<int> rows;
    FindRowsOfHref(hrefs[i], rows);
    bool spliced = false;
    SheetTextToWrite(hrefs[i], rows, existing, reader.LastReadForm().lineEnd, spliced);
    if (!spliced) lost(hrefs[i], existing);
  }
  if (!pageAsOne) return !failures.IsEmpty();
  // The page's own STYLE elements are written again as one.
  CString text;
  GetInternalStyleText(text);
  CArray<int> rows;
  FindRowsOfHref(CString(), rows);
  bool spliced = false;
  pageCss = SheetTextToWrite(CString(), rows, text, u"\n", spliced);
  if (!spliced) lost(u"ページのSTYLE要素", text);
  return !failures.IsEmpty();
}

BOOL CCss::SpliceEachPageStyle(std::vector<std::pair<CElementPtr, CString>>& written) {
  CCssListView1* upper = GetUpperList();
  CComPtr<IHTMLDocument2> document;
  if (!upper || !GetDocument(&document)) return FALSE;
  CDocHelper helper;
  helper.Attach(document.Detach());
  CElementPtrA styles;
  helper.GetElementsByTagName(u"style", styles);
  CArray<int> rows;
  FindRowsOfHref(CString(), rows);
  CListCtrl& list = upper->GetListCtrl();
  // The page's rows are the statements of its STYLE elements one after the other, as the
  // window read them (GetInternalStyleText): each STYLE takes as many as its text lists.
  CString joined;
  GetInternalStyleText(joined);
  CStrArray read;
  CHtmlStr(joined).ListCssStatements(read);
  INT_PTR next = 0;
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
    if (styles[i].HasForeignScope()) continue;
    CString text;
    styles[i].GetFirstText(text);
    CStrArray strings;
    CHtmlStr(text).ListCssStatements(strings);
    const INT_PTR count = strings.GetSize() / 4;
    if (next + count > rows.GetSize()) return FALSE;
    std::vector<CssRow> own(static_cast<size_t>(count));
    for (INT_PTR r = 0; r < count; ++r) {
      CssRow& row = own[static_cast<size_t>(r)];
      for (int column : {kColAt, kColSel, kColRule, kColComment}) row[column] = list.GetItemText(rows[next + r], column);
      // Read joined, a comment that opens the next STYLE is listed with this one's last row: a
      // comment the user left as it was read is the one this STYLE's own text gives the row.
      const INT_PTR readComment = (next + r) * 4 + 3;
      if (readComment < read.GetSize() && row[kColComment] == read[readComment]) row[kColComment] = strings[r * 4 + 3];
    }
    next += count;
    CString css;
    if (!CCssSheetSplice(text, strings).Splice(own, u"\n", css)) return FALSE;
    if (css != text) written.emplace_back(styles[i], css);
  }
  return next == rows.GetSize();
}

BOOL CCss::SaveToCssFiles() {
  CWaitCursor wait;
  // The import structure of the page as it is now decides which sheets the page imports.
  ReloadCascades();
  CString failures, pageCss, media;
  const bool pageAsOne = GetPageStyleMedia(media) != FALSE;
  // STYLE elements for different media cannot become one STYLE without losing their
  // conditions: each keeps its own text, with the page's edited rows spliced into it, or the
  // page is left as it is when its rows did not change.
  std::vector<std::pair<CElementPtr, CString>> styleTexts;
  const bool pageRowsKept = pageAsOne || SheetRowsText(CString()) == m_pageRowsRead || SpliceEachPageStyle(styleTexts);
  if (FindSheetsThatWouldLose(failures, pageCss, pageAsOne) || !WriteExternalSheets(failures)) {
    MessageBox(u"次のスタイルシートを保存できませんでした。ファイルとページは元のままです。\r\n" + failures,
               u"内部・外部ＣＳＳ編集", MB_ICONERROR);
    return FALSE;
  }
  if (!pageAsOne) return WriteEachPageStyle(styleTexts, pageRowsKept);
  // A sheet linked or imported for some media only stays so.
  CStrArray mediaHrefs, sheetMedia;
  CComPtr<IHTMLDocument2> document;
  if (GetDocument(&document))
    VisitPageSheets(document.p, [&](IHTMLStyleSheet* sheet, const CString& href) {
      if (!href.IsEmpty() && mediaHrefs.Find(href) < 0) {
        mediaHrefs.Add(href);
        sheetMedia.Add(MediaOf(sheet));
      }
    });
  // The elements taken out and the new STYLE elements put into the head carry the change to
  // the source; the rest of the page keeps its text.
  CElementEditRun run;
  CElementPtr head;
  CElementPtrA headBefore;
  if (document) {
    CDocHelper helper;
    helper.m_document = document;
    for (const char16_t* tag : {u"link", u"style"}) {
      CElementPtrA elements;
      helper.GetElementsByTagName(tag, elements);
      for (INT_PTR i = 0; i < elements.GetSize(); ++i) run.Watch(elements[i]);
    }
    helper.GetHead(head);
    if (head.IsEmpty()) helper.GetHtmlElement(head);
    head.GetChildren(headBefore);
  }
  RemovePageStyleSheets();
  AddImportStyle(mediaHrefs, sheetMedia);
  AddInternalStyle(pageCss, media);
  NoteSheetText(CString(), CCssSheetSplice(pageCss));
  m_pageRowsRead = SheetRowsText(CString());
  if (m_roles.pageEdits) {
    const auto commit = [this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); };
    CommitHeadInSteps(head, headBefore, commit);
    if (!run.Commit(commit, u"スタイルシートの保存")) commit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, u"スタイルシートの保存"});
  }
  // The sheets as the page now holds them, which no full update reads for the window.
  ReloadCascades();
  return TRUE;
}

BOOL CCss::WriteEachPageStyle(const std::vector<std::pair<CElementPtr, CString>>& styleTexts, bool rowsKept) {
  if (!rowsKept) {
    MessageBox(u"外部スタイルシートは保存しました。次は保存できませんでした。ページは元のままです。\r\n"
               u"ページのSTYLE要素：media 属性の違うSTYLE要素があるため、規則の追加・削除・移動は書き込めません"
               u"（セレクタと宣言の変更だけが、それぞれのSTYLE要素に書き込めます）\r\n",
               u"内部・外部ＣＳＳ編集", MB_ICONERROR);
    return FALSE;
  }
  // Each STYLE whose rules changed takes its new text, and keeps its media and the rest of
  // its tag; the others are not touched.
  CElementEditRun run;
  for (const auto& [style, css] : styleTexts) {
    CComPtr<IHTMLDOMNode> text;
    style.FindFirstTextNode(&text);
    if (!text) continue;
    run.Changed(style);
    text->put_nodeValue(CComVariant(css.GetString()));
  }
  m_pageRowsRead = SheetRowsText(CString());
  if (m_roles.pageEdits)
    run.Commit([this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); }, u"スタイルシートの保存");
  return TRUE;
}
