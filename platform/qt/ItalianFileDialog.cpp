#include "ItalianFileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

#include <algorithm>

namespace platform::qt {

namespace {

// The columns of a file-system model.
constexpr int kKindColumn = 2;
constexpr int kDateColumn = 3;

} // namespace

QVariant ItalianFileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateColumn) {
        const QDateTime when = files->lastModified(source);
        if (!when.isValid()) return QString();
        return QLocale(QLocale::Italian, QLocale::Italy)
            .toString(when, QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    if (index.column() == kKindColumn && !files->isDir(source)) {
        const QString suffix = files->fileInfo(source).suffix();
        return suffix.isEmpty() ? QStringLiteral("File")
                                : QStringLiteral("File ") + suffix.toUpper();
    }
    return QIdentityProxyModel::data(index, role);
}

void ItalianFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ItalianFileColumns(&dialog));
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
}

} // namespace platform::qt
