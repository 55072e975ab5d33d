#include "app/Delayer_UpdateSToD.h"

#include "app/MainFrame.h"
#include "source/RichSView.h"

void CDelayer_UpdateSToD::Action() {
  try {
    if (CRichSView* edit = m_frame ? m_frame->GetSourceEdit() : nullptr) edit->sel_design_view();
  } catch (...) {
    // A selection that cannot be carried over leaves the design view as it was.
  }
}
