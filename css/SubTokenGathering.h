#pragma once
// Tokens gathered while a parse makes them and put into their array at once, in one piece of
// memory of the size they need: added one by one, the token arrays of a long sheet's values
// and blocks were each grown and copied several times (some seventy thousand times for a
// 760 KB sheet).
//
// While a gathering for an array is the innermost one, Add puts tokens for that array aside;
// otherwise it adds them to the array directly. Gatherings nest as the parses do (a value's
// function gathers its arguments while the value gathers its own sub-tokens).
//
// Threads: the tokens put aside and the innermost gathering are the thread's own.
#include <cstddef>

#include "css/MildCss.h"
#include "platform/mfc/Array.h"

class SubTokenGathering {
 public:
  using Tokens = CArray<CMildCss::CAreaDic::CSubPtr>;

  explicit SubTokenGathering(Tokens& into);
  // Appends the tokens put aside for the array.
  ~SubTokenGathering();
  SubTokenGathering(const SubTokenGathering&) = delete;
  SubTokenGathering& operator=(const SubTokenGathering&) = delete;

  // Adds the token to the array, or puts it aside for it.
  static void Add(Tokens& into, CMildCss::CAreaDic::CSub* token);

 private:
  Tokens& m_into;
  Tokens* m_outer;  // the array of the gathering this one is inside, if any
};
