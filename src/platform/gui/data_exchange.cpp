/*
 * Moves integers and check states between a dialog's controls and the caller's fields, toward the
 * controls or back as exchange.saving() says. Saving text that is no integer or is out of range
 * shows a prompt, focuses the edit last named by setFailingEdit and throws DataExchangeFailed, so
 * validateRange should follow the exchangeInteger of its own edit.
 */
#include "platform/gui/data_exchange.h"

#include <charconv>
#include <stdexcept>

#include "platform/gui/dialog.h"
#include "platform/gui/message_box.h"

namespace {

// Both the template and the live dialog must have the control, with the expected kind; otherwise
// logic_error reports a wrong id or kind.
void requireControl(DataExchange& exchange, int id, ControlKind kind) {
    const CDialog& dialog = exchange.dialog();
    const ControlTemplate* control = dialog.controlTemplate(id);
    if (control == nullptr || control->kind != kind || !dialog.hasControl(id)) {
        throw std::logic_error("the dialog has no control " + std::to_string(id) +
                               " of the kind exchanged");
    }
}

}  // namespace

void DataExchange::fail(const std::string& prompt) {
    messageBox(prompt, MessageButtons::ok, MessageIcon::exclamation);
    // Focus moves only if the remembered id names an edit.
    if (const ControlTemplate* control = dialog_.controlTemplate(failingEdit_);
        control != nullptr && control->kind == ControlKind::edit) {
        dialog_.focusEdit(failingEdit_);
    }
    throw DataExchangeFailed{};
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes no plus sign, so one is stripped here; "+-5" is refused rather than read as
    // -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty or blank text, trailing characters or a value beyond int32 all give no value: "12a"
    // and "3000000000" fail, while " -12 " gives -12.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string integerPrompt() {
    return "Please enter an integer.";
}

std::string rangePrompt(const std::string& min, const std::string& max) {
    return "Please enter an integer between " + min + " and " + max + ".";
}

void exchangeInteger(DataExchange& exchange, int editId, std::int32_t& value) {
    requireControl(exchange, editId, ControlKind::edit);
    exchange.setFailingEdit(editId);
    if (!exchange.saving()) {
        exchange.dialog().setControlText(editId, std::to_string(value));
        return;
    }
    const std::optional<std::int32_t> parsed = parseInteger(exchange.dialog().controlText(editId));
    if (!parsed) {
        exchange.fail(integerPrompt());
    }
    value = *parsed;
}

void exchangeCheck(DataExchange& exchange, int checkBoxId, std::int32_t& value) {
    requireControl(exchange, checkBoxId, ControlKind::checkBox);
    if (exchange.saving()) {
        value = exchange.dialog().isChecked(checkBoxId) ? 1 : 0;
    } else {
        exchange.dialog().setChecked(checkBoxId, value != 0);
    }
}

void validateRange(DataExchange& exchange, std::int32_t value, std::int32_t min, std::int32_t max) {
    if (exchange.saving() && (value < min || value > max)) {
        exchange.fail(rangePrompt(std::to_string(min), std::to_string(max)));
    }
}
