// The declaration list: parsing, formatting, merging, lookups, CSS and DOM style names, and
// one part of a border-side shorthand replaced.
#include "css/Cascade.h"
#include "css/StrPairTable.h"
#include "platform/base/CharClass.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// CSS names whose DOM style names the conversion rules do not give, in pairs.
const LPCWSTR kNameTable[] = {
    u"-ms-background-position-x",      u"backgroundPositionX",
    u"-ms-background-position-y",      u"backgroundPositionY",
    u"-ms-behavior",                   u"behavior",
    u"-ms-filter",                     u"filter",
    u"float",                          u"styleFloat",
    u"-ms-ime-mode",                   u"imeMode",
    u"-ms-layout-flow",                u"layoutFlow",
    u"-ms-layout-grid",                u"layoutGrid",
    u"-ms-layout-grid-char",           u"layoutGridChar",
    u"-ms-layout-grid-line",           u"layoutGridLine",
    u"-ms-layout-grid-mode",           u"layoutGridMode",
    u"-ms-layout-grid-type",           u"layoutGridType",
    u"-ms-overflow-x",                 u"overflowX",
    u"-ms-overflow-y",                 u"overflowY",
    u"-ms-scrollbar-3dlight-color",    u"scrollbar3dLightColor",
    u"-ms-scrollbar-arrow-color",      u"scrollbarArrowColor",
    u"-ms-scrollbar-darkshadow-color", u"scrollbarDarkShadowColor",
    u"-ms-scrollbar-face-color",       u"scrollbarFaceColor",
    u"-ms-scrollbar-highlight-color",  u"scrollbarHighlightColor",
    u"-ms-scrollbar-shadow-color",     u"scrollbarShadowColor",
    u"-ms-scrollbar-track-color",      u"scrollbarTrackColor",
    u"-ms-text-align-last",            u"textAlignLast",
    u"-ms-text-autospace",             u"textAutospace",
    u"-ms-text-justify",               u"textJustify",
    u"-ms-text-kashida-space",         u"textKashidaSpace",
    u"-ms-text-overflow",              u"textOverflow",
    u"-ms-text-underline-position",    u"textUnderlinePosition",
    u"-ms-word-break",                 u"wordBreak",
    u"-ms-word-wrap",                  u"wordWrap",
    u"-ms-writing-mode",               u"writingMode",
    u"-ms-zoom",                       u"zoom",
    u"",
};

// The order fixes the side numbers IsBorderSideFor reports: 1 left, 2 top, 3 right, 4 bottom.
const LPCWSTR kBorderSides[] = {u"border-left", u"border-top", u"border-right", u"border-bottom"};

CString Trimmed(const CString& text) {
  CString t = text;
  t.Trim();
  return t;
}

// Where the declaration that starts at `start` ends: the next ';' that stands outside
// quotes, brackets and comments, or the text's length when there is none.
int FindDeclarationSeparator(const std::u16string& s, std::size_t start) {
  // In "a:url(x;y);b:c" the ';' at 7 stands at depth 1 and is passed over, so the answer from
  // start 0 is 10. Round and square brackets share one depth count.
  char16_t quote = 0;
  int depth = 0;
  for (std::size_t i = start; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (quote) {
      // An escaped quote must not close the string, so the character after a backslash is skipped.
      if (c == u'\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
      const std::size_t end = s.find(u"*/", i + 2);
      // An unclosed comment swallows the rest of the text, separators included.
      if (end == std::u16string::npos) return static_cast<int>(s.size());
      // Leaves i on the closing '/', which the loop's own step then passes.
      i = end + 1;
      continue;
    }
    switch (c) {
      case u'\\': ++i; break;
      case u'"':
      case u'\'': quote = c; break;
      case u'(':
      case u'[': ++depth; break;
      case u')':
      case u']':
        // A stray closing bracket is ignored; a negative depth would hide each ';' until an
        // opening bracket balanced it.
        if (depth > 0) --depth;
        break;
      case u';':
        if (depth == 0) return static_cast<int>(i);
        break;
      default: break;
    }
  }
  return static_cast<int>(s.size());
}

}  // namespace

// ---- attr_val -------------------------------------------------------------------------------

