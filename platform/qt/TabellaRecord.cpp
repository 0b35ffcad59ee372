#include "platform/qt/TabellaRecord.h"

#include "platform/qt/ValidatoreMaschera.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform::qt {

namespace {

const QColor kLime(0, 255, 0);

// Keys that end an open edit and then act as in the table.
bool TastoDiUscita(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_N:
    case Qt::Key_Y:
        return e->modifiers() == Qt::ControlModifier;
    default:
        return false;
    }
}

class DelegatoRecord : public QStyledItemDelegate {
public:
    explicit DelegatoRecord(TabellaRecord& tabella)
        : QStyledItemDelegate(&tabella), tabella_(tabella) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&,
                          const QModelIndex& indice) const override {
        const auto& c = static_cast<const ModelloRecord*>(indice.model())->Colonne[indice.column()];
        auto* editor = new QLineEdit(padre);
        editor->setFrame(false);
        if (c.Genere == ColonnaRecord::Tipo::Testo && c.Caratteri > 0)
            editor->setMaxLength(c.Caratteri);
        if (c.Genere == ColonnaRecord::Tipo::Numero) {
            editor->setValidator(new ValidatoreMaschera(c.Maschera, editor));
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        tabella_.EditorAperto(editor);
        if (tabella_.AlInizioModifica) tabella_.AlInizioModifica();
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
        auto* campo = static_cast<QLineEdit*>(editor);
        // An edit started by typing replaces the text.
        if (tabella_.SostituisciTesto())
            campo->clear();
        else
            campo->setText(indice.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override {
        modello->setData(indice, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& indice) const override {
        tabella_.EditorChiuso(editor);
        QStyledItemDelegate::destroyEditor(editor, indice);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override {
        QStyleOptionViewItem o = opzione;
        initStyleOption(&o, indice);
        // Red text stays red in the highlighted row.
        const QVariant rosso = indice.data(Qt::ForegroundRole);
        if (rosso.isValid())
            o.palette.setColor(QPalette::HighlightedText, rosso.value<QBrush>().color());
        if (indice == tabella_.currentIndex()) {
            o.backgroundBrush = kLime;
            o.state &= ~QStyle::State_Selected;
            const QVariant colore = indice.data(Qt::ForegroundRole);
            o.palette.setColor(QPalette::Text, colore.isValid() ? colore.value<QBrush>().color()
                                                                : QColor(Qt::black));
        }
        const QWidget* w = o.widget;
        QStyle* stile = w ? w->style() : QApplication::style();
        stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* editor = qobject_cast<QWidget*>(oggetto);
        if (editor && evento->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(evento);
            if (TastoDiUscita(e)) {
                QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->text());
                tabella_.Chiudi(editor, true);
                tabella_.GestisciTasto(&copia);
                return true;
            }
            if (e->key() == Qt::Key_Escape) {
                tabella_.Chiudi(editor, false);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    TabellaRecord& tabella_;
};

} // namespace

TabellaRecord::TabellaRecord(QWidget* parent)
    : QTableView(parent), modello_(new ModelloRecord(this)) {
    setModel(modello_);
    setItemDelegate(new DelegatoRecord(*this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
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

int TabellaRecord::Larghezza(int colonna) const {
    // The design widths are for a small dialog font: wider fonts widen them alike.
    const double fattore = std::max(1.0, fontMetrics().averageCharWidth() / 5.0);
    return static_cast<int>(modello_->Colonne.at(static_cast<std::size_t>(colonna)).Larghezza *
                            fattore);
}

void TabellaRecord::TerminaModifica() {
    if (editor_) Chiudi(editor_, true);
}

void TabellaRecord::Chiudi(QWidget* editor, bool conferma) {
    if (editor != editor_) return;
    if (conferma) commitData(editor);
    // The edit ends now: no other key or command may find it open.
    editor_ = nullptr;
    const bool fuoco = editor->hasFocus();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (fuoco) setFocus();
}

void TabellaRecord::EditorAperto(QWidget* editor) {
    editor_ = editor;
}

void TabellaRecord::EditorChiuso(QWidget* editor) {
    if (editor_ == editor) editor_ = nullptr;
}

int TabellaRecord::RigaAttiva() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TabellaRecord::ColonnaAttiva() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TabellaRecord::ImpostaCella(int riga, int colonna) {
    const int righe = modello_->rowCount();
    if (righe == 0) return;
    riga = std::clamp(riga, 0, righe - 1);
    colonna = std::clamp(colonna, 0, modello_->columnCount() - 1);
    setCurrentIndex(modello_->index(riga, colonna));
}

void TabellaRecord::Sposta(int dRiga, int dColonna) {
    if (!currentIndex().isValid()) {
        ImpostaCella(0, 1);
        return;
    }
    ImpostaCella(RigaAttiva() + dRiga, ColonnaAttiva() + dColonna);
}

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
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_N || e->key() == Qt::Key_Y))
        return;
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
    if (attuale.isValid() && AlCambioCella) AlCambioCella(attuale.row(), attuale.column());
}

} // namespace platform::qt
