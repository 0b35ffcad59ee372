/*
 * Presents outside records as a Qt table through callbacks, with one ColonnaRecord per column
 * deciding alignment, editing and checks. A view reads through data, which asks the callbacks
 * afresh on each call; nothing is cached, so the owner must call Ricarica or AggiornaColonne after
 * changing records. An edit starts from TestoIniziale and comes back through setData, which
 * compares it, checks it, writes it and then signals the row.
 */
#include "platform/qt/ModelloRecord.h"

#include "platform/qt/ValidatoreMaschera.h"

#include <QBrush>
#include <QColor>

namespace platform::qt {

ModelloRecord::ModelloRecord(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloRecord::Ricarica() {
    // The reset makes views drop their indexes and ask for both counts again, so it also serves
    // after a change to Colonne.
    beginResetModel();
    endResetModel();
}

void ModelloRecord::AggiornaColonne(int da, int a) {
    const int righe = rowCount();
    // With no rows the last index would have row -1 and be invalid.
    if (righe == 0) return;
    emit dataChanged(index(0, da), index(righe - 1, a));
}

void ModelloRecord::AggiornaTitoli() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ModelloRecord::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children. An unset Righe counts as no
    // rows.
    if (parent.isValid() || !Righe) return 0;
    return std::max(0, Righe());
}

int ModelloRecord::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Colonne.size());
}

QString ModelloRecord::TestoIniziale(const QModelIndex& indice) const {
    if (TestoModifica) return QString::fromStdString(TestoModifica(indice.row(), indice.column()));
    if (Testo) return QString::fromStdString(Testo(indice.row(), indice.column())).trimmed();
    return {};
}

QVariant ModelloRecord::data(const QModelIndex& indice, int ruolo) const {
    // An index made before records were removed can lie past the present count; it gets an empty
    // value and never reaches the callbacks.
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    switch (ruolo) {
    case Qt::DisplayRole:
        return Testo ? QString::fromStdString(Testo(indice.row(), indice.column())) : QString();
    case Qt::EditRole:
        return TestoIniziale(indice);
    case Qt::ForegroundRole:
        if (Rosso && Rosso(indice.row(), indice.column())) return QBrush(QColor(255, 0, 0));
        return {};
    case Qt::TextAlignmentRole: {
        const auto& c = Colonne[static_cast<std::size_t>(indice.column())];
        return c.Genere == ColonnaRecord::Tipo::Testo ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool ModelloRecord::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    if (ruolo != Qt::EditRole || !indice.isValid() || indice.row() >= rowCount()) return false;
    const auto& c = Colonne[static_cast<std::size_t>(indice.column())];
    const QString testo = valore.toString();
    // An edit given back with the text it started from changes nothing: a value the cell shows
    // rounded by its mask, or converted to other units, stays in the record as it is.
    if (c.Genere != ColonnaRecord::Tipo::SolaLettura && testo == TestoIniziale(indice)) return true;
    switch (c.Genere) {
    case ColonnaRecord::Tipo::Testo: {
        // A limit of 0 means none. The length is in UTF-16 units while ScriviTesto receives UTF-8,
        // so a limit of 10 admits ten letters such as è, which take 20 bytes.
        if (c.Caratteri > 0 && testo.size() > c.Caratteri) {
            if (Segnala)
                Segnala(QStringLiteral("Testo troppo lungo (al massimo ") +
                        QString::number(c.Caratteri) +
                        QStringLiteral(" caratteri): il dato precedente resta invariato"));
            return false;
        }
        if (ScriviTesto) ScriviTesto(indice.row(), indice.column(), testo.toStdString());
        break;
    }
    case ColonnaRecord::Tipo::Numero: {
        QString motivo;
        // The last argument is true only for a column with a range that starts below zero: -5 to 5
        // gives true, 0 to 10 gives false.
        const auto v = ValidatoreMaschera::LeggiNellIntervallo(testo, c.Maschera, c.Intervallo,
                                                               c.Minimo, c.Massimo, motivo,
                                                               c.Intervallo && c.Minimo < 0.0);
        if (!v) {
            if (Segnala) Segnala(motivo);
            return false;
        }
        if (ScriviNumero) ScriviNumero(indice.row(), indice.column(), *v);
        break;
    }
    case ColonnaRecord::Tipo::SolaLettura:
        return false;
    }
    // The whole row is signalled, since the text or red mark of its other cells may depend on the
    // value just written.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags ModelloRecord::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Colonne[static_cast<std::size_t>(indice.column())].Genere !=
        ColonnaRecord::Tipo::SolaLettura)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelloRecord::headerData(int sezione, Qt::Orientation verso, int ruolo) const {
    if (verso != Qt::Horizontal || sezione < 0 || sezione >= columnCount()) return {};
    if (ruolo != Qt::DisplayRole) return QAbstractTableModel::headerData(sezione, verso, ruolo);
    const auto& c = Colonne[static_cast<std::size_t>(sezione)];
    bool conUnita = false;
    for (const auto& k : Colonne)
        if (!k.Unita.isEmpty()) conUnita = true;
    // Every title takes the units line once one column has units, so the titles stay aligned.
    return conUnita ? c.Titolo + QLatin1Char('\n') + c.Unita : c.Titolo;
}

} // namespace platform::qt
