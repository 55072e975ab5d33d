/*
 * Binds the version box to its dialog template; no window exists yet.
 */
#include "foundation/AboutDlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}
