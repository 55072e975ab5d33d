#pragma once
// CSubGathering: tokens gathered one by one and handed to their array in one piece, so that
// the array is allocated once at its size instead of growing by doubling (a long sheet has
// tens of thousands of values, most with a few sub-tokens). The tokens wait on a stack of
// the thread's own; gatherings nest (a sub-token's own sub-tokens are gathered and handed
// over while it is made, before it joins its parent's gathering).
#include <cstddef>

#include "css/CssSub.h"

class CSubGathering {
 public:
  // Opens a gathering of the owner's tokens.
  explicit CSubGathering(const CMildCss::CAreaDic::CSub* owner);
  CSubGathering(const CSubGathering&) = delete;
  CSubGathering& operator=(const CSubGathering&) = delete;
  // Deletes what was gathered and not handed over (when the parse was left early).
  ~CSubGathering();

  // The innermost open gathering of the thread, nullptr when none is open.
  static CSubGathering* Innermost();
  const CMildCss::CAreaDic::CSub* Owner() const { return m_owner; }

  // Takes the token over.
  void Add(CMildCss::CAreaDic::CSub* token);
  // Appends what was gathered to the array, in order, and closes the gathering.
  void HandOver(CArray<CMildCss::CAreaDic::CSubPtr>& to);

 private:
  void Close();

  const CMildCss::CAreaDic::CSub* m_owner;
  CSubGathering* m_outer;
  std::size_t m_mark;
  bool m_open = true;
};
