#include "platform/gui/win_app.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "platform/win32/wide_text.h"

int CWinApp::runPlatform(int, char**) {
    CWinApp* app = current();
    if (app == nullptr) {
        MessageBoxW(nullptr, L"The program defines no application object.", nullptr,
                    MB_OK | MB_ICONSTOP);
        return 1;
    }
    // The manifest asks for version 6 of the common controls; they draw the
    // dialog's buttons and fields once registered.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    if (app->initInstance()) {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return app->exitInstance();
}

std::string CWinApp::applicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return titleFromExecutablePath(narrow(path), "\\/");
}

std::string displayProblem(int, char**) {
    return {};  // the system draws every window itself
}
