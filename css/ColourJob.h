#pragma once
// What the CSS parser's outputs need of a colouring job: its styled-range list.
#include "css/PasteAttrList.h"

class IColourJob {
 public:
  virtual ~IColourJob() = default;
  // The job's styled-range list; null when the job has none.
  virtual IPasteAttrList* GetPasteAttrs() = 0;
};
