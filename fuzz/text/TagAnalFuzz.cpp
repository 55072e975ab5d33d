// libFuzzer target for the tag analyser: the input is read as UTF-16 code units (or as
// bytes when its length is odd), analysed in full with attributes, questioned at every
// position kind, coloured, and then edited: the incremental update, handed the edited text or
// told the edit's place, must equal a fresh analysis of the edited text.
//
// Build by hand with clang from the repository root, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/text/TagAnalFuzz.cpp text/*.cpp platform/mfc/String.cpp \
//     platform/mfc/Object.cpp platform/mfc/Exception.cpp platform/base/*.cpp -o taganal-fuzz
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "text/TagAnalConstructs.h"

namespace {

struct Sink : ITagClassMap, ITagStyledRanges, ITagColourJob {
  void MarkLines(int, int, LPCWSTR, LPCWSTR) override {}
  void AddEntry(int, int, LPCWSTR) override {}
  CString GetDefaultExtra() const override { return u"x"; }
  CString GetClassName() const override { return u"c"; }
  ITagStyledRanges& GetRanges() override { return *this; }
};

// The tree as a list of numbers, for comparing two analyses; the horizons of the nodes below
// the root too (the root's is never read).
void Shape(const CTagAnal::CFinder& n, std::u16string& out) {
  for (int v : {n.type, n.elem.first, n.elem.last, n.stag.first, n.stag.last, n.etag.first,
                n.etag.last, n.parent ? n.horizon : 0, static_cast<int>(n.ChildCount())})
    out += static_cast<char16_t>(v & 0xFFFF);
  out += n.name.str();
  for (INT_PTR k = 0; k < n.ChildCount(); ++k) Shape(*n.ChildAt(k), out);
}

// An analysis brought up to `text` by updates must have the tree a fresh analysis of it has.
void AbortUnlessAsFresh(CTagAnal2& updated, const std::u16string& text) {
  CTagAnal2 fresh;
  fresh.UpdateText(text.c_str());
  std::u16string a, b;
  Shape(updated.root, a);
  Shape(fresh.root, b);
  if (a != b) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  if (size % 2 == 0) {
    for (size_t i = 0; i + 1 < size; i += 2)
      text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  } else {
    for (size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
  }
  for (char16_t& c : text)
    if (c == 0) c = u' ';

  CTagAnal2 anal;
  anal.AnalyzeText(text.c_str(), size % 3 == 0);
  const int len = static_cast<int>(text.size());
  for (int i = -1; i <= len; i += 1 + len / 64) {
    CTagAnal::CFinder* node = nullptr;
    CString t1, t2, t3;
    anal.GetContextAt(node, i, t1, t2, t3);
    anal.IsInQuotedValueAt(i);
    anal.IsInUrlAt(i);
    anal.IsInContentAt(i);
    anal.IsInStyleAttrQuoteAt(i);
    anal.FindImpliedEndAt(i);
    anal.GetTagNameAt(i);
  }
  Sink sink;
  anal.ReportColorRanges(sink, sink);
  anal.ReportContentRanges(sink, sink);
  CString out;
  anal.GetTextContent(out);
  CString charset;
  CTagAnal2 other;
  other.GetDocumentCharset(text.c_str(), charset);
  other.IsXmlOrXhtml(charset);
  CHtmlStr spans(text.c_str());
  anal.FormatFirstTagAsSpans(spans, u"e");
  spans.ApplyTasks();

  // An edit in the middle: the incremental update must equal a fresh analysis.
  if (!text.empty()) {
    std::u16string edited = text;
    const size_t at = data[0] % (edited.size() + 1);
    edited.insert(at, size % 2 ? u"</" : u"<a '>");
    CTagAnal2 incremental;
    incremental.UpdateText(text.c_str());
    incremental.UpdateText(edited.c_str());
    AbortUnlessAsFresh(incremental, edited);

    // The same edit told its place, then a second one (some characters removed and others
    // typed) before the tree is read, so that nodes taken over carry two shifts.
    CTagAnal2 told;
    told.UpdateText(text.c_str());
    told.ReplaceText(static_cast<int>(at), 0, size % 2 ? u"</" : u"<a '>");
    static const char16_t* const kPieces[] = {u"", u"<", u">", u"'", u"<!--", u"-->", u"</p>", u"<script>"};
    const int second = data[size / 2] % static_cast<int>(edited.size() + 1);
    const int removed = data[size - 1] % 4;
    const char16_t* piece = kPieces[data[size / 3] % std::size(kPieces)];
    told.ReplaceText(second, removed, piece);
    edited.replace(static_cast<size_t>(second),
                   std::min(static_cast<size_t>(removed), edited.size() - static_cast<size_t>(second)), piece);
    if (told.GetText().str() != edited) std::abort();
    AbortUnlessAsFresh(told, edited);
  }
  CString lower;
  anal.GetTextWithLowerCaseNames(lower);
  return 0;
}
