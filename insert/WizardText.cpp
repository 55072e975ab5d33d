/*
 * Prepares a wizard's rules and markup as plain strings for insertion into a document. Selectors
 * and declarations travel as parallel lists: they are filtered by the classes in the markup,
 * renamed where the document already uses a class, joined into rule text and given a place in the
 * head. Separate passes make file references in style text and in href or src attributes relative.
 * No state is kept between calls, so results come back through return values or the arguments
 * changed in place.
 */
#include "insert/WizardText.h"

#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

namespace wizardtext {

namespace {

// The value range of an attribute without the quotes around it.
void UnquotedRange(const CString& text, const CTagAnal::CRange& value, int& first, int& last) {
  first = value.first;
  last = value.last;
  if (first < 0 || last < first) return;
  const char16_t open = text[first];
  // Both ends must carry the same quote, and last > first keeps a lone quote from counting as a
  // pair. An empty quoted value ends with last = first - 1, which callers read as length 0.
  if ((open == u'"' || open == u'\'') && last > first && text[last] == open) {
    ++first;
    --last;
  }
}

// Calls `each(first, last)` for the class attributes of the markup, last first, with the
// unquoted range of each value (last < first for an empty value).
template <class Each>
void ForEachClassValue(const CString& markup, Each each) {
  CTagAnal2 analysis;
  analysis.AnalyzeText(markup, 0);
  CTagAnal::CAttrs attrs;
  analysis.CollectAttrs(attrs);
  for (INT_PTR i = attrs.GetSize() - 1; i >= 0; --i) {
    const CTagAnal::CAttr& attr = attrs[i];
    // A negative start marks an attribute without a value, which has no range to hand on.
    if (attr.value.first < 0 || attr.GetName(markup).CompareNoCase(u"class") != 0) continue;
    int first = 0, last = 0;
    UnquotedRange(markup, attr.value, first, last);
    each(first, last);
  }
}

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

CString SelectorBase(const CString& selector) {
  // "anchor:hover" gives "anchor", which can be compared with a class name; a selector that starts
  // with a stop character gives an empty base.
  const int stop = selector.FindOneOf(u":#[{.'\"");
  return stop < 0 ? selector : selector.Left(stop);
}

void CollectMarkupClasses(const CString& markup, CStrArray& classes) {
  ForEachClassValue(markup, [&](int first, int last) {
    const CString value = last >= first ? markup.Mid(first, last - first + 1) : CString();
    // The attribute is stored whole, so "a b" is one entry and not two classes.
    if (classes.Find(value) < 0) classes.Add(value);
  });
}

void KeepRulesOfClasses(const CStrArray& classes, CStrArray& selectors, CStrArray& declarations) {
  // Going backwards keeps the unvisited indexes valid while entries are removed. With the class
  // "liexample" in the list, "liexample:hover" stays and "frame" goes.
  for (INT_PTR i = selectors.GetSize() - 1; i >= 0; --i) {
    if (classes.Find(SelectorBase(selectors[i])) >= 0) continue;
    selectors.RemoveAt(i);
    if (i < declarations.GetSize()) declarations.RemoveAt(i);
  }
}

void SplitTrailingNumber(const CString& name, CString& prefix, CString& digits) {
  // For "cell09" start moves from 6 to 4, giving "cell" and "09". A name of digits alone has an
  // empty prefix.
  int start = name.GetLength();
  while (start > 0 && IsDigit(name[start - 1])) --start;
  prefix = name.Left(start);
  digits = name.Mid(start);
}

CString NextNumberedName(const CString& name) {
  CString prefix, digits;
  SplitTrailingNumber(name, prefix, digits);
  // The number is counted up as decimal text, so a long run of digits cannot overflow.
  std::u16string number = digits.str();
  while (number.size() > 1 && number[0] == u'0') number.erase(0, 1);
  // A name without a number counts as 0, so its first successor ends in 1.
  if (number.empty()) number = u"0";
  // Adds one with a carry from the right: "129" turns its 9 into 0 and its 2 into 3, giving "130".
  // Leading zeros are already gone, so "cell08" becomes "cell9", while "09" becomes "9", then "0",
  // and gains a 1 in front.
  int at = static_cast<int>(number.size()) - 1;
  while (at >= 0 && number[static_cast<size_t>(at)] == u'9') number[static_cast<size_t>(at--)] = u'0';
  if (at < 0) number.insert(number.begin(), u'1');
  else ++number[static_cast<size_t>(at)];
  return prefix + CString(number);
}

void RenameClassInMarkup(const CString& from, const CString& to, CString& markup) {
  // Backwards, so that the ranges of earlier attributes stay where they were.
  CString result = markup;
  ForEachClassValue(markup, [&](int first, int last) {
    const CString value = last >= first ? markup.Mid(first, last - first + 1) : CString();
    if (value != from) return;
    // The offsets come from the unchanged markup but are applied to result; they agree because the
    // visits run from the last attribute to the first.
    result.Delete(first, last - first + 1);
    result.Insert(first, to.GetString());
  });
  markup = result;
}

void MakeClassesUnique(const CStrArray& documentClasses, CStrArray& selectors, CString& markup) {
  CStrArray bases;
  for (INT_PTR i = 0; i < selectors.GetSize(); ++i) bases.Add(SelectorBase(selectors[i]));
  const INT_PTR count = selectors.GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    // A copy is needed, because bases[i] is overwritten in the inner loop while later entries are
    // still compared with the old base.
    const CString base = bases[i];
    if (documentClasses.Find(base) < 0) continue;
    CString name = base;
    // Checks both lists, so a new name cannot merge two of the wizard's own classes. If the
    // document holds "anchor" and "anchor1", the result is "anchor2", unless another base has it.
    do name = NextNumberedName(name);
    while (documentClasses.Find(name) >= 0 || bases.Find(name) >= 0);
    RenameClassInMarkup(base, name, markup);
    // Entries with the same base change together, so "anchor:link" and "anchor:hover" keep sharing
    // one class. Their stored bases change too, which stops a later turn of the outer loop from
    // renaming them again.
    for (INT_PTR j = 0; j < count; ++j) {
      if (bases[j] != base) continue;
      // Only the base is replaced; what follows it, such as ":hover", is carried over.
      selectors[j] = name + selectors[j].Mid(base.GetLength());
      bases[j] = name;
    }
  }
}

CString BuildRuleText(const CStrArray& selectors, const CStrArray& declarations) {
  CString text(u"\r\n");
  for (INT_PTR i = 0; i < selectors.GetSize(); ++i) {
    text += u".";
    text += selectors[i];
    text += u" {";
    if (i < declarations.GetSize()) text += declarations[i];
    text += u" }\r\n";
  }
  return text;
}

CString RelativizeUrls(const CString& text, const CString& documentUrl) {
  CHtmlStr base(documentUrl);
  if (!base.IsFileUrl()) return text;
  CString out = text;
  int from = 0;
  for (;;) {
    // The lower-case copy lets "URL(" match as well. It is made afresh each round because a
    // replacement moves the text behind it.
    CString lower = out;
    lower.MakeLower();
    const int open = lower.Find(u"url(", from);
    if (open < 0) break;
    const int inner = open + 4;
    const int close = out.Find(u')', inner);
    // An unclosed reference ends the search, leaving the rest as it stands.
    if (close < 0) break;
    CString reference = out.Mid(inner, close - inner);
    CString quote;
    reference.Trim();
    // Matching quotes are taken off for the path test and put back around the result.
    if (reference.GetLength() >= 2 && (reference[0] == u'"' || reference[0] == u'\'') &&
        reference[reference.GetLength() - 1] == reference[0]) {
      quote = CString(reference[0]);
      reference = reference.Mid(1, reference.GetLength() - 2);
    }
    CString target;
    // A reference that is neither a file: URL nor a path starting with "/" leaves target empty and
    // is skipped below.
    if (reference.Left(5).CompareNoCase(u"file:") == 0) target = reference;
    else if (!reference.IsEmpty() && reference[0] == u'/') {
      CHtmlStr path(reference);
      path.PathToFileUrl();
      target = path.GetText();
    }
    CString relative;
    if (target.IsEmpty() || !base.MakeRelativeFileReference(documentUrl, target, relative) || relative.IsEmpty()) {
      // Moves past the closing bracket; otherwise the next round would find the same reference and
      // never end.
      from = close + 1;
      continue;
    }
    const CString replacement = quote + relative + quote;
    out.Delete(inner, close - inner);
    out.Insert(inner, replacement.GetString());
    // Continues just behind the closing bracket. With inner at 4 and a replacement of 7
    // characters, the bracket stands at 11 and the search resumes at 12.
    from = inner + replacement.GetLength() + 1;
  }
  return out;
}

namespace {

// The reference to a local file relative to the document; empty when the text names none.
CString RelativeReference(const CString& reference, const CString& documentUrl) {
  CString target;
  if (reference.Left(5).CompareNoCase(u"file:") == 0) target = reference;
  else if (!reference.IsEmpty() && reference[0] == u'/') target = AsFileUrl(reference);
  CString relative;
  // An empty result tells RelativizeLinks to leave the attribute alone, whether the text names no
  // local file or no relative form was found.
  if (target.IsEmpty() || !CHtmlStr(documentUrl).MakeRelativeFileReference(documentUrl, target, relative)) return CString();
  return relative;
}

}  // namespace

CString RelativizeLinks(const CString& markup, const CString& documentUrl) {
  // Without a file URL for the document there is nothing to be relative to.
  if (!CHtmlStr(documentUrl).IsFileUrl()) return markup;
  CTagAnal2 analysis;
  analysis.AnalyzeText(markup, 0);
  CTagAnal::CAttrs attrs;
  analysis.CollectAttrs(attrs);
  CString out = markup;
  // Backwards, so that the ranges of earlier attributes stay where they were.
  for (INT_PTR i = attrs.GetSize() - 1; i >= 0; --i) {
    const CTagAnal::CAttr& attr = attrs[i];
    const CString name = attr.GetName(markup);
    if (attr.value.first < 0 || (name.CompareNoCase(u"href") != 0 && name.CompareNoCase(u"src") != 0)) continue;
    int first = 0, last = 0;
    UnquotedRange(markup, attr.value, first, last);
    // An empty value has no characters to replace.
    if (last < first) continue;
    const CString relative = RelativeReference(markup.Mid(first, last - first + 1), documentUrl);
    if (relative.IsEmpty()) continue;
    out.Delete(first, last - first + 1);
    out.Insert(first, relative.GetString());
  }
  return out;
}

CString AsFileUrl(const CString& urlOrPath) {
  // The empty test comes first because the next one reads the first character.
  if (urlOrPath.IsEmpty() || urlOrPath[0] != u'/') return urlOrPath;
  CHtmlStr path(urlOrPath);
  path.PathToFileUrl();
  return path.GetText();
}

StylePlacement PlaceRules(const CString& source, const CString& ruleText) {
  StylePlacement placement;
  CTagAnal2 analysis;
  analysis.AnalyzeText(source, 0);
  CTagAnal::CFinder* head = analysis.FindElement(u"head");
  // The first style element of the head (the analyser's own lookup gives its last one).
  CTagAnal::CFinder* style = head ? head->FindFirst(u"style") : nullptr;
  // A style element without a written end tag offers no insertion point, so the rules then get an
  // element of their own.
  if (style && style != head && style->HasRealEndTag() && style->etag.first >= 0) {
    placement.offset = style->etag.first;
    placement.text = ruleText;
    return placement;
  }
  placement.text = CString(u"<style>") + ruleText + u"</style>";
  // For "<head></head>" the offset is 6, in front of the end tag. Without a written end tag it
  // keeps its initial -1, which the caller must not use as a position.
  if (head && head->HasRealEndTag() && head->etag.first >= 0) placement.offset = head->etag.first;
  return placement;
}

}  // namespace wizardtext
