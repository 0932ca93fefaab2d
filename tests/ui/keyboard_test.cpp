// The enlargement fields and the keys: what the exchange accepts, where the
// focus goes when it refuses, and what Enter and Escape do.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/gui/dialog.h"
#include "ui/help_dlg.h"
#include "ui/modal_driver.h"
#include "ui/plane_dialog_template.h"
#include "ui/plane_dlg.h"
#include "ui/test_folder.h"

namespace {

// One track record, written out as the design that `enlargements` opens before Run, so that an
// accepted row can go on to write an output file.
const QByteArray goodDesign = design("FT\n100 200 900 200 20 1\n");

// The cast gives null when the control is not a QLineEdit, and callers use the result without a
// check, so `id` must name an edit field.
QLineEdit* edit(CDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(controlWidget(dialog, id));
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void enlargements_data();
    void enlargements();
    void enterInAField_data();
    void enterInAField();
    void enterOnAPushButtonPressesIt();
    void escapeCancelsWithoutExchange();
    void fieldsTakeTypedDigitsOnly();
    void arrowKeysChooseWithinAGroup();
};

// An empty prompt marks a row the exchange accepts, and `value` is then the number the options
// must hold. A non-empty prompt is the warning text expected. The two prompts are kept apart
// because an integer outside 0 to 100 gets the range text, while anything that does not read as an
// integer gets the plain one.
void KeyboardTest::enlargements_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");  // empty when accepted
    QTest::addColumn<int>("value");
    const int ground = planeControl::groundEnlargement;
    const int power = planeControl::powerEnlargement;
    const QString integer = QStringLiteral("Please enter an integer.");
    const QString range = QStringLiteral("Please enter an integer between 0 and 100.");
    // 101 and -1 parse as integers, so they get the range prompt, not the integer prompt.
    QTest::newRow("101") << ground << QStringLiteral("101") << range << 0;
    QTest::newRow("-1") << ground << QStringLiteral("-1") << range << 0;
    QTest::newRow("empty") << ground << QString() << integer << 0;
    QTest::newRow("blanks only") << ground << QStringLiteral("  ") << integer << 0;
    QTest::newRow("digits and text") << ground << QStringLiteral("2x5") << integer << 0;
    // Eleven digits overflow a 32-bit int. This counts as not an integer, not as out of range.
    QTest::newRow("too large for 32 bits")
        << ground << QStringLiteral("99999999999") << integer << 0;
    QTest::newRow("power 101") << power << QStringLiteral("101") << range << 0;
    QTest::newRow("power empty") << power << QString() << integer << 0;
    // Blanks around the digits are accepted: " 25 " is stored as 25. The next row shows tabs pass
    // the same way.
    QTest::newRow(" 25 ") << ground << QStringLiteral(" 25 ") << QString() << 25;
    QTest::newRow("tab 25 tab") << power << QStringLiteral("\t25\t") << QString() << 25;
    QTest::newRow("0") << ground << QStringLiteral("0") << QString() << 0;
    QTest::newRow("100") << power << QStringLiteral("100") << QString() << 100;
    // A leading plus sign is accepted, so "+7" is stored as 7.
    QTest::newRow("+7") << ground << QStringLiteral("+7") << QString() << 7;
}

