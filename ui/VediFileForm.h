#pragma once
// "Dettaglio di calcolo": a child window of the frame that shows the calculation log, the
// text file "CALCOLO.TXT" of the utilities directory, read-only in a fixed-pitch font with
// tabs of eight columns. Its "&File" menu takes the frame's place while it is in front.

#include "ui/FusioneMenu.h"

#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;

class TVediFileForm : public QWidget, public MenuFiglio {
    Q_OBJECT
public:
    explicit TVediFileForm(QWidget* parent = nullptr);

    int Tag = 0;
    QWidget* PanelToolBar;
    QPlainTextEdit* OvcTextFileViewer1;
    QMenu* mnuFile;
    QAction* Escidaldettagliodicalcolo1;

    // Run when the user leaves the window; the frame clears its state and frees it.
    std::function<void()> Esci;

    // Loads the file (Windows-1252); a missing file shows nothing. Other read errors throw
    // platform::IoError.
    void Apri(const std::string& percorso);
    const std::string& NomeFile() const { return nomeFile_; }

    std::vector<MenuGruppo> MenuDaFondere() const override;

private:
    std::string nomeFile_;
};
