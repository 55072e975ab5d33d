/*
 * Appends by passing index -1; null text becomes an empty string, and a negative image leaves
 * CBEIF_IMAGE unset.
 */
#include "foundation/MyComboBoxEx.h"

#include "platform/win/CommCtrl.h"

int CMyComboBoxEx::InsertTextItem(LPCWSTR text, int image) {
  COMBOBOXEXITEMW item{};
  item.mask = CBEIF_TEXT;
  item.iItem = -1;
  item.pszText = const_cast<LPWSTR>(text ? text : u"");
  if (image >= 0) {
    item.mask |= CBEIF_IMAGE;
    item.iImage = image;
  }
  return InsertItem(&item);
}
