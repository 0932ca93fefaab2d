#pragma once

class CDialog;
class QDialog;
class QFont;
class QWidget;
struct DialogTemplate;

// The Qt side of a CDialog, for code that works with Qt's own widgets, such
// as the dialog tests. The window and its controls exist from runModal() on.
QDialog& dialogWidget(const CDialog& dialog);
// The control with this id, or null (before runModal(), or no such id).
QWidget* controlWidget(const CDialog& dialog, int id);
// The CDialog that this window shows, or null when it shows none.
CDialog* dialogOfWidget(QWidget* window);

// The font a template asks for, at its point size on a 96 dpi display. Fonts
// that are missing here are replaced by a font of the same proportions.
QFont dialogFont(const DialogTemplate& dialogTemplate);
