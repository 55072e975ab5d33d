#pragma once
// Printing the source view: the printer and margins chosen for this run of the program, and
// the hidden rich-edit copy of the text that is laid out for the printer, so that printing a
// selection or re-flowing the text at the paper's width leaves the visible window alone.
//
// Threads: UI thread only.
#include "foundation/DataObj.h"
#include "platform/mfc/RichEditCtrl.h"

// The print copy; it has a window only while a job runs.
class CRichSPrint : public CRichEditCtrl {};

// What the print and page-setup dialogs chose last. Nothing is saved in the settings: the
// printer and margins last until the program ends.
struct print_setup {
  CGlobalMem devNames{nullptr, TRUE};  // DEVNAMES of the last chosen printer
  CGlobalMem devMode{nullptr, TRUE};   // DEVMODE of the last chosen printer
  // Page margins in hundredths of a millimetre.
  int left = 2000;
  int top = 2000;
  int right = 2000;
  int bottom = 2000;
};
