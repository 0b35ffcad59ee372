#pragma once
// "Dir lavori CARDO10": the directory where the sibling program's jobs are looked for, kept
// in the settings file for the next start.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TDirCardoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDirCardoDlg(QWidget* parent = nullptr);

    QLabel* lbDir;
    QTreeView* DirectoryListBox1;
    QComboBox* DriveComboBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The directory chosen in the list, without a trailing separator.
    QString Cartella() const;
    // Shows a directory in the list and the label.
    void ImpostaCartella(const QString& cartella);

private:
    void OKBtnClick();

    QFileSystemModel* modello_;
};
