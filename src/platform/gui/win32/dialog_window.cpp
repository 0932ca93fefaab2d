/*
 * Runs a CDialog as a Win32 modal dialog made from a template built in memory, and links its
 * control operations and clicks to the CDialog. runModal builds the template, picks the owner and
 * blocks in DialogBoxIndirectParamW; the static procedure finds the instance through DWLP_USER and
 * passes messages to handle, which sets radio tab stops, focus and placement when the dialog opens
 * and passes clicks on to the CDialog. A shared list of running dialogs lets modalOwnerWindow give
 * nested dialogs and message boxes the innermost one as owner. Before the window exists and after
 * it is gone, the control accessors do nothing and return empty answers.
 */
#include "platform/gui/dialog_window.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/win32/in_memory_template.h"
#include "platform/gui/win32/modal_owner.h"
#include "platform/win32/wide_text.h"

namespace {

// Our dialogs that are running, innermost last.
std::vector<HWND> runningDialogs;

bool isRadioButton(HWND control) {
    // BS_TYPEMASK isolates the button type, so bits such as WS_GROUP or WS_TABSTOP do not disturb
    // the test.
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
}

void setTabStop(HWND control, bool stop) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // Only WS_TABSTOP changes; the rest of the style is kept.
    SetWindowLongPtrW(control, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

// Puts the window's centre on the owner's centre, or on the centre of the
// work area of the monitor it is on, and keeps it on that monitor.
void centre(HWND window, HWND owner) {
    RECT own{};
    GetWindowRect(window, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // MONITOR_DEFAULTTOPRIMARY yields a monitor even for a window that lies off every screen.
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    RECT area = monitor.rcWork;
    // A hidden or minimised owner has no useful rectangle, so the work area is used instead.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    }
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG left = (area.left + area.right) / 2 - width / 2;
    LONG top = (area.top + area.bottom) / 2 - height / 2;
    const RECT& work = monitor.rcWork;
    // Clamping into the work area: with a work area of 0 to 1920, a width of 400 and an owner
    // centred at 1900, left is 1700 and becomes 1520. A dialog wider than the work area gets its
    // left edge on the work area's left edge, because max is applied last.
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A CDialog's window: the dialog manager runs it from a template built in
// memory, and its messages go to the CDialog.
class Win32DialogWindow : public DialogWindow {
public:
    explicit Win32DialogWindow(CDialog& dialog) : dialog_(dialog) {}

    int runModal() override;
    // EndDialog sets the value that DialogBoxIndirectParamW returns in runModal.
    void end(int result) override {
        if (window_ != nullptr) {
            EndDialog(window_, result);
        }
    }

    bool hasControl(int id) const override { return control(id) != nullptr; }
    void enableControl(int id, bool enabled) override {
        if (HWND item = control(id)) {
            // Disabling the control with the focus would leave the dialog
            // with none, deaf to Tab, Enter and Escape: the focus moves on to
            // the next tab stop first.
            if (!enabled && GetFocus() == item) {
                SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
            }
            EnableWindow(item, enabled ? TRUE : FALSE);
        }
    }
    bool isControlEnabled(int id) const override {
        HWND item = control(id);
        return item != nullptr && IsWindowEnabled(item);
    }
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override {
        HWND item = control(id);
        return item != nullptr &&
               SendMessageW(item, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
    }
    std::string controlText(int id) const override;
    void setControlText(int id, const std::string& text) override {
        if (HWND item = control(id)) {
            SetWindowTextW(item, widen(text).c_str());
        }
    }
    void focusEdit(int id) override {
        if (HWND item = control(id)) {
            // The dialog manager selects an edit field's text as it focuses it.
            SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
            SendMessageW(item, EM_SETSEL, 0, -1);
        }
    }
    DialogBaseUnits baseUnits() const override {
        // A rectangle of 4 by 8 dialog units maps to the font's average character width and height
        // in pixels, e.g. 7 and 16.
        RECT units{0, 0, 4, 8};
        if (window_ == nullptr || !MapDialogRect(window_, &units)) {
            // Before the window exists, or when the mapping fails, the units are zero.
            return {};
        }
        return {units.right, units.bottom};
    }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND control(int id) const { return window_ != nullptr ? GetDlgItem(window_, id) : nullptr; }
    void updateRadioTabStops(int id);
    void focusFirstTabStop();

    CDialog& dialog_;
    HWND window_ = nullptr;
    HWND owner_ = nullptr;
};

int Win32DialogWindow::runModal() {
    // The template only has to live through the call, because the dialog manager reads it while it
    // creates the dialog.
    const std::vector<std::uint16_t> memory = buildDialogTemplate(dialog_.dialogTemplate());
    // Kept so that WM_INITDIALOG can centre the dialog on the owner.
    owner_ = modalOwnerWindow();
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), owner_,
        &Win32DialogWindow::procedure, reinterpret_cast<LPARAM>(this));
    // The window is destroyed by now, so the control accessors fall back to their empty answers.
    window_ = nullptr;
    // DialogBoxIndirectParamW returns -1 when the dialog cannot be created.
    if (result == -1) {
        throw std::runtime_error("the dialog could not be created (Windows error " +
                                 std::to_string(GetLastError()) + ")");
    }
    return static_cast<int>(result);
}

INT_PTR CALLBACK Win32DialogWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    Win32DialogWindow* self = nullptr;
    // WM_INITDIALOG carries the pointer passed to DialogBoxIndirectParamW; storing it in DWLP_USER
    // lets later messages find the instance. Messages that come before it, such as WM_SETFONT,
    // find no pointer and go to the default handling.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Win32DialogWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
    } else {
        self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    if (self == nullptr) {
        return FALSE;
    }
    // No exception may cross the dialog manager; the handlers report their
    // own, so only a failure to report one could arrive here.
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR Win32DialogWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Pushed here and erased on WM_DESTROY, so the list holds the dialogs that are open,
            // innermost last.
            runningDialogs.push_back(window_);
            // Each radio group gets its tab stop before startDialog runs, so focusFirstTabStop
            // sees only the chosen button of each group.
            for (const ControlTemplate& item : dialog_.dialogTemplate().controls) {
                if (item.kind == ControlKind::radioButton) {
                    updateRadioTabStops(item.id);
                }
            }
            // The first enabled tab stop is focused only when startDialog returns true; otherwise
            // the focus stays where startDialog left it.
            if (dialog_.startDialog()) {
                focusFirstTabStop();
            }
            centre(window_, owner_);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const UINT code = HIWORD(wParam);
            // Only clicks reach the CDialog; other notifications, such as EN_CHANGE from edits,
            // are not handled.
            if (code != BN_CLICKED) {
                return FALSE;
            }
            HWND from = reinterpret_cast<HWND>(lParam);
            // An automatic radio button is already checked by the time its click arrives, so the
            // group's tab stop moves to it.
            if (from != nullptr && isRadioButton(from)) {
                updateRadioTabStops(id);
            }
            // IDOK and IDCANCEL come from Enter, Escape and the close box
            // without a control of that id.
            dialog_.controlClicked(id);
            return TRUE;
        }
        case WM_DESTROY:
            // std::erase removes the window wherever it sits in the list.
            std::erase(runningDialogs, window_);
            return FALSE;
        default:
            return FALSE;
    }
}

