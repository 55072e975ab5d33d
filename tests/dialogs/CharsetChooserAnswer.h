// The charset chooser answered as the user would: the row named `pick` and OK, or Cancel when
// no row has that name (or nothing is picked). True when a row was picked.
#pragma once

#include "dialogs/CharsetSelector.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"

inline bool AnswerCharsetChooser(CCharsetSelector& chooser, const char16_t* pick) {
  int row = -1;
  for (int i = 0; pick && i < chooser.m_list.GetItemCount() && row < 0; ++i)
    if (chooser.m_list.GetItemText(i, CCharsetSelector::kNameColumn) == CString(pick)) row = i;
  if (row < 0) {
    chooser.SendMessage(WM_COMMAND, IDCANCEL);
    return false;
  }
  chooser.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  chooser.m_list.SendMessage(LVM_SETSELECTIONMARK, 0, row);
  chooser.SendMessage(WM_COMMAND, IDOK);
  return true;
}
