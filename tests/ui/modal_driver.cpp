/*
 * Drives the modal windows a Qt test opens by polling QApplication::activeModalWidget every 10 ms
 * and handing each new window to the next queued handler. Each handler runs from its own
 * zero-delay timer, so a handler can block in a nested modal loop while polling goes on. The
 * `seenProperty` mark makes sure a window gets at most one handler. A window with no handler, a
 * handler that leaves its window visible, and the single 20-second watchdog each add a line to
 * `problems_` and close the window. run and runModal queue a handler for the dialog itself before
 * starting it, and that handler runs the test's script inside the dialog's modal loop.
 */
#include "ui/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/gui/dialog.h"
#include "ui/plane_dialog_template.h"

namespace {

constexpr int pollMilliseconds = 10;
// A single shot started in the constructor, so it bounds the driver's whole lifetime, not each
// window.
constexpr int watchdogMilliseconds = 20000;
// A dynamic property set on each window the poller has taken, so a window that stays open across
// later polls is not handed out again.
const char* const seenProperty = "cuprenaTestSeen";

// A QDialog is ended with done(Rejected) so that its exec returns; any other window is closed.
void closeModal(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->done(QDialog::Rejected);
    } else {
        window->close();
    }
}

}  // namespace

QString describeWindow(const QWidget* window) {
    if (window == nullptr) {
        return QStringLiteral("(no window)");
    }
    QString text = QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" \"") +
                   window->windowTitle() + u'"';
    if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
        text += QStringLiteral(": ") + box->text();
    }
    return text;
}

ModalDriver::ModalDriver() {
    poller_.setInterval(pollMilliseconds);
    connect(&poller_, &QTimer::timeout, this, &ModalDriver::poll);
    poller_.start();
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        problems_ << QStringLiteral("timed out");
        // Closes the active modal window, then whichever becomes active next, until none is left.
        // This unwinds nested modal loops from the innermost out.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            problems_ << QStringLiteral("left open: ") + describeWindow(modal);
            closeModal(modal);
        }
    });
    watchdog_.start(watchdogMilliseconds);
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window still being shown may not be visible yet; it is taken on a later poll.
    if (modal == nullptr || !modal->isVisible() || modal->property(seenProperty).toBool()) {
        return;
    }
    modal->setProperty(seenProperty, true);
    QPointer<QWidget> window(modal);
    if (handlers_.empty()) {
        problems_ << QStringLiteral("unexpected: ") + describeWindow(modal);
        // Closed from a zero timer, after poll has returned. The QPointer skips a window that has
        // been deleted by then.
        QTimer::singleShot(0, this, [window] {
            if (window) {
                closeModal(window);
            }
        });
        return;
    }
    // The handler is removed from the queue before it runs, so the handler can queue further
    // handlers of its own, as run's script does.
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    // From a timer of its own: the handler may block in a nested modal window
    // while this poller has to go on watching.
    QTimer::singleShot(0, this, [this, window, handler = std::move(handler)] {
        if (window) {
            handler(window);
        }
        // A handler that failed half-way leaves its window open.
        if (window && window->isVisible()) {
            problems_ << QStringLiteral("left open by its handler: ") + describeWindow(window);
            closeModal(window);
        }
    });
}

// QFAIL and QVERIFY only return from the handler lambda. A failed handler therefore leaves its box
// open, which poll's check then records and closes.
ModalDriver::Handler ModalDriver::answer(QMessageBox::StandardButton button, ShownMessage* shown) {
    return [button, shown](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr) {
            QFAIL(qPrintable(QStringLiteral("expected a message box, got ") +
                             describeWindow(window)));
        }
        if (shown != nullptr) {
            shown->title = box->windowTitle();
            shown->text = box->text();
            shown->icon = box->icon();
            shown->buttons.clear();
            for (QAbstractButton* each : box->buttons()) {
                shown->buttons << each->text().remove(u'&');
            }
            shown->defaultButton =
                box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
            // Records whether an override cursor was set while the box was showing.
            shown->waitCursor = QApplication::overrideCursor() != nullptr;
        }
        QAbstractButton* target = box->button(button);
        if (target == nullptr) {
            QFAIL(qPrintable(QStringLiteral("the message box has no such button: ") +
                             describeWindow(box)));
        }
        // The button is clicked rather than the box being closed directly, so the result comes
        // from the box's own button handling.
        QTest::mouseClick(target, Qt::LeftButton);
    };
}

ModalDriver::Handler ModalDriver::chooseFile(const QString& path) {
    return [path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog == nullptr) {
            QFAIL(qPrintable(QStringLiteral("expected the file dialog, got ") +
                             describeWindow(window)));
        }
        // The name field is found by object name; QVERIFY fails if the dialog has no child of that
        // name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(path);
        // Accepts as if the user had confirmed the typed name.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    };
}

ModalDriver::Handler ModalDriver::cancel() {
    return [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); };
}

int ModalDriver::run(CDialog& dialog, const std::function<void()>& script) {
    // Queued before runModal, because runModal blocks. The dialog's own window is then the first
    // new modal window the poller sees.
    expect([&dialog, script](QWidget* window) {
        // The inner lambda contains the early returns of QFAIL and QVERIFY, so the reject below
        // runs even when the script fails.
        [&] {
            if (window != &dialogWidget(dialog)) {
                QFAIL(qPrintable(QStringLiteral("expected the dialog under test, got ") +
                                 describeWindow(window)));
            }
            QVERIFY(QTest::qWaitForWindowActive(&dialogWidget(dialog)));
            script();
        }();
        if (dialogWidget(dialog).isVisible()) {
            // Rejecting a dialog the script left open lets runModal return, so the test can go on
            // to its checks.
            dialog.reject();
        }
    });
    return dialog.runModal();
}

void ModalDriver::runModal(const std::function<void()>& start,
                           const std::function<void()>& script) {
    expect([script](QWidget* window) {
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(window));
            script();
        }();
        if (window->isVisible()) {
            closeModal(window);
        }
    });
    // `start` must open a modal window and blocks until that window closes; the handler queued
    // above scripts it.
    start();
}

void clickControl(CDialog& dialog, int id) {
    QWidget* control = controlWidget(dialog, id);
    QVERIFY2(control != nullptr, qPrintable(QStringLiteral("no control %1").arg(id)));
    QPoint where = control->rect().center();
    // A check box or radio button is clicked at x 6 instead of its centre.
    if (qobject_cast<QAbstractButton*>(control) && !qobject_cast<QPushButton*>(control)) {
        where.setX(6);  // the box, not the empty end of the caption
    }
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, where);
}

void openDesign(ModalDriver& driver, CDialog& dialog, const QString& path,
                ModalDriver::Handler then) {
    // chooseFile is queued first, because the file dialog opens before any window that follows it.
    driver.expect(ModalDriver::chooseFile(path));
    if (then) {
        driver.expect(std::move(then));
    }
    clickControl(dialog, planeControl::openPcb);
}

void pressKey(CDialog& dialog, Qt::Key key) {
    QDialog& window = dialogWidget(dialog);
    // Falls back to the dialog itself when no child has the focus.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key);
}
