#pragma once
// A table over records in memory (see ModelloRecord), with the keys of a data-entry grid:
// typing starts an edit that replaces the text, F2 or a double click edits in place; Enter
// ends the edit and moves right (the window may take it first, through AlTasto); Tab and
// Shift+Tab end it and move to the next or previous cell; Esc cancels the edit; Up and Down
// end it and move. The active cell is lime. An open edit ends, keeping its value, when the
// focus leaves the table and whenever the window asks (TerminaModifica).

#include "platform/qt/ModelloRecord.h"

#include <QTableView>

#include <functional>

class QKeyEvent;

namespace platform::qt {

class TabellaRecord : public QTableView {
public:
    explicit TabellaRecord(QWidget* parent = nullptr);

    ModelloRecord& Modello() { return *modello_; }

    // Every edit start.
    std::function<void()> AlInizioModifica;
    // A key the table is about to handle, also one that ended an edit; true when the window
    // consumed it.
    std::function<bool(QKeyEvent*)> AlTasto;
    // A new active cell (row and column from 0).
    std::function<void(int, int)> AlCambioCella;
    // A click with the right button alone, after the edit ended.
    std::function<void()> AlClickDestro;

    // Ends an open edit, keeping the typed value; nothing when none is open.
    void TerminaModifica();
    bool InModifica() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }

    int RigaAttiva() const;
    int ColonnaAttiva() const;
    void ImpostaCella(int riga, int colonna);
    // Takes the columns' widths.
    void ApplicaLarghezze();
    // A column's width on screen.
    int Larghezza(int colonna) const;

    // The key handling of the table, also for keys that ended an edit.
    void GestisciTasto(QKeyEvent* evento);

    // For the delegate.
    void EditorAperto(QWidget* editor);
    void EditorChiuso(QWidget* editor);
    bool SostituisciTesto() {
        const bool s = sostituisci_;
        sostituisci_ = false;
        return s;
    }
    void Chiudi(QWidget* editor, bool conferma);

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& attuale, const QModelIndex& precedente) override;

private:
    void Sposta(int dRiga, int dColonna);
    void Tab(bool avanti);

    ModelloRecord* modello_;
    QWidget* editor_ = nullptr;
    bool sostituisci_ = false;
};

} // namespace platform::qt
