/*
 * Turns a flat run of lines with nesting levels into the parent, row and children tables that a
 * tree view asks for. The tables are built at construction and by Ricostruisci, while texts are
 * read from the source at each request. After a change in the number or level of lines
 * Ricostruisci must run before the view asks again.
 */
#include "ui/ModelloOutline.h"

#include <utility>

ModelloOutline::ModelloOutline(Sorgente sorgente, QObject* parent)
    : QAbstractItemModel(parent), sorgente_(std::move(sorgente)) {
    Struttura();
}

void ModelloOutline::Struttura() {
    const std::size_t n = sorgente_.Conta();
    padre_.assign(n, -1);
    riga_.assign(n, 0);
    figli_.assign(n + 1, {});
    // The parent of a line is the nearest line above it with a lower level.
    std::vector<std::size_t> catena;
    // The chain holds the open ancestors of the current line, with rising levels. Levels 0, 1, 1,
    // 0 give parents -1, 0, 0, -1 and rows 0, 0, 1, 1.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t livello = sorgente_.Livello(i);
        while (!catena.empty() && sorgente_.Livello(catena.back()) >= livello) catena.pop_back();
        padre_[i] = catena.empty() ? -1 : static_cast<long>(catena.back());
        auto& fratelli = figli_[static_cast<std::size_t>(padre_[i] + 1)];
        // The row is the number of siblings already stored, so it is taken before the line is
        // added.
        riga_[i] = static_cast<int>(fratelli.size());
        fratelli.push_back(i);
        catena.push_back(i);
    }
}

void ModelloOutline::Ricostruisci() {
    // The reset makes views drop their old indexes, whose line numbers may mean other lines
    // afterwards.
    beginResetModel();
    Struttura();
    endResetModel();
}

void ModelloOutline::AggiornaTesti() {
    // The nesting is untouched, so the view's indexes, selection and open branches stay valid.
    for (std::size_t i = 0; i < padre_.size(); ++i) {
        const QModelIndex k = Indice(i);
        emit dataChanged(k, k, {Qt::DisplayRole});
    }
}

QModelIndex ModelloOutline::Indice(std::size_t linea) const {
    if (linea >= padre_.size()) return {};
    return createIndex(riga_[linea], 0, static_cast<quintptr>(linea + 1));
}

std::optional<std::size_t> ModelloOutline::Linea(const QModelIndex& indice) const {
    if (!indice.isValid() || indice.model() != this || indice.internalId() == 0)
        return std::nullopt;
    const auto linea = static_cast<std::size_t>(indice.internalId() - 1);
    // Stops an index kept from before a rebuild that left fewer lines.
    if (linea >= padre_.size()) return std::nullopt;
    return linea;
}

QModelIndex ModelloOutline::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    std::size_t p = 0;
    if (parent.isValid()) {
        const auto l = Linea(parent);
        if (!l) return {};
        p = *l + 1;
    }
    if (static_cast<std::size_t>(row) >= figli_[p].size()) return {};
    return Indice(figli_[p][static_cast<std::size_t>(row)]);
}

QModelIndex ModelloOutline::parent(const QModelIndex& child) const {
    const auto l = Linea(child);
    if (!l || padre_[*l] < 0) return {};
    return Indice(static_cast<std::size_t>(padre_[*l]));
}

int ModelloOutline::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children. The invalid root index has column -1 and goes on to the top
    // level count.
    if (parent.column() > 0) return 0;
    if (!parent.isValid()) return static_cast<int>(figli_[0].size());
    const auto l = Linea(parent);
    return l ? static_cast<int>(figli_[*l + 1].size()) : 0;
}

int ModelloOutline::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ModelloOutline::data(const QModelIndex& index, int role) const {
    const auto l = Linea(index);
    if (!l || role != Qt::DisplayRole) return {};
    return QString::fromStdString(sorgente_.Testo(*l));
}
