// Questions about a parsed text and the listings made from it: descriptions at an offset,
// position tests, rule rows, comments, keyframes, value tokens, declarations and the
// rewriting of url references.
#include "css/CssArea.h"
#include "css/DeclarationReceiver.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

namespace {

CString TrimmedText(const CString& s) {
  CHtmlStr t(s.GetString());
  t.TrimAllBlanks();
  return t.GetText();
}

// Both ends are inclusive. A last offset past the end is cut back, so 4 to 20 in a text of 10
// characters gives the 6 characters from 4 on; a negative, reversed or wholly outside range gives
// an empty string.
CString RangeText(const CHtmlStr& text, int first, int last) {
  if (first < 0 || last < first || first >= text.GetLength()) return CString();
  return text.GetText().Mid(first, std::min(last, text.GetLength() - 1) - first + 1);
}

}  // namespace

// ---- Descriptions and position tests ------------------------------------------------------

void CMildCss::GetPrecedingTokenText(CString& out, int offset) {
  // An offset outside the text leaves out as it was, while one inside it with no token before it
  // empties out.
  if (offset < 0 || offset >= m_text.GetLength()) return;
  const CAreaDic::CSub* preceding = nullptr;
  m_dic.Describe(offset, nullptr, &preceding);
  if (preceding)
    preceding->GetText(out);
  else
    out.Empty();
}

int CMildCss::DescribeKind(int offset) { return m_dic.Describe(offset, nullptr, nullptr); }

BOOL CMildCss::IsInRule(int offset) { return m_dic.FindKindOnPath(offset, CArea::kRule); }

// Loose text counts as a selector only directly under the root or a media block. Under another
// parent, such as a rule, the answer is FALSE.
BOOL CMildCss::IsInSelectorText(int offset) {
  int parentKind = CArea::kNone;
  if (!m_dic.FindKindOnPath(offset, CArea::kOther, &parentKind)) return FALSE;
  return (parentKind == CArea::kRoot || parentKind == CArea::kMedia) ? TRUE : FALSE;
}

BOOL CMildCss::IsInQuote(int offset) { return m_dic.FindKindOnPath(offset, CArea::kQuote); }

BOOL CMildCss::IsInUrl(int offset) { return m_dic.FindKindOnPath(offset, CArea::kUrl); }

// Compares the code the description gives for the offset, where the rule, quote and url tests look
// for a region kind anywhere on the path to it.
BOOL CMildCss::IsInComment(int offset) {
  return DescribeKind(offset) == kCssComment ? TRUE : FALSE;
}

BOOL CMildCss::IsCodeSevenAt(int offset) { return DescribeKind(offset) == 7 ? TRUE : FALSE; }

// ---- Listings -------------------------------------------------------------------------------

void Dic::ListRules(CStrArray& rows) {
  ParseRange(0, m_text->GetLength() - 1);
  CArea& root = Root();
  // Only the root's own children are visited. The number handed on is the place among all of them,
  // skipped kinds included: a rule behind one leading comment gets 1, not 0.
  for (INT_PTR i = 0; i < root.children.GetSize(); ++i) {
    CArea* region = root.children[i].Get();
    switch (region->kind) {
      case CArea::kRule:
      case CArea::kMedia:
      case CArea::kPage:
      case CArea::kFontface:
      case CArea::kCharset:
      case CArea::kNamespace:
      case CArea::kKeyframes: region->GetRowTexts(rows, static_cast<int>(i)); break;
      default: break;
    }
  }
}

void CMildCss::ListRules(CStrArray& rows) { m_dic.ListRules(rows); }

void CMildCss::ParseAndListRules(CStrArray& rows) {
  m_dic.ParseRange(0, m_text.GetLength() - 1);
  m_dic.ListRules(rows);
}

