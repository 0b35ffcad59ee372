#pragma once
// The working window: a child of the frame for the whole run, showing the current plant's
// schematic on its right and, on its left and bottom, the page of the element selected in
// it. It carries the working window's menus (merged into the frame's bar while it is active),
// its tool bar, the schematic view (off-screen picture, zoom, fit, scroll bars, moving,
// dragging, hover highlight, click selection and the element walk), and the gate that keeps
// its job, calculation and data commands idle until the start menu has run.
//
// Split by concern: FormElabora.cpp (creation, layout, start timer, gate), FormElaboraMenu.cpp
// (menus and tool bar), FormElaboraSchema.cpp (the schematic view), FormElaboraPagine.cpp (the
// page mechanism and the generator page), FormElaboraTronco.cpp (the pipe-run page),
// FormElaboraCollettore.cpp (the manifold pages with their tables and commands). What the
// pages' cells show is in CellePagine.

#include "ui/FusioneMenu.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PaintBoxSchema;
class QAbstractButton;
class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TForm1;

namespace platform {
class Timer;
namespace qt {
class CampoNumero;
class TabellaRecord;
} // namespace qt
} // namespace platform

class TFormElabora : public QWidget, public MenuFiglio {
    Q_OBJECT
public:
    // Design widths and heights of the parts: the initial sizes of the splitters.
    static constexpr int LarghezzaNbk1 = 394;
    static constexpr int AltezzaNbk2 = 300;
    static constexpr int AltezzaDescrizione = 40;
    // Pixels moved by the "Sp&osta" commands.
    static constexpr int PassoSposta = 10;

    explicit TFormElabora(TForm1& cornice, QWidget* parent = nullptr);
    ~TFormElabora() override;

    // --- State ---

    // -1 until the start menu has run, then 0.
    std::int32_t Avvio = -1;
    bool Modificato = false;
    bool ProgettoModificato = false;
    bool ForzaAggiornamento = true;
    bool RitornoTabella = false;
    std::uint8_t AnelloMostrato = 0;
    std::string MascheraDp;
    // TagElabora once the frame has set the window up.
    int Tag = 0;

    // --- Controls ---

    QWidget* PanelToolBarElabora;
    QToolButton* btnNuovo;
    QToolButton* btnApri;
    QToolButton* btnAprimImpianto;
    QToolButton* btnSalva;
    QToolButton* btnCalcola;
    QToolButton* btnCalcolaTutto;
    QToolButton* btnDistinta;
    QToolButton* btnStampa;
    QWidget* Panel1;
    QLabel* dg_lbtm;
    QLabel* dg_lbdt;
    QLabel* dg_lbIT;
    QToolButton* btnRistrutturaSchema;
    QToolButton* BtnHomeSchema;
    QToolButton* BtnPrecSchema;
    QToolButton* BtnSuccSchema;
    QToolButton* BtnFineSchema;
    QToolButton* btnQuadraSchema;
    QToolButton* btnZommInSch;
    QToolButton* btnZommOutSch;
    QToolButton* btnEticSchema;
    QToolButton* btn2d;

    QStackedWidget* nbk1;
    QStackedWidget* nbk2;
    QStackedWidget* nbk3;
    QWidget* panDescriCS;
    PaintBoxSchema* PaintSch;
    QScrollBar* ScrollHor;
    QScrollBar* ScrollVer;
    QWidget* panErrore;
    QLabel* lbErrore;
    QPushButton* btnErrore;
    // The top row (element page beside the schematic) over the lower page.
    QSplitter* DivisoreVerticale;
    QSplitter* DivisoreOrizzontale;

