#pragma once

#include <string>
#include <string_view>

// The application object. A program defines exactly one, as a global object of
// a class derived from this one, and hands control to the platform from main():
//
//     CPlaneApp theApp;
//     int main(int argc, char** argv) { return CWinApp::runPlatform(argc, argv); }
//
// The platform starts up and calls initInstance() once. A false result means
// the program is done: it ends without running an event loop of its own. A true
// result runs the event loop until the last window closes.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool initInstance() = 0;
    // Runs after everything else; its result is the process's exit status.
    virtual int exitInstance() { return 0; }

    // The one application object, or null before it is constructed.
    static CWinApp* current() noexcept;

    // Starts the platform, runs current()'s initialisation and returns the exit
    // status for main().
    static int runPlatform(int argc, char** argv);

    // The caption of every message box: the executable's file name without its
    // folder and extension, as the program was started.
    static std::string applicationTitle();

private:
    static CWinApp* instance_;
};

// "/usr/local/bin/cuprena" gives "cuprena", "tools/planes.bin" gives "planes";
// `separators` are the characters that end a folder's name.
std::string titleFromExecutablePath(std::string_view path, std::string_view separators = "/");

// Why the platform has nowhere to show windows, as the end of the sentence
// "this dialog needs a graphical display, and ...": "there is none (...)",
// "the display :99 cannot be reached". Empty when it has somewhere: an X
// display that accepts a connection, a Wayland display whose socket answers
// while Qt has a Wayland platform, or a platform named by QT_QPA_PLATFORM or
// by a "-platform NAME" argument (taken as given, such as "offscreen"); always
// empty where the system itself draws the windows. runPlatform() would abort
// the program where there is none, so a caller asks first.
std::string displayProblem(int argc, char** argv);
