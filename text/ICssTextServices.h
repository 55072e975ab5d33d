#pragma once
// What the text buffer needs of the CSS toolkit, which is built on top of it: splitting
// values and declaration texts, the bracket tokenizer and the style-sheet listings. The CSS
// toolkit registers its implementation at start-up; without one these questions find
// nothing (no tokens, no declarations, no ranges, no rows) and the first of them says on
// the standard error stream that start-up has not run.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"

class CIntArray;
class CStrArray;

class ICssTextServices {
 public:
  virtual ~ICssTextServices() = default;
  // Appends the texts of the top-level tokens of one declaration value: «1px solid #fff»
  // gives «1px», «solid», «#fff».
  virtual void SplitValueTokens(LPCWSTR value, CStrArray& tokens) = 0;
  // Appends the name and the value of every declaration of a declaration text, in order.
  virtual void ParseDeclarations(LPCWSTR text, CStrArray& names, CStrArray& values) = 0;
  // The bracket and quote tokenizer over the text from the index: the last index of the
  // first bracket or quote range it finds; -1 when there is none.
  virtual int ParseBracketsFrom(LPCWSTR text, int index) = 0;
  // Appends the first and last index (delimiters included) of every top-level bracket and
  // quote range of the text.
  virtual void ListBracketRanges(LPCWSTR text, CIntArray& firsts, CIntArray& lasts) = 0;
  // The rows of the top-level rules and at-rules of a style sheet: as the parser's region
  // tree lists them, or (parsedAgain) through the parser's own parse-and-list.
  virtual void ListRules(LPCWSTR sheet, BOOL parsedAgain, CStrArray& rows) = 0;
  // The comments of a style sheet with the numbers of the rules they stand in.
  virtual void CollectComments(LPCWSTR sheet, CStrArray& texts, CIntArray& numbers) = 0;
};

// Filled by RegisterCssServices. The services keep no state (a parser per question), so any
// thread may ask them.
inline constinit ServiceSlot<ICssTextServices*> g_cssTextServices{"CSS text services"};
