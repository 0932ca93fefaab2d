#include <cstdio>
#include <string>

#include "platform/gui/win_app.h"
#include "ui/plane_app.h"

// The one application object: the platform finds it and runs it.
CPlaneApp theApp;

int main(int argc, char** argv) {
    if (const std::string problem = displayProblem(argc, argv); !problem.empty()) {
        // The toolkit would abort with words about platform plugins; say what
        // is missing and what works without it.
        const std::string name = titleFromExecutablePath(argc > 0 ? argv[0] : "cuprena");
        std::fprintf(stderr,
                     "%s: this dialog needs a graphical display, and %s.\n"
                     "%s: cuprena-cli does the same conversion without one: see "
                     "'cuprena-cli --help'.\n",
                     name.c_str(), problem.c_str(), name.c_str());
        return 1;
    }
    return CWinApp::runPlatform(argc, argv);
}
