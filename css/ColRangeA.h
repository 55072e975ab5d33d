#pragma once
// The colour marks of a parse: every coloured range (first, last, class code) is held as a
// start mark and an end mark in one array kept in ascending order of location, marks at one
// location staying in the order they were added.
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
  void AddRange(int first, int last, int code);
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

  // The first mark appended since BeginCollecting, or -1 when not collecting.
  INT_PTR m_collectedFrom = -1;
};

// The class name of a colour class code ("" for codes without one, 0 included).
LPCWSTR ColourCodeToClassName(int code);
