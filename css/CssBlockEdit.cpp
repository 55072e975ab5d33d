#include "css/CssBlockEdit.h"

#include <algorithm>
#include <vector>

#include "css/CssCommentScan.h"
#include "css/CssNesting.h"

namespace {

bool IsDeclarationBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }
bool IsDeclarationLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

struct PlacedDeclaration {
  // Where it stands in its text, without the blanks around it and its semicolon.
  int from, to;
  // Its text without comments, each run of blanks outside strings one space: two declarations
  // that read the same are the same.
  CString key;
};

CString Collapsed(const CString& text) {
  CString key;
  bool blank = false;
  char16_t quote = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    // Inside a string every blank is the value's own: "a  b" and "a b" are other values.
    if (quote) {
      if (text[i] == quote) quote = 0;
      else if (text[i] == u'\\' && i + 1 < text.GetLength()) key += text[i++];
      key += text[i];
      continue;
    }
    if (text[i] == u'"' || text[i] == u'\'') {
      if (blank && !key.IsEmpty()) key += u' ';
      blank = false;
      quote = text[i];
      key += text[i];
      continue;
    }
    if (IsDeclarationBlank(text[i])) {
      blank = true;
      continue;
    }
    if (blank && !key.IsEmpty()) key += u' ';
    blank = false;
    key += text[i];
  }
  return key;
}

// A declaration's property name, without blanks, in lower case; empty without a colon.
CString PropertyOf(const CString& text) {
  const int colon = text.Find(u':');
  if (colon < 0) return CString();
  CString name = text.Left(colon);
  name.Trim();
  name.MakeLower();
  return name;
}

// The style editor writes "name:value": two declarations that differ only in the blanks
// around their colon or inside their value, or in the case of the name, are the same.
CString DeclarationKey(const CString& text) {
  const int colon = text.Find(u':');
  if (colon < 0) return Collapsed(text);
  return PropertyOf(text) + u":" + Collapsed(text.Mid(colon + 1));
}

// The declarations of a block's inside, cut at the semicolons outside quotes, brackets and
// comments; empty ones left out.
std::vector<PlacedDeclaration> PlacedDeclarations(const CString& text) {
  std::vector<int> places;
  const CString bare = CCssCommentScan::WithoutComments(text, places);
  std::vector<PlacedDeclaration> out;
  auto add = [&](int from, int to) {
    while (from < to && IsDeclarationBlank(bare[from])) ++from;
    while (to > from && IsDeclarationBlank(bare[to - 1])) --to;
    if (from < to)
      out.push_back({places[static_cast<size_t>(from)], places[static_cast<size_t>(to - 1)] + 1, DeclarationKey(bare.Mid(from, to - from))});
  };
  CCssNesting nesting;
  int start = 0;
  for (int i = 0; i < bare.GetLength(); ++i) {
    if (!nesting.Outside(bare, i) || bare[i] != u';') continue;
    add(start, i);
    start = i + 1;
  }
  add(start, bare.GetLength());
  return out;
}

// Whether only spaces and tabs stand between the line's start and the index; `lineBreak` gets
// where the line break before them begins.
bool StartsOwnLine(const CString& text, int index, int& lineBreak) {
  int i = index;
  while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t')) --i;
  if (i == 0 || !IsDeclarationLineBreak(text[i - 1])) return false;
  lineBreak = i - 1;
  if (text[lineBreak] == u'\n' && lineBreak > 0 && text[lineBreak - 1] == u'\r') --lineBreak;
  return true;
}

CString BlanksBefore(const CString& text, int index) {
  int i = index;
  while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t')) --i;
  return text.Mid(i, index - i);
}

struct BlockReplacement {
  int from, length;
  CString text;
};

}  // namespace