// Each text gets the number of top-level rules begun so far: a comment before the first rule gets
// 0, one inside that rule 1, and one between it and the second rule also 1. Media blocks and other
// kinds are neither counted nor searched. Both arrays grow together, so equal indexes belong
// together.
void Dic::CollectComments(CStrArray& texts, CIntArray& numbers) {
  ParseRange(0, m_text->GetLength() - 1);
  int n = 0;
  for (CMyPtr<CArea>& region : Root().children) {
    if (region->kind == CArea::kRule) {
      ++n;
      CString joined;
      // Kept apart from the joined text, so that a rule whose comments yield only empty text still
      // gets its entry. Several comments in one rule become one entry, joined without a separator.
      bool any = false;
      for (CMyPtr<CArea>& child : region->children)
        if (child->kind == CArea::kComment) {
          CString t;
          child->GetText(t);
          joined += t;
          any = true;
        }
      if (any) {
        texts.Add(joined);
        numbers.Add(n);
      }
    } else if (region->kind == CArea::kComment) {
      CString t;
      region->GetText(t);
      texts.Add(t);
      numbers.Add(n);
    }
  }
}

void CMildCss::CollectComments(CStrArray& texts, CIntArray& numbers) {
  m_dic.CollectComments(texts, numbers);
}

namespace {

// Reads tokens, so the tree must have been through the detail pass. One entry is added to out even
// when no name or no block is found.
void KeyframesOf(CArea& rule, CAnime::FrameA& out) {
  CAnime::Frames frames;
  for (CMildCss::CAreaDic::CSubPtr& token : rule.tokens)
    if (token->code == kCssAnimationName) {
      CString name;
      token->GetText(name);
      frames.name = TrimmedText(name);
      break;
    }
  for (INT_PTR i = 0; i < rule.children.GetSize(); ++i) {
    CArea& block = *rule.children[i];
    if (block.kind != CArea::kRule) continue;
    CAnime::frame frame;
    CStrArray row;
    block.GetRowTexts(row, static_cast<int>(i));
    // The array is new for each block, so index 1 is the second text of this block's own row; with
    // fewer texts the selector stays unset.
    if (row.GetSize() >= 2) frame.selector = TrimmedText(row[1]);
    for (INT_PTR t = 0; t < block.tokens.GetSize(); ++t) {
      CMildCss::CAreaDic::CSub& token = *block.tokens[t];
      CString text;
      token.GetText(text);
      if (token.code == kCssPropertyName) {
        // The attribute starts with an empty value, which only a value token right behind the name
        // fills in. The tokens name, value, name thus give two attributes, the second without a
        // value.
        frame.Add(CAnime::sattr{TrimmedText(text), CString()});
      } else if (token.code == kCssValue && t > 0 &&
                 block.tokens[t - 1]->code == kCssPropertyName) {
        if (CAnime::sattr* last = frame.GetLastAttr()) last->value = TrimmedText(text);
      }
    }
    frames.Add(frame);
  }
  out.Add(frames);
}

// Goes down into media blocks only, at any depth, and adds their keyframes in text order among the
// others.
void VisitKeyframes(CArea& region, CAnime::FrameA& out) {
  for (CMyPtr<CArea>& child : region.children) {
    if (child->kind == CArea::kKeyframes)
      KeyframesOf(*child, out);
    else if (child->kind == CArea::kMedia)
      VisitKeyframes(*child, out);
  }
}

}  // namespace

void Dic::ExtractKeyframes(CAnime::FrameA& out) {
  ParseRange(0, m_text->GetLength() - 1);
  Root().Analyse();
  VisitKeyframes(Root(), out);
}

void CMildCss::ExtractKeyframes(CAnime::FrameA& out) { m_dic.ExtractKeyframes(out); }

// ---- Values and declarations ----------------------------------------------------------------

namespace {

void ListTokenTexts(const CArea& region, CStrArray& out) {
  for (const CMildCss::CAreaDic::CSubPtr& token : region.tokens) token->ListSubTexts(out);
  for (const CMyPtr<CArea>& child : region.children) ListTokenTexts(*child, out);
}

}  // namespace

