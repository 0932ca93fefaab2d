// The application object, and the title that every message box takes from the
// executable's name.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "platform/stdio_file.h"
#include "ui/modal_driver.h"
#include "ui/plane_app.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

namespace {

// Set only in the child started by renamedExecutableNamesItsMessageBoxes; messageBoxTitle reads it
// as the title to expect and skips when it is empty or unset.
const char* const expectedTitleVariable = "CUPRENA_TEST_EXPECTED_TITLE";

}  // namespace

// Each slot is a Qt Test case, and a slot with a _data twin runs once for each row the twin adds.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    void initialisationRunsTheDialogAndEnds();
    void titleOfAPath_data();
    void titleOfAPath();
    void renamedExecutableNamesItsMessageBoxes_data();
    void renamedExecutableNamesItsMessageBoxes();
    void messageBoxTitle();
    void startsOnlyWhereItCanShowItself_data();
    void startsOnlyWhereItCanShowItself();
};

// The dialog runs once, modally, and its end closes the input at once.
void AppTest::initialisationRunsTheDialogAndEnds() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), design("FT\n1 2 3 4 5 1\n"));
    CPlaneApp app;
    // The test requires that constructing CPlaneApp makes it the object CWinApp::current()
    // returns.
    QCOMPARE(CWinApp::current(), &app);
    ModalDriver driver;
    int dialogsRun = 0;
    bool heldWhileOpen = false;
    // Starts true, so the QVERIFY(!initialised) below proves that initInstance really returned
    // false rather than never running.
    bool initialised = true;
    // The first callable runs initInstance, which sits in the modal dialog; the second runs while
    // that dialog is open, opens the design and clicks quit.
    driver.runModal([&] { initialised = app.initInstance(); },
                    [&] {
                        ++dialogsRun;
                        auto* dialog = dynamic_cast<CPlaneDlg*>(
                            dialogOfWidget(QApplication::activeModalWidget()));
                        QVERIFY(dialog != nullptr);
                        openDesign(driver, *dialog, input);
                        // Checked while the dialog is still open: the input must be held then and
                        // free again once the dialog ends, as the last check shows.
                        heldWhileOpen = !isFree(input);
                        clickControl(*dialog, planeControl::quit);
                    });
    QCOMPARE(driver.problems(), QStringList());
    // Quitting the dialog makes initInstance return false.
    QVERIFY(!initialised);
    QCOMPARE(dialogsRun, 1);
    QVERIFY(heldWhileOpen);
    QVERIFY(isFree(input));
}

// Each row gives a path, the characters that count as folder separators, and the expected title:
// the last component without its last extension, so cuprena.v2.exe gives cuprena.v2.
void AppTest::titleOfAPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QString>("title");
    const QString slash = QStringLiteral("/");
    const QString both = QStringLiteral("\\/");
    QTest::newRow("installed") << QStringLiteral("/usr/bin/cuprena") << slash
                               << QStringLiteral("cuprena");
    QTest::newRow("relative, extension")
        << QStringLiteral("tools/planes.bin") << slash << QStringLiteral("planes");
    QTest::newRow("two dots") << QStringLiteral("./cuprena.v2.exe") << slash
                              << QStringLiteral("cuprena.v2");
    QTest::newRow("dot in a folder")
        << QStringLiteral("/opt/a.b/tool") << slash << QStringLiteral("tool");
    // A name whose only dot is its first character keeps that dot, so the title is the whole name.
    QTest::newRow("hidden file") << QStringLiteral("/tmp/.tool") << slash
                                 << QStringLiteral(".tool");
    QTest::newRow("bare name") << QStringLiteral("tool") << slash << QStringLiteral("tool");
    // With only / as a separator, the backslash stays inside the name and only .exe is dropped.
    QTest::newRow("backslash is a name's character")
        << QStringLiteral("/opt/a\\b.exe") << slash << QStringLiteral("a\\b");
    // With both separators, the last one of either kind ends the folders; here that is the slash
    // after Cuprena.
    QTest::newRow("Windows folders") << QStringLiteral("C:\\Program Files\\Cuprena/cuprena.exe")
                                     << both << QStringLiteral("cuprena");
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/pl\u00e4ne.bin") << slash
                               << QStringLiteral("pl\u00e4ne");
}

void AppTest::titleOfAPath() {
    QFETCH(QString, path);
    QFETCH(QString, separators);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(
                 titleFromExecutablePath(path.toStdString(), separators.toStdString())),
             title);
}

// Rows name the renamed program, whether it is a symbolic link rather than a copy, and the title
// its message box must carry; the link's name has no extension and contains a space.
void AppTest::renamedExecutableNamesItsMessageBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("title");
    QTest::newRow("copy") << QStringLiteral("board-tool.bin") << false
                          << QStringLiteral("board-tool");
    QTest::newRow("symbolic link")
        << QStringLiteral("plane maker") << true << QStringLiteral("plane maker");
}

// This very test program, copied or linked under another name, runs
// messageBoxTitle() there: a real message box of the real dialog.
void AppTest::renamedExecutableNamesItsMessageBoxes() {
    QFETCH(QString, name);
    QFETCH(bool, link);
    QFETCH(QString, title);
    TestFolder folder;
    const QString renamed = folder.path(name);
    const QString self = QCoreApplication::applicationFilePath();
    // The link row expects the link's own name as the title, not the name of the file it points
    // to.
    QVERIFY(link ? QFile::link(self, renamed) : QFile::copy(self, renamed));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(expectedTitleVariable), title);
    // The child runs on the offscreen platform, so it needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Merged channels put the child's Qt Test report and its errors into one output, which is
    // shown whole if a check fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The argument makes Qt Test in the child run only the messageBoxTitle slot.
    child.start(renamed, {QStringLiteral("messageBoxTitle")});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // Exit code 0 would also follow a skip, so the PASS line is what proves the slot ran its
    // checks.
    QVERIFY2(output.contains(QStringLiteral("PASS   : AppTest::messageBoxTitle()")),
             qPrintable(output));
}

