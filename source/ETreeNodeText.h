#pragma once
// CETreeNodeText: a piece of source text as the element tree builds it (a start tag, a content,
// an end tag or a comment), with the colour-class ranges that the tag analyser and the CSS
// parser report for it and the tag whose display style the ranges take. The rendering
// appends the text to the source view and hands the piece, with the offset where it landed,
// to the source view's styling service, which turns class and tag into character formats.
//
// Threads: built and read on the UI thread only.
#include <vector>

#include "platform/mfc/String.h"
#include "text/TagColourSinks.h"

// A colour class's name, kept once for the process: a page's tree holds a few hundred
// thousand ranges and a few dozen distinct names, so a range points at its name instead of
// holding a copy. Equal names are the same object.
class CColourClassName {
 public:
  CColourClassName() = default;
  explicit CColourClassName(LPCWSTR name);
  const CString& Get() const { return *m_name; }
  operator const CString&() const { return *m_name; }
  bool operator==(const CColourClassName& other) const = default;

 private:
  const CString* m_name = &Empty();
  static const CString& Empty();
};

class CETreeNodeText : public ITagStyledRanges {
 public:
  struct CRange {
    int start = 0;  // first character
    int end = 0;    // one past the last character
    CColourClassName className;
    bool operator==(const CRange& other) const = default;
  };

  // Text and tag set, ranges dropped.
  void SetText(LPCWSTR text, LPCWSTR tag);
  // One range of class "cont" over the whole text (nothing for an empty text).
  void AddWholeText(LPCWSTR text, LPCWSTR tag);
  // Text, tag and ranges emptied.
  void Reset();
  // Text, tag and ranges move here; the source keeps empty slots.
  void TakeFrom(CETreeNodeText& source);

  // Ranges outside the text or empty are not recorded.
  void AddEntry(int start, int end, LPCWSTR className) override;
  // The same with the class name looked up once by the caller, for the writers of every node.
  void AddEntry(int start, int end, const CColourClassName& className);

  CString m_text;
  CString m_tag;
  std::vector<CRange> m_ranges;
};
