#pragma once
// One child entry of a widget area. The array that holds the entries (CMyAreaA) deletes the
// area of an owned entry when the entry goes.
#include "platform/base/Types.h"

class CMyArea;

struct CMyAreaPtr {
  CMyArea* area = nullptr;
  BOOL owned = TRUE;
};
