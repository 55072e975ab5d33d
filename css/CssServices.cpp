// The CSS toolkit's answers to the text library: value tokens, declarations, brackets and
// the listings of a style sheet for the text buffer, and a parser for every STYLE element
// and style attribute the tag analyser meets.
#include "css/CssServices.h"

#include "css/AnalBrace.h"
#include "css/Cascade.h"
#include "css/MildCss.h"
#include "css/TagAnalCssAdapter.h"
#include "text/ICssTextServices.h"
#include "text/IntArray.h"
#include "text/StrArray.h"
#include "text/ITagCssParser.h"

namespace {

class CssTextServices : public ICssTextServices {
 public:
  void SplitValueTokens(LPCWSTR value, CStrArray& tokens) override {
    CMildCss2 parser;
    parser.SplitValueTokens(value ? value : u"", tokens);
  }

  void ParseDeclarations(LPCWSTR text, CStrArray& names, CStrArray& values) override {
    CCascade::css list;
    list.Parse(text);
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

void RegisterCssServices() {
  // Stateless, so one object answers every thread for the life of the process.
  static CssTextServices services;
  g_cssTextServices.Set(&services);
  g_tagCssParserFactory.Set(&MakeTagCssParser);
}
