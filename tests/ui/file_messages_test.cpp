// Every message about files, as the real dialog shows it: text, cause code,
// icon, buttons, title, and what each leaves behind.

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "platform/gui/win_app.h"
#include "platform/stdio_file.h"
#include "ui/modal_driver.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

#include <sys/stat.h>

namespace {

// A design with one track that the firstLine test accepts, opened wherever a test needs an
// accepted input.
const QByteArray goodDesign = design("FT\n100 200 900 200 20 1\n");

// Every file message must carry the application's title and a warning icon, show exactly the given
// buttons in order, and make the first of them the default.
void checkWarningBox(const ShownMessage& shown, const QStringList& buttons) {
    QCOMPARE(shown.title, QString::fromStdString(CWinApp::applicationTitle()));
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.buttons, buttons);
    QCOMPARE(shown.defaultButton, buttons.front());
}

const QStringList ok{QStringLiteral("OK")};
const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};

}  // namespace

class FileMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstLine_data();
    void firstLine();
    void inputHeldElsewhere();
    void outputCannotBeOpened_data();
    void outputCannotBeOpened();
    void inputThatIsNoFile();
    void answerNoKeepsTheInput();
    void answerYesThenCancelLeavesNoInput();
    void fileDialogFiltersAndExtension();
    void fileDialogAndRunWriteNothingUnderHome();
};

// An empty application title would make the title check in checkWarningBox prove nothing.
void FileMessagesTest::initTestCase() {
    QVERIFY(!CWinApp::applicationTitle().empty());
}

// Only an exact upper-case first line of PCB FILE 4 or 5, ended by LF or CR LF, is accepted; an
// empty file or a line with no end is refused.
void FileMessagesTest::firstLine_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("PCB FILE 4") << goodDesign << true;
    QTest::newRow("PCB FILE 5 with CR LF") << QByteArray("PCB FILE 5\r\nENDPCB\r\n") << true;
    QTest::newRow("PCB FILE 5 with LF") << QByteArray("PCB FILE 5\nENDPCB\n") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no line end") << QByteArray("PCB FILE 4") << false;
    QTest::newRow("space before line end") << QByteArray("PCB FILE 4 \r\nENDPCB\r\n") << false;
    QTest::newRow("lower case") << QByteArray("pcb file 4\r\nENDPCB\r\n") << false;
    QTest::newRow("other version") << QByteArray("PCB FILE 6\r\nENDPCB\r\n") << false;
}

void FileMessagesTest::firstLine() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, accepted);
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), contents);
    ModalDriver driver;
    ShownMessage rejection;
    {
        CPlaneDlg dialog;
        // When accepted is false, the OK answer expects the rejection box and records it; nullptr
        // is passed when no box should appear.
        driver.run(dialog, [&] {
            openDesign(driver, dialog, input,
                       accepted ? nullptr : ModalDriver::answer(QMessageBox::Ok, &rejection));
            QCOMPARE(controlWidget(dialog, planeControl::run)->isEnabled(), accepted);
            QCOMPARE(dialog.hasInputFile(), accepted);
            QCOMPARE(dialog.currentInputPath(), accepted ? input.toStdString() : std::string());
            // A rejected input must be let go at once, while an accepted one stays held as long as
            // the dialog lives.
            QCOMPARE(isFree(input), !accepted);
        });
    }
    QCOMPARE(driver.problems(), QStringList());
    if (!accepted) {
        QCOMPARE(rejection.text, QStringLiteral("Input file is not an Easytrax or Autotrax file."));
        checkWarningBox(rejection, ok);
    }
    QVERIFY(isFree(input));  // the dialog's destruction let go of it
}

// Another holder of the chosen file, then of the accepted input: the first
// refuses the dialog, the second is refused by the dialog.
void FileMessagesTest::inputHeldElsewhere() {
    TestFolder folder;
    const QString held = folder.write(QStringLiteral("held.pcb"), goodDesign);
    const QString good = folder.write(QStringLiteral("good.pcb"), goodDesign);
    // Held as a run of cuprena-cli holds its input: shared among readers,
    // which the dialog's exclusive hold is not.
    CStdioFile holder;
    // The holder stays open for the whole test, so the dialog's open of held is refused.
    holder.open(held.toStdString(), CStdioFile::Mode::read, CStdioFile::Sharing::readers);

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage refusal;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, good);
        QVERIFY(!isFree(good));

        // Opening a second file first asks whether to close the open one, and the Yes answer is
        // queued before that open.
        driver.expect(ModalDriver::answer(QMessageBox::Yes));
        openDesign(driver, dialog, held, ModalDriver::answer(QMessageBox::Ok, &refusal));
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(!dialog.hasInputFile());
        QVERIFY(isFree(good));  // closed when the question was answered Yes
        // The path still names good after the failed open, even though good has been closed.
        QCOMPARE(dialog.currentInputPath(), good.toStdString());
    });
    QCOMPARE(driver.problems(), QStringList());
    // The same cause code as an output held by another in outputCannotBeOpened.
    QCOMPARE(refusal.text, QStringLiteral("Error opening file for reading.  Code: 11"));
    checkWarningBox(refusal, ok);
}

