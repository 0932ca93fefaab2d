/*
 * Shows a message in a Win32 message box owned by the innermost running dialog or the active
 * window and titled with the application's title. A box with only OK always answers ok; a yes/no
 * box answers yes only on IDYES.
 */
#include "platform/gui/message_box.h"

#include <windows.h>

#include "platform/gui/win32/modal_owner.h"
#include "platform/gui/win_app.h"
#include "platform/win32/wide_text.h"

MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) {
    UINT style = MB_DEFBUTTON1 | MB_APPLMODAL | MB_SETFOREGROUND;
    style |= buttons == MessageButtons::yesNo ? MB_YESNO : MB_OK;
    style |= icon == MessageIcon::stop ? MB_ICONSTOP : MB_ICONEXCLAMATION;
    const int answer = MessageBoxW(modalOwnerWindow(), widen(text).c_str(),
                                   widen(CWinApp::applicationTitle()).c_str(), style);
    if (buttons == MessageButtons::ok) {
        return MessageAnswer::ok;
    }
    return answer == IDYES ? MessageAnswer::yes : MessageAnswer::no;
}
