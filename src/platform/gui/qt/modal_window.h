#pragma once

class QDialog;
class QWidget;

// The window that a new modal window belongs to: the topmost modal window, or
// else the active one. Null when there is none.
QWidget* activeOwnerWindow();

// Runs `dialog` modally and gives the activation back to `owner` afterwards,
// as a window manager would (and none may be running).
int execOver(QWidget* owner, QDialog& dialog);
