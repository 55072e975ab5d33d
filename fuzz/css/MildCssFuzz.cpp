// libFuzzer target for the CSS parser's scan and its incremental re-parse: the input, read as
// UTF-16 code units, goes through the scan and detail pass, descriptions at offsets, the
// colour marks and incremental re-parses after four edits (told to the parser or found by
// it), which must give the answers, regions, tokens and colour marks of a fresh parse of the
// edited text. MildCssListingsFuzz reads the same texts through the parser's other entry
// points: each target alone keeps the fuzzer's per-run weighing of what a run covered small.
//
// Build by hand with clang, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/css/MildCssFuzz.cpp css/*.cpp text/*.cpp platform/mfc/*.cpp platform/base/*.cpp ...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "css/Cascade.h"
#include "css/CssArea.h"
#include "fuzz/css/CssFuzzText.h"

namespace {

using CArea = CMildCss::CAreaDic::CArea;

// The lookups at an offset find a region's child, token or sub-token by halving, which
// answers as reading them one by one only while they are in text order: no piece starts
// before the one ahead of it, nor ends before it (an empty piece, end == start - 1, counts
// as ending before its start). A region's last child may be open (end -1) only while a
// scan was stopped; then the children are read one by one.
template <typename Items>
bool InTextOrder(const Items& items) {
  for (INT_PTR i = 1; i < items.GetSize(); ++i) {
    const auto& before = *items[i - 1];
    const auto& after = *items[i];
    if (after.start < before.start || std::max(after.end, after.start - 1) < std::max(before.end, before.start - 1))
      return false;
  }
  return true;
}

void CheckOrder(const CMildCss::CAreaDic::CSub& token) {
  if (!InTextOrder(token.subs)) __builtin_trap();
  for (const CMildCss::CAreaDic::CSubPtr& sub : token.subs) CheckOrder(*sub);
}

void CheckOrder(const CArea& area) {
  const INT_PTR count = area.children.GetSize();
  if (count > 0 && area.children[count - 1]->end >= 0 && !InTextOrder(area.children)) __builtin_trap();
  if (!InTextOrder(area.tokens)) __builtin_trap();
  for (const CMildCss::CAreaDic::CSubPtr& token : area.tokens) CheckOrder(*token);
  for (const CMyPtr<CArea>& child : area.children) CheckOrder(*child);
}

// Regions and tokens, depth first, as numbers. The @page prelude's token is left out: its
// re-analysis deliberately reads only the first word.
void Dump(const CArea& area, std::vector<int>& out) {
  out.insert(out.end(), {-1, area.kind, area.start, area.end});
  for (const CMyPtr<CArea>& child : area.children) Dump(*child, out);
  if (area.kind == CArea::kPage) return;
  for (const CMildCss::CAreaDic::CSubPtr& token : area.tokens)
    out.insert(out.end(), {-2, token->code, token->start, token->end});
}

std::vector<int> Everything(CMildCss& css) {
  std::vector<int> out;
  CheckOrder(css.Dic().Root());
  Dump(css.Dic().Root(), out);
  CMildCss::CAreaDic::ColRangeA marks;
  css.Dic().CollectColourRanges(marks);
  for (const CMildCss::CAreaDic::c_range& mark : marks)
    if (mark.type != kCssPageSelector) out.insert(out.end(), {-3, mark.loc, mark.loc2, mark.m_bStart, mark.type});
  return out;
}

// Whether the questions are asked at an offset: at every offset of a short text; in a longer
// one near the edits and at a stride elsewhere, so that a run costs about the text's length
// (each question reads a region's tokens one by one) and stays fast enough to fuzz.
bool Asked(int offset, int length, const std::vector<int>& edits) {
  constexpr int kEvery = 32, kNear = 8;
  if (length <= kEvery) return true;
  for (int at : edits)
    if (offset >= at - kNear && offset <= at + kNear) return true;
  const int stride = length / kEvery + 1;
  return offset % stride == length % stride;
}

// The answers at the asked offsets of the questions that read only the regions on their way
// down (a re-parse leaves the regions behind an edit to be moved when they are read): the
// description with its token's extent, the token before, and the position tests.
std::vector<int> Answers(CMildCss& css, int length, const std::vector<int>& edits) {
  std::vector<int> out;
  for (int offset = 0; offset < length; ++offset) {
    if (!Asked(offset, length, edits)) continue;
    CString text, preceding;
    CMildCss::CAreaDic::CSub* token = nullptr;
    out.push_back(css.Dic().DescribeAt(offset, text, &token));
    out.push_back(text.GetLength());
    out.push_back(token ? token->start : -1);
    out.push_back(token ? token->end : -1);
    css.GetPrecedingTokenText(preceding, offset);
    out.push_back(preceding.GetLength());
    out.insert(out.end(), {css.IsInRule(offset), css.IsInSelectorText(offset), css.IsInQuote(offset),
                           css.IsInUrl(offset), css.IsInComment(offset)});
  }
  return out;
}

// Replaces [at, at + removed) by the insertion and re-parses from there: told the edit, or
// left to find its unchanged end by comparing the texts.
void Edit(CMildCss& css, std::u16string& text, std::size_t at, std::size_t removed, const std::u16string& inserted,
          bool told) {
  text.replace(at, removed, inserted);
  css.Text().SetText(text.c_str());
  const int offset = static_cast<int>(at);
  const int reparsed = told ? css.Dic().ReparseEdit(offset, static_cast<int>(removed), static_cast<int>(inserted.size()))
                            : css.Dic().ReparseFrom(offset);
  if (reparsed < 0 || css.Dic().ReanalyseFrom(offset) < 0) __builtin_trap();
}

// Compares the parser with a fresh parse of its text: the answers first (unless the text
// has an @page rule, whose prelude's re-analysis deliberately reads only the first word),
// then the whole tree.
void Compare(CMildCss& css, const std::u16string& text, const std::vector<int>& edits) {
  CMildCss fresh;
  fresh.Text().SetText(text.c_str());
  fresh.Dic().ParseRange(0, static_cast<int>(text.size()) - 1);
  fresh.Dic().Root().AnalyseAndReset();
  const int length = static_cast<int>(text.size());
  if (text.find(u"@page") == std::u16string::npos && Answers(css, length, edits) != Answers(fresh, length, edits))
    __builtin_trap();
  if (Everything(css) != Everything(fresh)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = CssFuzzText(data, size);
  const int length = static_cast<int>(text.size());

  CMildCss2 css;
  css.Text().SetText(text.c_str());
  css.Dic().ParseRange(0, length - 1);
  css.Dic().Root().AnalyseAndReset();
  CMildCss::CAreaDic::ColRangeA marks;
  css.Dic().CollectColourRanges(marks);
  for (int offset = 0; offset < length; offset += 7) {
    CString found, preceding;
    css.Dic().DescribeAt(offset, found);
    css.GetPrecedingTokenText(preceding, offset);
    css.IsInSelectorText(offset);
    css.IsInComment(offset);
  }

  // A character taken out in the middle, then the first three characters copied in at a
  // third, each re-parsed incrementally and compared; then two edits in a row before the
  // comparison: the last three characters copied in at a quarter, and the two characters
  // at an eighth taken out.
  if (length > 2) {
    // Which edits are told to the parser and which it finds: alternating, from the input.
    const bool told = data[0] & 1;
    std::u16string edited = text;
    const int first = length / 2;
    Edit(css, edited, static_cast<std::size_t>(first), 1, u"", told);
    Compare(css, edited, {first});
    const int second = length / 3;
    Edit(css, edited, static_cast<std::size_t>(second), 0, text.substr(0, 3), !told);
    Compare(css, edited, {second});
    const int third = static_cast<int>(edited.size() / 4);
    Edit(css, edited, static_cast<std::size_t>(third), 0, text.substr(text.size() - 3), told);
    const int fourth = static_cast<int>(edited.size() / 8);
    Edit(css, edited, static_cast<std::size_t>(fourth), 2, u"", !told);
    Compare(css, edited, {third - 2, fourth});
  }
  return 0;
}
