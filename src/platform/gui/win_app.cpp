/*
 * Keeps the program's one application object in instance_, set by the constructor and cleared by
 * the destructor, and cuts an executable's path down to a title.
 */
#include "platform/gui/win_app.h"

#include <cstdio>
#include <cstdlib>

CWinApp* CWinApp::instance_ = nullptr;

CWinApp::CWinApp() {
    // A second application object aborts the program at once.
    if (instance_ != nullptr) {
        std::fputs("A program has only one application object.\n", stderr);
        std::abort();
    }
    instance_ = this;
}

CWinApp::~CWinApp() {
    instance_ = nullptr;
}

CWinApp* CWinApp::current() noexcept {
    return instance_;
}

std::string titleFromExecutablePath(std::string_view path, std::string_view separators) {
    if (const auto slash = path.find_last_of(separators); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    // A leading dot starts a hidden file's name, not an extension.
    if (const auto dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) {
        // Only the last dot counts: "a.tar.gz" gives "a.tar", while ".profile" stays ".profile".
        path = path.substr(0, dot);
    }
    return std::string(path);
}
