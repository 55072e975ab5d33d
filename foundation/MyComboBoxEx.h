#pragma once
// CMyComboBoxEx: the editor's extended combo box, with one operation for adding items.
//
// Threads: UI thread only.
#include "platform/mfc/CommonControlWnds.h"

class CMyComboBoxEx : public CComboBoxEx {
 public:
  // Appends an item with the text; with an image index of 0 or more the item also shows that
  // image, with a negative one it has text only. The new item's index, -1 on failure.
  int InsertTextItem(LPCWSTR text, int image);
};
