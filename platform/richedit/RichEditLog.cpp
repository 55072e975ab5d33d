// The edits of a text, for bringing its copies up to date.
#include "platform/richedit/RichEditLog.h"

#include <algorithm>
#include <atomic>

namespace {

// The last history number given out; any thread may make a text.
std::atomic<std::uint64_t> g_lastHistory{0};

}  // namespace

CRichEditLog::CRichEditLog() { Restart(); }

CRichEditLog::CRichEditLog(const CRichEditLog&) { Restart(); }

CRichEditLog& CRichEditLog::operator=(const CRichEditLog&) {
  Restart();
  return *this;
}

CRichEditLog::CRichEditLog(CRichEditLog&&) noexcept { Restart(); }

CRichEditLog& CRichEditLog::operator=(CRichEditLog&&) noexcept {
  Restart();
  return *this;
}

void CRichEditLog::Restart() {
  m_history = g_lastHistory.fetch_add(1, std::memory_order_relaxed) + 1;
  m_edits = 0;
  m_entries.clear();
}

void CRichEditLog::Record(std::size_t first, std::size_t last, std::size_t count) {
  last = std::clamp(last, first, std::max(first, count));
  // The paragraphs after the edit keep their count from the back through it.
  const std::size_t back = count > last ? count - last : 0;
  ++m_edits;
  // An edit of the same paragraphs as the one before (formats set range by range in one
  // place) joins its entry: the paragraphs left alone after either moment are the same.
  if (!m_entries.empty() && m_entries.back().front == first && m_entries.back().back == back) {
    m_entries.back().edit = m_edits;
    return;
  }
  if (m_entries.size() == kKept) {
    // The two oldest become one covering both: a copy of either moment learns no more than the
    // paragraphs both left alone.
    Entry& second = m_entries[1];
    second.front = std::min(second.front, m_entries[0].front);
    second.back = std::min(second.back, m_entries[0].back);
    m_entries.pop_front();
  }
  m_entries.push_back(Entry{m_edits, first, back});
}

bool CRichEditLog::UntouchedSince(const Mark& mark, std::size_t& front, std::size_t& back) const {
  if (mark.history != m_history || mark.edit > m_edits) return false;
  front = back = static_cast<std::size_t>(-1);
  for (auto it = m_entries.rbegin(); it != m_entries.rend() && it->edit > mark.edit; ++it) {
    front = std::min(front, it->front);
    back = std::min(back, it->back);
  }
  return true;
}
