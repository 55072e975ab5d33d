#include "css/SubTokenGathering.h"

#include <memory>
#include <vector>

#include "css/CssSub.h"

namespace {

// The tokens put aside by this thread's gatherings, one array for each depth of nesting; an
// array keeps its room for the next gathering at its depth.
thread_local std::vector<std::unique_ptr<SubTokenGathering::Tokens>> t_aside;
// How many of this thread's gatherings are under way, and the innermost one's array.
thread_local std::size_t t_depth = 0;
thread_local SubTokenGathering::Tokens* t_innermost = nullptr;

}  // namespace

SubTokenGathering::SubTokenGathering(Tokens& into) : m_into(into), m_outer(t_innermost) {
  if (t_aside.size() == t_depth) t_aside.push_back(std::make_unique<Tokens>());
  ++t_depth;
  t_innermost = &into;
}

SubTokenGathering::~SubTokenGathering() {
  --t_depth;
  Tokens& aside = *t_aside[t_depth];
  // Copying a token's pointer hands its ownership to the copy; what stays behind owns nothing.
  if (!aside.IsEmpty()) m_into.Append(aside);
  aside.RemoveAll();
  t_innermost = m_outer;
}

void SubTokenGathering::Add(Tokens& into, CMildCss::CAreaDic::CSub* token) {
  const CMildCss::CAreaDic::CSubPtr owner(token);
  if (&into == t_innermost)
    t_aside[t_depth - 1]->Add(owner);
  else
    into.Add(owner);
}
