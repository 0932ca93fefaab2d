/*
 * Writes an extended Win32 dialog template, a header followed by one item per control, as 16-bit
 * words, and works out each control's Win32 style from its kind and flags in the table.
 * TemplateWriter appends words, range-checked signed coordinates, NUL-ended UTF-16 strings,
 * ordinals and alignment padding; buildDialogTemplate calls it in the order the format sets.
 * controlStyleBits is also used by the dialog window, so its grouping of radio buttons reads the
 * same bits the template holds.
 */
#include "platform/gui/win32/in_memory_template.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/gui/dialog_template.h"
#include "platform/win32/wide_text.h"

namespace {

// The predefined window classes, named by their ordinals.
constexpr std::uint16_t buttonClass = 0x0080;
constexpr std::uint16_t editClass = 0x0081;
constexpr std::uint16_t staticClass = 0x0082;

class TemplateWriter {
public:
    void word(std::uint16_t value) { words_.push_back(value); }
    void doubleWord(std::uint32_t value) {
        // The low word comes first, as the template is little-endian.
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void coordinate(int value) {
        // Coordinates are signed 16-bit: 40000 throws rather than wrapping to -25536.
        if (value < -32768 || value > 32767) {
            throw std::logic_error("a dialog coordinate beyond 16 bits");
        }
        word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    void text(const char* utf8) {
        // A null string is written as its ending NUL alone.
        for (const wchar_t c : widen(utf8 != nullptr ? utf8 : "")) {
            word(static_cast<std::uint16_t>(c));
        }
        word(0);
    }
    void ordinal(std::uint16_t value) {
        // 0xFFFF marks that an ordinal follows instead of a string.
        word(0xFFFF);
        word(value);
    }
    // Every item starts on a 32-bit boundary.
    void alignToDoubleWord() {
        // The template starts at word 0, so an odd count of words means the next item would start
        // off a 32-bit boundary; one padding word fixes that.
        if (words_.size() % 2 != 0) {
            word(0);
        }
    }
    // Moves the words out, leaving the writer empty.
    std::vector<std::uint16_t> take() { return std::move(words_); }

private:
    std::vector<std::uint16_t> words_;
};

bool has(const ControlTemplate& control, unsigned style) {
    return (control.style & style) != 0;
}

std::uint16_t classOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::edit:
            return editClass;
        case ControlKind::staticText:
            return staticClass;
        default:
            // The button kinds, group boxes included, use the button class.
            return buttonClass;
    }
}

}  // namespace

std::uint32_t controlStyleBits(const DialogTemplate& dialogTemplate, std::size_t index) {
    const ControlTemplate& control = dialogTemplate.controls[index];
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (has(control, controlStyle::tabStop)) {
        style |= WS_TABSTOP;
    }
    const bool afterRadioButtons =
        index > 0 && dialogTemplate.controls[index - 1].kind == ControlKind::radioButton &&
        control.kind != ControlKind::radioButton;
    if (has(control, controlStyle::group) || afterRadioButtons) {
        style |= WS_GROUP;
    }
    switch (control.kind) {
        case ControlKind::pushButton:
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::defaultPushButton:
            style |= BS_DEFPUSHBUTTON;
            break;
        case ControlKind::checkBox:
            style |= BS_AUTOCHECKBOX;
            break;
        case ControlKind::radioButton:
            style |= BS_AUTORADIOBUTTON;
            break;
        case ControlKind::groupBox:
            style |= BS_GROUPBOX;
            break;
        case ControlKind::edit:
            style |= ES_LEFT;
            if (has(control, controlStyle::border)) {
                style |= WS_BORDER;
            }
            if (has(control, controlStyle::autoHScroll)) {
                style |= ES_AUTOHSCROLL;
            }
            if (has(control, controlStyle::digitsOnly)) {
                style |= ES_NUMBER;
            }
            break;
        case ControlKind::staticText:
            style |=
                SS_NOPREFIX | (has(control, controlStyle::wordWrap) ? SS_LEFT : SS_LEFTNOWORDWRAP);
            break;
    }
    return style;
}

std::vector<std::uint16_t> buildDialogTemplate(const DialogTemplate& dialogTemplate) {
    TemplateWriter out;
    out.word(1);        // version
    out.word(0xFFFF);   // the extended form
    out.doubleWord(0);  // help id
    out.doubleWord(0);  // extended style
    out.doubleWord(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    // The control count has to fit in one word.
    if (dialogTemplate.controls.size() > 0xFFFF) {
        throw std::logic_error("too many controls for one dialog template");
    }
    out.word(static_cast<std::uint16_t>(dialogTemplate.controls.size()));
    out.coordinate(0);  // placed when it opens
    out.coordinate(0);
    out.coordinate(dialogTemplate.width);
    out.coordinate(dialogTemplate.height);
    out.word(0);  // no menu
    out.word(0);  // the dialog class
    out.text(dialogTemplate.caption);
    // These font fields are present because the style carries DS_SETFONT.
    out.word(static_cast<std::uint16_t>(dialogTemplate.pointSize));
    out.word(FW_NORMAL);
    // The low byte is the italic flag, zero here; the high byte is the character set.
    out.word(DEFAULT_CHARSET << 8);  // not italic; the character set
    out.text(dialogTemplate.fontName);

    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[i];
        out.alignToDoubleWord();
        out.doubleWord(0);  // help id
        out.doubleWord(0);  // extended style
        out.doubleWord(controlStyleBits(dialogTemplate, i));
        out.coordinate(control.x);
        out.coordinate(control.y);
        out.coordinate(control.width);
        out.coordinate(control.height);
        out.doubleWord(static_cast<std::uint32_t>(control.id));
        out.ordinal(classOf(control.kind));
        // An edit's text from the table is never written, so every edit starts empty.
        out.text(control.kind == ControlKind::edit ? "" : control.text);
        // A creation-data size of zero ends the item.
        out.word(0);  // no creation data
    }
    return out.take();
}
