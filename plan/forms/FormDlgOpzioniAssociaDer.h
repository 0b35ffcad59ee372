#pragma once
// "OPZIONI": the plan editor's legend, schematic and sheet options.

#include "plan/OpzioniAssociaDer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCONFIGURAZIONI;
struct DatiEdificio;

namespace platform::qt {
class CampoNumero;
class RadioGroup;
} // namespace platform::qt

class TFormDlgOpzioniAssociaDer : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgOpzioniAssociaDer(QWidget* parent = nullptr);

    void MostraValori(const OpzioniAssociaDer& valori);
    // Reads every control back; false (with a message and the field focused) when a field is
    // wrong. A field the user did not touch gives back the value it was shown.
    bool LeggiValori(OpzioniAssociaDer& valori);

    // The sheet colours offered, as 0x00BBGGRR values with their names.
    static const std::vector<std::pair<std::int32_t, const char*>>& Colori();

    QTabWidget* Pagine;
    // "LEGENDE"
    QRadioButton* radTutte;
    QRadioButton* radSelezione;
    QCheckBox* ckDatiTerminale;
    QCheckBox* ckDatiTubo;
    QCheckBox* ckNrAmbiente;
    QCheckBox* ckTitoloAmbiente;
    platform::qt::RadioGroup* rgTipoLegendaTerminale;
    // "SCHEMA"
    platform::qt::CampoNumero* fldVerticiAncorati;
    platform::qt::CampoNumero* fldQuadratino;
    QCheckBox* ckNodiAttacco;
    QCheckBox* ckNodiCollegati;
    platform::qt::RadioGroup* rgFormaTubazioni;
    QCheckBox* ckMuoviSoloImpianto;
    platform::qt::RadioGroup* rgFluttuante;
    platform::qt::RadioGroup* rgRigida;
    // "TAVOLA"
    QComboBox* cmbColoreTavola;
    platform::qt::CampoNumero* fldRotazione;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // The values read on OK.
    OpzioniAssociaDer Valori;

private:
    void ImpostaColore(std::int32_t colore);
};

// Shows "OPZIONI" with the values; true with them read back on OK, false with them unchanged.
bool EseguiOpzioniAssociaDer(OpzioniAssociaDer& valori, QWidget* parent = nullptr);

// The editor's "Opzioni": the values of the design defaults, the job and sheet `tavola` in
// the dialog; on OK they are stored back and the design defaults written to TALVO.CFG (the
// job's values reach its file with its next save). True on OK; the editor then applies them
// to its model.
bool ModificaOpzioniAssociaDer(TCONFIGURAZIONI& configurazioni, DatiEdificio& lavoro, int tavola,
                               QWidget* parent = nullptr);
