// A new main dialog: its state, its tab order, its layout, and the help dialog.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/help_dialog_template.h"
#include "ui/help_dlg.h"
#include "ui/modal_driver.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

namespace {

// The ids that Tab visits from the focused control on, until it comes back.
QList<int> tabCycle(CDialog& dialog) {
    QList<int> visited;
    const QWidget* start = dialogWidget(dialog).focusWidget();
    do {
        const QWidget* focused = dialogWidget(dialog).focusWidget();
        // Stays 0 when the focused widget is none of the template's controls.
        int id = 0;
        for (const ControlTemplate& control : dialog.dialogTemplate().controls) {
            if (controlWidget(dialog, control.id) == focused) {
                id = control.id;
            }
        }
        visited << id;
        QTest::keyClick(dialogWidget(dialog).focusWidget(), Qt::Key_Tab);
    } while (dialogWidget(dialog).focusWidget() != start && visited.size() < 40);
    return visited;
}

// Every control's text shows whole inside its rectangle, inside the dialog;
// apart from the frames, no two controls overlap.
void checkLayout(CDialog& dialog) {
    const QDialog& window = dialogWidget(dialog);
    const QRect client = window.rect();
    QList<QWidget*> placed;
    // Only direct children of the dialog are checked. Separate windows are skipped just below.
    for (QObject* child : window.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow()) {
            continue;
        }
        const QString what = widget->metaObject()->className() + QStringLiteral(" ") +
                             widget->property("text").toString();
        QVERIFY2(client.contains(widget->geometry()), qPrintable(what));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label passes if its text fits either when wrapped to its width or at its unwrapped
            // size-hint height.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height() ||
                         label->sizeHint().height() <= label->height(),
                     qPrintable(what));
            QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(what));
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // Qt's size hint for push buttons has a minimum width of its own.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                     qPrintable(what));
        } else if (qobject_cast<QAbstractButton*>(widget)) {
            QVERIFY2(widget->sizeHint().width() <= widget->width(), qPrintable(what));
        }
        // Group boxes still have to lie inside the dialog, but they frame other controls, so they
        // take no part in the overlap check.
        if (qobject_cast<QGroupBox*>(widget)) {
            continue;
        }
        // Each widget is compared with every one placed before it, so each pair is tested once.
        for (const QWidget* other : placed) {
            QVERIFY2(!other->geometry().intersects(widget->geometry()), qPrintable(what));
        }
        placed << widget;
    }
}

}  // namespace

class NewDialogTest : public QObject {
    Q_OBJECT

private slots:
    void newDialogState();
    void tabOrderFollowsTheTemplate();
    void layoutFitsTheTemplate();
    void helpOpensAndClosesRepeatedly();
};

void NewDialogTest::newDialogState() {
    ModalDriver driver;
    CPlaneDlg dialog;
    driver.run(dialog, [&] {
        QCOMPARE(dialogWidget(dialog).windowTitle(), QStringLiteral("Cuprena (Version C)"));
        for (int id : {planeControl::groundEnlargement, planeControl::powerEnlargement}) {
            QCOMPARE(qobject_cast<QLineEdit*>(controlWidget(dialog, id))->text(),
                     QStringLiteral("10"));
        }
        // The ids are collected in template order, which is the order the comparison expects.
        QList<int> ticked;
        for (const ControlTemplate& control : planeDialogTemplate.controls) {
            if (dialog.isChecked(control.id)) {
                ticked << control.id;
            }
        }
        QCOMPARE(ticked, (QList<int>{planeControl::buildGround, planeControl::groundTopLayer,
                                     planeControl::powerInternalLayer1}));
        // Run stays disabled until a design has been opened.
        QVERIFY(!controlWidget(dialog, planeControl::run)->isEnabled());
        QCOMPARE(dialogWidget(dialog).focusWidget(), controlWidget(dialog, planeControl::openPcb));
        QCOMPARE(QApplication::focusWidget(), controlWidget(dialog, planeControl::openPcb));
        for (const ControlTemplate& control : planeDialogTemplate.controls) {
            if (auto* button = qobject_cast<QPushButton*>(controlWidget(dialog, control.id))) {
                // No push button is default or auto-default, so Return is not tied to any one
                // button.
                QVERIFY(!button->isDefault() && !button->autoDefault());
            }
        }
    });
    QCOMPARE(driver.problems(), QStringList());
    // The settings record as first made: the box is ticked, the flag is not yet.
    const PlaneOptions options = dialog.planeOptions();
    QCOMPARE(options.buildGround, 0);
    // In a new dialog's options, ground source 1 and power source 2 go with the ticked
    // groundTopLayer and powerInternalLayer1.
    QCOMPARE(options.groundSource, 1);
    QCOMPARE(options.powerSource, 2);
}

