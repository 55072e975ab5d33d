// Row texts for the CSS window's rule list: four texts per row (at-rule head, selector,
// block, comments).
#include <algorithm>

#include "css/CssArea.h"
#include "css/CssNesting.h"
#include "text/StrArray.h"

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

namespace {

void AddRow(CStrArray& rows, const CString& head, const CString& selector, const CString& block,
            const CString& comments) {
  rows.Add(head);
  rows.Add(selector);
  rows.Add(block);
  rows.Add(comments);
}

void CollectCommentRegions(const CArea& region, CArray<const CArea*>& out) {
  for (const CMyPtr<CArea>& child : region.children) {
    if (child->kind == CArea::kComment)
      out.Add(child.Get());
    else
      CollectCommentRegions(*child, out);
  }
}

// A rule's selector is what follows the statement before it: the text before a rule may end a
// statement the parser has no kind for ("@layer a, b;") or hold a closing brace that closes
// nothing, and neither is the rule's.
CString AfterLastStatementEnd(const CString& text) {
  CCssNesting nesting;
  int cut = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (nesting.Outside(text, i) && (text[i] == u';' || text[i] == u'}')) cut = i + 1;
  return text.Mid(cut);
}

}  // namespace

void CArea::GetRowTexts(CStrArray&, int) {}

void CArea::OwnTextWithoutComments(CString& out) const {
  GetText(out);
  CArray<const CArea*> comments;
  CollectCommentRegions(*this, comments);
  for (INT_PTR i = comments.GetSize() - 1; i >= 0; --i) {
    const CArea* c = comments[i];
    const int from = c->start - start;
    const int to = std::min(c->end, end) - start;
    if (from >= 0 && to >= from && from < out.GetLength()) out.Delete(from, to - from + 1);
  }
}

void CArea::CollectCommentTexts(CString& out) const {
  CArray<const CArea*> comments;
  CollectCommentRegions(*this, comments);
  for (const CArea* c : comments) {
    CString t;
    c->GetText(t);
    out += t;
  }
}

void CArea::CommentsFrom(int index, CString& out) const {
  out.Empty();
  if (!parent) return;
  const auto& siblings = parent->children;
  for (INT_PTR j = index; j < siblings.GetSize(); ++j) {
    const CArea* s = siblings[j].Get();
    if (j > index && IsSignificant(s)) break;
    if (s->kind == kComment) {
      CString t;
      s->GetText(t);
      out += t;
    } else {
      s->CollectCommentTexts(out);
    }
  }
}

int CArea::HeadStart(int index) const {
  if (parent)
    for (int j = index - 1; j >= 0; --j)
      if (parent->children[j]->kind != kOther) return parent->children[j]->end + 1;
  return 0;
}

void CArea::Head(int index, CString& out) const {
  out.Empty();
  const int from = HeadStart(index);
  const int brace = FindCharIn(u'{', start, end);
  const int to = brace >= 0 ? brace - 1 : end;
  if (to >= from) out = m_dic->Text().GetText().Mid(from, to - from + 1);
}

void CArea::SelectorTextBefore(int index, CString& out) const {
  out.Empty();
  if (!parent) return;
  int j = index - 1;
  while (j >= 0 && !IsSignificant(parent->children[j].Get())) --j;
  for (int k = j + 1; k < index; ++k) {
    const CArea* s = parent->children[k].Get();
    if (s->kind != kOther) continue;
    CString t;
    s->GetText(t);
    out += t;
  }
}

void Dic::C_sRule::GetRowTexts(CStrArray& rows, int index) {
  CString selectorText, block, comments;
  SelectorTextBefore(index, selectorText);
  selectorText = AfterLastStatementEnd(selectorText);
  OwnTextWithoutComments(block);
  CommentsFrom(index, comments);
  AddRow(rows, CString(), selectorText, block, comments);
}

void CArea::NestedRowTexts(CStrArray& rows, int index, bool (*takes)(int kind)) {
  if (FindCharIn(u'{', start, end) < 0) return;
  CString head;
  Head(index, head);
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    CArea* child = children[i].Get();
    if (!takes(child->kind)) continue;
    CStrArray childRows;
    child->GetRowTexts(childRows, static_cast<int>(i));
    if (childRows.IsEmpty()) continue;
    childRows[0] = head;
    rows.Append(childRows);
  }
}

void Dic::C_sMedia::GetRowTexts(CStrArray& rows, int index) {
  NestedRowTexts(rows, index, [](int k) { return k == kRule || k == kPage || k == kKeyframes; });
}

void Dic::C_sKeyframes::GetRowTexts(CStrArray& rows, int index) {
  NestedRowTexts(rows, index, [](int k) { return k == kRule; });
}

void Dic::C_sPage::GetRowTexts(CStrArray& rows, int index) {
  if (FindCharIn(u'{', start, end) < 0) return;
  // The head runs from after the previous region that is not other text up to the block,
  // or, without a block, up to the next significant region.
  const int from = HeadStart(index);
  const int blockIndex = FindBlockChildFrom(0);
  int to = -1;
  CString block;
  if (blockIndex >= 0) {
    to = children[blockIndex]->start - 1;
    children[blockIndex]->GetText(block);
  } else if (parent) {
    for (INT_PTR j = index + 1; j < parent->children.GetSize(); ++j)
      if (IsSignificant(parent->children[j].Get())) {
        to = parent->children[j]->start - 1;
        break;
      }
  }
  CString head;
  if (to >= from) head = m_dic->Text().GetText().Mid(from, to - from + 1);
  CString comments;
  CommentsFrom(index, comments);
  // Without a block the block text stays empty: every row keeps its four texts, or the
  // rows after it would be read out of step.
  AddRow(rows, head, CString(), block, comments);
}

void Dic::C_sFontface::GetRowTexts(CStrArray& rows, int index) {
  const int brace = FindCharIn(u'{', start, end);
  if (brace < 0) return;
  CString head = m_dic->Text().GetText().Mid(start, brace - start);
  CString own, comments;
  OwnTextWithoutComments(own);
  CommentsFrom(index, comments);
  AddRow(rows, head, CString(), own, comments);
}

void Dic::C_sCharset::GetRowTexts(CStrArray& rows, int index) {
  CString own, comments;
  GetText(own);
  CommentsFrom(index, comments);
  AddRow(rows, own, CString(), CString(), comments);
}

void Dic::C_sNamespace::GetRowTexts(CStrArray& rows, int index) {
  CString own, comments;
  GetText(own);
  CommentsFrom(index, comments);
  AddRow(rows, own, CString(), CString(), comments);
}
