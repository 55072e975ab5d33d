#pragma once
// The text side of a style wizard's output: which of the wizard page's rules go into the page
// (those of the classes its sample uses), the renaming of class names the open document
// already uses, the rule text written into the head, the place in the source text where it
// goes, and the rewriting of url( ) references relative to the open document.
//
// Selectors are held without their leading "."; declarations are the rules' declaration
// texts at the same index. Everything here is pure text. Threads: any.
#include "platform/mfc/String.h"

class CStrArray;

namespace wizardtext {

// The text before the first of : # [ { . ' " (the whole selector when none occurs).
CString SelectorBase(const CString& selector);
// The class attribute values of the markup, last first, each once, without their quotes.
void CollectMarkupClasses(const CString& markup, CStrArray& classes);
// Drops the entries whose base is not one of the classes (exact comparison).
void KeepRulesOfClasses(const CStrArray& classes, CStrArray& selectors, CStrArray& declarations);
// The trailing decimal digits of a name and what comes before them.
void SplitTrailingNumber(const CString& name, CString& prefix, CString& digits);
// "anchor" → "anchor1", "anchor1" → "anchor2", "cell09" → "cell10".
CString NextNumberedName(const CString& name);
// Every class attribute of the markup whose whole value is `from` gets `to`.
void RenameClassInMarkup(const CString& from, const CString& to, CString& markup);
// Gives every base of the selectors that the document uses a numbered name that neither the
// document nor another base holds, in the selectors and in the markup.
void MakeClassesUnique(const CStrArray& documentClasses, CStrArray& selectors, CString& markup);
// CR LF, then ".selector {declarations }" and CR LF for each entry.
CString BuildRuleText(const CStrArray& selectors, const CStrArray& declarations);
// Each url( ) of the text whose content names a local file becomes a reference to that file
// relative to the document (a file: URL); other text is unchanged, and so is everything when
// the document has no file URL.
CString RelativizeUrls(const CString& text, const CString& documentUrl);

// The href and src values of the markup that name local files (an absolute path or a file:
// URL) become references relative to the document; others are unchanged.
CString RelativizeLinks(const CString& markup, const CString& documentUrl);

// A document's address as a URL: an absolute local path becomes its file: URL; anything else
// is kept.
CString AsFileUrl(const CString& urlOrPath);

// Where the rule text goes in the source: just before the "</style>" of the head's first
// style element, or in a new style element just before "</head>". Without a head (or one
// whose end is not written) the rules go in a style element in front of the markup, so that
// the classes the markup uses still have their rules. `offset` is -1 in that case.
struct StylePlacement {
  int offset = -1;
  CString text;
};
StylePlacement PlaceRules(const CString& source, const CString& ruleText);

}  // namespace wizardtext
