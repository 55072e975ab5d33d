#pragma once
// CRichEditLog: which paragraphs a text's edits touched, so that a copy of the text made at an
// earlier edit is brought up to date without comparing every paragraph of a large text: the
// paragraphs before every edit since the copy and those after every edit since are still the
// copy's. Each edit is told as the paragraphs [first, last) of the `count` the text had that
// it replaced or changed (the paragraphs that took their place are known to the text).
//
// Every log is a history of its own, named by a number unique in the process: a copied or
// moved text starts a new history, since the edits of another text are not its own. The log
// keeps a bounded number of entries; older ones are merged, which only makes the untouched
// front and back they give smaller (more is copied), never wrong.
//
// Threads: that of the text holding it; the history numbers come from a counter any thread
// may draw from.
#include <cstddef>
#include <cstdint>
#include <deque>

class CRichEditLog {
 public:
  // The state of a history after some edit: what a copy of the text equals.
  struct Mark {
    std::uint64_t history = 0;  // 0: no history (not a copy)
    std::uint64_t edit = 0;
  };

  CRichEditLog();
  CRichEditLog(const CRichEditLog&);
  CRichEditLog& operator=(const CRichEditLog&);
  CRichEditLog(CRichEditLog&&) noexcept;
  CRichEditLog& operator=(CRichEditLog&&) noexcept;

  // Paragraphs [first, last) of the `count` the text had were edited.
  void Record(std::size_t first, std::size_t last, std::size_t count);
  Mark Now() const { return Mark{m_history, m_edits}; }
  // The number of paragraphs at the front and at the back that no edit after `mark` touched
  // (either may exceed the text's paragraphs when nothing was edited); false when the mark is
  // not of this history.
  bool UntouchedSince(const Mark& mark, std::size_t& front, std::size_t& back) const;

 private:
  // The edits (edit, after the entry before) up to `edit` left `front` paragraphs at the front
  // and `back` at the back alone.
  struct Entry {
    std::uint64_t edit;
    std::size_t front;
    std::size_t back;
  };
  static constexpr std::size_t kKept = 64;

  // Starts a new history with no edits.
  void Restart();

  std::uint64_t m_history = 0;
  std::uint64_t m_edits = 0;
  std::deque<Entry> m_entries;  // oldest first
};
