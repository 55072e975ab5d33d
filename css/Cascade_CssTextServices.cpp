// The CSS toolkit's answers to the text buffer: value tokens, declarations, brackets and the
// listings of a style sheet.
#include "css/AnalBrace.h"
#include "css/Cascade.h"
#include "css/MildCss.h"
#include "text/CssTextServices.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

// Answers the text layer's CSS questions by running the CSS parsers and copying their results into
// arrays the caller owns. Each method builds its parser or list on the stack, so nothing is kept
// between calls and the single static instance holds no state. EnsureCssTextServices registers
// that instance and has to run before the text layer asks for the service.
class CssTextServices : public ICssTextServices {
 public:
  void SplitValueTokens(LPCWSTR value, CStrArray& tokens) override {
    CMildCss2 parser;
    parser.SplitValueTokens(value ? value : u"", tokens);
  }

  void ParseDeclarations(LPCWSTR text, CStrArray& names, CStrArray& values) override {
    CCascade::css list;
    list.Parse(text);
    // Both arrays grow by one entry for each declaration, so arrays that start with equal lengths
    // stay matched index by index.
    for (const CCascade::attr_val& declaration : list) {
      names.AddStr(declaration.name.GetString());
      values.AddStr(declaration.value.GetString());
    }
  }

  int ParseBracketsFrom(LPCWSTR text, int index) override {
    CAnalBrace brackets;
    return brackets.SetTextAndParseFrom(text ? text : u"", index);
  }

  void ListBracketRanges(LPCWSTR text, CIntArray& firsts, CIntArray& lasts) override {
    CAnalBrace brackets;
    brackets.SetTextAndParse(text ? text : u"");
    // Only the direct children of the outermost range are listed; brackets nested inside them are
    // not descended into.
    for (const CMyPtr<CAnalBrace::range>& range : brackets.Field().children) {
      firsts.Add(range->start);
      lasts.Add(range->end);
    }
  }

  void ListRules(LPCWSTR sheet, BOOL parsedAgain, CStrArray& rows) override {
    CMildCss2 parser;
    parser.Text().SetText(sheet ? sheet : u"");
    if (parsedAgain)
      parser.ParseAndListRules(rows);
    else
      parser.Dic().ListRules(rows);
  }

  void CollectComments(LPCWSTR sheet, CStrArray& texts, CIntArray& numbers) override {
    CMildCss2 parser;
    parser.Text().SetText(sheet ? sheet : u"");
    parser.CollectComments(texts, numbers);
  }
};

}  // namespace

void EnsureCssTextServices() {
  static CssTextServices services;
  // A service that is already registered stays in place. The static object outlives this call, so
  // the stored pointer remains usable afterwards.
  if (!GetCssTextServices()) SetCssTextServices(&services);
}
