/*
 * Builds the Qt window for a CDialog from its template and passes the dialog's control calls to
 * the widgets. Each runModal() parents the window to the active owner, rebuilds one widget per
 * template line at pixel sizes from the measured font, groups radio buttons and chains the tab
 * order. It then calls startDialog() before focusing, centring and running modally. Clicks, Enter,
 * Escape and the close box go back to the CDialog, which decides when end() is called.
 */
#include "platform/gui/dialog_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/qt/dialog_widget.h"
#include "platform/gui/qt/modal_window.h"

namespace {

bool hasStyle(const ControlTemplate& control, unsigned style) {
    return (control.style & style) != 0;
}

// A typed character that an edit field taking digits only refuses. Control
// characters (Backspace, and the shortcuts for paste and the like) pass.
bool refusedByDigitsOnly(const QKeyEvent& event) {
    // With Ctrl, Alt or Meta held the key is a shortcut and always passes.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    for (const QChar c : event.text()) {
        // One printable character other than 0 to 9 refuses the whole event, so "a" or "-" is
        // refused; Backspace's control character is not printable and passes.
        if (c.isPrint() && (c < u'0' || c > u'9')) {
            return true;
        }
    }
    return false;
}

bool isEnterKey(const QKeyEvent& event) {
    // Keypad Enter carries KeypadModifier, which is masked out so that it counts; Enter with Shift
    // or Ctrl does not.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// Within a group of radio buttons, Tab stops at the selected one (at the first
// when none is selected); the others take the focus only when clicked or
// reached with the arrow keys.
void updateRadioTabStop(QButtonGroup& group) {
    const QList<QAbstractButton*> buttons = group.buttons();
    QAbstractButton* stop = group.checkedButton();
    if (stop == nullptr && !buttons.isEmpty()) {
        stop = buttons.front();
    }
    for (QAbstractButton* button : buttons) {
        // StrongFocus includes Tab focus; ClickFocus leaves a button out of the Tab chain while a
        // click still focuses it.
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void registerFontSubstitutes() {
    // The static initializer runs once per process, so the substitutions are added once however
    // many dialog fonts are built.
    static const bool registered = [] {
        // The classic 8-point dialog font has 6 by 13 base units; DejaVu Sans
        // Condensed has the same, DejaVu Sans is a little wider.
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
             QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)registered;
}

DialogBaseUnits baseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52-letter width over 26 is twice the average, and halving rounds half up: 312 pixels
    // give 12, then (12 + 1) / 2 = 6; 338 give 13, then 7.
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect toQRect(const PixelRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// A CDialog's window: a QDialog with one widget per template line.
class QtDialogWindow : public QDialog, public DialogWindow {
public:
    // CustomizeWindowHint with only the title, system menu and close hints leaves out the minimise
    // and maximise buttons; runModal() gives the parent.
    explicit QtDialogWindow(CDialog& dialog)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          dialog_(dialog) {}

    CDialog& dialog() const { return dialog_; }
    QWidget* control(int id) const {
        const auto found = byId_.find(id);
        // QPointer's data() is null once the widget is deleted, so a stale entry reads as no
        // control.
        return found == byId_.end() ? nullptr : found->second.data();
    }

    int runModal() override;
    void end(int result) override { done(result); }

    bool hasControl(int id) const override { return control(id) != nullptr; }
    void enableControl(int id, bool enabled) override {
        if (QWidget* widget = control(id)) {
            widget->setEnabled(enabled);
        }
    }
    bool isControlEnabled(int id) const override {
        const QWidget* widget = control(id);
        return widget != nullptr && widget->isEnabled();
    }
    void setChecked(int id, bool checked) override {
        if (auto* button = qobject_cast<QAbstractButton*>(control(id))) {
            button->setChecked(checked);
        }
    }
    bool isChecked(int id) const override {
        const auto* button = qobject_cast<const QAbstractButton*>(control(id));
        return button != nullptr && button->isChecked();
    }
    std::string controlText(int id) const override;
    void setControlText(int id, const std::string& text) override;
    void focusEdit(int id) override {
        if (auto* edit = qobject_cast<QLineEdit*>(control(id))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    }
    DialogBaseUnits baseUnits() const override { return units_; }

    // Qt's own OK and cancel: Escape, the close box.
    void accept() override { dialog_.accept(); }
    // Escape and the close box arrive here and go through CDialog::reject() and onCancel(), which
    // decide whether the window ends.
    void reject() override { dialog_.reject(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    QWidget* createControl(const ControlTemplate& control);
    void groupRadioButtons();
    void chainTabOrder();
    void focusFirstTabStop();
    void centreOver(QWidget* owner);

    CDialog& dialog_;
    DialogBaseUnits units_{};
    std::vector<QPointer<QWidget>> created_;  // in template order
    std::map<int, QPointer<QWidget>> byId_;
    std::vector<QPointer<QButtonGroup>> radioGroups_;
};

int QtDialogWindow::runModal() {
    QWidget* owner = activeOwnerWindow();
    // A window cannot be its own parent, so it gets no owner then.
    if (owner == this) {
        owner = nullptr;
    }
    // Passing windowFlags() keeps the dialog flags, which setParent() with a parent alone would
    // reset.
    setParent(owner, windowFlags());
    // Controls exist before startDialog(), so the load in initDialog() finds them by id.
    createControls();
    if (dialog_.startDialog()) {
        // Focus is placed only when initDialog() returns true; otherwise it keeps whatever focus
        // initDialog() gave.
        focusFirstTabStop();
    }
    // Centring comes after setFixedSize() in createControls(), so width() and height() are final.
    centreOver(owner);
    return execOver(owner, *this);
}

void QtDialogWindow::createControls() {
    for (const QPointer<QWidget>& widget : created_) {
        // Each run rebuilds from the template; deleting through QPointer skips objects already
        // gone, since their data() is null.
        delete widget.data();
    }
    for (const QPointer<QButtonGroup>& group : radioGroups_) {
        delete group.data();
    }
    created_.clear();
    byId_.clear();
    radioGroups_.clear();

    const DialogTemplate& dialogTemplate = dialog_.dialogTemplate();
    const QFont font = dialogFont(dialogTemplate);
    setFont(font);
    // Base units come from the font actually set: a template 200 units wide with x = 6 gives a
    // window 300 pixels wide.
    units_ = baseUnitsOf(font);
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setFixedSize(units_.toPixelsX(dialogTemplate.width), units_.toPixelsY(dialogTemplate.height));

    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control);
        widget->setGeometry(
            toQRect(units_.toPixels(control.x, control.y, control.width, control.height)));
        widget->show();
        created_.emplace_back(widget);
        // Lines without an id are still created and laid out but can't be reached by id; with a
        // duplicate id the later control takes the entry.
        if (control.id != noControlId) {
            byId_[control.id] = widget;
        }
    }
    // Frames lie beneath the controls they surround.
    for (const QPointer<QWidget>& widget : created_) {
        if (qobject_cast<QGroupBox*>(widget)) {
            // lower() puts the group box beneath its siblings, so it does not cover the controls
            // inside it.
            widget->lower();
        }
    }
    groupRadioButtons();
    chainTabOrder();
}

QWidget* QtDialogWindow::createControl(const ControlTemplate& control) {
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    const Qt::FocusPolicy focus =
        hasStyle(control, controlStyle::tabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    switch (control.kind) {
        case ControlKind::pushButton:
        case ControlKind::defaultPushButton: {
            auto* button = new QPushButton(text, this);
            // Without auto-default a focused button never becomes the default; keyPressEvent()
            // handles Enter instead.
            button->setAutoDefault(false);
            button->setDefault(control.kind == ControlKind::defaultPushButton);
            button->setFocusPolicy(focus);
            connect(button, &QPushButton::clicked, this,
                    [this, id = control.id] { dialog_.controlClicked(id); });
            return button;
        }
        case ControlKind::checkBox:
        case ControlKind::radioButton: {
            QAbstractButton* button = control.kind == ControlKind::checkBox
                                          ? static_cast<QAbstractButton*>(new QCheckBox(text, this))
                                          : new QRadioButton(text, this);
            button->setFocusPolicy(focus);
            // clicked comes from user clicks and not from setChecked(), so selectRadioButton()
            // runs no handler.
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = control.id] { dialog_.controlClicked(id); });
            return button;
        }
        case ControlKind::edit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame(hasStyle(control, controlStyle::border));
            edit->setFocusPolicy(focus);
            // A line edit always scrolls its text horizontally, so autoHScroll
            // needs nothing more.
            if (hasStyle(control, controlStyle::digitsOnly)) {
                edit->installEventFilter(this);
            }
            return edit;
        }
        case ControlKind::groupBox: {
            auto* frame = new QGroupBox(text, this);
            frame->setFocusPolicy(Qt::NoFocus);
            return frame;
        }
        case ControlKind::staticText: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(hasStyle(control, controlStyle::wordWrap));
            label->setFocusPolicy(Qt::NoFocus);
            return label;
        }
    }
    // A kind outside the enumerators ends the build with an exception out of runModal().
    throw std::logic_error("unknown control kind");
}

// A group runs from a control marked as its first to the next one so marked;
// the radio buttons inside one group exclude each other.
void QtDialogWindow::groupRadioButtons() {
    QButtonGroup* current = nullptr;
    const DialogTemplate& dialogTemplate = dialog_.dialogTemplate();
    for (std::size_t i = 0; i < created_.size(); ++i) {
        // Index i matches the template line, since createControls() appended one widget per line
        // in order.
        const ControlTemplate& control = dialogTemplate.controls[i];
        // A group mark on any control, radio button or not, closes the current group: radios A
        // (marked) and B, a marked check box, then radio C give the groups {A, B} and {C}.
        if (hasStyle(control, controlStyle::group)) {
            current = nullptr;
        }
        if (control.kind != ControlKind::radioButton) {
            continue;
        }
        if (current == nullptr) {
            current = new QButtonGroup(this);
            current->setExclusive(true);
            radioGroups_.emplace_back(current);
            // Every toggle, by a click or by setChecked(), moves the Tab stop to the newly checked
            // button.
            connect(current, &QButtonGroup::buttonToggled, this,
                    [current] { updateRadioTabStop(*current); });
        }
        current->addButton(static_cast<QAbstractButton*>(created_[i].data()), control.id);
    }
    for (const QPointer<QButtonGroup>& group : radioGroups_) {
        updateRadioTabStop(*group);
    }
}

void QtDialogWindow::chainTabOrder() {
    QWidget* previous = nullptr;
    for (const QPointer<QWidget>& widget : created_) {
        // Labels and frames have NoFocus and stay out; ClickFocus controls are chained, but Tab
        // skips them.
        if (widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

void QtDialogWindow::focusFirstTabStop() {
    for (const QPointer<QWidget>& widget : created_) {
        // A control must take Tab focus and be enabled, so one disabled by initDialog(), or a
        // radio button that is not selected, is passed over.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void QtDialogWindow::centreOver(QWidget* owner) {
    QRect area;
    if (owner != nullptr) {
        area = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // availableGeometry() leaves out the desktop's panels; with no screen the area stays
        // invalid and the position is left alone.
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        // An area centred at (800, 450) and a dialog of 300 by 200 move the dialog to (650, 350).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void QtDialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a window manager nobody else gives a new window the keyboard.
    activateWindow();
}

std::string QtDialogWindow::controlText(int id) const {
    // Line edits are read directly and other widgets through their "text" property, which reads as
    // empty when a widget has none.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control(id))) {
        return edit->text().toStdString();
    }
    if (const QWidget* widget = control(id)) {
        return widget->property("text").toString().toStdString();
    }
    return {};
}

void QtDialogWindow::setControlText(int id, const std::string& text) {
    if (QWidget* widget = control(id)) {
        widget->setProperty("text", QString::fromStdString(text));
    }
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(*event)) {
        // Accepting and returning keeps the key from QDialog::keyPressEvent(), so Qt's own Enter
        // handling never runs.
        event->accept();
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // A focused but disabled push button, or focus on no push button, gives the OK command.
        if (button != nullptr && button->isEnabled()) {
            button->click();
        } else {
            dialog_.accept();
        }
        return;
    }
    // Escape reaches QDialog here, which calls the reject() override.
    QDialog::keyPressEvent(event);
}

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only digits-only edits install this filter; returning true drops the refused key after the
    // beep.
    if (event->type() == QEvent::KeyPress && refusedByDigitsOnly(*static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace

std::unique_ptr<DialogWindow> makeDialogWindow(CDialog& dialog) {
    return std::make_unique<QtDialogWindow>(dialog);
}

QDialog& dialogWidget(const CDialog& dialog) {
    // makeDialogWindow() here makes only QtDialogWindow, which makes the static_cast valid.
    return static_cast<QtDialogWindow&>(dialog.window());
}

QWidget* controlWidget(const CDialog& dialog, int id) {
    return static_cast<const QtDialogWindow&>(dialog.window()).control(id);
}

CDialog* dialogOfWidget(QWidget* window) {
    // dynamic_cast gives null for any widget that is not a QtDialogWindow.
    auto* shown = dynamic_cast<QtDialogWindow*>(window);
    return shown != nullptr ? &shown->dialog() : nullptr;
}

QFont dialogFont(const DialogTemplate& dialogTemplate) {
    registerFontSubstitutes();
    QFont font(QString::fromUtf8(dialogTemplate.fontName));
    font.setStyleHint(QFont::SansSerif);
    // Points at 96 dpi, whatever the screen says, so that a dialog has the same
    // size on every display and offscreen.
    font.setPixelSize((dialogTemplate.pointSize * 96 + 36) / 72);
    return font;
}
