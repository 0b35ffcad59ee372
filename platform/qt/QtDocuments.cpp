/*
 * Turns a path into a file URL and returns what QDesktopServices::openUrl reports.
 */
#include "QtDocuments.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform::qt {

bool QtDocuments::Open(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace platform::qt
