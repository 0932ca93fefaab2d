// Runs through the real main dialog: open a design, set the controls, Run, and
// compare the output file byte for byte.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "platform/gui/win_app.h"
#include "support/pass_harness.h"
#include "support/scratch_folder.h"
#include "ui/modal_driver.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

namespace {

// The worked example of a track and a via: ground from layer 1 widened by 10
// with pads and vias, power from layer 1 widened by 15 without.
const QByteArray exampleInput = design(
    "FT\n"
    "100 200 900 200 20 1 0\n"
    "FV\n"
    "500 500 50 28\n");

const QByteArray exampleBothPlanes = design(
    "FT\n"
    "100 200 900 200 20 1 0\n"
    "FT\n"
    "100 200 900 200 40 9 0\n"
    "FT\n"
    "100 200 900 200 50 10 0\n"
    "FV\n"
    "500 500 50 28\n"
    "FA\n"
    "500 500 17 15 35 9\n");

const QByteArray exampleGroundOnly = design(
    "FT\n"
    "100 200 900 200 20 1 0\n"
    "FT\n"
    "100 200 900 200 40 9 0\n"
    "FV\n"
    "500 500 50 28\n"
    "FA\n"
    "500 500 17 15 35 9\n");

void setText(CDialog& dialog, int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(controlWidget(dialog, id));
    QVERIFY(edit != nullptr);
    edit->setText(text);
}

// What the pass itself writes for `input` with `options`.
QByteArray passOutput(const QByteArray& input, const PlaneOptions& options) {
    return QByteArray::fromStdString(runPass(input.toStdString(), options).output);
}

}  // namespace

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void runWritesTheChosenPlanes();
    void runMatchesThePassOnARealDesign();
    void damagedRecordsAreReportedOnce();
    void earlyEndIsReportedAfterTheRun();
    void writeFailureShowsTheErrorReport();
};

// Settings changed in every kind of control, a layer choice clicked just before
// Run, then a second run with other settings over the same open input.
void RunTest::runWritesTheChosenPlanes() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("example.pcb"), exampleInput);
    ModalDriver driver;
    CPlaneDlg dialog;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());

        clickControl(dialog, planeControl::buildPower);
        clickControl(dialog, planeControl::groundPadsAndVias);
        setText(dialog, planeControl::powerEnlargement, QStringLiteral("15"));
        clickControl(dialog, planeControl::powerTopLayer);
        QVERIFY(dialog.isChecked(planeControl::powerTopLayer));
        clickControl(dialog, planeControl::run);
        QCOMPARE(folder.read(QStringLiteral("_xample.pcb")), exampleBothPlanes);
        QVERIFY(!dialog.hasOutputFile());
        QVERIFY(dialog.hasInputFile());
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());

        clickControl(dialog, planeControl::buildPower);
        clickControl(dialog, planeControl::run);
        QCOMPARE(folder.read(QStringLiteral("_xample.pcb")), exampleGroundOnly);
        QCOMPARE(folder.read(QStringLiteral("example.pcb")), exampleInput);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(driver.pending(), std::size_t{0});
}

// A new dialog's first Run on a real design, and a second Run with the power
// plane from the bottom layer, against what the pass writes by itself.
void RunTest::runMatchesThePassOnARealDesign() {
    TestFolder folder;
    const QByteArray demo = testData(QStringLiteral("corpus/real/DEMO.PCB"));
    const QString input = folder.write(QStringLiteral("DEMO.PCB"), demo);
    PlaneOptions secondRun = firstRun;
    secondRun.buildPower = 1;
    secondRun.powerSource = 6;
    secondRun.powerPadsAndVias = 1;
    secondRun.powerEnlargement = 0;
    const QByteArray expectedFirst = passOutput(demo, firstRun);
    const QByteArray expectedSecond = passOutput(demo, secondRun);
    QVERIFY(expectedFirst != expectedSecond);

    ModalDriver driver;
    CPlaneDlg dialog;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        clickControl(dialog, planeControl::run);
        QCOMPARE(folder.read(QStringLiteral("_EMO.PCB")), expectedFirst);

        clickControl(dialog, planeControl::buildPower);
        clickControl(dialog, planeControl::powerBottomLayer);
        clickControl(dialog, planeControl::powerPadsAndVias);
        setText(dialog, planeControl::powerEnlargement, QStringLiteral("0"));
        clickControl(dialog, planeControl::run);
        QCOMPARE(folder.read(QStringLiteral("_EMO.PCB")), expectedSecond);
    });
    QCOMPARE(driver.problems(), QStringList());
}