// Tab follows the template, skips the disabled Run, and stops at the chosen
// layer of each group.
void NewDialogTest::tabOrderFollowsTheTemplate() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), design("FT\n1 2 3 4 5 1\n"));
    ModalDriver driver;
    CPlaneDlg dialog;
    QList<int> before;
    QList<int> after;
    driver.run(dialog, [&] {
        // Taken before a design is open, while Run is disabled and so not in the cycle.
        before = tabCycle(dialog);
        openDesign(driver, dialog, input);
        clickControl(dialog, planeControl::groundInternalLayer4);
        clickControl(dialog, planeControl::powerBottomLayer);
        // Both cycles start from Open PCB, so the two lists begin alike.
        controlWidget(dialog, planeControl::openPcb)->setFocus(Qt::TabFocusReason);
        after = tabCycle(dialog);
    });
    QCOMPARE(driver.problems(), QStringList());
    using namespace planeControl;
    // Only the chosen layer of each group appears in the cycle: groundTopLayer and
    // powerInternalLayer1 here.
    QCOMPARE(before, (QList<int>{openPcb, buildGround, buildPower, groundTopLayer,
                                 powerInternalLayer1, groundEnlargement, powerEnlargement, quit,
                                 help, groundPadsAndVias, powerPadsAndVias}));
    // Run now follows Open PCB, and the clicked layers have replaced the defaults in the cycle.
    QCOMPARE(after, (QList<int>{openPcb, run, buildGround, buildPower, groundInternalLayer4,
                                powerBottomLayer, groundEnlargement, powerEnlargement, quit, help,
                                groundPadsAndVias, powerPadsAndVias}));
}

void NewDialogTest::layoutFitsTheTemplate() {
    ModalDriver driver;
    CPlaneDlg dialog;
    driver.run(dialog, [&] {
        const DialogBaseUnits units = dialog.baseUnits();
        // Logs the base units and font family, for reading when the size checks below fail.
        qInfo("dialog base units %d x %d, font %s", units.x, units.y,
              qPrintable(QFontInfo(dialogWidget(dialog).font()).family()));
        // 8 points at 96 dpi, whatever the display says.
        QCOMPARE(dialogWidget(dialog).font().pixelSize(), 11);
        // The dialog's size is 264 by 185 dialog units, converted with the dialog's own base
        // units.
        QCOMPARE(dialogWidget(dialog).size(), QSize(units.toPixelsX(264), units.toPixelsY(185)));
        checkLayout(dialog);
        // Ground column, power column, push buttons, from left to right.
        using namespace planeControl;
        QVERIFY(controlWidget(dialog, groundTopLayer)->geometry().right() <
                controlWidget(dialog, powerTopLayer)->x());
        QVERIFY(controlWidget(dialog, powerTopLayer)->geometry().right() <
                controlWidget(dialog, openPcb)->x());
        QVERIFY(controlWidget(dialog, groundEnlargement)->y() >
                controlWidget(dialog, groundPadsAndVias)->geometry().bottom());
        // The help dialog gets the same layout check, then is rejected. The handler is queued
        // before the click, because the click blocks while help is open.
        driver.expect([&](QWidget* window) {
            QVERIFY(dialogOfWidget(window) != nullptr);
            checkLayout(*dialogOfWidget(window));
            dialogOfWidget(window)->reject();
        });
        clickControl(dialog, planeControl::help);
    });
    QCOMPARE(driver.problems(), QStringList());
}

