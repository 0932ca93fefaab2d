#include "platform/gui/file_dialog.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <stdexcept>
#include <string>

#include "platform/gui/win32/modal_owner.h"
#include "platform/win32/wide_text.h"

namespace {

// Room for a long path ("\\?\" and 32767 characters).
constexpr std::size_t pathRoom = 32768;

struct Choice {
    std::wstring path;
    bool made = false;
};

// Once a choice is accepted the dialog notes its folder in the user's
// registry (the "last visited" list). The hook takes the checked choice just
// before that, refuses it there so that nothing is noted, and closes the
// dialog; runModal() then returns the choice.
UINT_PTR CALLBACK takeChoice(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) {
        return 0;
    }
    const auto* note = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (note->hdr.code != CDN_FILEOK) {
        return 0;
    }
    auto* choice = reinterpret_cast<Choice*>(note->lpOFN->lCustData);
    choice->path = note->lpOFN->lpstrFile;
    choice->made = true;
    SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
    PostMessageW(GetParent(hook), WM_COMMAND, IDCANCEL, 0);
    return 1;
}

}  // namespace

bool CFileDialog::runModal() {
    // The system reads the list as pairs of strings ended by NULs, with a
    // second NUL at the end: the bars of ours stand for those NULs.
    std::wstring filter = widen(filter_);
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    filter.push_back(L'\0');
    const std::wstring extension = widen(defaultExtension_);
    std::wstring chosen(pathRoom, L'\0');
    Choice choice;

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = modalOwnerWindow();
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = chosen.data();
    request.nMaxFile = static_cast<DWORD>(chosen.size());
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // Nothing about the choice is kept: not the recent documents, not the
    // last folder, not the working folder.
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                    OFN_DONTADDTORECENT | OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_ENABLEHOOK;
    request.lpfnHook = &takeChoice;
    request.lCustData = reinterpret_cast<LPARAM>(&choice);
    if (!GetOpenFileNameW(&request) && !choice.made) {
        if (const DWORD error = CommDlgExtendedError(); error != 0) {
            throw std::runtime_error("the file-open dialog failed (error " + std::to_string(error) +
                                     ")");
        }
        return false;  // cancelled
    }
    path_ = narrow(choice.made ? choice.path : chosen.substr(0, chosen.find(L'\0')));
    return true;
}