bool CCssBlockEdit::Edit(const CString& old, const CString& rule, const CString& lineEnd, CString& out) {
  out.Empty();
  if (rule.FindOneOf(u"\r\n") >= 0) return false;
  const std::vector<PlacedDeclaration> was = PlacedDeclarations(old), now = PlacedDeclarations(rule);
  if (was.empty() || now.empty()) return false;
  const size_t n = was.size(), m = now.size();
  // What comes between two declarations when one is added: as between the block's first two,
  // or, with one only, a line of its own where it has one, else the blanks after the brace.
  int lineBreak = 0;
  const int next = n > 1 ? was[1].from : was[0].from;
  const CString separator =
      StartsOwnLine(old, next, lineBreak) ? u";" + lineEnd + BlanksBefore(old, next) : u";" + BlanksBefore(old, next);

  // The longest run of declarations both keep, in order.
  std::vector<size_t> common((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> size_t& { return common[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = was[i].key == now[j].key ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

  std::vector<BlockReplacement> replacements;
  // A run of declarations taken out [first, last) goes with what separates it from the next,
  // or at the block's end with its own line or its separator; the comments in that stay.
  auto remove = [&](size_t first, size_t last) {
    int from = was[first].from, to = was[last - 1].to;
    if (last < n) {
      to = was[last].from;
    } else {
      int semicolon = to;
      while (semicolon < old.GetLength() && IsDeclarationBlank(old[semicolon])) ++semicolon;
      const bool closed = semicolon < old.GetLength() && old[semicolon] == u';';
      if (StartsOwnLine(old, from, lineBreak)) {
        from = lineBreak;
        if (closed) to = semicolon + 1;
      } else if (closed) {
        while (from > 0 && (old[from - 1] == u' ' || old[from - 1] == u'\t')) --from;
        to = semicolon + 1;
      } else if (first > 0) {
        from = was[first - 1].to;
      }
    }
    CString kept;
    for (const CString& comment : CCssCommentScan::CommentsOf(old.Mid(from, to - from))) kept += comment;
    if (!kept.IsEmpty()) kept = last < n ? kept + BlanksBefore(old, to) : u" " + kept;
    replacements.push_back({from, to - from, kept});
  };
  auto insert = [&](int place, size_t j, bool before) {
    const CString text = rule.Mid(now[j].from, now[j].to - now[j].from);
    replacements.push_back({place, 0, before ? text + separator : separator + text});
  };
  auto property = [&](const PlacedDeclaration& d, const CString& text) { return PropertyOf(text.Mid(d.from, d.to - d.from)); };
  // The declarations between two kept ones: one of the block and one of the cell for the same
  // property are one declaration changed where it stands, as are the others one by one; what
  // is left of the block is taken out, what is left of the cell follows.
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    size_t i2 = i, j2 = j;
    while (i2 < n || j2 < m) {
      if (i2 < n && j2 < m && was[i2].key == now[j2].key) break;
      if (j2 >= m || (i2 < n && at(i2 + 1, j2) >= at(i2, j2 + 1))) ++i2;
      else ++j2;
    }
    std::vector<size_t> partner(i2 - i, m);
    std::vector<bool> taken(j2 - j, false);
    for (size_t pass = 0; pass < 2; ++pass)
      for (size_t a = i; a < i2; ++a) {
        if (partner[a - i] < m) continue;
        const CString name = property(was[a], old);
        for (size_t b = j; b < j2; ++b)
          if (!taken[b - j] && (pass == 1 || (!name.IsEmpty() && property(now[b], rule) == name))) {
            partner[a - i] = b;
            taken[b - j] = true;
            break;
          }
      }
    // Where the cell's declarations left over go: after the last of the block's that stays.
    size_t lastKept = i;
    for (size_t a = i; a < i2; ++a)
      if (partner[a - i] < m) lastKept = a + 1;
    auto insertLeftOver = [&] {
      for (size_t b = j; b < j2; ++b) {
        if (taken[b - j]) continue;
        if (lastKept > 0) insert(was[lastKept - 1].to, b, false);
        else insert(was[0].from, b, true);
      }
    };
    if (lastKept == i) insertLeftOver();
    size_t run = i2;  // the first of a run of the block's declarations taken out
    for (size_t a = i; a < i2; ++a) {
      if (partner[a - i] >= m) {
        if (run == i2) run = a;
        continue;
      }
      if (run < a) remove(run, a);
      run = i2;
      const PlacedDeclaration& before = was[a];
      const CString after = rule.Mid(now[partner[a - i]].from, now[partner[a - i]].to - now[partner[a - i]].from);
      const CString name = PropertyOf(after);
      // The same property keeps its name and the blanks after its colon as written.
      if (!name.IsEmpty() && name == property(before, old)) {
        int value = old.Find(u':', before.from) + 1;
        while (value < before.to && IsDeclarationBlank(old[value])) ++value;
        CString newValue = after.Mid(after.Find(u':') + 1);
        newValue.Trim();
        replacements.push_back({value, before.to - value, newValue});
      } else {
        replacements.push_back({before.from, before.to - before.from, after});
      }
      if (a + 1 == lastKept) insertLeftOver();
    }
    if (run < i2) remove(run, i2);
    if (i2 >= n && j2 >= m) break;
    i = i2 + 1;
    j = j2 + 1;
  }
  out = old;
  // Made in the text's order, so put in from the end.
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    out.Delete(r->from, r->length);
    out.Insert(r->from, r->text.GetString());
  }
  return true;
}