BOOL CCascade::attr_val::IsBorderSideFor(LPCWSTR property, int& side) const {
  CString lower(property);
  lower.MakeLower();
  for (int k = 0; k < 4; ++k) {
    // The property must begin with the side's name while this declaration is the shorthand itself:
    // "border-left-color" fits a "border-left" declaration and gives side 1. Without a fit, side
    // is left alone.
    if (lower.Find(kBorderSides[k]) == 0 && name.CompareNoCase(kBorderSides[k]) == 0) {
      side = k + 1;
      return TRUE;
    }
  }
  return FALSE;
}

int CCascade::attr_val::BorderPartOf(LPCWSTR property) {
  CString lower(property);
  lower.MakeLower();
  // Searching from 1 means a part word at the very start does not count: "border-left-color" gives
  // kBorderColor, plain "color" gives kNoBorderPart.
  if (lower.Find(u"color", 1) > 0) return kBorderColor;
  if (lower.Find(u"width", 1) > 0) return kBorderWidth;
  if (lower.Find(u"style", 1) > 0) return kBorderStyle;
  return kNoBorderPart;
}

int CCascade::attr_val::BorderTokenKind(LPCWSTR word) {
  const CString w(word);
  if (w.IsEmpty()) return kNoBorderPart;
  // A leading digit is enough for a width, so "2px" needs no look at its unit.
  if (w[0] >= u'0' && w[0] <= u'9') return kBorderWidth;
  for (LPCWSTR width : {u"medium", u"thin", u"thick"})
    if (w.CompareNoCase(width) == 0) return kBorderWidth;
  for (LPCWSTR style : {u"none", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge",
                        u"inset", u"outset"})
    if (w.CompareNoCase(style) == 0) return kBorderStyle;
  // Colours are not looked up; "red" and "#f00" end here because they fit neither list above.
  return kBorderColor;
}

BOOL CCascade::attr_val::FindWordOfKind(LPCWSTR value, int kind, int& index, CStrArray& words) {
  // The words are filled in even when none has the kind sought; ReplaceBorderPart relies on that
  // to append to them.
  CHtmlStr(value).SplitAtRunsOf(u" ", words);
  for (INT_PTR i = 0; i < words.GetSize(); ++i)
    if (BorderTokenKind(words[i].GetString()) == kind) {
      index = static_cast<int>(i);
      return TRUE;
    }
  return FALSE;
}

void CCascade::attr_val::JoinWords(const CStrArray& words, CString& out) { out = words.Join(u" "); }

void CCascade::attr_val::ReplaceBorderPart(LPCWSTR property, LPCWSTR newValue) {
  CStrArray words;
  int index = -1;
  // With "border-left-color" and "blue", "1px solid red" has its colour at index 2 and becomes
  // "1px solid blue"; "1px solid" has none, so the word is appended with the same result. Joining
  // leaves single blanks between the words.
  if (FindWordOfKind(value.GetString(), BorderPartOf(property), index, words))
    words[index] = newValue;
  else
    words.AddStr(newValue);
  JoinWords(words, value);
}

BOOL CCascade::attr_val::IsBorderSideShorthand() const {
  for (LPCWSTR side : kBorderSides)
    if (name.CompareNoCase(side) == 0) return TRUE;
  return FALSE;
}

void CCascade::attr_val::CollectValueIfNamed(LPCWSTR property, CStrArray& out) const {
  if (name.CompareNoCase(property ? property : u"") == 0) out.AddUnique(Trimmed(value).GetString());
}

BOOL CCascade::attr_val::ValueEquals(const attr_val& other) const {
  return Trimmed(value).CompareNoCase(Trimmed(other.value).GetString()) == 0 ? TRUE : FALSE;
}

void CCascade::attr_val::CollectColor(CStrArray& out, const CHtmlStr& names) const {
  // Goes by the property name first, so a colour word in the value of an unrelated property is not
  // collected.
  if (CHtmlStr(name.GetString()).FindColorPropertyWord(0) < 0) return;
  CString color;
  if (names.FindColorInDeclarations(value.GetString(), color)) out.AddUnique(color.GetString());
}

// ---- css: text and list operations -------------------------------------------------------------

void CCascade::css::Parse(LPCWSTR text) {
  const std::u16string s = text ? text : u"";
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Each turn moves past one separator, so an empty piece as in "a:b;;c:d" still makes progress,
    // and ParsePair adds nothing for it. Repeated names are all kept, unlike in Merge.
    const int end = FindDeclarationSeparator(s, pos);
    ParsePair(s.substr(pos, end - pos).c_str());
    // With no separator left, end is the text's length and pos lands one past it, which ends the
    // loop.
    pos = static_cast<std::size_t>(end) + 1;
  }
}

