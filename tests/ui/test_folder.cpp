/*
 * Reads and writes whole files by name in a test folder, throwing std::runtime_error when a file
 * cannot be opened or fully written, and wraps design bodies in the format's header and end lines
 * with CRLF line ends.
 */
#include "ui/test_folder.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "support/open_probe.h"

// Truncates any existing file, and returns the full path that callers then pass to the code under
// test.
QString TestFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
    return file.fileName();
}

QByteArray TestFolder::read(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    }
    return file.readAll();
}

// Also true for a dangling symbolic link, which QFileInfo::exists reports as absent because it
// follows the link.
bool TestFolder::exists(const QString& name) const {
    return QFileInfo::exists(path(name)) || QFileInfo(path(name)).isSymLink();
}

QByteArray testData(const QString& relative) {
    QFile file(QStringLiteral(CUPRENA_TEST_DATA_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    }
    return file.readAll();
}

// For example, "FT\n" becomes "PCB FILE 4\r\nFT\r\nENDPCB\r\n"; a body already using "\r\n" would
// get "\r\r\n".
QByteArray design(const QByteArray& body) {
    QByteArray text = "PCB FILE 4\n" + body + "ENDPCB\n";
    return text.replace("\n", "\r\n");
}

bool isFree(const QString& path) {
    return isFree(path.toStdString());
}
