// The CSS parser behind the tag analyser's parser interface (text/ITagCssParser.h).
#include "css/TagAnalCssAdapter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "css/CssArea.h"
#include "css/MildCss.h"
#include "text/TagColourSinks.h"
#include "text/ITagCssParser.h"

namespace {

// Owns one CMildCss and keeps its text between calls, so the offset queries, passed straight on,
// answer for the text parsed last. ParseContent parses in full once; later calls hand the parser
// just the stretch that changed.
class CTagAnalCssParser : public ITagCssParser {
 public:
  explicit CTagAnalCssParser(CMildCss* css) : m_css(css) {}

  void ParseDeclarations(LPCWSTR value) override {
    // The range's end is inclusive, so an empty value is parsed as 0 to -1.
    m_css->Text().SetText(value);
    m_css->Dic().ParseDeclarationsRange(0, m_css->Text().GetLength() - 1);
  }

  // Answers -1 when the scan stopped, and only then writes keptLength. An analysis that stopped
  // still answers 0: the tokens stand, and just the analysed text is cut short.
  int ParseContent(LPCWSTR content, int& keptLength) override {
    CMildCss::CAreaDic& dic = m_css->Dic();
    CHtmlStr& text = m_css->Text();
    CHtmlStr& analysed = m_css->AnalysedText();
    if (!m_parsed) {
      // Set before parsing, so that after a stopped first parse the next call compares with the
      // prefix Stopped kept.
      m_parsed = true;
      text.SetText(content);
      if (dic.ParseRange(0, text.GetLength() - 1) == -1) return Stopped(keptLength);
      // The analysed text may be shorter than the parsed one. Cutting it at the stop makes a
      // later, longer content differ from it there at the latest, so the unanalysed rest is taken
      // up again.
      if (dic.Root().AnalyseAndReset() == -1)
        analysed.SetText(text.GetText().Left(std::max(dic.m_analysisStopOffset, 0)).GetString());
      else
        analysed.Copy(text);
      return 0;
    }
    int d = text.FindFirstDifference(0, content);
    if (d == -2) return 0;
    const int oldLength = text.GetLength();
    const int newLength = static_cast<int>(std::char_traits<char16_t>::length(content));
    // If "a{b:c}" becomes "a{b:cd}", the first difference is 5 and one character at the end is
    // alike, so ReparseEdit gets 5, 0 characters removed and 1 put in.
    d = Adjust(d, oldLength, newLength);
    // The parser is told the edit (the first difference to the unchanged end), so that it
    // neither keeps a copy of the text nor compares with one.
    const int same = CommonTail(text.GetText().GetString(), oldLength, content, newLength, d);
    // The old text is gone after this, so the common tail has to be measured before it.
    text.SetText(content);
    if (dic.ReparseEdit(d, oldLength - d - same, newLength - d - same) == -1) return Stopped(keptLength);
    int d2 = analysed.FindFirstDifference(0, content);
    if (d2 == -2) return 0;
    d2 = Adjust(d2, analysed.GetLength(), newLength);
    if (dic.m_analysisStopOffset < 0) dic.m_analysisStopOffset = 0;
    // The analysis resumes no later than where it last stopped, even when the edit lies further
    // on; a negative stop offset counts as the start.
    d2 = std::min(d2, dic.m_analysisStopOffset);
    if (dic.ReanalyseFrom(d2) == -1)
      analysed.SetText(text.GetText().Left(std::max(dic.m_analysisStopOffset, 0)).GetString());
    return 0;
  }

  int DescribeAt(int offset, CString& token) override {
    return m_css->Dic().DescribeAt(offset, token);
  }
  void GetPrecedingTokenTextAt(CString& out, int offset) override {
    m_css->Dic().GetPrecedingTokenTextAt(out, offset);
  }
  void GetPrecedingTokenText(CString& out, int offset) override {
    m_css->GetPrecedingTokenText(out, offset);
  }
  BOOL IsInRule(int offset) override { return m_css->IsInRule(offset); }
  BOOL IsInSelectorText(int offset) override { return m_css->IsInSelectorText(offset); }
  BOOL IsCodeSevenAt(int offset) override { return m_css->IsCodeSevenAt(offset); }
  BOOL IsInComment(int offset) override { return m_css->IsInComment(offset); }
  BOOL IsInQuote(int offset) override { return m_css->IsInQuote(offset); }
  BOOL IsInUrl(int offset) override { return m_css->IsInUrl(offset); }
  void MakeUrlsRelative(CString& text) override { m_css->MakeUrlsRelative(text); }
  void MakeUrlsAbsolute(CString& text) override { m_css->MakeUrlsAbsolute(text); }

  void MarkUpAttributeAsHtmlSpans(CHtmlStr& target, int offset, LPCWSTR extra) override {
    m_css->MarkUpAttributeAsHtmlSpans(target, offset, extra);
  }
  void ColourAttributeToRanges(ITagStyledRanges& list, int offset) override {
    m_css->ColourAttributeToPasteAttrs(list, offset);
  }
  void ColourAttributeToMap(ITagClassMap& map, int offset, LPCWSTR extra) override {
    m_css->ColourAttributeToColAnal(map, offset, extra);
  }
  void ColourAttributeToJob(ITagColourJob& job, int offset, LPCWSTR extra) override {
    m_css->ColourAttributeToJob(job, offset, extra);
  }
  void ColourContentToMap(ITagClassMap& map, LPCWSTR text, int start, LPCWSTR extra) override {
    m_css->ColourToColAnal(map, text, start, extra);
  }
  void ColourContentToRanges(ITagStyledRanges& list, LPCWSTR text, int start) override {
    m_css->ColourToPasteAttrsEx(list, text, start, 0);
  }

 private:
  // How many characters the two texts end with alike, leaving both their first `from`.
  static int CommonTail(const char16_t* before, int beforeLength, const char16_t* now, int nowLength, int from) {
    // Keeps the tail from overlapping the unchanged start. For "aa" grown to "aaa" with from 1 the
    // limit is 1; a tail of 2 would make the removed length -1.
    const int limit = std::min(beforeLength, nowLength) - from;
    int same = 0;
    constexpr int kBlock = 256;
    // Whole blocks are compared first; the loop after it finds the exact boundary inside the first
    // block that differs.
    while (same + kBlock <= limit && std::memcmp(before + beforeLength - same - kBlock, now + nowLength - same - kBlock,
                                                 kBlock * sizeof(char16_t)) == 0)
      same += kBlock;
    while (same < limit && before[beforeLength - 1 - same] == now[nowLength - 1 - same]) ++same;
    return std::max(same, 0);
  }

  // A difference found at the end of either text steps back onto its last character.
  static int Adjust(int d, int oldLength, int newLength) {
    if (d < 0) return 0;
    // Text added at the end can change the token before it, so the edit takes in the last
    // character: "ab" grown to "abc" gives 2, which becomes 1.
    if ((d == oldLength || d == newLength) && d > 0) return d - 1;
    return d;
  }

  // Cuts the kept text to what was scanned, so that the next edit is measured against that prefix,
  // and answers the -1 that ParseContent returns.
  int Stopped(int& keptLength) {
    keptLength = std::max(m_css->Dic().m_scanStopOffset, 0);
    CHtmlStr& text = m_css->Text();
    text.SetText(text.GetText().Left(keptLength).GetString());
    return -1;
  }

  std::unique_ptr<CMildCss> m_css;
  bool m_parsed = false;
};

}  // namespace

ITagCssParser* MakeTagCssParser(int variant) {
  return new CTagAnalCssParser(variant == 2 ? new CMildCss2 : new CMildCss);
}
