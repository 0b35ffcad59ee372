#pragma once
// "Associa elementi --> TAVOLE": the tool window of the plan editor in which a plant's
// generator, manifolds and pipe runs are assigned to plan sheets on the plant's schematic,
// with the editor's sheet commands at hand. It does not block the editor, and dialogs come
// over it.

#include "plan/AssociazioneTavole.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

class EditorTavole;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

class TFormVistaAerea : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAiuto = 513;

    // The editor whose sheets the window works on. The job's files must be bound.
    explicit TFormVistaAerea(EditorTavole& editor, QWidget* parent = nullptr);
    ~TFormVistaAerea() override;

    // Shows plant n: its schematic loaded (the pending copies of the plant shown written
    // first), the generator selected, drawn, and the label "Imp.nn name". A plant that cannot
    // be loaded leaves the one shown before.
    void DisegnaImpianto(std::uint16_t n);
    // The editor's sheet names into the combo, the last one selected.
    void AggiornaElencoTavole();
    // Assigns the selected element to the sheet (btnSave: the combo's, btnSgancia: 1).
    void AssegnaTavola(std::int32_t tavola);
    void btnApplicaClick();
    void btnImportaDXFClick();
    void btnIncTavoleClick();
    void btnDelTavoleClick();
    void btnQuadraSchemaClick();
    void Zoom(double fattore);
    // Writes the schematic's pending copies (before the editor is left).
    void ScriviCopiePendenti() { associazione_.ScriviCopiePendenti(); }

    // The plant chooser ("aprire"), given by the editor: the plant chosen, or none.
    std::function<std::optional<std::uint16_t>()> ScegliImpianto;

    AssociazioneTavole& Associazione() { return associazione_; }

    QToolButton* btnImportaDXF;
    QComboBox* cmbPiani;
    QToolButton* btnIncTavole;
    QToolButton* btnDelTavole;
    QToolButton* btnSave;
    QToolButton* btnSgancia;
    QToolButton* btnHelp;
    QToolButton* btnSelImpianto;
    QToolButton* btnQuadraSchema;
    QToolButton* btnZommInSch;
    QToolButton* btnZommOutSch;
    QToolButton* btnTutteEtic;
    QToolButton* btnSoloNonAssociati;
    QPushButton* btnApplica;
    QLabel* lbImpianto;
    QWidget* PaintSch;
    QScrollBar* ScrollHor;
    QScrollBar* ScrollVer;

    bool Pronto = false;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The schematic on the bitmap: fitted by DisegnaSu, or at its present scale and offsets.
    void Ridisegna(bool adatta = false);
    void Copia();
    void Etichette(int tag);
    void BarraScorrimento(QScrollBar* barra, int box, int disegno, int& posizione);

    EditorTavole& editor_;
    AssociazioneTavole associazione_;
    QImage bitmap_;
    int ultimoX_ = 0;
    int ultimoY_ = 0;
    bool inDisegno_ = false;
};
