#include "source/ETreeNodeText.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Every name ever asked for, never removed, so their addresses hold for the process's life.
// The names are the analysers' colour classes: a few dozen.
// Threads: the tree is built on the UI thread and tests build ranges on others; the lock
// guards the table, and each thread remembers the names it asked for last.
class CClassNames {
 public:
  static const CString* Find(std::u16string_view name) {
    thread_local const CString* recent[8] = {};
    thread_local unsigned next = 0;
    for (const CString* r : recent)
      if (r && r->str() == name) return r;
    const CString* found = Table().Intern(name);
    recent[next++ % 8] = found;
    return found;
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
  };
  static CClassNames& Table() {
    static CClassNames* table = new CClassNames;  // outlives every range, static ones included
    return *table;
  }
  const CString* Intern(std::u16string_view name) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_names.find(name);
    if (found == m_names.end()) found = m_names.emplace(std::u16string(name), CString(std::u16string(name))).first;
    return &found->second;
  }

  std::mutex m_lock;
  std::unordered_map<std::u16string, CString, Hash, std::equal_to<>> m_names;
};

}  // namespace

CColourClassName::CColourClassName(LPCWSTR name) : m_name(CClassNames::Find(name ? std::u16string_view(name) : std::u16string_view())) {}

const CString& CColourClassName::Empty() {
  static const CString* empty = new CString;
  return *empty;
}

void CETreeNodeText::SetText(LPCWSTR text, LPCWSTR tag) {
  m_text = text;
  m_tag = tag;
  m_ranges.clear();
}

void CETreeNodeText::AddWholeText(LPCWSTR text, LPCWSTR tag) {
  SetText(text, tag);
  static const CColourClassName content(u"cont");
  AddEntry(0, m_text.GetLength(), content);
}

void CETreeNodeText::Reset() {
  m_text.Empty();
  m_tag.Empty();
  m_ranges.clear();
}

void CETreeNodeText::TakeFrom(CETreeNodeText& source) {
  m_text = source.m_text;
  m_tag = source.m_tag;
  m_ranges = std::move(source.m_ranges);
  source.m_ranges.clear();
}

void CETreeNodeText::AddEntry(int start, int end, LPCWSTR className) { AddEntry(start, end, CColourClassName(className)); }

void CETreeNodeText::AddEntry(int start, int end, const CColourClassName& className) {
  if (start < 0) start = 0;
  if (end > m_text.GetLength()) end = m_text.GetLength();
  if (end <= start) return;
  m_ranges.push_back(CRange{start, end, className});
}