// Each press opens a fresh help dialog; however it is closed, the main dialog
// is as it was.
void NewDialogTest::helpOpensAndClosesRepeatedly() {
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), design("FT\n1 2 3 4 5 1\n"));
    const QStringList paragraphs{
        QStringLiteral("This utility duplicates the chosen source layer onto the destination "
                       "layer whilst enlarging the track by the user-supplied width.  This value "
                       "is a clearance; so an enlargement of, say, 10mil applied to a 20mil track "
                       "would produce a 40mil result."),
        QStringLiteral("Select the check boxes at the top to select either power plane, ground "
                       "plane or both.  Then select the source layer for each, enter the required "
                       "enlargments and click 'Run'."),
        QStringLiteral("The resultant file is the source file with the first letter replaced by "
                       "an underscore.  So 'blob.pcb' becomes '_lob.pcb'."),
    };
    // The four ways to close help: the OK button, Return on the focused control, Escape, and a
    // plain close.
    const std::function<void(QWidget*)> closings[] = {
        [](QWidget* help) {
            QTest::mouseClick(controlWidget(*dialogOfWidget(help), idOk), Qt::LeftButton);
        },
        [](QWidget* help) { QTest::keyClick(help->focusWidget(), Qt::Key_Return); },
        [](QWidget* help) { QTest::keyClick(help, Qt::Key_Escape); },
        [](QWidget* help) { help->close(); },
    };
    ModalDriver driver;
    CPlaneDlg dialog;
    // Holds one pointer per help dialog seen; the test only counts them, it does not dereference
    // them.
    QList<const QWidget*> helps;
    QStringList shownTexts;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        clickControl(dialog, planeControl::groundInternalLayer3);
        qobject_cast<QLineEdit*>(controlWidget(dialog, planeControl::powerEnlargement))
            ->setText("7");
        for (const auto& close : closings) {
            // Capturing by reference is sound here, because `close` outlives the handler: the
            // click on the next lines blocks until this handler has run.
            driver.expect([&](QWidget* window) {
                auto* helpDialog = dynamic_cast<CHelpDlg*>(dialogOfWidget(window));
                QVERIFY(helpDialog != nullptr);
                QWidget* help = window;
                QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
                QCOMPARE(help->focusWidget(), controlWidget(*helpDialog, idOk));
                QCOMPARE(help->parentWidget(), &dialogWidget(dialog));  // modal over it, centred
                QVERIFY(
                    (help->frameGeometry().center() - dialogWidget(dialog).frameGeometry().center())
                        .manhattanLength() <= 4);  // its frame is unknown until shown
                helps << help;
                // Cleared each time, so only the last help dialog's labels remain to be checked
                // after the loop.
                shownTexts.clear();
                for (QLabel* label : help->findChildren<QLabel*>()) {
                    shownTexts << label->text();
                }
                close(window);
            });
            clickControl(dialog, planeControl::help);
            QVERIFY(dialogWidget(dialog).isVisible());
        }
        // Run is still enabled, the design still open, the layer choice and the typed 7 still in
        // place: the four help dialogs changed nothing in the main dialog.
        QVERIFY(controlWidget(dialog, planeControl::run)->isEnabled());
        QVERIFY(dialog.hasInputFile());
        QVERIFY(dialog.isChecked(planeControl::groundInternalLayer3));
        QCOMPARE(
            qobject_cast<QLineEdit*>(controlWidget(dialog, planeControl::powerEnlargement))->text(),
            QStringLiteral("7"));
        // The main dialog must be active again after the last help dialog closed.
        QVERIFY(QTest::qWaitForWindowActive(&dialogWidget(dialog)));
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(driver.pending(), std::size_t{0});
    QCOMPARE(helps.size(), 4);
    // Four labels in all: the three help paragraphs, then a fourth one checked for the credit and
    // the issue tracker text.
    QCOMPARE(shownTexts.size(), 4);
    QCOMPARE(shownTexts.mid(0, 3), paragraphs);
    QVERIFY(shownTexts[3].contains(QStringLiteral("the Cuprena developers")));
    QVERIFY(shownTexts[3].contains(QStringLiteral("issue tracker")));
}

QTEST_MAIN(NewDialogTest)
#include "new_dialog_test.moc"
