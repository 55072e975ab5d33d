// Searches of a selector's stretch of text, answered from tables made in one pass backwards.
#include "css/SelectorSearch.h"

#include <algorithm>
#include <vector>

namespace {

// The answers to one kind of search over [base, last] of one text: next[i - base] is the
// answer for a search from i.
struct SearchTable {
  const CHtmlStr* text = nullptr;
  int base = 0;
  int last = -1;
  std::vector<int> next;

  bool Covers(const CHtmlStr* t, int from, int to) const {
    return t == text && to == last && from >= base && !next.empty();
  }
};

// What the searches found while the outermost Scope lives. Each thread parses its own
// selectors and keeps its own tables.
struct KeptSearches {
  int depth = 0;
  SearchTable close;
  SearchTable equals;
  SearchTable bracket;
};
thread_local KeptSearches t_keptSearches;

// Tables this long or longer are given back when the outermost scope ends, so that one huge
// bad sheet leaves no megabytes behind on the thread.
constexpr std::size_t kKeptSearchCapacity = 4096;

void DropTable(SearchTable& table) {
  table.text = nullptr;
  table.next.clear();
  if (table.next.capacity() >= kKeptSearchCapacity) std::vector<int>().swap(table.next);
}

// from and last clamped to the text; false when nothing is left to search.
bool ClampToText(const CHtmlStr* text, int& from, int& last) {
  if (!text) return false;
  from = std::max(from, 0);
  last = std::min(last, text->GetLength() - 1);
  return from <= last;
}

void MakeCloseTable(SearchTable& table, const CHtmlStr* text, int from, int last) {
  const CString& s = text->GetText();
  table.text = text;
  table.base = from;
  table.last = last;
  table.next.resize(static_cast<std::size_t>(last - from + 1));
  int found = -1;
  for (int i = last; i >= from; --i) {
    if (s[i] == u')') found = i;
    table.next[i - from] = found;
  }
}

// A search from i starts outside quotes; after a quote it goes on inside it until the same
// quote closes it. So the answer from i outside quotes follows from the answers from i + 1
// in each of the three states, and one pass backwards keeping those three gives them all.
void MakePlainTable(SearchTable& table, const CHtmlStr* text, WCHAR sought, int from, int last) {
  const CString& s = text->GetText();
  table.text = text;
  table.base = from;
  table.last = last;
  table.next.resize(static_cast<std::size_t>(last - from + 1));
  int plain = -1, inDouble = -1, inSingle = -1;  // the answers from i + 1
  for (int i = last; i >= from; --i) {
    const WCHAR c = s[i];
    int nextPlain;
    if (c == u'"')
      nextPlain = inDouble;
    else if (c == u'\'')
      nextPlain = inSingle;
    else if (c == sought)
      nextPlain = i;
    else
      nextPlain = plain;
    if (c == u'"') inDouble = plain;
    if (c == u'\'') inSingle = plain;
    plain = nextPlain;
    table.next[i - from] = plain;
  }
}

int ScanOutsideQuotes(const CString& s, WCHAR sought, int from, int last) {
  WCHAR quote = 0;
  for (int i = from; i <= last; ++i) {
    const WCHAR c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == sought) {
      return i;
    }
  }
  return -1;
}

}  // namespace

SelectorSearch::Scope::Scope() { ++t_keptSearches.depth; }

SelectorSearch::Scope::~Scope() {
  if (--t_keptSearches.depth > 0) return;
  DropTable(t_keptSearches.close);
  DropTable(t_keptSearches.equals);
  DropTable(t_keptSearches.bracket);
}

int SelectorSearch::NextClose(const CHtmlStr* text, int from, int last) {
  if (!ClampToText(text, from, last)) return -1;
  if (t_keptSearches.depth == 0) {
    const CString& s = text->GetText();
    for (int i = from; i <= last; ++i)
      if (s[i] == u')') return i;
    return -1;
  }
  SearchTable& table = t_keptSearches.close;
  if (!table.Covers(text, from, last)) MakeCloseTable(table, text, from, last);
  return table.next[from - table.base];
}

int SelectorSearch::NextPlain(const CHtmlStr* text, WCHAR sought, int from, int last) {
  if (!ClampToText(text, from, last)) return -1;
  SearchTable* table = sought == u'=' ? &t_keptSearches.equals : sought == u']' ? &t_keptSearches.bracket : nullptr;
  if (t_keptSearches.depth == 0 || !table) return ScanOutsideQuotes(text->GetText(), sought, from, last);
  if (!table->Covers(text, from, last)) MakePlainTable(*table, text, sought, from, last);
  return table->next[from - table->base];
}
