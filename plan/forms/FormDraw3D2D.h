#pragma once
// "Disegno dello schema in pianta": the child window of the frame in which the drawings of the
// plant elements (each plant's generator, its two-pipe manifolds and its pipe runs) are laid
// out on the job's plan sheets. One sheet is shown at a time: its background in layer 0 of the
// plan surface's model and the drawing of entry i-1 of the sheet's element index in layer i.
//
// The first load waits for a one-shot timer after the window first becomes active; until it
// has run every command waits. Placements stay in the index entries until "Salva", which
// writes each element's drawing and record together.
//
// The editing operations, the element clipboard and the undo are ModificaPianta's, the sheet
// operations TavoleCAD's: the window lends them its panels, drag steps and dialogs
// (OspitePianta) and offers its sheets to the association window (EditorTavole).
//
// Split by concern: FormDraw3D2D.cpp (creation, sheets, elements, save, leaving),
// FormDraw3D2DStrumenti.cpp (tools, mouse gestures, view commands, status options),
// FormDraw3D2DComandi.cpp (editing, sheet and dialog commands, branch panel drags).

#include "drawing/Paint3D.h"
#include "plan/EditorTavole.h"
#include "plan/GestoPianta.h"
#include "plan/ModificaPianta.h"
#include "plan/OspitePianta.h"
#include "plan/SchemaSup.h"
#include "plan/TavoleCAD.h"
#include "plan/Trascinamento.h"
#include "platform/Clock.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CornicePianta;
class QAction;
class QColor;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTabBar;
class QToolButton;
class TDlgRotazioneTerminale;
class TFormVistaAerea;
class VistaVettoriale;

class TFormDraw3D2D : public QWidget, public OspitePianta, public EditorTavole {
    Q_OBJECT
public:
    static constexpr int ContestoAiuto = 500;
    static constexpr int RitardoCaricamento = 1000; // ms after the first activation
    static constexpr int PannelliDerivazione = 13;

    // Tools.
    static constexpr std::uint8_t Seleziona = 0;
    static constexpr std::uint8_t SpostaSchema = 1;
    static constexpr std::uint8_t Pan = 2;
    static constexpr std::uint8_t ZoomDinamico = 3;
    static constexpr std::uint8_t ZoomFinestra = 4;
    static constexpr std::uint8_t RettangoloStampa = 5;
    static constexpr std::uint8_t ScambiaTerminali = 6;
    static constexpr std::uint8_t Trascinamento = 7;
    static constexpr std::uint8_t SpostaElemento = 8;
    static constexpr std::uint8_t Testo = 9;
    static constexpr std::uint8_t Rettangolo = 10;

    // Shift state of a mouse event, as a set.
    enum Tasto : unsigned {
        Shift = 1,
        Alt = 2,
        Ctrl = 4,
        Sinistro = 8,
        Destro = 16,
        Centrale = 32,
        Doppio = 64,
    };

    explicit TFormDraw3D2D(CornicePianta& cornice, QWidget* parent = nullptr);
    ~TFormDraw3D2D() override;

    // The menus the frame merges while the window is in front: "&File", "&Modifica",
    // "&Visualizza".
    std::vector<QMenu*> Menu() const { return {mnuFile, mnuModifica, mnuVisualizza}; }

    // --- Loading ---

    // Starts the one-shot timer of the first load, at the first activation only.
    void FormActivate();
    void Timer1Timer();
    void CaricamentoIniziale();
    bool Caricato() const { return caricato_; }
    void CaricaElencoTavola(int tavola);
    void AggiornaElencoTavole();
    // The sheet of the sheet combo (its index + 1).
    int TavolaCorrente() const override;
    void cmbPianiChange();
    void CaricaElementiTavola(int tavola);
    void CaricaSfondoTavola(int tavola);
    void RicaricaElementiTavola() override;
    void MostraNomeDXF();

    // --- Sheets ---

    std::vector<std::string> NomiTavole() const override;
    void CambiaTavola(int tavola) override;
    void Salva() override { btnSalvaCADClick(); }
    void ImportaDXF() override { CAD1Click(); }
    bool NuovaTavola() override;
    void CancellaUltimaTavola() override { btnDecNrPianiClick(); }
    void btnDecNrPianiClick();
    // "Importa TAVOLA DXF": the CAD window for the current sheet, then the whole drawing shown.
    void CAD1Click();
    void btnCADClick();
    void btnCopiaTavolaClick();
    void btnIncollaTavolaClick();
    void EsportaDXF1Click();
    // "Salva Animazione" (its menu item hidden): the sheet's element drawings and circuit
    // associations exported to the utilities directory; the active element is made active
    // again, also when the export fails.
    void SalvaAnimazione1Click();
    // "Associa elementi --> TAVOLE": the association window on the current plant.
    void btnVistaAereaSchemaClick();
    void btnOpzioniAssociaDerClick();

