#pragma once
// CAnime: the @keyframes rules of a style sheet as plain data, copied by value: each rule
// with its name, its keyframe blocks with their selectors, and each block's declarations.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CStrArray;

class CAnime {
 public:
  // One declaration of a keyframe block.
  struct sattr {
    CString name;
    CString value;
  };

  // One keyframe block: its declarations in text order and its selector («from», «50%»).
  class frame : public CArray<sattr> {
   public:
    // The last declaration, to receive the value that follows a property name; null when
    // the block has none.
    sattr* GetLastAttr();
    CString selector;
  };

  // One @keyframes rule: its blocks in text order and its name.
  class Frames : public CArray<frame> {
   public:
    CString name;
  };

  // The @keyframes rules of a sheet in text order.
  class FrameA : public CArray<Frames> {
   public:
    void ExportNames(CStrArray& out) const;
  };
};
