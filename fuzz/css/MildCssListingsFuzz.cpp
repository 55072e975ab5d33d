// libFuzzer target for the CSS parser's entry points besides its scan (MildCssFuzz): the
// input, read as UTF-16 code units as there, is listed as rules, comments and keyframes, has
// its URLs made relative, its declarations and value tokens split, is marked up as HTML
// spans, and is read as a selector, written back and searched for class names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "css/Cascade.h"
#include "css/DeclarationReceiver.h"
#include "fuzz/css/CssFuzzText.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

struct Sink : IDeclarationReceiver {
  void AddDeclaration(LPCWSTR, LPCWSTR) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = CssFuzzText(data, size);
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