    // --- Elements ---

    void AttivaElemento(int elemento);
    void LegaCircuitiElemento();
    void MostraPannelliDerivazioni();
    void NascondiPannelliDerivazioni();
    void AggiornaPannelliDerivazioni() override;
    void DeselezionaPannello(int k) override;
    void DisattivaPannelloDerivazione(int k) override;
    void cmbListaCTChange();
    void TabSetLivelliChange(int tab);
    void SelezionaElementoInPunto(int x, int y);
    // The active entry (current layer - 1); -1 when the sheet has no element.
    int ElementoAttivo() const;

    // --- Save and leaving ---

    void btnSalvaCADClick();
    // "&Esci": asks about unsaved changes once, then leaves.
    void Esci1Click();

    // --- Tools and gestures ---

    void SelectBtnClick(int tag);
    void RipristinaCursore();
    void MouseDown(int x, int y, unsigned tasti);
    void MouseMove(int x, int y, unsigned tasti);
    void MouseUp(int x, int y);
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnCentraSchemaClick();
    void btnVistaBirdClick();
    void N3D1Click(int tag);
    void btnOnPianoClick(int tag);
    void btnVerdeClick(int tag);
    void ModificaRettangoloClick();

    // --- Editing commands ---

    // "Annulla/Ripristina": the background paste undone here, every other step by the
    // editing operations.
    void AnnullaClick();
    // F8 and F7: the selected molecule's rectangle or text in its dialog.
    void ModificaRettangolo1Click();
    void ModificaTesto1Click();
    // "Rad  +/- ......": the terminal rotation tool window.
    void Rad1Click();

    // --- Branch panels dragged onto the drawing ---

    // Press on panel b (or its labels), a move and the release at a point of the plan surface.
    void PannelloPremuto(int b);
    void PannelloMosso(QPoint schermo);
    void PannelloRilasciato(QPoint schermo);
    // The panel being dragged, 0 none.
    int PannelloTrascinato() const { return pannelloTrascinato_; }

    // --- What the editing operations borrow ---

