#pragma once
// The working window: a child of the frame for the whole run, showing the current plant's
// schematic on its right and, on its left and bottom, the page of the element selected in
// it. It carries the working window's menus (merged into the frame's bar while it is active),
// its tool bar, the schematic view (off-screen picture, zoom, fit, scroll bars, moving,
// dragging, hover highlight, click selection and the element walk), and the gate that keeps
// its job, calculation and data commands idle until the start menu has run.
//
// Split by concern: FormElabora.cpp (creation, layout, pages, start timer, gate),
// FormElaboraMenu.cpp (menus and tool bar), FormElaboraSchema.cpp (the schematic view).

#include "ui/FusioneMenu.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PaintBoxSchema;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;
class TForm1;

namespace platform {
class Timer;
}

class TFormElabora : public QWidget, public MenuFiglio {
    Q_OBJECT
public:
    // Design widths and heights of the fixed parts.
    static constexpr int LarghezzaNbk1 = 394;
    static constexpr int AltezzaNbk2 = 300;
    static constexpr int AltezzaDescrizione = 22;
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
    QPushButton* btnErrore;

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

    // Shows the page of the element selected in the schematic; with registra the page on
    // screen is stored first.
    void MostraVideata(bool registra);
    // Stores the page into its record; the page is then unmodified.
    void RegistraVideata(bool scrivi, bool chiudiTabelle);
    // Whether the page was changed since it was stored; a changed page marks the job changed.
    bool VideataModificata();
    // The focus back on the page's first field, after the frame's dialogs, help and about box.
    void RipristinaFuoco();
    // The current plant's flow temperature, design temperature drop and pipe choice index.
    void MostraDatiGlobali();
    // The ring items of "&Modifica", for jobs of ring manifolds.
    void MostraVociAnelli(bool visibili);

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

    // Recomputes the layout for the window's size.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CreaBarraStrumenti();
    void CreaMenu();
    void CreaPagine();
    void CollegaSchema();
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
};