// Run with one field changed: a refusal shows its prompt, puts the focus on the
// field with all its text selected, and creates no output.
void KeyboardTest::enlargements() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    QFETCH(int, value);
    TestFolder folder;
    const QString input = folder.write(QStringLiteral("board.pcb"), goodDesign);
    ModalDriver driver;
    CPlaneDlg dialog;
    ShownMessage shown;
    driver.run(dialog, [&] {
        openDesign(driver, dialog, input);
        edit(dialog, field)->setText(text);
        // The answer must be queued before the click, because clickControl blocks while the
        // message box is open and the driver only uses handlers that are already queued.
        if (!prompt.isEmpty()) {
            driver.expect(ModalDriver::answer(QMessageBox::Ok, &shown));
        }
        clickControl(dialog, planeControl::run);
        // An accepted row has nothing to check inside the script. The handler in ModalDriver::run
        // rejects the dialog once the script returns.
        if (prompt.isEmpty()) {
            return;
        }
        // These checks run after the warning was answered. The click only returns once the box has
        // closed, so the focus has already moved back.
        QCOMPARE(dialogWidget(dialog).focusWidget(), controlWidget(dialog, field));
        QCOMPARE(edit(dialog, field)->selectedText(), text);
        QCOMPARE(edit(dialog, field)->text(), text);
    });
    QCOMPARE(driver.problems(), QStringList());
    // The output name is the input's with its first letter replaced by an underscore. It must
    // exist exactly for the accepted rows.
    QCOMPARE(folder.exists(QStringLiteral("_oard.pcb")), prompt.isEmpty());
    const PlaneOptions options = dialog.planeOptions();
    // Only the changed field's value is checked; the other field keeps its default.
    const int taken = field == planeControl::groundEnlargement ? options.groundEnlargement
                                                               : options.powerEnlargement;
    if (prompt.isEmpty()) {
        QCOMPARE(taken, value);
    } else {
        QCOMPARE(shown.text, prompt);
        QCOMPARE(shown.icon, QMessageBox::Warning);
        // A value that is no integer leaves the field's old value; the exchange
        // stops before the check boxes.
        QCOMPARE(taken, shown.text.contains(QStringLiteral("between")) ? text.toInt() : 10);
        QCOMPARE(options.buildGround, 0);
    }
}

// `valid` says whether the exchange accepts `text`. " 0" shows that a leading blank is still
// valid.
void KeyboardTest::enterInAField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid ground") << planeControl::groundEnlargement << QStringLiteral("20")
                                  << true;
    QTest::newRow("valid power") << planeControl::powerEnlargement << QStringLiteral(" 0") << true;
    QTest::newRow("invalid ground")
        << planeControl::groundEnlargement << QStringLiteral("101") << false;
    QTest::newRow("empty power") << planeControl::powerEnlargement << QString() << false;
}

// Enter in a field gives the OK command: the dialog ends with valid values and
// stays, with the prompt shown, with invalid ones.
void KeyboardTest::enterInAField() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    ModalDriver driver;
    CPlaneDlg dialog;
    bool openAfterEnter = false;
    const int result = driver.run(dialog, [&] {
        QLineEdit* target = edit(dialog, field);
        // The click gives the field the focus, so pressKey sends Return to it, as the next line
        // checks.
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(dialogWidget(dialog).focusWidget(), target);
        target->setText(text);
        if (!valid) {
            // Queued before Return, because pressKey blocks while the prompt is open.
            driver.expect(ModalDriver::answer(QMessageBox::Ok));
        }
        pressKey(dialog, Qt::Key_Return);
        // Visibility is read inside the script. Once the script returns, run's handler rejects any
        // dialog still open, and the result would no longer tell the cases apart.
        openAfterEnter = dialogWidget(dialog).isVisible();
        if (!valid) {
            QCOMPARE(dialogWidget(dialog).focusWidget(), target);
            QCOMPARE(target->selectedText(), text);
        }
    });
    QCOMPARE(driver.problems(), QStringList());
    // Zero pending handlers proves the prompt handler, when queued, was used.
    QCOMPARE(driver.pending(), std::size_t{0});
    QCOMPARE(openAfterEnter, !valid);
    // An invalid row only ends through run's reject, which gives idCancel.
    QCOMPARE(result, valid ? idOk : idCancel);
    if (valid) {
        QCOMPARE(dialog.planeOptions().buildGround, 1);  // the exchange ran
    }
}