void CCascade::css::ParsePair(LPCWSTR piece) {
  // The name ends at the first ':' outside comments, and the comments around it are no part
  // of it; the value keeps its comments as written.
  const std::u16string p = piece ? piece : u"";
  CString name;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p.compare(i, 2, u"/*") == 0) {
      const std::size_t close = p.find(u"*/", i + 2);
      // A comment still open before any ':' leaves no declaration to add.
      if (close == std::u16string::npos) return;
      // The blank keeps the texts on both sides of a comment from joining into one name; at either
      // end Trimmed takes it off again.
      name += u' ';
      i = close + 1;
      continue;
    }
    // Only the first ':' splits, so later ones, as in a url, stay in the value. A piece that has
    // none falls out of the loop and adds nothing, while an empty value after the ':' is still
    // stored.
    if (p[i] == u':') {
      const CString value(p.c_str() + i + 1, static_cast<int>(p.size() - i - 1));
      Add(attr_val(Trimmed(name).GetString(), Trimmed(value).GetString()));
      return;
    }
    name += p[i];
  }
}

void CCascade::css::ParseEach(const CStrArray& pieces) {
  for (const CString& piece : pieces) ParsePair(piece.GetString());
}

void CCascade::css::MergeText(LPCWSTR text) {
  // Parsing into a separate list lets Merge replace declarations of the same name; parsing
  // straight into this one would only append them.
  css other;
  other.Parse(text);
  Merge(other);
}

void CCascade::css::Format(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    // The separator goes between declarations only, with none at the end. Parse trims the blanks
    // around ';' and ':' away when it reads the text back.
    if (i > 0) out += u" ; ";
    out += GetAt(i).name;
    out += u" : ";
    out += GetAt(i).value;
  }
}

void CCascade::css::Merge(const css& other) {
  for (const attr_val& declaration : other) {
    // A known name keeps its position and takes the new declaration; an unknown one goes to the
    // end. Merging "color:blue;top:0" into "color:red" gives "color : blue ; top : 0". A name
    // repeated in other ends with its last value.
    const int i = FindProperty(declaration.name.GetString());
    if (i >= 0)
      ElementAt(i) = declaration;
    else
      Add(declaration);
  }
}

int CCascade::css::FindProperty(LPCWSTR name) const {
  // A later declaration of the same name is not seen here, nor by the merging, removing and
  // comparing built on this search.
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).name.CompareNoCase(name ? name : u"") == 0) return static_cast<int>(i);
  return -1;
}

int CCascade::css::FindDomName(LPCWSTR domName) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString converted;
    // Converts each stored name rather than the one sought, because two CSS names can share a DOM
    // name: "-ms-filter" and "filter" both answer to "filter", and the one earlier in the list
    // wins.
    CssNameToDomName(GetAt(i).name.GetString(), converted);
    if (converted.CompareNoCase(domName ? domName : u"") == 0) return static_cast<int>(i);
  }
  return -1;
}

int CCascade::css::FindValue(LPCWSTR value) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).value.CompareNoCase(value ? value : u"") == 0) return static_cast<int>(i);
  return -1;
}

int CCascade::css::RemoveAllOf(const css& other) {
  int removed = 0;
  // Goes by name alone and takes out one declaration for each one in other, whatever the values.
  // Other must be a different list, as RemoveAt shifts this one during the loop.
  for (const attr_val& declaration : other) {
    const int i = FindProperty(declaration.name.GetString());
    if (i < 0) continue;
    RemoveAt(i);
    ++removed;
  }
  return removed;
}

void CCascade::css::RemoveProperty(LPCWSTR declaration) {
  // The argument may be a whole declaration; only its name decides what is removed.
  const int i = FindProperty(CHtmlStr(declaration).GetDeclarationName().GetString());
  if (i >= 0) RemoveAt(i);
}

BOOL CCascade::css::EqualsAsSet(const css& other) const {
  // Equal sizes let the one-way check below stand for both directions, provided no name repeats
  // within a list. Order does not matter: "a:1;b:2" equals "b:2;a:1". Values are compared trimmed
  // and without regard to case.
  if (GetSize() != other.GetSize()) return FALSE;
  for (const attr_val& declaration : *this) {
    const int i = other.FindProperty(declaration.name.GetString());
    if (i < 0 || !declaration.ValueEquals(other[i])) return FALSE;
  }
  return TRUE;
}