// Each row puts a different obstacle where the output _oard.pcb must go, and gives the cause code
// its refusal must show.
void FileMessagesTest::outputCannotBeOpened_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("cause");
    QTest::newRow("held by another") << QStringLiteral("held") << 11;
    QTest::newRow("a folder of that name") << QStringLiteral("folder") << 5;
    QTest::newRow("a device of that name") << QStringLiteral("device") << 6;
    QTest::newRow("a FIFO of that name") << QStringLiteral("fifo") << 6;
    // An input whose name begins with "_" is its own output: it is held, so
    // it is refused and never touched.
    QTest::newRow("the input itself") << QStringLiteral("input") << 11;
}

void FileMessagesTest::outputCannotBeOpened() {
    QFETCH(QString, obstacle);
    QFETCH(int, cause);
    TestFolder folder;
    // The output name replaces the first character of the input name with _, so an input called
    // _oard.pcb maps to itself.
    const QString input =
        folder.write(obstacle == QStringLiteral("input") ? QStringLiteral("_oard.pcb")
                                                         : QStringLiteral("board.pcb"),
                     goodDesign);
    const QString output = folder.path(QStringLiteral("_oard.pcb"));
    CStdioFile holder;
    if (obstacle == QStringLiteral("held")) {
        // The held output has contents, which are checked afterwards to show that a refused run
        // does not truncate it.
        folder.write(QStringLiteral("_oard.pcb"), "keep");
        holder.open(output.toStdString(), CStdioFile::Mode::read);
    } else if (obstacle == QStringLiteral("device")) {
        // A link to /dev/full puts a device under the output's name.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), output));
    } else if (obstacle == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(output).constData(), 0600), 0);
    } else if (obstacle == QStringLiteral("folder")) {
        // folder.path({}) is the test folder itself.
        QVERIFY(QDir(folder.path({})).mkdir(QStringLiteral("_oard.pcb")));
    }

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage refusal;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        // The expectation is queued before the click that brings up the box.
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &refusal));
        clickControl(dialog, planeControl::run);
        // A refused run leaves Run disabled but keeps the input open and held.
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(dialog.hasInputFile());
        QCOMPARE(dialog.currentInputPath(), input.toStdString());
        QVERIFY(!isFree(input));
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(refusal.text, QStringLiteral("Error opening file for writing.  Code: %1").arg(cause));
    checkWarningBox(refusal, ok);
    if (obstacle == QStringLiteral("input")) {
        // The input that was its own output must be unchanged byte for byte.
        QCOMPARE(folder.read(QStringLiteral("_oard.pcb")), goodDesign);
    }
    if (obstacle == QStringLiteral("held")) {
        QCOMPARE(folder.read(QStringLiteral("_oard.pcb")), QByteArray("keep"));
    }
}

// A FIFO with no writer is refused at once instead of freezing the dialog.
void FileMessagesTest::inputThatIsNoFile() {
    // A FIFO with no writer stands in for an input that is not a regular file.
    TestFolder folder;
    const QString fifo = folder.path(QStringLiteral("pipe.pcb"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage refusal;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, fifo, ModalDriver::answer(QMessageBox::Ok, &refusal));
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(!dialog.hasInputFile());
    });
    QCOMPARE(driver.problems(), QStringList());
    // The same cause code as a device or FIFO in place of the output.
    QCOMPARE(refusal.text, QStringLiteral("Error opening file for reading.  Code: 6"));
    checkWarningBox(refusal, ok);
}

void FileMessagesTest::answerNoKeepsTheInput() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), goodDesign);
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage question;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        // Clicking Open PCB while an input is open asks first, and answering No must stop there.
        driver.expect(ModalDriver::answer(QMessageBox::No, &question));
        clickControl(dialog, planeControl::openPcb);  // no file dialog follows
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(dialog.hasInputFile());
        QVERIFY(!isFree(input));
        QCOMPARE(dialog.currentInputPath(), input.toStdString());
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(question.text, QStringLiteral("You have a PCB file open already.  OK to close?"));
    checkWarningBox(question, yesNo);
}

void FileMessagesTest::answerYesThenCancelLeavesNoInput() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), goodDesign);
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage noInput;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        // Yes closes the input, and then the file dialog is cancelled.
        driver.expect(ModalDriver::answer(QMessageBox::Yes));
        driver.expect(ModalDriver::cancel());
        clickControl(dialog, planeControl::openPcb);
        QVERIFY(!dialog.hasInputFile());
        QVERIFY(isFree(input));
        // Run stays enabled with no input, so clicking it reaches the no-input warning.
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());

        driver.expect(ModalDriver::answer(QMessageBox::Ok, &noInput));
        clickControl(dialog, planeControl::run);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(noInput.text, QStringLiteral("No input file chosen yet"));
    checkWarningBox(noInput, ok);
    // No output file is made when there is no input.
    QVERIFY(!folder.exists(QStringLiteral("_oard.pcb")));
}

