#pragma once
// The frame window (global Form1), one for the whole run: the menu bar (File, BaseDati, ?)
// into which the active child window's menus are merged, the status bar, the splash phase
// with its panel, timer and hidden start button, the registry of the child windows in Modo
// and the open flags, the title, help by context number, and the shut-down.
//
// Split by concern: Form1.cpp (creation, menus, title, help, child windows), Form1Avvio.cpp
// (splash phase, about box, farewell), Form1Lavoro.cpp (the start job, the unnamed job's
// save question, the shut-down).

#include "materials/forms/CorniceDistinta.h"
#include "materials/forms/CorniceMateriali.h"
#include "plan/forms/CornicePianta.h"
#include "ui/BarraStato.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class TFormElabora;
class TFormFlashEs;

namespace platform {
class Timer;
}

struct RisultatoApriFile;

class TForm1 : public QMainWindow,
               public CorniceMateriali,
               public CorniceDistinta,
               public CornicePianta {
    Q_OBJECT
public:
    // Modo: the child window in front.
    static constexpr std::uint8_t ModoAvvio = 255; // before the working window exists
    static constexpr std::uint8_t ModoElabora = 0;
    static constexpr std::uint8_t ModoDistinta = 1;
    static constexpr std::uint8_t ModoArchivio = 2;
    static constexpr std::uint8_t ModoCatalogo = 3;
    static constexpr std::uint8_t ModoEditorSchema = 4;
    static constexpr std::uint8_t ModoDettaglio = 5;
    static constexpr std::uint8_t ModoAnteprima = 6; // also the plan editor
    static constexpr std::uint8_t ModoNote = 7;

    // Menu group indexes; the child windows put theirs in between.
    static constexpr int GruppoFile = 0;
    static constexpr int GruppoBaseDati = 3;
    static constexpr int GruppoAiuto = 7;

    // The working window's Tag once the frame has set it up.
    static constexpr int TagElabora = 555;

    // The schematic library entry of the unnamed start job.
    static constexpr int SchemaIniziale = 7;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- State ---

    std::int32_t ContaTick = 0;
    std::uint8_t Modo = ModoAvvio;
    bool PrimoAvvio = true;

    // Child windows; null while not created.
    TFormElabora* FormElabora = nullptr;
    QPointer<QWidget> FormDistinta;
    QPointer<QWidget> FormCorpiCS;
    QPointer<QWidget> FormTOR;
    QPointer<QWidget> FormImpianto;
    QPointer<QWidget> VediFileForm;
    QPointer<QWidget> FormEditNote;
    QPointer<QWidget> FormAnteprima;
    QPointer<QWidget> FormDraw3D2D;

    // Open flags.
    bool ElaboraCreata = false;
    bool ArchivioAperto = false;
    bool CatalogoAperto = false;
    bool EditorSchemaAperto = false;
    bool DettaglioAperto = false;
    bool AnteprimaAperta = false;
    bool NoteAperte = false;
    bool DistintaAperta = false;
    bool Disegno2DAperto = false;
    bool VistaAereaAperta = false;

    // The splash window; null while there is none (after the start with the setting Flash 2).
    std::unique_ptr<TFormFlashEs> FormFlashEs;

    // --- Controls ---

    QMenu* File1;
    QMenu* BaseDati1;
    QMenu* Aiuto;
    QAction* Nuovo1;
    QAction* NuovoLeggiCARDO1;
    QAction* Apri1;
    QAction* Salva1;
    QAction* Salvaconnome1;
    QAction* Esporta1;
    QAction* Nuovoimpianto1;
    QAction* CreanuovoimpiantoLeggidatiCARDO101;
    QAction* Nuovoimpiantocopiato1;
    QAction* Apriimpianton1;
    QAction* Cancellaimpianton1;
    QAction* Descrizione1;
    QAction* Note1;
    QAction* Stampa1;
    QAction* Esci1;
    QAction* MaterialiTORBELLO1;
    std::vector<QAction*> Archivi; // "Radiatori" .. "Altri materiali", Tag 100..108
    QAction* Sommario1;
    QAction* Aiuto1;
    QAction* ControllaIndici1;
    QAction* Informazioni1;

    QWidget* PanelToolBar;
    QWidget* panelEs;
    QPushButton* btnPartenza;
    QMdiArea* AreaMdi;
    BarraStato* PanelBottom;
    platform::Timer& Timer1() { return *timer1_; }

    // The caption as the frame sets it (the window system may add the maximised child's).
    const QString& Caption() const { return caption_; }

    // --- Splash phase, about box ---

    // True while the splash phase lasts (the start button is there).
    bool FaseSplash() const;
    void Timer1Timer();
    void btnPartenzaClick();
    void panelEsResize();
    void Informazioni1Click();

    // --- Frame operations ---

    // Keeps the status bar at the bottom of the client area, as wide as it.
    void FormResize();
    void AggiornaTitolo();
    void AzzeraAppunti();
    void RicaricaSchema();
    void Sommario1Click();
    void Aiuto1Click();
    // The application's hint: the status bar shows it in simple-text mode.
    void ShowHint(const QString& hint);
    // The frame's menus and those of the active child, merged.
    void AggiornaMenu();

    // Status-bar panels while the plan editor is open, and the click on one of them. The
    // plan editor sets ComandoPannello while it is open: it runs the panel's switch (the
    // step is +1 for the left button, -1 for the others) and returns the panel's new text.
    static std::vector<BarraStato::Pannello> PannelliPianta();
    std::function<QString(int pannello, int passo)> ComandoPannello;
    void PanelBottomMouseDown(int pannello, Qt::MouseButton pulsante);

    // The archive items (Tag 100..108): open the archive window on the item's archive, or
    // switch the open one to it. The catalogue item: open the catalogue window and hide the
    // item while it is open. Each of the two windows replaces the other.
    void Radiatori1Click(int tag);
    void MaterialiTORBELLO1Click();
    // What the archive and catalogue windows tell the frame.
    void ArchivioChiuso() override;
    void CatalogoChiuso() override;
    bool StampaDisponibile() const override;
    void StampaMateriali(int voce) override;

    // The bill editor on the bill of a plant (0: the job's global bill), or on the personal
    // list when personale is set. An editor already open leaves first, asking about its
    // changes, so that one bill is edited at a time.
    void ApriDistinta(std::uint16_t impianto, std::uint16_t personale);
    // Leaves the open bill editor, if any, through its exit command.
    void ChiudiDistinta();
    // What the bill editor tells the frame.
    void DistintaChiusa() override;
    bool StampaDistintaDisponibile() const override;
    void StampaDistinta() override;

    // Shows a child window maximised in the frame and hides the tool-bar panel.
    QMdiSubWindow* MostraFiglio(QWidget* figlio);
    // What a child does when it leaves: Modo back to 0, its open flag cleared, "&BaseDati"
    // shown again when it had hidden it, the working window maximised.
    void FiglioChiuso(bool& aperto, bool nascondevaBaseDati);

    // --- Plan editor ---

    // Opens the plan editor once: the status bar shows its option panels meanwhile.
    void ApriDisegno2D();
    // What the plan editor tells the frame.
    void ScriviBarraStato(const std::vector<QString>& testi) override;
    bool MarcaVistaAerea() const override { return VistaAereaAperta; }
    void ImpostaMarcaVistaAerea(bool aperta) override { VistaAereaAperta = aperta; }
    void Disegno2DChiuso() override;
    std::optional<std::uint16_t> ScegliImpianto() override;

    // --- Printing ---

    // "Stam&pa" (F5) and the working window's print button: the print menu, then the
    // preview when the menu left its page file.
    void Stampa1Click();
    // Runs the print menu on an entry, then opens the preview when it was asked for.
    void MenuStampa(int voce);
    // "Espo&rta ..": after a question, the current plant's manifolds to the job's ".exp" file.
    void Esporta1Click();
    // Opens the preview on the page file in front of the other child windows.
    void ApriAnteprima();
    // Opens the calculation-detail viewer on the calculation log, once.
    void ApriDettaglioCalcolo();
    // The notes editor on the job's notes (0) or a notes template (1 two-pipe, 2 ring); one
    // editor at a time.
    void ApriNote(std::uint8_t modo);
    void Note1Click();

    // --- Jobs ---

    // A new job whose first plant is schematic `numero` of the schematic library; tipo is
    // the job state (255 the unnamed job). Before an unnamed job replaces one left by an
    // earlier run, the user is asked whether to keep that one under a name of its own.
    void CreaProgetto(int numero, const std::string& nomeSchema, const std::string& nomeLavoro,
                      std::uint8_t tipo);
    // The unnamed job's save question: 0 no unnamed job, 1 saved, 2 its files deleted.
    // Mode 0 at shut-down, 2 before another job replaces it.
    int ChiediSalvataggio(std::uint8_t modo);
    // Stores the page and saves the job; the unnamed job is then given a name.
    void Salva1Click();
    // The identification data dialog on the open job; confirmed, the job is marked changed.
    void Descrizione1Click();
    // Closes the open job: the unnamed job's question, a named job saved. Always true.
    bool ChiudiProgettoCorrente();
    // After a cancelled dialog: the unnamed job when no job is open, else the focus back.
    void AssicuraProgetto();
    // Selects the first element, redraws, shows the page and updates the title.
    void Aggiorna();
    // "&Nuovo": a new job from the schematic gallery; the open job is closed only once the
    // gallery was confirmed, and a cancelled gallery leaves it open as it was.
    void Nuovo1Click();
    // The gallery's new job of the given state and name. With chiudiPrima the open job is
    // closed only once the gallery was confirmed (ChiudiPerNuovoLavoro, with the jobs
    // directory moved to cartella when one is given), and a cancelled gallery leaves it
    // open. False when the open job was left as it was.
    bool NuovoProgetto(std::uint8_t tipo, const std::string& nomeLavoro, bool chiudiPrima = false,
                       const std::optional<std::string>& cartella = std::nullopt);
    // "&Apri": the chosen job read, or a new job from the open dialog's pages; the open job
    // is closed only once the command's dialogs were confirmed, and a cancel leaves it open
    // as it was.
    void Apri1Click();
    // The save dialog's name for the unnamed job; false when cancelled.
    bool SalvaConNome();
    // "Salva &con nome ...": copies the job's files under a new name and directory.
    void Salvaconnome1Click();
    // The save-as target: false for an invalid name or the open job itself; an existing
    // job there loses its files.
    bool VerificaDestinazione(const std::string& percorso);
    // Deletes every file cartella + base + ".*" (and cartella + base), whatever the letter
    // case of the name; temporaries of interrupted saves are no files of the job.
    static void CancellaFileProgetto(const std::string& cartella, const std::string& base);
    // --- Plants of the open job (Form1Impianti.cpp) ---

    // "Nuovo &impianto": NuovoImpianto(0).
    void Nuovoimpianto1Click();
    // "Nuovo impianto (Leggi dati CARDO10)": NuovoImpianto(2).
    void CreanuovoimpiantoLeggidatiCARDO101Click();
    // A new plant in the open job: mode 0 from the gallery (the plant type is the job's),
    // mode 2 first chooses a sibling job whose rooms the plant takes.
    void NuovoImpianto(std::uint8_t modo);
    // Builds a new plant of the job from schematic `numero` of the schematic library.
    void CaricaSchemaGalleria(int numero, const std::string& nomeSchema);
    // "C&opia impianto": a plant copied into a new plant or over the current one.
    void Nuovoimpiantocopiato1Click();
    // "Apri impianto n°..." and the working window's open-plant button.
    void Apriimpianton1Click();
    // "Cancella impianto n°...": deletes a chosen plant of a job of two or more; plant 1 is
    // shown afterwards.
    void Cancellaimpianton1Click();
    // "Controlla Indici": the dump of the standard manifolds' index and records.
    void ControllaIndici1Click();
    // The plant items ("Apri impianto n°...", "Cancella impianto n°..." and the working
    // window's open-plant button) are enabled when the job has two plants or more.
    void ImpostaVociImpianti();

    // Base name under which a kept unnamed job is saved: "SenzaNome" and the first number
    // that no file of the directory uses.
    static std::string NomeLavoroConservato(const std::string& cartella);

    // --- Schematic editor and the batch of plants (Form1Editor.cpp) ---

    // Opens the schematic editor on schematic numero of the library (modo 0), on the current
    // plant (1), or on schematic numero with the rooms of the sibling job nomeCommessa (2);
    // nothing while it is open.
    void ApriEditorSchema(std::uint8_t modo, const std::string& nomeCommessa,
                          const std::string& nomeSchema, int numero);
    // Leaves the open editor as its "Esci" does; nothing when none is open.
    void ChiudiEditorSchema();
    // The part of a new plant that the editor does: the gallery's choice 2 opens it (modo 0,
    // or 2 with the sibling job), choice 3 in modo 2 builds the plant from that sibling job
    // as the batch does for one job.
    // Runs lavoro on a hidden schematic editor that the frame holds meanwhile; the editor's
    // limit notes are shown once afterwards under titoloAvvisi. Returns what lavoro returns.
    int ConEditorNascosto(const std::string& titoloAvvisi, const std::function<int()>& lavoro);
    void NuovoImpiantoEditor(std::uint8_t modo, int scelta, const std::string& nomeCommessa,
                             int numero);
    // "Nuovo (&Leggi dati CARDO10)": a new job from a job of the sibling program.
    void NuovoLeggiCARDO1Click();
    // The new job named nomeLavoro (state tipo) from the sibling job nomeCommessa of cartella.
    // With chiudiPrima the open job is closed only once the gallery was confirmed, and a
    // cancelled gallery leaves it open. False when the open job was left as it was.
    bool NuovoDaCommessa(std::uint8_t tipo, const std::string& nomeCommessa,
                         const std::string& cartella, const std::string& nomeLavoro,
                         bool chiudiPrima = false);
    // Closes the open job for the new job nomeLavoro (tipo 255: the unnamed job). A new job
    // named in another folder (cartella) moves the jobs directory there once the open job,
    // which lives in the old one, is closed. When the name, free when it was chosen, now
    // names a job (the unnamed job was just saved under it), that job is replaced only when
    // the user agrees (tipo becomes 3); false when not, and the command ends.
    bool ChiudiPerNuovoLavoro(std::uint8_t& tipo, const std::string& nomeLavoro,
                              const std::optional<std::string>& cartella = std::nullopt);
    // One plant for each sibling job that the rule file lists, on a hidden editor; false when
    // none was built (what could not be done has been told).
    bool CreaImpiantiDaCopione(int numero, const std::string& nomeCommessa,
                               const std::string& nomeSchema);
    // The rule file written, edited and read, and the plants built; returns how many.
    int EseguiCopione(int numero, const std::string& nomeSchema);
    // One plant from one sibling job on the hidden editor; true when it was built.
    bool CreaImpiantoDaCommessa(const std::string& nomeCommessa, const std::string& nomeSchema,
                                int numero);
    // The rule file of the batch: DIR_UTIL + "Copione.txt".
    static std::string FileCopione();
    // Its content for the sibling jobs named.
    static std::string TestoCopione(const std::vector<std::string>& commesse);
    // The notes of the last batch: jobs skipped and rooms left out.
    std::vector<std::string> AvvisiCopione;

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaMenu();
    void FineSplash();
    void CreaElabora();
    bool FormCloseQuery();
    void FormClose();
    void Congedo();
    void AssegnaFileLavoro();
    // The job chosen in the open dialog read into the model and shown, once the open job was
    // closed; a job that cannot be read leaves the previous job's binding and state.
    void ApriLavoro(const RisultatoApriFile& scelta);
    // A new job's state, name and files bound, and its record made; no plant yet.
    void PreparaLavoro(const std::string& nomeLavoro, std::uint8_t tipo);
    // A new job prepared (PreparaLavoro), then `costruisci` run on it (none: nothing more);
    // false when `costruisci` built nothing, and then no file of the new job is left. Over a
    // job the user agreed to replace (tipo 3 or 4) the new job is made beside that one and
    // replaces its files whole: a failure, or nothing built, leaves that job as it was, and
    // after a failure the unnamed job is open.
    bool CreaLavoro(const std::string& nomeLavoro, std::uint8_t tipo,
                    const std::function<bool()>& costruisci);
    // The extension a file of the unnamed job takes when the job is named: its record file's
    // becomes the named jobs' one, the others stay.
    static std::string EstensioneNominata(const std::string& coda);
    void CostruisciPrimoImpianto();
    void ConservaLavoroSenzaNome();

    QWidget* corpo_;
    std::unique_ptr<platform::Timer> timer1_;
    QString caption_;
    bool splashMostrato_ = false;
};

// The frame window while it exists.
extern TForm1* Form1;