void RunTest::damagedRecordsAreReportedOnce() {
    TestFolder folder;
    QByteArray body;
    for (int i = 0; i < 7; ++i) {
        body += "FT\n100 200 300\n";  // keyword lines 2, 4, 6...
    }
    body += "FT\n100 200 900 200 20 1\n";
    const QString input = folder.write(QStringLiteral("damaged.pcb"), design(body));

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage warning;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &warning));
        clickControl(dialog, planeControl::run);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(warning.text, QStringLiteral("7 records could not be read and got no plane copies.  "
                                          "Lines: 2, 4, 6, 8, 10 and 2 more."));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(warning.title, QString::fromStdString(CWinApp::applicationTitle()));
    QVERIFY(!warning.waitCursor);
    // The sound track after them got its copy all the same.
    QVERIFY(folder.read(QStringLiteral("_amaged.pcb"))
                .endsWith("FT\r\n100 200 900 200 40 9\r\nENDPCB\r\n"));
}

// A design that ends before its ENDPCB line converts as far as it goes, and
// one warning after the run says where and why.
void RunTest::earlyEndIsReportedAfterTheRun() {
    TestFolder folder;
    const QString input = folder.write(
        QStringLiteral("early.pcb"),
        QByteArray("PCB FILE 4\r\nFT\r\n100 200 900 200 20 1\r\n\0FT\r\nENDPCB\r\n", 51));

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage warning;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &warning));
        clickControl(dialog, planeControl::run);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(warning.text,
             QStringLiteral("The design ends at line 4, before its ENDPCB line (a NUL "
                            "byte); nothing after it was copied."));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(folder.read(QStringLiteral("_arly.pcb")),
             QByteArray("PCB FILE 4\r\nFT\r\n100 200 900 200 20 1\r\nFT\r\n100 200 900 200 "
                        "40 9\r\n"));
}

// The output's file may grow only so far, as on a full disk: the run fails
// part-way, and the previous output stays as it was.
void RunTest::writeFailureShowsTheErrorReport() {
    TestFolder folder;
    QByteArray body;
    while (body.size() < 300'000) {
        body += "FT\n100 200 900 200 20 1 0\n";
    }
    const QString input = folder.write(QStringLiteral("full.pcb"), design(body));
    const QByteArray previous("the previous output\r\n");
    const QString output = folder.write(QStringLiteral("_ull.pcb"), previous);

    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage report;
    ShownMessage reportAgain;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        const FileSizeLimit limit(100'000);
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &report));
        clickControl(dialog, planeControl::run);
        QVERIFY(!dialog.hasOutputFile());
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The dialog goes on: Run again meets the same failure.
        driver.expect(ModalDriver::answer(QMessageBox::Ok, &reportAgain));
        clickControl(dialog, planeControl::run);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(report.text, QStringLiteral("A file error occurred.\n\nFile: ") + output +
                              QStringLiteral("\nCause: disk full (File too large).  Code: 13."
                                             "\n\nThe output file ") +
                              output + QStringLiteral(" was left as it was."));
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.title, QString::fromStdString(CWinApp::applicationTitle()));
    QCOMPARE(report.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(!report.waitCursor);
    QCOMPARE(reportAgain.text, report.text);
    QCOMPARE(folder.read(QStringLiteral("_ull.pcb")), previous);
    QCOMPARE(QDir(folder.path({})).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("_ull.pcb"), QStringLiteral("full.pcb")}));
}

QTEST_MAIN(RunTest)
#include "run_test.moc"
