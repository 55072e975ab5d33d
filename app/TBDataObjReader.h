#pragma once
// CTBDataObjReader: the reader of the tool bars' drop target, which also knows the button
// format of CTBDataObj.
#include "foundation/DataObjReader.h"

struct TBButtonRecord;

class CTBDataObjReader : public CDataObjReader {
 public:
  CTBDataObjReader();

  BOOL HasToolBarButton();
  // The carried button; its icon only when this process wrote it (null otherwise). FALSE
  // when the format is missing.
  BOOL GetToolBarButton(TBButtonRecord& record);
  // A button dragged inside this process: the button format and this process's id.
  BOOL IsToolBarButtonDrop();

  CLIPFORMAT m_cfToolBarInformation = 0;
};
