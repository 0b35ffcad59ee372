#pragma once
// "Editor  note": a child window of the frame that edits the job's notes file or one of the
// two notes templates new jobs take their notes from, as Windows-1252 text with CR LF line
// ends, in a fixed-pitch font with tabs of eight columns. Its "&File" and "&Modifica" menus
// take the frame's place while it is in front.

#include "ui/FusioneMenu.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QToolButton;

class TFormEditNote : public QWidget, public MenuFiglio {
    Q_OBJECT
public:
    explicit TFormEditNote(QWidget* parent = nullptr);

    // 0 the job's notes, 1 the two-pipe template, 2 the ring template.
    std::uint8_t Modo = 0;
    QWidget* PanelToolBar;
    QToolButton* btnSalva;
    QToolButton* btnEsci;
    QTabBar* btnHeader;
    QPlainTextEdit* OvcTextFileEditor1;
    QMenu* mnuFile;
    QMenu* mnuModifica;
    QAction* Salva1;
    QAction* Escidallenote1;
    QAction* Copianellalavagna1;
    QAction* Incolladallalavagna1;

    // Run when the user leaves the window; the frame clears its state and frees it.
    std::function<void()> Esci;

    // Loads the file of the mode (a missing one shows nothing); the header shows for the
    // templates only.
    void Apri(std::uint8_t modo);
    // Writes the text to the file, CR LF line ends, in Windows-1252.
    void Salva();
    bool Modificato() const;
    // The leave question when the text changed: Yes saves. Then the window leaves.
    void Escidallenote1Click();
    // At shut-down: the same question, without leaving.
    void ChiediSalvataggio();
    const std::string& NomeFile() const { return nomeFile_; }

    // The file of a mode. A template is the file of the archives directory whose name matches
    // whatever its letter case, so that the shipped file is the one edited.
    static std::string FileNote(std::uint8_t modo);

    std::vector<MenuGruppo> MenuDaFondere() const override;

private:
    void btnHeaderClick(int sezione);

    std::string nomeFile_;
};