// The filter list as the user sees it, "*.pcb" whatever the case, "*.*" for
// names without a dot too, and the default extension for a typed name.
void FileMessagesTest::fileDialogFiltersAndExtension() {
    TestFolder folder;
    folder.write(QStringLiteral("DEMO.PCB"), goodDesign);
    folder.write(QStringLiteral("lower.pcb"), goodDesign);
    folder.write(QStringLiteral("notes.txt"), "x");
    folder.write(QStringLiteral("README"), "x");
    const QString typed = folder.path(QStringLiteral("lower"));

    ModalDriver driver;
    CPlaneDlg dialog;
    // The names listed under each of the two filters, sorted so they can be compared.
    QStringList shownByFilter[2];
    QStringList filterTexts;
    driver.run(dialog, [&] {
        driver.expect([&](QWidget* window) {
            auto* chooser = qobject_cast<QFileDialog*>(window);
            QVERIFY(chooser != nullptr);
            auto* types = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types != nullptr);
            for (int i = 0; i < types->count(); ++i) {
                filterTexts << types->itemText(i);
            }
            QCOMPARE(types->currentIndex(), 0);
            auto* model = chooser->findChild<QFileSystemModel*>();
            QVERIFY(model != nullptr);
            // The spy is made before setDirectory so that a load which finishes at once is not
            // missed.
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            chooser->setDirectory(folder.path({}));
            // count() covers a load already signalled; otherwise the test waits up to five
            // seconds.
            QVERIFY(loaded.count() > 0 || loaded.wait(5000));
            auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(list != nullptr);
            for (int filter = 0; filter < 2; ++filter) {
                chooser->selectNameFilter(chooser->nameFilters().at(filter));
                // A short wait lets the list view apply the new filter before its rows are read.
                QTest::qWait(50);
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row) {
                    shownByFilter[filter] << list->model()->index(row, 0, root).data().toString();
                }
                shownByFilter[filter].sort();
            }
            // Types a name with no extension; the default .pcb is added, so the lower.pcb written
            // above is chosen.
            ModalDriver::chooseFile(typed)(chooser);
        });
        clickControl(dialog, planeControl::openPcb);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(filterTexts,
             (QStringList{QStringLiteral("PCB files (*.pcb)"), QStringLiteral("All Files (*.*)")}));
    // DEMO.PCB is listed under *.pcb even though its case differs.
    QCOMPARE(shownByFilter[0],
             (QStringList{QStringLiteral("DEMO.PCB"), QStringLiteral("lower.pcb")}));
    // README has no dot and is still shown by *.*.
    QCOMPARE(shownByFilter[1],
             (QStringList{QStringLiteral("DEMO.PCB"), QStringLiteral("README"),
                          QStringLiteral("lower.pcb"), QStringLiteral("notes.txt")}));
    QCOMPARE(dialog.currentInputPath(), folder.path(QStringLiteral("lower.pcb")).toStdString());
}

// The program keeps no settings: choosing a design in the file dialog and
// running leaves the home exactly as the fixture made it (see CMakeLists.txt),
// four empty folders, although Qt's file dialog would keep its history and
// last folder there.
void FileMessagesTest::fileDialogAndRunWriteNothingUnderHome() {
    const QString home = QStringLiteral(CUPRENA_TEST_HOME);
    // The fixture points the home, and with it the config location, at a test folder; both checks
    // fail at once if it did not.
    QCOMPARE(QDir::homePath(), home);
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             home + QStringLiteral("/config"));

    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), goodDesign);
    ModalDriver driver;
    {
        CPlaneDlg dialog;
        driver.run(dialog, [&] {
            openDesign(driver, dialog, input);
            clickControl(dialog, planeControl::run);
        });
    }
    QCOMPARE(driver.problems(), QStringList());
    // Confirms the run really wrote its output, so the home check below follows a real run.
    QVERIFY(folder.exists(QStringLiteral("_oard.pcb")));

    QStringList found;
    // Hidden and system entries are included, so a dot folder or dot file left behind would be
    // found.
    QDirIterator walk(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        found << QDir(home).relativeFilePath(walk.next());
    }
    found.sort();
    const QStringList fixture{QStringLiteral("cache"), QStringLiteral("config"),
                              QStringLiteral("data"), QStringLiteral("runtime")};
    // The home must hold exactly the four fixture folders, with nothing inside them.
    QVERIFY2(found == fixture, qPrintable(QStringLiteral("in the home: ") + found.join(u' ')));
}

QTEST_MAIN(FileMessagesTest)
#include "file_messages_test.moc"
