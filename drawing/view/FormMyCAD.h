#pragma once
// "CAD": the modal window in which a DXF floor plan is imported as the background of a plan
// sheet and its scale calibrated. The plan is read into the script painter, shown, and
// calibrated by clicking one of its lines and stating its real length; the confirm writes it
// to the temporary drawing file at 20 units a metre with its (min x, max y) corner at the
// origin.

#include "drawing/PaintVettoriale1.h"
#include "platform/Clock.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class EditorCopione;
class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabBar;
class QMenu;
class QMenuBar;
class QToolButton;
class VistaVettoriale;

class TFormMyCAD : public QDialog {
    Q_OBJECT
public:
    // The drawing's units a metre after the confirm.
    static constexpr double kUnitaPerMetroTavola = 20.0;
    // Tools (tags of the tool buttons).
    static constexpr std::uint8_t kSeleziona = 0;
    static constexpr std::uint8_t kPan = 2;
    static constexpr std::uint8_t kFinestra = 4;

    static const char* const kAiuto;
    static const char* const kNonTarato;

    // dirTemp: the temporary directory (the temporary drawing file "layer.tmp" is there);
    // dirDxf: where the open dialog starts. Opened from a window, it covers the client area of
    // that window's frame; alone, it is 900 x 640.
    TFormMyCAD(std::string dirTemp, std::string dirDxf, QWidget* parent = nullptr);
    ~TFormMyCAD() override;

    // "Importa DXF": the open dialog, then the import with its progress window.
    void ImportaDXF1Click();
    // Imports the file; false, with the reader's message shown, when nothing was imported.
    // What of the file was not imported is told with the calibration help, in one box.
    bool ImportaFile(const std::string& nomeFile);
    void btnConfermaClick();
    void ZoomIn();
    void ZoomOut();
    void ZoomAllClick();
    void SelectBtnClick(std::uint8_t strumento);

    // The script editor of molecules (behind the splitter).
    // Writes the molecule's script to FileCopione, loads it into the editor and runs it.
    void CaricaMolecolaNellEditor(TMolecolaRec* molecola);
    void MostraCampiMolecola();
    void MemorizzaCampiMolecola();
    void AggiornaIndiceMolecola();
    // "G", "Esegui copione": runs the editor's text into MolecolaCorrente (only with the layers
    // isolated); a failing line is selected in the editor.
    void EseguiCopioneClick();
    void AnnullaClick();
    void RipristinaClick();
    // Asks whether a modified molecule is to be kept before moving to another one.
    void PrimaDiCambiareMolecola();
    // Navigation among the molecules of the current layer: 0 first, 1 previous, 2 next, 3 last.
    void VaiAMolecola(int dove);
    void NuovaMolecolaClick(bool blocco);
    void CancellaMolecolaClick();
    void CopiaNellaLavagnaClick();
    void IncollaDallaLavagnaClick();
    void SelezionaMolecolaClick();
    // Layer modes: 0 the saved layer table, 1 every layer, 2 only the tab's layer.
    void ModoLivelli(int modo);
    void RiempiTabLivelli();
    void CambiaTabLivello(int indice);
    void NumeriRigaClick();

    // Drawings of the archive: 0 first, 1 previous, 2 next, 3 last.
    void VaiADisegno(int dove);
    // Animation through the drawings: each tick of Timer1 shows the next drawing until the last.
    void AnimazioneDisegniClick();
    void btnStopAnimazioneClick();
    void Timer1Timer();
    // "Timer": the interval asked in an input box.
    void ImpostaTimerClick();
    // "Esporta DXF": layer 0, renamed "talvo5", to "ProvaEsporta.dxf" in the temporary directory.
    void EsportaDXF1Click();
    // "SalvaCopione": every drawing of the archive as a script to the first free
    // "<archive>-<k>.txt"; returns the file written.
    std::string SalvaCopione1Click();
    // "Trova", "Trova e sostituisci": the editor's search; closing repaints.
    void TrovaClick(bool sostituisci);
    // Drawings of the archive: "Titolo disegno", "Nuovo", "Crea nuovo disegno", the drawing
    // clipboard through the temporary drawing file, "Ruota disegno".
    void TitoloDisegnoClick();
    void NuovoClick();
    void CreaNuovoDisegnoClick();
    void CopiaDisegnoNellaLavagnaClick();
    void IncollaDisegnoDallaLavagnaClick();
    void RuotaDisegnoClick();