    // Generator page.
    QLabel* cld_lbpCoImp;
    QLineEdit* cld_fldNomeImp;
    QLabel* cld_lbpPotCT;
    platform::qt::CampoNumero* cld_fldUlterioriPot;
    platform::qt::CampoNumero* cld_fldIncInter;
    QLabel* cld_lbpPotNetta;
    QLabel* cld_lbpNom;
    QLabel* cld_lbDescrizCaldaia;
    QToolButton* btnSceltaCaldaia;
    platform::qt::CampoNumero* cld_fldLeq;
    QComboBox* cld_cmbMat;
    QLabel* cld_lbpDI;
    QToolButton* btnInDIcaldaia;
    QLabel* lbPerditeCarico;
    QLabel* cld_lbpDpTro;
    QLabel* cld_lbpDPSFAV;
    platform::qt::CampoNumero* cld_fldUlterioriPerdite;
    QLabel* cld_lbpContenutoAcqua;
    platform::qt::CampoNumero* cld_fldUlterioreAcqua;
    QLabel* cld_lbpTotAcqua;
    QWidget* panValvolaSicurezza;
    platform::qt::CampoNumero* cld_fldAltezzaIdrostatica;
    platform::qt::CampoNumero* cld_fldPressioneTaratura;
    QLabel* cld_lbVolumeVaso;
    QLabel* cld_lbpPortataCT;
    platform::qt::CampoNumero* cld_fldUlterioriPortate;
    QLabel* cld_lbpTotPortata;
    QLabel* cld_lbpTotPrevalenza;
    QLabel* cld_lbpCoPompa;
    QLabel* cld_lbpPortataPompa;
    QLabel* cld_lbpPrevalenzaPompa;
    QToolButton* btnSceltaPo;
    QLabel* lbUmisPrevalenzaCaldaia;
    QLabel* lbUmisPotCaldaia;

    // Pipe-run page.
    QLabel* tro_lbCO;
    QComboBox* tro_cmbMAT;
    platform::qt::CampoNumero* tro_fldLeq;
    platform::qt::CampoNumero* tro_fldAltreLeq;
    platform::qt::CampoNumero* tro_fldUltKv;
    QLabel* tro_lbpPortata;
    QLabel* tro_lbpDI;
    QLabel* tro_lbpDP;
    QLabel* lbUmisDpTronco;
    QToolButton* btnInDITronco;
    QLabel* tro_lbN1;
    QLabel* tro_lbN2;
    QLabel* tro_lbpDpIniziale;
    QLabel* tro_lbpDpfinale;
    platform::qt::TabellaRecord* tableTRO1;
    platform::qt::TabellaRecord* tableTRO2;

    // Manifold pages.
    QLabel* lbCoCT;
    QLineEdit* fldNCT;
    QLineEdit* fldDescrizCT;
    platform::qt::CampoNumero* fldDpiCT;
    QLabel* lbUmisDpiCT;
    QLabel* lbPortataCT;
    QLabel* lbPotenzaCT;
    QLabel* lbUmisPotCT;
    QFrame* PanelNodo;
    QLabel* lbCoCt2;
    QLabel* lbCoNodo;
    QLabel* lbLeqNodo;
    QLabel* lbM_Nodo;
    QLabel* lbVal_Nodo;
    QLabel* lbDiNodo;
    QLabel* lbDptNodo;
    QLabel* lbDptUmisNodo;
    QToolButton* btnInDINodo;
    QFrame* panTipoCT;
    QLabel* lbCollettore;
    QToolButton* btnSceltaTipoCT;
    QLabel* lbVA;
    QLabel* LabelVA;
    QLabel* ImageEquipaggioCT;
    platform::qt::TabellaRecord* tableInputDE;
    platform::qt::TabellaRecord* tableAnelli;
    platform::qt::TabellaRecord* TableDerivAnelli;
    QLabel* lbDescriCoCS;
    QLabel* lbDescriCS;
    QLabel* lbCoVal;
    QLabel* lbDescriVal;

    QMenu* mnuModifica;
    QMenu* mnuCalcola;
    QMenu* mnuRevisione;
    QMenu* mnuSchema;
    QMenu* mnuOpzioni;

