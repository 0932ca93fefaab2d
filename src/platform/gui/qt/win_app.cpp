/*
 * Runs the application object inside a QApplication event loop, takes the message-box title from
 * the executable path, and checks before Qt starts whether any display can be used. displayProblem
 * returns an empty string when a platform is chosen explicitly, or when an X11 display answers, or
 * when a Wayland display answers and Qt has a Wayland plugin; otherwise it returns a phrase saying
 * what failed.
 */
#include "platform/gui/win_app.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int CWinApp::runPlatform(int argc, char** argv) {
    CWinApp* app = current();
    if (app == nullptr) {
        std::fputs("The program defines no application object.\n", stderr);
        return 1;
    }
    // QApplication must exist before initInstance makes any window; it is destroyed only when this
    // function returns, after exitInstance.
    QApplication platform(argc, argv);
    // When initInstance fails, the event loop is skipped, but exitInstance still runs and gives
    // the exit code.
    if (app->initInstance()) {
        QApplication::exec();
    }
    return app->exitInstance();
}

std::string CWinApp::applicationTitle() {
    const QStringList arguments = QCoreApplication::arguments();
    // The title comes from the first argument, the executable path; with no arguments it is empty.
    return arguments.isEmpty() ? std::string()
                               : titleFromExecutablePath(arguments.front().toStdString());
}

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Connecting is the only sure test: a named display may have no server, or
// one that refuses us.
bool x11DisplayAnswers(const std::string& display) {
    // xcb_connect returns a connection object even when it fails, so the error is read from that
    // object, which is then always disconnected.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland display is a socket: WAYLAND_DISPLAY itself when it is a path,
// otherwise that name in XDG_RUNTIME_DIR.
bool waylandDisplayAnswers(const std::string& display) {
    std::string path = display;
    if (path.front() != '/') {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return false;
        }
        path = runtime + '/' + display;
    }
    sockaddr_un address{};
    // sun_path must keep room for the ending NUL, which the zeroed address supplies, so a path
    // that fills it is treated as unreachable.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Qt can draw on Wayland only with its Wayland platform plugin, which is a
// package of its own.
bool qtHasWaylandPlatform() {
    QStringList folders =
        QString::fromLocal8Bit(variable("QT_PLUGIN_PATH").c_str()).split(u':', Qt::SkipEmptyParts);
    // The folders from QT_PLUGIN_PATH are searched first, Qt's own plugin folder last.
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString& folder : folders) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string displayProblem(int argc, char** argv) {
    // With QT_QPA_PLATFORM set, Qt checks the chosen platform itself.
    if (!variable("QT_QPA_PLATFORM").empty()) {
        return {};
    }
    // Qt takes its own options with one dash or two.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            return {};
        }
    }
    const std::string x11 = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "there is none (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    // X11 is tried first: an X display that answers is enough even when WAYLAND_DISPLAY is also
    // set.
    if (!x11.empty() && x11DisplayAnswers(x11)) {
        return {};
    }
    std::string waylandProblem;
    if (!wayland.empty()) {
        if (!waylandDisplayAnswers(wayland)) {
            waylandProblem = "the Wayland display " + wayland + " cannot be reached";
        } else if (!qtHasWaylandPlatform()) {
            waylandProblem = "the Wayland display " + wayland +
                             " cannot be used: Qt has no Wayland platform here";
        } else {
            return {};
        }
    }
    // Here WAYLAND_DISPLAY is set, so the Wayland phrase is not empty; e.g. "the Wayland display
    // wayland-0 cannot be reached".
    if (x11.empty()) {
        return waylandProblem;
    }
    const std::string x11Problem = "the display " + x11 + " cannot be reached";
    // With both failing: "the display :0 cannot be reached, and the Wayland display wayland-0
    // cannot be reached".
    return waylandProblem.empty() ? x11Problem : x11Problem + ", and " + waylandProblem;
}