void Win32DialogWindow::setChecked(int id, bool checked) {
    if (HWND item = control(id)) {
        SendMessageW(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (isRadioButton(item)) {
            updateRadioTabStops(id);
        }
    }
}

std::string Win32DialogWindow::controlText(int id) const {
    HWND item = control(id);
    if (item == nullptr) {
        return {};
    }
    // The +1 leaves room for the NUL that GetWindowTextW writes; the string is then cut to the
    // count actually copied, which may be shorter than the length given.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

// Within a group of radio buttons, Tab stops at the chosen one (at the first
// when none is chosen), as a click on an automatic radio button leaves it.
void Win32DialogWindow::updateRadioTabStops(int id) {
    const DialogTemplate& table = dialog_.dialogTemplate();
    std::size_t index = 0;
    // Searches the table in order for the id; an id that is not in the table changes nothing.
    while (index < table.controls.size() && table.controls[index].id != id) {
        ++index;
    }
    if (index == table.controls.size()) {
        return;
    }
    std::size_t first = index;
    // A group runs from the nearest control at or before this one with WS_GROUP up to, but not
    // including, the next control with WS_GROUP. For radio A (group), radio B, radio C and a
    // button, with B's id: first is 0 and end is 3, since the button after the run of radio
    // buttons gets WS_GROUP.
    while (first > 0 && (controlStyleBits(table, first) & WS_GROUP) == 0) {
        --first;
    }
    std::size_t end = index + 1;
    while (end < table.controls.size() && (controlStyleBits(table, end) & WS_GROUP) == 0) {
        ++end;
    }
    std::vector<HWND> group;
    HWND chosen = nullptr;
    for (std::size_t i = first; i < end; ++i) {
        // Controls in the range that are not radio buttons, or that have no window, are skipped.
        HWND item = table.controls[i].kind == ControlKind::radioButton
                        ? control(table.controls[i].id)
                        : nullptr;
        if (item == nullptr) {
            continue;
        }
        group.push_back(item);
        if (chosen == nullptr &&
            SendMessageW(item, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED)) {
            chosen = item;
        }
    }
    // With none checked, the first radio button of the group takes the tab stop.
    if (chosen == nullptr && !group.empty()) {
        chosen = group.front();
    }
    for (HWND each : group) {
        setTabStop(each, each == chosen);
    }
}

void Win32DialogWindow::focusFirstTabStop() {
    // Children come in z-order, which the template makes the table order, so this finds the first
    // enabled tab stop in the table.
    for (HWND item = GetWindow(window_, GW_CHILD); item != nullptr;
         item = GetWindow(item, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(item, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(item)) {
            // WM_NEXTDLGCTL with lParam TRUE focuses this control and lets the dialog manager
            // update the default button, which SetFocus alone would not do.
            SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
            return;
        }
    }
}

}  // namespace

HWND modalOwnerWindow() {
    // The innermost running dialog owns any new modal window; otherwise the thread's active window
    // does, which may be null.
    if (!runningDialogs.empty()) {
        return runningDialogs.back();
    }
    return GetActiveWindow();
}

std::unique_ptr<DialogWindow> makeDialogWindow(CDialog& dialog) {
    return std::make_unique<Win32DialogWindow>(dialog);
}
