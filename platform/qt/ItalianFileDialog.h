#pragma once
// Qt's own file dialog as the program shows it: besides Qt's Italian texts (QtServices), the
// files' sizes, dates and kinds in Italian, whatever the system's locale, and room for its
// columns. Qt takes all three from the system's locale, which the program leaves as it is so
// that numbers keep their form.

#include <QIdentityProxyModel>

class QFileDialog;

namespace platform::qt {

// The file list's size, kind and date columns over a file-system model: the size in Italian
// units ("279 byte", "7,34 KiB"), "File" and the extension, and the day as dd/MM/yyyy with the
// time.
class ItalianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Sets the dialog up (it must not be the platform's native one): the columns above, and a size
// at which the size and date columns are whole.
void ItalianFileDialog(QFileDialog& dialog);

// Sets up, as it is shown, every file dialog of the application that was not set up when it
// was made, such as the one Qt's print dialog opens to choose its output file. QtServices
// installs it on the application.
class ItalianFileDialogs : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform::qt