    void ImpostaUltimaPosizione(int x, int y) override;
    void TrascinaMovimento(bool attivo, int strumento, int x, int y) override;
    void TrascinaSelezione(int x, int y) override;
    bool EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                          std::int16_t& scelta) override;

    // --- Status options ---
    //
    // Each changes its option when `commuta` is set and returns its panel's text.
    QString CommutaMuoviImpianto(bool commuta);
    QString CommutaTuboRigido(bool commuta);
    QString CommutaTuboAncorato(bool commuta);
    QString CambiaVerticiAncorati(bool commuta, int passo);
    QString CommutaNodiCollegati(bool commuta);
    QString CommutaAttacchi(bool commuta);
    QString CommutaLegendaTerminale(bool commuta);
    QString CommutaLegendaTubo(bool commuta);
    QString CommutaLegendaNumero(bool commuta);
    QString CommutaLegendaTitolo(bool commuta);
    // The click on status panel 1..10 (passo +1 for the left button, -1 for the others).
    QString ComandoPannello(int pannello, int passo);
    void AggiornaBarraStato();
    std::vector<QString> TestiBarraStato();

    // --- State ---

    std::uint8_t Strumento = SpostaSchema;
    bool PrimaAttivazione = false;
    std::int16_t NumeroDerivazioni = 0;
    bool ModoScambio = false;
    bool Modificato() const override { return trascinamento_.Modificato || Modifica->Modificato; }

    TPaint3D PaintVettoriale1;
    std::unique_ptr<TC_SCHEMA_SUP> Indice;
    std::unique_ptr<ModificaPianta> Modifica;
    std::unique_ptr<TavoleCAD> Tavole;
    QPointer<TFormVistaAerea> FormVistaAerea;
    QPointer<TDlgRotazioneTerminale> DlgRotazioneTerminale;
    VistaVettoriale* Vista;
    std::unique_ptr<platform::Timer> Timer1;

    // --- Controls ---

    QMenu* mnuFile;
    QMenu* mnuModifica;
    QMenu* mnuVisualizza;
    QMenu* PopupMenu1;

    QAction* Salva1;
    QAction* ImportaTavolaDXF1;
    QAction* EsportaDXF1;
    QAction* Associa1;
    QAction* Opzioni1;
    QAction* SalvaAnimazione1;
    QAction* Esci1;
    QAction* CopiaElemento1;
    QAction* IncollaElemento1;
    QAction* CopiaTavola1;
    QAction* IncollaTavola1;
    QAction* SchemaIniziale1;
    QAction* Etichetta1;
    QAction* SganciaTutte1;
    QAction* RuotaElemento1;
    QAction* SpecchiaOrizzontale1;
    QAction* SpecchiaVerticale1;
    QAction* ModificaRettangolo1;
    QAction* ModificaTesto1;
    QAction* CommutaPannello1;
    QAction* CommutaPannelloL1;
    QAction* Annulla1;
    QAction* ZoomPiu1;
    QAction* ZoomMeno1;
    QAction* Centra1;
    QAction* VedutaAerea1;
    QAction* N3D1;
    QAction* TavolaVisibile1;
    // Pop-up.
    QAction* Rad90;
    QAction* Rad180;
    QAction* Rad270;
    QAction* RadPiuMeno;
    QAction* SpecchioValvola1;
    QAction* Inseriscivertice1;
    QAction* Cancellavertice1;
    QAction* Sganciaderivazione1;
    QAction* Cancellalegenda1;
    QAction* Modificarettangolo2;

    QWidget* PanelStrumenti;
    QToolButton* btnSalvaCAD;
    QToolButton* btnImportPianta;
    QToolButton* btnVistaAereaSchema;
    QToolButton* btnOpzioniAssociaDer;
    QToolButton* btnEsci;
    QToolButton* btnZoomIn;
    QToolButton* btnZoomOut;
    QToolButton* btnCentraSchema;
    QToolButton* btnVistaBird;
    QToolButton* btnOnPiano;
    QToolButton* btnOffPiano;
    QToolButton* btnVerde;
    QToolButton* btnNascondi;
    // The tool buttons by tool (null for the tools no button selects).
    std::array<QToolButton*, 11> BtnStrumento{};
    QToolButton* btnAnnulla;
    QToolButton* btnSchemaIniziale;
    QToolButton* BtnAutoLabel;
    QToolButton* btnRuota;
    QToolButton* btnSpecchioV;
    QToolButton* btnSpecchioO;
    QComboBox* cmbAngoloRotazione;
    QToolButton* btnCopiaElemento;
    QToolButton* btnIncollaElemento;
    QToolButton* btnCopiaTavola;
    QToolButton* btnIncollaTavola;
    QToolButton* btn3D;
    QToolButton* btn2D;
    QToolButton* btnCAD;
    QComboBox* cmbPiani;
    QComboBox* cmbListaCT;
    QLabel* lblNomeDXF;
    QTabBar* TabSetLivelli;
    QWidget* PanelDerivazioni;
    std::array<QFrame*, PannelliDerivazione> Pannelli{};
    std::array<QLabel*, PannelliDerivazione> EtichetteSopra{};
    std::array<QLabel*, PannelliDerivazione> EtichetteSotto{};
    QWidget* Panel3D;
    QLabel* lblAngoli3D;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaMenu();
    void CreaStrumenti();
    void CollegaComandi();
    // The press's own handling; true when it set the drag mark of a schema or element drag.
    bool Premuto(int x, int y, unsigned tasti);
    // The editing, clipboard, undo, sheet and dialog commands.
    void CollegaModifiche();
    // Runs a command of the window; nothing happens before the first load.
    template <typename F> void Comando(QAction* azione, F gestore);
    template <typename F> void Comando(QToolButton* pulsante, F gestore);
    void AbilitaComandi(bool abilita);
    void ApplicaOpzioni();
    // The legend options of the next hook, from status panels 7 to 10.
    void AggiornaOpzioniLegende();
    void ColoraPannello(int b, const QColor& fondo, const QColor& testo);
    // The plan surface's point under a global position; false when outside it.
    bool PuntoSuperficie(QPoint schermo, QPoint& punto) const;
    // Stores the placement of the element of the current layer into its index entry.
    void RicordaPosizioneCorrente();
    void Lascia();
    void Ridisegna();
    // The sheet's drawing was replaced (another sheet, a new background): shown whole, and the
    // overview, when open, follows it.
    void MostraTavolaIntera();

    CornicePianta& cornice_;
    TrascinamentoPianta trascinamento_;
    GestoPianta gesto_;
    int pannelloTrascinato_ = 0;
    bool caricato_ = false;
    bool uscito_ = false;
    // Suppresses the reactions of the combos and tabs while the window fills them.
    bool riempimento_ = false;
};
