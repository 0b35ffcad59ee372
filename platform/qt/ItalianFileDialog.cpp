/*
 * Gives Qt's file dialog Italian columns and workable widths. ItalianFileDialog puts an
 * ItalianFileColumns proxy over the dialog's file model, then sizes the list and the places pane.
 * The event filter does the same for dialogs that reach their Show event without that proxy, so
 * the proxy's presence is the mark of a dialog already set up.
 */
#include "ItalianFileDialog.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace platform::qt {

namespace {

// The columns of a file-system model.
constexpr int kSizeColumn = 1;
constexpr int kKindColumn = 2;
constexpr int kDateColumn = 3;

} // namespace

QVariant ItalianFileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file model's own queries accept only its own indexes, not the proxy's.
    const QModelIndex source = mapToSource(index);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    if (index.column() == kSizeColumn && !files->isDir(source))
        return italian.formattedDataSize(files->size(source));
    if (index.column() == kDateColumn) {
        const QDateTime when = files->lastModified(source);
        if (!when.isValid()) return QString();
        return italian.toString(when, QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    if (index.column() == kKindColumn && !files->isDir(source)) {
        // Only the last extension counts: "a.tar.gz" gives "File GZ", and a name without one gives
        // "File".
        const QString suffix = files->fileInfo(source).suffix();
        return suffix.isEmpty() ? QStringLiteral("File")
                                : QStringLiteral("File ") + suffix.toUpper();
    }
    return QIdentityProxyModel::data(index, role);
}

void ItalianFileDialog(QFileDialog& dialog) {
    // Must come first: the proxy and the child widgets looked up below belong to Qt's own dialog,
    // not to a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ItalianFileColumns(&dialog));
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
    // The size, kind and date whole, the name taking the rest; the places list wide enough
    // for "Computer".
    if (auto* lista = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* testata = lista->header();
        const QFontMetrics m(lista->font());
        // Room for the cell's padding around the sample text.
        const int margine = 3 * m.averageCharWidth();
        testata->resizeSection(1, m.horizontalAdvance(QStringLiteral("999,9 KiB")) + margine);
        testata->resizeSection(2, m.horizontalAdvance(QStringLiteral("File TVL")) + margine);
        testata->resizeSection(3,
                               m.horizontalAdvance(QStringLiteral("88/88/8888 88:88")) + margine);
        // Only ever widens the name column, to at least 24 average characters.
        testata->resizeSection(0, std::max(testata->sectionSize(0), 24 * m.averageCharWidth()));
    }
    if (auto* luoghi = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const QFontMetrics m(luoghi->font());
        const int lato = m.horizontalAdvance(QStringLiteral("Computer")) + 8 * m.averageCharWidth();
        const QList<int> parti = luoghi->sizes();
        // Moves the divider within the same total: sizes 90 and 700 with lato 130 become 130 and
        // 660. The lower bound of 1 matters before layout, when both sizes may be 0 and the
        // difference would be negative.
        if (parti.size() == 2 && parti[0] < lato)
            luoghi->setSizes({lato, std::max(1, parti[0] + parti[1] - lato)});
    }
}

bool ItalianFileDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // Keeps a dialog shown again from getting a second proxy and losing the widths the user
        // set.
        if (dialog && !dynamic_cast<ItalianFileColumns*>(dialog->proxyModel()))
            ItalianFileDialog(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::qt