// Runs only as the child of the test above.
void AppTest::messageBoxTitle() {
    const QString expected = qEnvironmentVariable(expectedTitleVariable);
    if (expected.isEmpty()) {
        // Without the variable this is a direct run in the parent program, where the expected
        // title is unknown.
        QSKIP("runs inside renamedExecutableNamesItsMessageBoxes");
    }
    TestFolder folder;
    // The first line is not a PCB header, so opening this file brings up the rejection box whose
    // title is checked.
    const QString notADesign = folder.write(QStringLiteral("notes.pcb"), "hello\r\n");
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage shown;
    driver.run(dialog, [&] {
        // The answer presses OK on the box and records the box's text and title in shown.
        openDesign(driver, dialog, notADesign, ModalDriver::answer(QMessageBox::Ok, &shown));
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(shown.text, QStringLiteral("Input file is not an Easytrax or Autotrax file."));
    QCOMPARE(shown.title, expected);
}

// Each row gives environment assignments, command-line arguments and the reason the program must
// give for not starting; an empty reason means it must start and keep running.
void AppTest::startsOnlyWhereItCanShowItself_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");  // empty: it starts
    const QString none =
        QStringLiteral("there is none (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    const QString noServer = QStringLiteral("the display :99 cannot be reached");
    const QString noSocket =
        QStringLiteral("the Wayland display cuprena-nowhere-0 cannot be reached");
    // The rows assume display :99 has no server; the test skips when a socket for it exists.
    const QString unreachable = QStringLiteral("DISPLAY=:99");
    const QString nowhere = QStringLiteral("WAYLAND_DISPLAY=cuprena-nowhere-0");
    QTest::newRow("no display") << QStringList() << QStringList() << none;
    QTest::newRow("empty display variables")
        << QStringList{QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")}
        << QStringList() << none;
    // A -platform option with no name after it counts as naming no platform, so the missing
    // display still decides the outcome.
    QTest::newRow("a platform option without its name")
        << QStringList() << QStringList{QStringLiteral("-platform")} << none;
    QTest::newRow("an X display without a server")
        << QStringList{unreachable} << QStringList() << noServer;
    QTest::newRow("a Wayland display without a socket")
        << QStringList{nowhere} << QStringList() << noSocket;
    // When both variables are set and neither is reachable, both reasons are joined with ", and ".
    QTest::newRow("neither display answers") << QStringList{unreachable, nowhere} << QStringList()
                                             << noServer + QStringLiteral(", and ") + noSocket;
    QTest::newRow("offscreen by variable")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QStringList() << QString();
    QTest::newRow("offscreen by option")
        << QStringList() << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")}
        << QString();
    // A platform named offscreen wins over a display variable that points nowhere.
    QTest::newRow("offscreen named beside a display that does not answer")
        << QStringList{unreachable, QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QStringList()
        << QString();
}

// The real program, without a display, with one that does not answer, or on
// the offscreen platform. Without one it explains itself and ends at once
// (where Qt would abort); with one it loads its platform and
// waits in the dialog until it is ended here.
void AppTest::startsOnlyWhereItCanShowItself() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X99"))) {
        QSKIP("an X server serves display :99 on this machine");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Clears the runner's own display settings so that only the row's variables reach the child.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const QString& variable : variables) {
        // Splits at the first '=', so "DISPLAY=" inserts DISPLAY with an empty value, as the
        // empty-variable row needs.
        const auto equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    // Starts the real dialog program, not this test program.
    child.start(QStringLiteral(CUPRENA_DIALOG_PROGRAM), arguments);
    QVERIFY(child.waitForStarted());

    if (!problem.isEmpty()) {
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 shows the program ended on its own, not through a crash or
        // Qt's abort.
        QCOMPARE(child.exitCode(), 1);
        QCOMPARE(errors, QStringLiteral("cuprena: this dialog needs a graphical display, and ") +
                             problem +
                             QStringLiteral(".\ncuprena: cuprena-cli does the same conversion "
                                            "without one: see 'cuprena-cli --help'.\n"));
        return;
    }
    // The offscreen platform's plugin in the program's memory shows that Qt
    // started on it; the dialog then keeps the program running.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(child.processId());
    bool platformLoaded = false;
    // Polls the child's memory map for up to a minute, since /proc lists every library loaded into
    // the process.
    for (QDeadlineTimer deadline(60000); !platformLoaded && !deadline.hasExpired();) {
        QFile file(maps);
        platformLoaded = file.open(QIODevice::ReadOnly) && file.readAll().contains("libqoffscreen");
        if (!platformLoaded) {
            // waitForFinished(100) also serves as the pause between polls; if the child ends
            // early, its error output explains the failure.
            QVERIFY2(!child.waitForFinished(100),
                     qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
        }
    }
    QVERIFY(platformLoaded);
    // Still running half a second later shows the dialog is waiting, not that the program is about
    // to exit.
    QVERIFY2(!child.waitForFinished(500),
             qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
    // The child would wait in its dialog for ever, so the test ends it.
    child.kill();
    QVERIFY(child.waitForFinished());
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
