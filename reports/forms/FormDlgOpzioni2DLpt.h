#pragma once
// The dialog "Opzioni di stampa schema 2D": colours and widths of terminals, pipes, manifolds
// and generators, the pipe style of flow and return, the legends of each element kind and
// what the sheet prints, edited in the open job's plan print options. "Default" also makes
// them the design defaults.

#include "model/Edificio.h"
#include "platform/Canvas.h"
#include "platform/qt/DialogoDati.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
namespace platform::qt {
class RadioGroup;
}

class TFormDlgOpzioni2DLpt : public platform::qt::DialogoDati {
    Q_OBJECT
public:
    // The table's entries of the colour combo boxes; a stored colour outside the table shows
    // as one more entry of its own, kept when the user leaves the box alone.
    static constexpr int NumeroColori = 22;
    static constexpr int IndiceBianco = 18;
    // The colour of an entry; white for any other index.
    static platform::Color ColoreDaIndice(int indice);
    // The first entry of the colour; white's entry for a colour not in the list.
    static int IndiceDaColore(std::int32_t colore);

    explicit TFormDlgOpzioni2DLpt(QWidget* parent = nullptr);

    // The job's block into the controls, and the controls back into it; the bytes the dialog
    // does not edit keep their values.
    void CaricaDaLavoro();
    void SalvaInLavoro();

    bool Confermato = false;

    QTabWidget* Pagine;
    // Terminale
    QSpinBox* fldSpessoreContornoTerminale;
    QComboBox* cmbColoreSfondoTerminale;
    QComboBox* cmbColoreValvole;
    QComboBox* clrTestoTerminale;
    QCheckBox* ckLegendaTerminale;
    QCheckBox* ckNrLegTerminale;
    QCheckBox* ckRiqLegTerminale;
    QComboBox* clrTestoLegTerminale;
    // Tubo
    QSpinBox* fldSpessoreTubo;
    QDoubleSpinBox* fldDistanzaARTubo;
    platform::qt::RadioGroup* radAndataRitornoTubo;
    QSpinBox* fldLungPienoTubo;
    QSpinBox* fldLungVuotoTubo;
    QCheckBox* ckLegTubo;
    QCheckBox* ckNrLegTubo;
    QCheckBox* ckRiqLegTubo;
    QComboBox* clrTestoLegTubo;
    // Collettore
    QCheckBox* ckLegCollettore;
    QCheckBox* ckNrLegCollettore;
    QCheckBox* ckRiqLegCollettore;
    QComboBox* clrTestoLegCollettore;
    QComboBox* cmbColoreSfondoCollettore;
    // Nodo
    QCheckBox* ckLegNodo;
    QCheckBox* ckNrLegNodo;
    QCheckBox* ckRiqLegNodo;
    QComboBox* clrTestoLegNodo;
    // Tronco
    QCheckBox* ckLegTronco;
    QCheckBox* ckNrLegTronco;
    QCheckBox* ckRiqLegTronco;
    QComboBox* clrTestoLegTronco;
    // Generatore
    QCheckBox* ckLegGeneratore;
    QCheckBox* ckNrLegGeneratore;
    QCheckBox* ckRiqLegGeneratore;
    QComboBox* clrTestoLegCaldaia;
    QComboBox* cmbColoreSfondoCaldaia;
    // Ambiente
    QCheckBox* ckLegAmbiente;
    QCheckBox* ckNrLegAmbiente;
    QCheckBox* ckRiqLegAmbiente;
    QComboBox* clrTestoLegAmbiente;
    // PIANTA
    QCheckBox* ckStampaTavolaxCT;
    QCheckBox* ckStampaTavolaxGruppo;
    QCheckBox* ckStampaLegendePerTavola;
    QComboBox* cmbColoreSfondoLegenda;
    QComboBox* cmbColoreSfondoPianta;
    QDoubleSpinBox* fldForzaScala;

    QPushButton* btnOK;
    QPushButton* btnDefault;
    QPushButton* btnAnnulla;
    QPushButton* btnAiuto;

private:
    void OkClick();
    void DefaultClick();
};

// Runs the dialog on the open job's plan print options; true when confirmed with OK.
bool EseguiOpzioni2DLpt(QWidget* parent = nullptr);