// Builds the tree by hand instead of scanning: one rule block over the whole text holding one
// value token, so the text is read as a value and not as selectors or declarations. For an empty
// text last is -1, no token is made and out gains nothing.
void CMildCss::SplitValueTokens(LPCWSTR text, CStrArray& out) {
  m_text.SetText(text);
  m_dic.Reset();
  const int last = m_text.GetLength() - 1;
  m_dic.m_rangeStart = 0;
  m_dic.m_rangeEnd = last;
  CArea& root = m_dic.Root();
  root.start = 0;
  root.end = last;
  CArea* block = root.CreateChildArea(CArea::kRule);
  block->start = 0;
  block->end = last;
  if (last >= 0) block->tokens.Add(CAreaDic::CSubPtr(new CAreaDic::CSub_Val(&m_text, 0, last)));
  ListTokenTexts(root, out);
}

void CMildCss::EnumDeclarations(LPCWSTR text, IDeclarationReceiver& receiver) {
  m_text.SetText(text);
  m_dic.Reset();
  // This call also analyses the block, so the marks can be collected straight away.
  m_dic.ParseDeclarationsRange(0, m_text.GetLength() - 1);
  CAreaDic::ColRangeA marks;
  m_dic.CollectColourRanges(marks);
  // A value belongs to the property right before it; a property without a value (a
  // declaration with no ':') gives nothing, and the marks inside a value are passed over.
  CString property;
  // Set by a property and cleared by its value, so the marks property, property, value make one
  // call, with the second property.
  bool named = false;
  for (const CAreaDic::c_range& mark : marks) {
    if (!mark.m_bStart) continue;
    if (mark.type == kCssPropertyName) {
      property = RangeText(m_text, mark.loc, mark.loc2);
      named = true;
    } else if (mark.type == kCssValue && named) {
      const CString value = RangeText(m_text, mark.loc, mark.loc2);
      // Both pointers lead into local strings that change or go after the call, so a receiver that
      // keeps the texts has to copy them.
      receiver.AddDeclaration(property.GetString(), value.GetString());
      named = false;
    }
  }
}

// ---- url references -------------------------------------------------------------------------

namespace {

// The ranges searched for references: every declaration block as a whole (a region starts
// only at a url after a blank or ':', but later background layers follow ',' and need
// rewriting too), and every url region outside the blocks. A block's comments are left out
// of its ranges. The ranges never overlap, so no reference is rewritten twice.
void CollectUrlRanges(const CArea& region, Dic::context::range_a& out) {
  for (const CMyPtr<CArea>& child : region.children) {
    if (child->kind == CArea::kUrl) {
      out.AddSorted(Dic::context::range(child->start, child->end));
    } else if (child->kind == CArea::kRule) {
      // The start of the next range to add, moved behind each comment: a block over 10 to 50 with
      // a comment over 20 to 29 gives 10 to 19 and 30 to 50. A comment at the very start, or one
      // right behind another, adds no empty range.
      int from = child->start;
      for (const CMyPtr<CArea>& inner : child->children)
        if (inner->kind == CArea::kComment) {
          if (inner->start > from) out.AddSorted(Dic::context::range(from, inner->start - 1));
          from = inner->end + 1;
        }
      if (child->end >= from) out.AddSorted(Dic::context::range(from, child->end));
    } else {
      CollectUrlRanges(*child, out);
    }
  }
}

}  // namespace

// Uses the tree as it stands, so the text passed in must be the one last parsed. The ranges are
// gathered before the first change because they are offsets into the text as it was; once a
// rewrite changes lengths, the tree no longer fits the text.
void CMildCss::RewriteUrls(CString& text, bool relative) {
  CAreaDic::context::range_a ranges;
  CollectUrlRanges(m_dic.Root(), ranges);
  if (relative)
    ranges.RewriteAllRelative(text);
  else
    ranges.RewriteAllAbsolute(text);
}

void CMildCss::MakeUrlsRelative(CString& text) { RewriteUrls(text, true); }

void CMildCss::MakeUrlsAbsolute(CString& text) { RewriteUrls(text, false); }
