/*
 * Handles keys, clicks and the single open editor of the record grid. Keys arrive through event
 * (Tab) or keyPressEvent and meet in GestisciTasto, which offers them to AlTasto, then moves the
 * cell or hands them to QTableView, where an edit may start. Moves go through ImpostaCella to
 * setCurrentIndex, and currentChanged then repaints and reports the new cell. editor_ is the
 * shared state: EditorAperto sets it, and Chiudi or EditorChiuso clears it.
 */
#include "platform/qt/TabellaRecord.h"

#include "platform/qt/DelegatoRecord.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace platform::qt {

TabellaRecord::TabellaRecord(QWidget* parent)
    : QTableView(parent), modello_(new ModelloRecord(this)) {
    setModel(modello_);
    setItemDelegate(new DelegatoRecord(*this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own Tab handling is off because Tab below decides the next cell.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void TabellaRecord::ApplicaLarghezze() {
    // The columns may be new to the view.
    modello_->Ricarica();
    for (std::size_t c = 0; c < modello_->Colonne.size(); ++c)
        setColumnWidth(static_cast<int>(c), Larghezza(static_cast<int>(c)));
}

// An average character of 7 pixels gives 7 / 5 = 1.4, so a design width of 50 becomes 70; narrower
// fonts never shrink it. A column outside the list throws from at().
int TabellaRecord::Larghezza(int colonna) const {
    // The design widths are for a small dialog font: wider fonts widen them alike.
    const double fattore = std::max(1.0, fontMetrics().averageCharWidth() / 5.0);
    return static_cast<int>(modello_->Colonne.at(static_cast<std::size_t>(colonna)).Larghezza *
                            fattore);
}

void TabellaRecord::TerminaModifica() {
    if (editor_) Chiudi(editor_, true);
}

// Ends the edit of the given editor, storing its value when conferma is true. A call for an editor
// that is not the open one does nothing, so a repeated close is harmless.
void TabellaRecord::Chiudi(QWidget* editor, bool conferma) {
    if (editor != editor_) return;
    // The value is committed while the editor is still registered and alive.
    if (conferma) commitData(editor);
    // The edit ends now: no other key or command may find it open.
    editor_ = nullptr;
    // Read before closing, because closing the editor takes its focus away. The table takes the
    // focus back only if the editor had it, so a user who went to another control stays there.
    const bool fuoco = editor->hasFocus();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (fuoco) setFocus();
}

void TabellaRecord::EditorAperto(QWidget* editor) {
    editor_ = editor;
}

void TabellaRecord::EditorChiuso(QWidget* editor) {
    // A late notice about an old editor must not clear a newer one.
    if (editor_ == editor) editor_ = nullptr;
}

int TabellaRecord::RigaAttiva() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TabellaRecord::ColonnaAttiva() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

// Clamps the target into the table, so moves past an edge stop there; without rows it does
// nothing. Choosing the cell that is already current raises no currentChanged, hence no
// AlCambioCella.
void TabellaRecord::ImpostaCella(int riga, int colonna) {
    const int righe = modello_->rowCount();
    if (righe == 0) return;
    riga = std::clamp(riga, 0, righe - 1);
    colonna = std::clamp(colonna, 0, modello_->columnCount() - 1);
    setCurrentIndex(modello_->index(riga, colonna));
}

void TabellaRecord::Sposta(int dRiga, int dColonna) {
    // With no active cell the first move only enters the table, at row 0, column 1, whatever the
    // direction.
    if (!currentIndex().isValid()) {
        ImpostaCella(0, 1);
        return;
    }
    ImpostaCella(RigaAttiva() + dRiga, ColonnaAttiva() + dColonna);
}

// Walks the cells row by row, leaving out column 0. With 3 columns, forward from (0, 2) goes to
// (1, 1), and back from (1, 1) to (0, 2). At either end of the table the cell stays.
void TabellaRecord::Tab(bool avanti) {
    const int colonne = modello_->columnCount();
    const int righe = modello_->rowCount();
    if (righe == 0 || colonne == 0) return;
    int r = std::max(0, RigaAttiva());
    int c = std::max(0, ColonnaAttiva());
    if (avanti) {
        if (++c >= colonne) {
            if (r + 1 >= righe) return;
            ++r;
            c = 1;
        }
    } else {
        if (--c < 1) {
            if (r == 0) return;
            --r;
            c = colonne - 1;
        }
    }
    ImpostaCella(r, c);
}

void TabellaRecord::GestisciTasto(QKeyEvent* e) {
    if (AlTasto && AlTasto(e)) return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves as the right arrow does.
        Sposta(0, 1);
        return;
    case Qt::Key_Tab:
        Tab(true);
        return;
    case Qt::Key_Backtab:
        Tab(false);
        return;
    case Qt::Key_Up:
        Sposta(-1, 0);
        return;
    case Qt::Key_Down:
        Sposta(1, 0);
        return;
    default:
        break;
    }
    // These two combinations stop here and do not reach the base view.
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_N || e->key() == Qt::Key_Y))
        return;
    // The flag tells an edit started by a printable key to replace the text. It is set only around
    // the base call, which may open the editor, and cleared afterwards so that a key that opened
    // none cannot affect a later F2 edit.
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier))
        sostituisci_ = true;
    QTableView::keyPressEvent(e);
    sostituisci_ = false;
}

bool TabellaRecord::event(QEvent* evento) {
    // Tab and Shift+Tab move between the cells, not to the next control.
    if (evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        // Caught here because QWidget's event would use Tab to change focus before keyPressEvent
        // sees it. With Ctrl or Alt held, Tab goes on to Qt.
        if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            GestisciTasto(e);
            return true;
        }
    }
    return QTableView::event(evento);
}

void TabellaRecord::keyPressEvent(QKeyEvent* evento) {
    GestisciTasto(evento);
}

void TabellaRecord::mousePressEvent(QMouseEvent* evento) {
    // The order matters: the edit is stored in its own cell, then the cell under the pointer
    // becomes active, then AlClickDestro runs and can rely on it. A click outside the cells leaves
    // the active cell as it was.
    if (evento->button() == Qt::RightButton && evento->buttons() == Qt::RightButton &&
        evento->modifiers() == Qt::NoModifier) {
        TerminaModifica();
        const QModelIndex i = indexAt(evento->position().toPoint());
        if (i.isValid()) setCurrentIndex(i);
        if (AlClickDestro) AlClickDestro();
        return;
    }
    QTableView::mousePressEvent(evento);
}

void TabellaRecord::currentChanged(const QModelIndex& attuale, const QModelIndex& precedente) {
    QTableView::currentChanged(attuale, precedente);
    // The lime cell moves.
    viewport()->update();
    // An invalid index, meaning no active cell, is not reported.
    if (attuale.isValid() && AlCambioCella) AlCambioCella(attuale.row(), attuale.column());
}

} // namespace platform::qt
