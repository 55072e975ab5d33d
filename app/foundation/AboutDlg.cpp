/*
 * Constructs the dialog by passing its IDD to CDialog, adding no further set-up.
 */
#include "app/foundation/AboutDlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}
