/*
 * Declares the help dialog's constant layout for CHelpDlg to build from.
 */
#pragma once

#include "platform/gui/dialog_template.h"

extern const DialogTemplate helpDialogTemplate;
