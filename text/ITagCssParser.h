#pragma once
// What the tag analyser needs of a CSS parser. The analyser gives every STYLE element and
// every style attribute a parser of its own, but the parser lives in the CSS library, which
// is built on this one; the CSS library registers a factory here when it is linked, and the
// analyser works without CSS answers (code 0, no marks) when no factory is registered.
//
// Offsets are indexes into the parser's own text (the style content or the attribute value
// with its quotes), never into the analysed page.
#include <memory>

#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CHtmlStr;
class ITagClassMap;
class ITagStyledRanges;
class ITagColourJob;

class ITagCssParser {
 public:
  virtual ~ITagCssParser() = default;

  // A style attribute: the value text with its quotes, parsed as the body of one rule.
  virtual void ParseDeclarations(LPCWSTR valueWithQuotes) = 0;

  // A style element's content. The first call parses it; a later call re-parses from the
  // first character that differs from the content of the call before. 0, or -1 when the
  // parser stopped, with keptLength the number of characters it kept.
  virtual int ParseContent(LPCWSTR content, int& keptLength) = 0;

  // The description code at the offset (0 for nothing) with the token text there.
  virtual int DescribeAt(int offset, CString& token) = 0;
  virtual void GetPrecedingTokenTextAt(CString& out, int offset) = 0;
  virtual void GetPrecedingTokenText(CString& out, int offset) = 0;

  virtual BOOL IsInRule(int offset) = 0;
  virtual BOOL IsInSelectorText(int offset) = 0;
  virtual BOOL IsCodeSevenAt(int offset) = 0;
  virtual BOOL IsInComment(int offset) = 0;
  virtual BOOL IsInQuote(int offset) = 0;
  virtual BOOL IsInUrl(int offset) = 0;

  virtual void MakeUrlsRelative(CString& text) = 0;
  virtual void MakeUrlsAbsolute(CString& text) = 0;

  // Colour outputs of a parsed attribute value; offset is the value's index in the page.
  virtual void MarkUpAttributeAsHtmlSpans(CHtmlStr& target, int offset, LPCWSTR extra) = 0;
  virtual void ColourAttributeToRanges(ITagStyledRanges& list, int offset) = 0;
  virtual void ColourAttributeToMap(ITagClassMap& map, int offset, LPCWSTR extra) = 0;
  virtual void ColourAttributeToJob(ITagColourJob& job, int offset, LPCWSTR extra) = 0;

  // Colour outputs of a style element's content: the page text from start on is parsed
  // afresh by this parser and its marks are placed at page indexes.
  virtual void ColourContentToMap(ITagClassMap& map, LPCWSTR text, int start,
                                  LPCWSTR extra) = 0;
  virtual void ColourContentToRanges(ITagStyledRanges& list, LPCWSTR text, int start) = 0;
};

// variant 1 makes the plain parser, 2 the second variant; null when it cannot make one.
using TagCssParserFactory = ITagCssParser* (*)(int variant);

// Filled by RegisterCssServices. Every parser it makes is new and owned by its caller, so any
// thread may ask it.
inline constinit ServiceSlot<TagCssParserFactory> g_tagCssParserFactory{"CSS parser factory of the tag analyser"};