    QAction* Copiacollettore1;
    QAction* Incollacollettore1;
    QAction* SeparatoreAnelli;
    QAction* InserisciNuovoAnello1;
    QAction* AccodaNuovoAnello1;
    QAction* CancellaAnello1;
    QAction* InserisciNuovaDerivazione1;
    QAction* AccodaNuovaDerivazione1;
    QAction* CancellaDerivazione1;
    QAction* SdoppiaDerivazione1;
    QAction* Aumentopotenza1;
    QAction* Forzaturadiametrotubo1;
    QAction* Forzaturadiametrotubonodo1;
    QAction* Forzaturaportata1;
    QAction* Quadrocorrente1;
    QAction* Ricalcolatutto1;
    QAction* mnuCalcolaDst;
    QAction* Bilanciamentoportata1;
    QAction* Ricalcologlobale1;
    QAction* Datiglobali1;
    QAction* Centraletermica1;
    QAction* Datitronconodo1;
    QAction* mnuRevDstImpianto;
    QAction* Selezionavalvola1;
    QAction* Selezionacollettore1;
    QAction* Selezionacorposcaldante1;
    QAction* Selezionapompa1;
    QAction* Selezionageneratore1;
    QAction* Ristruttura1;
    QAction* Primoelemento1;
    QAction* Successivoelemento1;
    QAction* Precedenteelemento1;
    QAction* Ultimoelemento1;
    QAction* Centra1;
    QAction* Zoompiu1;
    QAction* Zoommeno1;
    QAction* Adestra1;
    QAction* Asinistra1;
    QAction* Insu1;
    QAction* Ingiu1;
    QAction* Senzaetichette1;
    QAction* Vista2D3D1;
    QAction* CancellaDisegnoinpianta1;
    QAction* AzzeraDisegnoCtcorrente1;
    QAction* Sistemadimisura1;
    QAction* Default1;
    QAction* Defaultnote1;
    QAction* DirCARDO1;
    QAction* Distintapersonale1;
    QAction* Parziali1;
    QAction* DebugSchema1;
    QAction* VisualizzaFinestraparziali1;

    platform::Timer& Timer1() { return *timer1_; }
    // The off-screen picture of the schematic.
    const QImage& Bitmap() const { return bitmap_; }

    std::vector<MenuGruppo> MenuDaFondere() const override;

    // --- Pages ---

    // The archive pick that the boiler, pump and emitter picks run: archive code and preset
    // code; true when the user chose (the blackboard holds the choice). Unset, the picks do
    // nothing and their items stay disabled.
    std::function<bool(int, const std::string&)> ScegliDaArchivio;
    // Gives the archive pick: the boiler, pump and emitter items then follow the page, and
    // the boiler and pump buttons are enabled.
    void ImpostaSceltaArchivio(std::function<bool(int, const std::string&)> scegli);
    // Marks a page item whose command is wired: the pages enable it where it applies.
    static void SegnaCollegata(QAction* voce);

    // Shows the page of the current selection. conserva: the user changed the selection in
    // this window, and the page on screen (the previous selection's) is stored and written
    // first. Without it the caller has set ForzaAggiornamento. Nothing when the selection did
    // not change and no refresh is forced.
    void MostraVideata(bool conserva);
    // Stores the page of the current (corrente) or previous selection into its record in
    // memory, and with scrivi writes the record. Modificato is then clear.
    void RegistraVideata(bool corrente, bool scrivi);
    // Whether the page of the current or previous selection has changes to store: a field
    // the user changed, another material, or Modificato. Changes mark the job changed.
    bool VideataModificata(bool corrente);
    // The focus back on the page's first field, after the frame's dialogs, help and about box.
    void RipristinaFuoco();
    // The section of the window's help page that describes the page shown: "collettore" or
    // "anelli" for a manifold, "tronco" for a pipe run; empty (the top) for the generator.
    std::string SezioneAiuto() const;
    // Unit captions and masks of the job's unit system.
    void ImpostaUnitaMisura();
    // Ends the edits of the three branch and ring tables, keeping the values.
    void TerminaModificheTabelle();
    // The error panel for an element's code: kind 0 standard manifold, 1 ring manifold, 2
    // pipe run, 3 plant.
    void MostraErroreCalcolo(std::int16_t codice, std::int16_t tipo);

    // Generator page: modo 1 after a selection, 2 after a calculation.
    void MostraGeneratore(int modo);
    void RegistraGeneratore(bool corrente, bool scrivi);
    void MostraCaldaia();
    void MostraPompa();
    // Recalculates the plant, when the generator is selected after a manifold or pipe run.
    void RicalcolaImpianto();
    void btnSceltaCaldaiaClick();
    void btnSceltaPoClick();

