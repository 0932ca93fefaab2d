#include <QByteArray>
#include <QString>
#include <cstdio>
#include <string>

#include "platform/gui/win_app.h"
#include "ui/plane_app.h"

// The one application object: the platform finds it and runs it.
CPlaneApp theApp;

int main(int argc, char** argv) {
    if (const std::string problem = displayProblem(argc, argv); !problem.empty()) {
        // Qt would abort with words about platform plugins; say what is
        // missing and what works without it.
        const QByteArray name =
            titleFromExecutablePath(QString::fromLocal8Bit(argc > 0 ? argv[0] : "cuprena"))
                .toLocal8Bit();
        std::fprintf(stderr,
                     "%s: this dialog needs a graphical display, and %s.\n"
                     "%s: cuprena-cli does the same conversion without one: see "
                     "'cuprena-cli --help'.\n",
                     name.constData(), problem.c_str(), name.constData());
        return 1;
    }
    return CWinApp::runPlatform(argc, argv);
}
