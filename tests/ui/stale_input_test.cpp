// The input held open between runs can still be written or replaced by other
// programs: Run must notice and never convert a design other than the one
// that was accepted.

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "platform/gui/win_app.h"
#include "ui/modal_driver.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

namespace {

const QByteArray firstDesign = design("FT\n100 200 900 200 20 1 0\n");
const QByteArray secondDesign = design("FT\n100 200 900 200 30 1 0\n");

}  // namespace

class StaleInputTest : public QObject {
    Q_OBJECT

private slots:
    void changedInputIsRefusedUntilOpenedAgain_data();
    void changedInputIsRefusedUntilOpenedAgain();
    void changeDuringTheRunFailsIt();
};

void StaleInputTest::changedInputIsRefusedUntilOpenedAgain_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("saved by an editor (new file renamed over it)") << QStringLiteral("rename");
    QTest::newRow("overwritten in place") << QStringLiteral("in place");
}

void StaleInputTest::changedInputIsRefusedUntilOpenedAgain() {
    QFETCH(QString, how);
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), firstDesign);
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage changed;
    QByteArray firstOutput;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        clickControl(dialog, planeControl::run);
        firstOutput = folder.read(QStringLiteral("_oard.pcb"));
        QVERIFY(firstOutput.contains("FT\r\n100 200 900 200 40 9 0\r\n"));

        if (how == QStringLiteral("rename")) {
            const QString saved = folder.write(QStringLiteral("board.tmp"), secondDesign);
            QCOMPARE(std::rename(QFile::encodeName(saved).constData(),
                                 QFile::encodeName(input).constData()),
                     0);
        } else {
            folder.write(QStringLiteral("board.pcb"), "garbage\n");
        }
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &changed));
        clickControl(dialog, planeControl::run);
        QVERIFY(!dialog.hasInputFile());
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(isFree(input));
        QCOMPARE(folder.read(QStringLiteral("_oard.pcb")), firstOutput);
        QCOMPARE(QDir(folder.path({})).entryList(QDir::Files).size(), 2);

        if (how == QStringLiteral("rename")) {
            // Opened again, the new version is what Run converts.
            openDesign(driver, dialog, input);
            clickControl(dialog, planeControl::run);
            QVERIFY(folder.read(QStringLiteral("_oard.pcb"))
                        .contains("FT\r\n100 200 900 200 50 9 0\r\n"));
        }
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(driver.pending(), std::size_t{0});
    QCOMPARE(changed.text,
             QStringLiteral("The input file has changed since it was opened.  Open it again."));
    QCOMPARE(changed.icon, QMessageBox::Warning);
    QCOMPARE(changed.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(changed.title, QString::fromStdString(CWinApp::applicationTitle()));
}

// This test runs with the fault shim preloaded: told to, it gives the input
// another modification time just before the pass reads it, as another
// program writing it during the run would.
void StaleInputTest::changeDuringTheRunFailsIt() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), firstDesign);
    const QByteArray previous("the previous output\r\n");
    folder.write(QStringLiteral("_oard.pcb"), previous);
    // The first watched read is the header check, the second the pass's.
    qputenv("CUPRENA_FAULT_DIR", QFile::encodeName(folder.path({})));
    qputenv("CUPRENA_FAULT_TOUCH_ON_READ", "2");
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage changed;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &changed));
        clickControl(dialog, planeControl::run);
        QVERIFY(!dialog.hasInputFile());
        QVERIFY(!dialog.hasOutputFile());
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
    });
    qunsetenv("CUPRENA_FAULT_DIR");
    qunsetenv("CUPRENA_FAULT_TOUCH_ON_READ");
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(changed.text,
             QStringLiteral("The input file has changed since it was opened.  Open it again."));
    QCOMPARE(folder.read(QStringLiteral("_oard.pcb")), previous);
    QCOMPARE(QDir(folder.path({})).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(StaleInputTest)
#include "stale_input_test.moc"