    // Pipe-run page.
    void MostraTronco(int modo);
    void RegistraTronco(bool corrente, bool scrivi);
    void MostraTabelleTronco();

    // Manifold pages.
    void MostraCollettore(int modo);
    void RegistraCollettore(bool corrente, bool scrivi);
    void MostraNodo();
    void MostraTipoCollettore();
    void MostraCorpoScaldante();
    // On a job with plan drawings, asks whether the branch count may change.
    bool ConfermaModificaDerivazioni();
    void AggiornaDerivazioniAnello();
    void InserisciDerivazione();
    void AccodaDerivazione();
    void CancellaDerivazione();
    void InserisciAnello();
    void AccodaAnello();
    void CancellaAnello();
    void Selezionacorposcaldante1Click();
    // The current plant's flow temperature, design temperature drop and pipe choice index.
    void MostraDatiGlobali();
    // The ring items of "&Modifica", for jobs of ring manifolds.
    void MostraVociAnelli(bool visibili);

    // --- Calculations ---

    // The equivalent-length measurement that Ctrl+F3 offers on a job with plan drawings: true
    // when the user confirmed and the lengths were written into the plant's records. Unset,
    // Ctrl+F3 calculates with the stored lengths, as when the user declines.
    std::function<bool()> RicalcoloLeq;
    // F3: the element on the page; Ctrl+F3: the whole plant, ending on the generator.
    void btnCalcolaClick();
    void btnCalcolaTuttoClick();
    // After F3's network calculation: a network stopped by a manifold or a pipe run shows the
    // plant's first error.
    void SegnalaReteFermata();
    void Bilanciamentoportata1Click();
    // Alt+G: the global data dialog, then the plant recalculated.
    void Datiglobali1Click();
    // "&Parziali": the calculation log on or off.
    void Parziali1Click();
    void VisualizzaFinestraparziali1Click();
    // The branch or ring of the active row in the partials window, when it is wanted.
    void MostraParzialiRiga();
    // Alt+V: the valve of the active row's branch (the menu item also closes the partials
    // window); Alt+T: the manifold type and the node data.
    void Selezionavalvola1Click(bool daMenu);
    void Selezionacollettore1Click();

    // --- Start ---

    // Run by the frame once the window is shown: settles the splash window by the setting
    // Flash and starts the one-shot timer that offers the start menu. Runs once.
    void AvviaPartenza();
    void Timer1Timer();

    // --- Schematic view ---

    // Draws the schematic, fitted when too large, into the off-screen picture at the paint
    // box's size and shows it.
    void DisegnaSchema();
    void btnZommInSchClick();
    void btnZommOutSchClick();
    void btnQuadraSchemaClick();
    void Sposta(int dx, int dy);
    void BtnHomeSchemaClick();
    void BtnSuccSchemaClick();
    void BtnPrecSchemaClick();
    void BtnFineSchemaClick();
    void btnEticSchemaClick();
    void PaintSchClick();

    // --- Commands ---

    void btnApriClick();
    void btnNuovoClick();
    void Default1Click();
    // The bill commands: build a bill after its options, revise a stored one, edit the
    // personal list.
    void mnuCalcolaDstClick();
    void mnuRevDstImpiantoClick();
    void Distintapersonale1Click();
    // Ctrl+S: the current branch split into two by the power split dialog.
    void SdoppiaDerivazione1Click();
    // Shift+F6: branch powers raised by a percentage, then recalculated.
    void Aumentopotenza1Click();
    // Ctrl+P: a fan-coil branch's flow forced or, cancelled, freed.
    void Forzaturaportata1Click();
    // Ctrl+T and the pages' DI buttons: the inner diameter of the selected element forced or,
    // cancelled, freed.
    void Forzaturadiametrotubo1Click();
    // Ctrl+U: the same for the manifold's node pipe.
    void btnInDINodoClick();
    // The selected manifold remembered, and pasted over another one (its number, node and
    // plant kept).
    void Copiacollettore1Click();
    // The unit-system dialog; the page is stored first and shown again in the new units.
    void Sistemadimisura1Click();
    // The directory of the sibling program's jobs, kept in the settings file.
    void DirCARDO1Click();
    void Incollacollettore1Click();

    // --- Plan drawings ---

