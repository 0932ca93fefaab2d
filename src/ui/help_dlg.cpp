/*
 * Builds the help dialog from its shared constant layout, helpDialogTemplate.
 */
#include "ui/help_dlg.h"

#include "ui/help_dialog_template.h"

CHelpDlg::CHelpDlg() : CDialog(helpDialogTemplate) {}
