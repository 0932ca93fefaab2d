#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_units.h"

class DataExchange;
class DialogWindow;

// A modal dialog built from a dialog template, drawn by the toolkit the build
// chose (DialogWindow).
//
// runModal() creates the controls, calls initDialog(), centres the dialog over
// the window that is active (or the screen) and runs it until it ends. Clicks
// on controls go to the handlers registered with onClicked() by control id;
// an exception that escapes a handler is shown in the general error report and
// the dialog goes on.
//
// Keys: no push button is a default button. Enter presses the push button that
// has the focus; anywhere else it gives the OK command. Escape and the close
// box give the cancel command. The OK command (control 1 too) runs the data
// exchange in the save direction and ends the dialog only if it succeeds; the
// cancel command (control 2 too) ends it at once.
class CDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Returns idOk or idCancel, or whatever endDialog() was given.
    int runModal();
    void endDialog(int result);

    // Saving takes the controls into the fields and checks them; loading shows
    // the fields. Returns false when a check failed (the user has been told).
    bool updateData(bool saving = true);

    const DialogTemplate& dialogTemplate() const { return template_; }
    // The template's line for this id, or null.
    const ControlTemplate* controlTemplate(int id) const;
    DialogBaseUnits baseUnits() const;

    // Controls by id. Before runModal() there are none: setters do nothing
    // and getters read false or empty.
    bool hasControl(int id) const;
    void enableControl(int id, bool enabled);
    bool isControlEnabled(int id) const;
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    std::string controlText(int id) const;
    void setControlText(int id, const std::string& text);
    void focusEdit(int id);
    // Selects `selected` among the radio buttons first..last, without a click.
    void selectRadioButton(int first, int last, int selected);

    // The OK and cancel commands, for whoever gives them.
    void accept();
    void reject();

    // For the toolkit's window: runs initDialog() once the controls exist and
    // returns whether the focus goes to the first tab stop; and a click on a
    // control.
    bool startDialog();
    void controlClicked(int id);
    DialogWindow& window() const { return *window_; }

protected:
    // Runs once the controls exist: the base loads the fields into them.
    // Returning true lets the platform put the focus on the first tab stop.
    virtual bool initDialog();
    virtual void exchangeData(DataExchange& exchange);
    virtual void onOk();
    virtual void onCancel();

    void onClicked(int id, std::function<void()> handler);

private:
    const DialogTemplate& template_;
    std::unique_ptr<DialogWindow> window_;
    std::map<int, std::function<void()>> handlers_;
};

// Runs `action` as a command handler runs: an exception that escapes it is
// shown in the general error report.
void runHandler(const std::function<void()>& action);