    // "Disegno in pianta": the job saved, the first drawings generated (the dialog chooses the
    // symbols the first time), the job marked as having plan drawings.
    void Vista2D3D1Click();
    // "Cancella Disegno in pianta": asked, every plan drawing of the job discarded.
    void CancellaDisegnoinpianta1Click();
    // "AzzeraDisegno Ct corrente" (hidden): the current manifold and the current plant lose
    // their place on the plan drawings, in memory; the next store of the page writes them.
    void AzzeraDisegnoCtcorrente1Click();
    // The measurement offered by Ctrl+F3: the dialog on the job's choices, then the lengths
    // measured on the drawings and written; true when confirmed.
    bool RicalcoloLeqDaPianta();

    // Recomputes the layout for the window's size.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaBarraStrumenti();
    void CreaMenu();
    void CreaPagine();
    void CreaPaginaCaldaia();
    void CreaPaginaTronco();
    void CreaPaginaCollettore();
    void CreaTabelleCollettore();
    // Connects the page commands of the menus, once both exist.
    void CollegaPagine();
    // The paint box and its bars over the schematic page, the picture at its size.
    void DisponiSchema();
    // The description columns of the tables take the remaining width.
    void AdattaColonne();
    // Enables one of the page-dependent items; an item whose command is not wired stays off.
    static void AbilitaVoce(QAction* voce, bool abilita);
    // The eleven page-dependent items by the kind of the selection.
    void AbilitaVociPagina(std::uint8_t tipo);
    // The element pages' status-bar message (a refused value).
    void Segnala(const QString& testo);
    // Focuses a control of the page while this window is the frame's child in front.
    void Fuoco(QWidget* campo);
    bool JobAnelli() const;
    // The manifold page is on screen.
    bool PaginaCollettore() const;
    enum class OperazioneStruttura { Inserisci, Accoda, Cancella };
    void ComandoDerivazione(OperazioneStruttura op);
    void ComandoAnello(OperazioneStruttura op);
    bool TastoTabella(platform::qt::TabellaRecord* tabella, QKeyEvent* evento);
    // Entry fields of a page, for their change marks.
    std::vector<platform::qt::CampoNumero*> campiCaldaia_;
    std::vector<platform::qt::CampoNumero*> campiTronco_;
    std::vector<QWidget*> nodoTipoG_;
    std::string mascheraDpCaldaia_;
    void CollegaSchema();
    // Enables and connects the bill commands.
    void CollegaDistinta();
    void CollegaCalcolo();
    // A click on the global data panel of the tool bar.
    bool ClickDatiGlobali(QObject* oggetto, QEvent* evento);
    // Whether the event ends a left click on oggetto: its release over oggetto after a press
    // on it. Acting on the press would open the next window under the held button.
    bool Clic(QObject* oggetto, QEvent* evento);
    QObject* premutoClic_ = nullptr;
    void CollegaScelte();
    // Enables and connects the split, power increase and forcing commands.
    void CollegaComandi();
    void CollegaPianta();
    // Double clicks on the node and type panels and on the valve's description.
    bool DoppioClickScelte(QObject* oggetto, QEvent* evento);
    bool finestraParziali_ = false;
    // Connects a command. A gated one does nothing until the start menu has run.
    void Comando(QAction* azione, bool sbarrato, std::function<void()> gestore);
    void Comando(QAbstractButton* bottone, bool sbarrato, std::function<void()> gestore);
    // Redraws the schematic on the kept picture (view changes, highlights, selections).
    void RidisegnaSchema();
    // After a selection step: the page of the new element, then the picture.
    void DopoSelezione();
    void ImpostaBarre();
    void PaintSchMouseDown(QMouseEvent* evento);
    void PaintSchMouseMove(QMouseEvent* evento);
    void PaintSchMouseUp(QMouseEvent* evento);
    void PaintSchUscita();

    TForm1& cornice_;
    std::unique_ptr<platform::Timer> timer1_;
    QImage bitmap_;
    QPoint origineTrascinamento_;
    bool partenzaAvviata_ = false;
    bool inDisegno_ = false;
    bool splitterImpostato_ = false;
    // The error text the error panel last put in the status bar, while it may still show.
    QString erroreSegnalato_;
};