// Enter on Help opens the help dialog instead of ending the main one; Enter
// on a check box or a layer choice gives the OK command.
void KeyboardTest::enterOnAPushButtonPressesIt() {
    ModalDriver driver;
    CPlaneDlg dialog;
    bool openAfterHelp = false;
    const int result = driver.run(dialog, [&] {
        // TabFocusReason makes this focus change look as if it came from keyboard navigation.
        controlWidget(dialog, planeControl::help)->setFocus(Qt::TabFocusReason);
        // This handler checks that the new window is the help dialog, then closes it with Return.
        // It is queued before the key, because pressKey blocks while help is open.
        driver.expect([](QWidget* window) {
            QVERIFY(dynamic_cast<CHelpDlg*>(dialogOfWidget(window)) != nullptr);
            QTest::keyClick(window, Qt::Key_Return);
        });
        pressKey(dialog, Qt::Key_Return);
        // The main dialog is still visible after help has closed, so Enter on Help did not end it.
        openAfterHelp = dialogWidget(dialog).isVisible();
        // Waits until the main dialog is active again after the help dialog closed, before the
        // next key is sent to it.
        QVERIFY(QTest::qWaitForWindowActive(&dialogWidget(dialog)));
        controlWidget(dialog, planeControl::groundInternalLayer2)->setFocus(Qt::TabFocusReason);
        // Key_Enter is the keypad key. A result of idOk shows it gives the OK command on a layer
        // choice too.
        pressKey(dialog, Qt::Key_Enter);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(driver.pending(), std::size_t{0});
    QVERIFY(openAfterHelp);
    QCOMPARE(result, idOk);
}

void KeyboardTest::escapeCancelsWithoutExchange() {
    ModalDriver driver;
    CPlaneDlg dialog;
    const int result = driver.run(dialog, [&] {
        QLineEdit* target = edit(dialog, planeControl::groundEnlargement);
        QTest::mouseClick(target, Qt::LeftButton);
        // 555 is out of range, yet Escape must not prompt, because no exchange runs.
        target->setText(QStringLiteral("555"));
        pressKey(dialog, Qt::Key_Escape);
    });
    QCOMPARE(driver.problems(), QStringList());  // no prompt
    QCOMPARE(result, idCancel);
    // The field's new text is never read, so the default 10 remains and buildGround stays 0.
    QCOMPARE(dialog.planeOptions().groundEnlargement, 10);
    QCOMPARE(dialog.planeOptions().buildGround, 0);
}

// Typing refuses everything but digits; pasted text arrives whole, blanks
// included, and the exchange reads it.
void KeyboardTest::fieldsTakeTypedDigitsOnly() {
    ModalDriver driver;
    CPlaneDlg dialog;
    QString typed;
    const int result = driver.run(dialog, [&] {
        QLineEdit* target = edit(dialog, planeControl::powerEnlargement);
        QTest::mouseClick(target, Qt::LeftButton);
        // Selecting all first lets the typed keys replace the default "10".
        target->selectAll();
        // Of "4x -+.2 ", only the digits 4 and 2 get into the field, giving "42".
        QTest::keyClicks(target, QStringLiteral("4x -+.2 "));
        typed = target->text();
        target->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral(" 33 "));
        // The paste replaces the selected "42" with the clipboard text, blanks and all.
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(target->text(), QStringLiteral(" 33 "));
        // Return runs the exchange, which reads " 33 " as 33.
        pressKey(dialog, Qt::Key_Return);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(typed, QStringLiteral("42"));
    QCOMPARE(result, idOk);
    QCOMPARE(dialog.planeOptions().powerEnlargement, 33);
}

// The arrow keys move the choice within one plane's layers and choose as a
// click does; they never cross into the other plane's group.
void KeyboardTest::arrowKeysChooseWithinAGroup() {
    ModalDriver driver;
    CPlaneDlg dialog;
    QList<int> chosenLayers;
    driver.run(dialog, [&] {
        // Starts the ground group at its bottom layer. Two Ups and one Down then end at
        // groundInternalLayer4.
        clickControl(dialog, planeControl::groundBottomLayer);
        pressKey(dialog, Qt::Key_Up);
        pressKey(dialog, Qt::Key_Up);
        pressKey(dialog, Qt::Key_Down);
        // The ticked ids are collected ground group first, then power group, which fixes their
        // order in the comparison below.
        for (const auto& layers : {planeControl::groundLayers, planeControl::powerLayers}) {
            for (const int id : layers) {
                if (dialog.isChecked(id)) {
                    chosenLayers << id;
                }
            }
        }
        pressKey(dialog, Qt::Key_Return);
    });
    QCOMPARE(driver.problems(), QStringList());
    QCOMPARE(chosenLayers,
             (QList<int>{planeControl::groundInternalLayer4, planeControl::powerInternalLayer1}));
    // The options record the choices after the Return exchange: 5 for the ground group and 2 for
    // power. Power keeps the value a new dialog has, since the arrows never left the ground group.
    QCOMPARE(dialog.planeOptions().groundSource, 5);
    QCOMPARE(dialog.planeOptions().powerSource, 2);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
