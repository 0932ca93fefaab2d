/*
 * Finds the window a new Qt modal window should belong to, runs a dialog over it and gives the
 * activation back afterwards, and shows the program's message boxes that way. messageBox builds a
 * QMessageBox with the application's title, runs it through execOver and turns the clicked button
 * into an answer.
 */
#include "platform/gui/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/gui/qt/modal_window.h"
#include "platform/gui/win_app.h"

QWidget* activeOwnerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        return modal;
    }
    return QApplication::activeWindow();
}

int execOver(QWidget* owner, QDialog& dialog) {
    // If the owner is deleted while the dialog runs, the QPointer turns null, so the check after
    // exec() never touches a destroyed widget.
    QPointer<QWidget> guardedOwner(owner);
    const int result = dialog.exec();
    if (guardedOwner && guardedOwner->isVisible()) {
        guardedOwner->activateWindow();
    }
    return result;
}

MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) {
    QWidget* owner = activeOwnerWindow();
    QMessageBox box(icon == MessageIcon::stop ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(CWinApp::applicationTitle()),
                    QString::fromStdString(text), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    if (buttons == MessageButtons::yesNo) {
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        box.setEscapeButton(second);
    } else {
        first = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(first);
    }
    box.setDefaultButton(first);
    execOver(owner, box);
    if (buttons == MessageButtons::ok) {
        return MessageAnswer::ok;
    }
    // Escape clicks the No button, which is set as the escape button, so any click but Yes gives
    // no.
    return box.clickedButton() == first ? MessageAnswer::yes : MessageAnswer::no;
}
