/*
 * Sets up a dialog from the template that IDD names.
 */
#include "app/AboutDlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}
