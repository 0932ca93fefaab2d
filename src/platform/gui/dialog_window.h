#pragma once

#include <memory>
#include <string>

#include "platform/gui/dialog_units.h"

class CDialog;

// What a toolkit gives a CDialog: the window with its controls, made from the
// dialog's template when it runs. Each toolkit defines makeDialogWindow().
//
// The window calls back into its CDialog: startDialog() once the controls
// exist, controlClicked() for a click on a control, and the OK and cancel
// commands (CDialog::accept(), CDialog::reject()) for Enter, Escape and the
// close box.
class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    // Creates the controls, centres the window over the one that is active
    // (or the screen), runs it modally and returns what end() was given.
    virtual int runModal() = 0;
    virtual void end(int result) = 0;

    // Controls by id; an id without a control is ignored or reads as empty.
    virtual bool hasControl(int id) const = 0;
    virtual void enableControl(int id, bool enabled) = 0;
    virtual bool isControlEnabled(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;
    virtual std::string controlText(int id) const = 0;  // UTF-8
    virtual void setControlText(int id, const std::string& text) = 0;
    // Gives the edit field the focus with all its text selected.
    virtual void focusEdit(int id) = 0;

    virtual DialogBaseUnits baseUnits() const = 0;
};

std::unique_ptr<DialogWindow> makeDialogWindow(CDialog& dialog);