    TPaintVettoriale1 PaintVettoriale11;
    VistaVettoriale* Vista;
    QMenuBar* MainMenu;
    QWidget* Panel1;
    QToolButton* btnZoomIn;
    QToolButton* btnZoomOut;
    QToolButton* ZoomAll;
    QToolButton* btnEsci;
    QToolButton* btnConferma;
    QToolButton* btnImport;
    QToolButton* btnHelp;
    QToolButton* BtnPan;
    QToolButton* SelectBtn;
    QToolButton* btnFinestra;
    QAction* ImportaDXF1;
    QAction* Esci1;
    QAction* EsportaDXF1;
    QAction* Salva1;
    QAction* SalvaCopione1;
    QAction* ZoomPiu1;
    QAction* ZoomMeno1;
    QAction* ZoomCompleto1;
    QToolButton* btnGeneraDisegno;
    QToolButton* btnUndo;
    QToolButton* btnRedo;
    QToolButton* btnLivelliDefault;
    QToolButton* btnLivelliTutti;
    QToolButton* SpeedButton1;
    QLabel* Label1;
    QSplitter* OvcSplitter1;
    EditorCopione* FileEdit;
    QWidget* Panel2;
    QToolButton* BtnHome;
    QToolButton* BtnPrec;
    QToolButton* BtnSucc;
    QToolButton* BtnFine;
    QLabel* lbCoMolecola;
    QToolButton* btnSelezionaMolecola;
    QToolButton* btnNuovaMolecola;
    QToolButton* btnCopiaMolecolaNellaLavagna;
    QToolButton* btnIncollaMolecolaDallaLavagna;
    QToolButton* btnCancellaMolecola;
    QLineEdit* fldDescSimbolo;
    QLineEdit* fldOfsX;
    QLineEdit* fldOfsY;
    QTabBar* TabSetLivelli;
    QMenu* Modifica1;
    QMenu* Editor1;
    QMenu* Opzioni1;
    QAction* EseguiCopione1;
    QAction* AnnullaUltimaModifica1;
    QAction* Ripristina1;
    QAction* NumeriRiga1;
    QAction* Trova1;
    QAction* Nuovo1;
    QAction* CreaNuovoDisegno1;
    QAction* CopiaDisegno1;
    QAction* IncollaDisegno1;
    QAction* TitoloDisegno1;
    QAction* RuotaDisegno1;
    QAction* TrovaSostituisci1;
    QAction* TestoSelezionato1;
    QMenu* Disegno1;
    QMenu* Animazione1;
    QAction* Primo1;
    QAction* Precedente1;
    QAction* Successivo1;
    QAction* Ultimo1;
    QAction* AnimazioneDisegni1;
    QAction* AnimazioneTimer1;
    QToolButton* btnStopAnimazione;
    std::unique_ptr<platform::Timer> Timer1;
    QLabel* StatusBar1[3];

    int Tag = 0;
    std::int32_t UltimoX = -1, UltimoY = -1;
    std::uint8_t Strumento = kSeleziona;
    bool PrimaAttivazione = true;
    std::string NomeDXF;
    double UnitaPerMetroX = 1.0, UnitaPerMetroY = 1.0;
    bool Tarato = false;
    TMolecolaRec* MolecolaCorrente = nullptr;
    std::string FileCopione; // the molecule scripts' file given by the caller
    std::string FileLavagna; // the molecule clipboard, in the temporary directory
    std::int32_t PrimoLivelloTab = 0;
    bool TitoloBloccato = false; // the drawing's title may not be edited

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void MouseDown(int x, int y, Qt::MouseButton tasto, Qt::MouseButtons tasti,
                   Qt::KeyboardModifiers modificatori);
    void MouseMove(int x, int y, Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori);
    void MouseUp(int x, int y);
    bool InPan(Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori) const;

    std::string dirTemp_;
    std::string dirDxf_;
    bool finestraInCorso_ = false;
    int intervalloTimer_ = 1000; // Timer1's interval in milliseconds
};

// What the window hands back.
struct EsitoImportazioneTavola {
    bool Confermato = false;
    std::string NomeDXF; // the DXF file's name without its path, cut to the length given
    double Scala = 1.0;  // 20 / the drawing units per metre
    double MinX = 0;     // the drawing's extents before the move to the origin
    double MaxY = 0;
};

// Opens the window for sheet `tavola`: the temporary drawing file ("layer.tmp" in the
// temporary directory) is shown in layer 0, the DXF dialog opens at once. On confirm the
// calibrated drawing is in that file. The directories are DriveTvl's.
EsitoImportazioneTavola ImportaDisegnoDXFTavola(const std::string& fileCopione, int tavola,
                                                std::size_t lunghezzaMassima,
                                                QWidget* parent = nullptr);
