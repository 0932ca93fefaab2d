#include "platform/gui/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>

#include "platform/gui/qt/modal_window.h"

namespace {

// Qt's file dialog reads its history and last folder from the user's
// QtProject.conf and writes them back when it closes, but the program keeps
// no settings. Nothing can be made under /dev/null, not even by root, so with
// the user's settings there the dialog starts as on a fresh account and
// leaves the home untouched. Within one run it still remembers the last
// folder, which Qt keeps in memory.
void keepQtSettingsOutOfHome() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

}  // namespace

bool CFileDialog::runModal() {
    keepQtSettingsOutOfHome();
    QWidget* owner = activeOwnerWindow();
    QFileDialog dialog(owner, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt takes the patterns from the parentheses at the end of each entry;
    // hiding them shows the display text exactly as it was given.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList nameFilters;
    for (const FileFilter& entry : filters_) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) {
            patterns << QString::fromStdString(pattern);
        }
        nameFilters << QString::fromStdString(entry.display) + QStringLiteral(" (") +
                           patterns.join(u' ') + u')';
    }
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension_));
    if (execOver(owner, dialog) != QDialog::Accepted) {
        return false;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return false;
    }
    path_ = QFile::encodeName(chosen.front()).toStdString();
    return true;
}
