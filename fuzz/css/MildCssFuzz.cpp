// libFuzzer target for the CSS parser: the input, read as UTF-16 code units, goes through
// every entry point that reads arbitrary text: the scan and detail pass, descriptions at
// offsets, listings, the colour outputs, the declaration parse, the value split, the
// selector model and an incremental re-parse after an edit.
//
// Build by hand with clang, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/css/MildCssFuzz.cpp css/*.cpp text/*.cpp platform/mfc/*.cpp platform/base/*.cpp ...
#include <cstddef>
#include <cstdint>
#include <string>

#include "css/Cascade.h"
#include "css/CssArea.h"
#include "css/DeclarationReceiver.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

struct Sink : IDeclarationReceiver {
  void AddDeclaration(LPCWSTR, LPCWSTR) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Keep most characters in the range the parser reacts to, so inputs stay interesting.
    if (c >= 0x80 && c != 0xA0 && (c & 0x300) != 0x300) c = static_cast<char16_t>(c & 0x7F);
    if (c == 0) c = u' ';
    text += c;
  }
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

  // An edit in the middle, re-parsed incrementally.
  if (length > 2) {
    std::u16string edited = text;
    edited.erase(static_cast<size_t>(length / 2), 1);
    css.Text().SetText(edited.c_str());
    css.Dic().ReparseFrom(length / 2);
    css.Dic().Root().Reanalyse(length / 2);
    CMildCss::CAreaDic::ColRangeA again;
    css.Dic().CollectColourRanges(again);
  }

  CMildCss listings;
  listings.Text().SetText(text.c_str());
  CStrArray rows, comments, values;
  CIntArray numbers;
  listings.ParseAndListRules(rows);
  listings.CollectComments(comments, numbers);
  CAnime::FrameA frames;
  listings.ExtractKeyframes(frames);
  CString urls(text.c_str());
  listings.MakeUrlsRelative(urls);
  Sink sink;
  listings.EnumDeclarations(text.c_str(), sink);
  listings.SplitValueTokens(text.c_str(), values);

  CHtmlStr spans(text.c_str());
  CMildCss html;
  html.MarkUpAsHtmlSpans(spans, 0, u"x");
  spans.ApplyTasks();

  CCascade::sel selectors;
  selectors.Parse(text.c_str());
  CString back;
  selectors.Text(back);
  CStrArray names;
  selectors.CollectClassNames(names);
  return 0;
}
