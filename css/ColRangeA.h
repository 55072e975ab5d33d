#pragma once
// The colour marks of a parse: every coloured range (first, last, class code) is held as a
// start mark and an end mark in one array kept in ascending order of location, marks at one
// location staying in the order they were added.
#include <cstddef>

#include "css/CssSel.h"
#include "css/MildCss.h"
#include "platform/mfc/Array.h"
#include "text/CssClassCode.h"

struct CMildCss::CAreaDic::c_range {
  int loc = -1;   // the range's first index for a start mark, its last index for an end mark
  int loc2 = -1;  // the other end of the range
  int m_bStart = 0;
  int type = 0;   // CssClassCode

  // The mark at the other end of the same range.
  c_range Opposite() const { return c_range{loc2, loc, m_bStart ? 0 : 1, type}; }
};

class CMildCss::CAreaDic::ColRangeA : public CArray<CMildCss::CAreaDic::c_range> {
 public:
  // Adds the start and the end mark of [first, last]; nothing when last < first.
  void AddRange(int first, int last, int code) {
    if (last < first) return;
    if (m_collectedFrom < 0) {
      AddRangeInOrder(first, last, code);
      return;
    }
    Append(c_range{first, last, 1, code});
    Append(c_range{last, first, 0, code});
  }
  // Adds the marks of [first, last] and those `inside` adds, leaving the same order as
  // AddRange followed by `inside`. While collecting, the end mark is put after the marks
  // inside that lie before it, so that marks nested in order come in order and the
  // collection's end has nothing to move.
  template <typename Inside>
  void AddAround(int first, int last, int code, Inside inside) {
    if (m_collectedFrom < 0 || last < first) {
      AddRange(first, last, code);
      inside();
      return;
    }
    Append(c_range{first, last, 1, code});
    const std::size_t from = m_data.size();
    const INT_PTR disorders = m_disorders;
    inside();
    // The marks inside are in order when none came before a mark at a later location: then
    // all at the end mark's location or beyond are the last ones, and it goes before them,
    // as it came before them. Otherwise it goes where it came, after the start mark.
    const bool inOrder = disorders == m_disorders;
    const c_range endMark{last, first, 0, code};
    m_data.push_back(endMark);
    std::size_t at = m_data.size() - 1;
    for (; at > from && (!inOrder || m_data[at - 1].loc >= last); --at) m_data[at] = m_data[at - 1];
    m_data[at] = endMark;
  }
  void AddRange(const context::range& r) { AddRange(r.start, r.end, r.code); }
  void InsertAll(const ColRangeA& other);
  void Shift(int delta);
  void dump_to_log() const {}

  // Between the two, marks are appended and put in order once at the end, with the same
  // result as inserting each in order; the array is not in order until the end. Answers
  // whether this call began the collection (nested calls leave it to the outer one).
  bool BeginCollecting();
  void EndCollecting();
  // Room for that many more marks, so that a long collection grows its array once.
  void Reserve(INT_PTR more) { m_data.reserve(m_data.size() + static_cast<std::size_t>(more)); }

 private:
  void InsertSorted(const c_range& mark);
  void AddRangeInOrder(int first, int last, int code);
  // While collecting: appends the mark, counting it when it lies before the last one. Every
  // mark of a sheet comes through here, and the compiler left it a call of its own.
  [[gnu::always_inline]] void Append(const c_range& mark) {
    if (!m_data.empty() && m_data.back().loc > mark.loc) ++m_disorders;
    m_data.push_back(mark);
  }

  // The first mark appended since BeginCollecting, or -1 when not collecting.
  INT_PTR m_collectedFrom = -1;
  // How many marks were appended before a mark at a later location since BeginCollecting.
  INT_PTR m_disorders = 0;
};

// The class name of a colour class code ("" for codes without one, 0 included).
LPCWSTR ColourCodeToClassName(int code);
