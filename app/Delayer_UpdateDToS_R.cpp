#include "app/Delayer_UpdateDToS_R.h"

#include "app/MainFrame.h"

// The frame's step catches what goes wrong inside it.
void CDelayer_UpdateDToS_R::Action() {
  if (m_frame) m_frame->SyncDesignToSourcePartial();
}
