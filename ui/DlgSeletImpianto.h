#pragma once
// Picks a plant of the open job for opening, copying or deleting, with a preview of its
// schematic. The dialog reads plants into its own plant and schematic objects, so browsing
// leaves the job's current plant alone.

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TC_IMPIANTO;
class TC_SCHEMA_BASE;

class TDlgSeletImpianto : public QDialog {
    Q_OBJECT
public:
    // Modes: 0 open, 1 copy, 2 delete.
    TDlgSeletImpianto(int modo, std::uint16_t impiantoAttuale, QWidget* parent = nullptr);
    ~TDlgSeletImpianto() override;

    int Tag = 0;
    std::uint16_t ImpiantoScelto = 0;
    std::uint16_t Destinazione = 0; // 0 new plant, 1 current plant
    std::uint16_t ImpiantoAttuale = 0;

    QWidget* PaintBox1;
    QListWidget* OvcVirtualListbox1;
    QGroupBox* radDestCopia;
    QRadioButton* radNuovo;
    QRadioButton* radCorrente;
    QButtonGroup* gruppoDest;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void OKClick();
    // Reads the plant of the row and its schematic into the preview.
    void RigaScelta(int riga);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    std::unique_ptr<TC_IMPIANTO> impianto_;
    std::unique_ptr<TC_SCHEMA_BASE> schema_;
    QImage anteprima_;
};

// Returns true with the chosen plant and destination when confirmed; the job's current plant
// number is the same afterwards.
bool EseguiSeletImpianto(int modo, std::uint16_t& impianto, std::uint16_t& destinazione,
                         QWidget* parent = nullptr);
