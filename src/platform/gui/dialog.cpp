/*
 * Puts a dialog's logic over a toolkit window: control calls pass to the DialogWindow made in the
 * constructor. The window calls startDialog() once the controls exist and controlClicked() on
 * clicks. A handler registered for the id runs first; otherwise idOk and idCancel give the OK and
 * cancel commands. OK saves through exchangeData() and ends the dialog only on success, and each
 * handler and command runs inside runHandler().
 */
#include "platform/gui/dialog.h"

#include <stdexcept>

#include "platform/gui/data_exchange.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/error_report.h"

void runHandler(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataExchangeFailed&) {
        // The user has seen the prompt already.
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportError(std::runtime_error("an error of unknown kind"));
    }
}

CDialog::CDialog(const DialogTemplate& dialogTemplate)
    : template_(dialogTemplate), window_(makeDialogWindow(*this)) {}

CDialog::~CDialog() = default;

int CDialog::runModal() {
    return window_->runModal();
}

void CDialog::endDialog(int result) {
    window_->end(result);
}

bool CDialog::startDialog() {
    bool focusFirst = true;
    // focusFirst stays true when initDialog() throws, so the first tab stop still gets the focus.
    runHandler([&] { focusFirst = initDialog(); });
    return focusFirst;
}

const ControlTemplate* CDialog::controlTemplate(int id) const {
    for (const ControlTemplate& control : template_.controls) {
        // A line with noControlId never matches, even when asked for by that id.
        if (control.id == id && id != noControlId) {
            return &control;
        }
    }
    return nullptr;
}

DialogBaseUnits CDialog::baseUnits() const {
    return window_->baseUnits();
}

bool CDialog::hasControl(int id) const {
    return window_->hasControl(id);
}

void CDialog::enableControl(int id, bool enabled) {
    window_->enableControl(id, enabled);
}

bool CDialog::isControlEnabled(int id) const {
    return window_->isControlEnabled(id);
}

void CDialog::setChecked(int id, bool checked) {
    window_->setChecked(id, checked);
}

bool CDialog::isChecked(int id) const {
    return window_->isChecked(id);
}

std::string CDialog::controlText(int id) const {
    return window_->controlText(id);
}

void CDialog::setControlText(int id, const std::string& text) {
    window_->setControlText(id, text);
}

void CDialog::focusEdit(int id) {
    window_->focusEdit(id);
}

void CDialog::selectRadioButton(int first, int last, int selected) {
    // Checking the selected button first lets an exclusive group drop the others itself; the
    // second pass then clears the rest.
    for (int id = first; id <= last; ++id) {
        if (id == selected) {
            setChecked(id, true);
        }
    }
    for (int id = first; id <= last; ++id) {
        if (id != selected) {
            setChecked(id, false);
        }
    }
}

bool CDialog::updateData(bool saving) {
    DataExchange exchange(*this, saving);
    try {
        exchangeData(exchange);
        return true;
    } catch (const DataExchangeFailed&) {
        return false;
    }
}

bool CDialog::initDialog() {
    updateData(false);
    return true;
}

void CDialog::exchangeData(DataExchange&) {}

void CDialog::onOk() {
    if (updateData(true)) {
        endDialog(idOk);
    }
}

void CDialog::onCancel() {
    endDialog(idCancel);
}

void CDialog::accept() {
    runHandler([this] { onOk(); });
}

void CDialog::reject() {
    runHandler([this] { onCancel(); });
}

void CDialog::onClicked(int id, std::function<void()> handler) {
    // Registering an id again replaces its handler.
    handlers_[id] = std::move(handler);
}

void CDialog::controlClicked(int id) {
    // A registered handler wins even for idOk or idCancel and replaces the built-in command; any
    // other id without a handler does nothing.
    if (const auto found = handlers_.find(id); found != handlers_.end()) {
        runHandler(found->second);
    } else if (id == idOk) {
        accept();
    } else if (id == idCancel) {
        reject();
    }
}
