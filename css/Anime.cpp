/*
 * Gives access to a keyframe block's last declaration and lists the rules' names.
 */
#include "css/Anime.h"

#include "text/StrArray.h"

// The pointer leads into the array's own storage, so adding a declaration can make it stale.
CAnime::sattr* CAnime::frame::GetLastAttr() {
  return IsEmpty() ? nullptr : &ElementAt(GetSize() - 1);
}

void CAnime::FrameA::ExportNames(CStrArray& out) const {
  for (const Frames& rule : *this) out.Add(rule.name);
}