int CCascade::css::CollectPropertyValues(LPCWSTR property, CStrArray& out) const {
  for (const attr_val& declaration : *this) declaration.CollectValueIfNamed(property, out);
  // This is the length of the list, not the number of values added to out.
  return static_cast<int>(GetSize());
}

void CCascade::css::CollectColors(CStrArray& out, const CHtmlStr* names) const {
  // Declared outside the if because names may point to it until the loop is done. The colour names
  // are built once here, not for each declaration.
  CHtmlStr fresh;
  if (!names) {
    fresh.EnsureColorNames();
    names = &fresh;
  }
  for (const attr_val& declaration : *this) declaration.CollectColor(out, *names);
}

void CCascade::css::AppendNames(const CStrArray& names) {
  // Each name comes with an empty value and is appended even if the list already has it.
  for (const CString& name : names) Add(attr_val(name.GetString(), u""));
}

BOOL CCascade::css::HasBorderSideShorthand() const {
  for (const attr_val& declaration : *this)
    if (declaration.IsBorderSideShorthand()) return TRUE;
  return FALSE;
}

void CCascade::css::SetBorderPart(LPCWSTR property, LPCWSTR newValue) {
  for (attr_val& declaration : *this) {
    // The call needs somewhere to put the side number; only its yes or no is used here.
    int side = -1;
    if (declaration.IsBorderSideFor(property, side)) {
      declaration.ReplaceBorderPart(property, newValue);
      // Only the first fitting shorthand changes; without one the list stays as it is, and no
      // declaration is added.
      return;
    }
  }
}

// ---- CSS and DOM style names ----------------------------------------------------------------------

BOOL CCascade::css::MapCssNameByTable(LPCWSTR cssName, CString& domName) {
  // The separate flag and partner keep domName untouched on a miss, so the caller can go on to the
  // general rules.
  int found = 0;
  CString partner;
  CStrPairTable(kNameTable).MapLeftToRight(cssName ? cssName : u"", partner, &found);
  if (found) domName = partner;
  return found ? TRUE : FALSE;
}

BOOL CCascade::css::MapDomNameByTable(LPCWSTR domName, CString& cssName) {
  int found = 0;
  CString partner;
  CStrPairTable(kNameTable).MapRightToLeft(domName ? domName : u"", partner, &found);
  if (found) cssName = partner;
  return found ? TRUE : FALSE;
}

void CCascade::css::CssNameToDomName(LPCWSTR cssName, CString& domName) {
  // The table must come before the rules, which would turn "-ms-zoom" into "msZoom" and leave
  // "float" as it is, where the table gives "zoom" and "styleFloat".
  if (MapCssNameByTable(cssName, domName)) return;
  CString lower(cssName);
  lower.MakeLower();
  // Dropping the first hyphen keeps a prefix in lower case: "-ms-transform" becomes "msTransform",
  // not "MsTransform".
  if (!lower.IsEmpty() && lower[0] == u'-') lower.Delete(0, 1);
  CString out;
  const std::u16string& s = lower.str();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'-') {
      // The letter after a hyphen is taken in the same step; a hyphen at the very end simply
      // disappears.
      if (i + 1 < s.size()) out += CharToUpper16(s[++i]);
      continue;
    }
    out += s[i];
  }
  domName = out;
}

void CCascade::css::DomNameToCssName(LPCWSTR domName, CString& cssName) {
  // Names in the table come back with their listed form, so "zoom" gives "-ms-zoom"; the rules
  // below would leave it unchanged.
  if (MapDomNameByTable(domName, cssName)) return;
  const std::u16string s = domName ? domName : u"";
  CString out;
  std::size_t i = 0;
  if (s.size() >= 2 && s[0] == u'm' && s[1] == u's') {
    // The hyphen after "-ms" comes from the capital that follows: "msTransform" gives
    // "-ms-transform", just as "marginTop" gives "margin-top".
    out = u"-ms";
    i = 2;
  }
  for (; i < s.size(); ++i) {
    if (s[i] >= u'A' && s[i] <= u'Z') {
      out += u'-';
      out += static_cast<char16_t>(s[i] - u'A' + u'a');
    } else {
      out += s[i];
    }
  }
  cssName = out;
}
