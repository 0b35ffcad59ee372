#pragma once
// The item model through which a tree view shows one of the schematic editor's outlines: the
// outline stays the data, the model only reads its lines (text and nesting) through the
// accessors it is given. Ricostruisci follows lines added or removed; AggiornaTesti follows
// texts changed in place.

#include <QAbstractItemModel>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ModelloOutline : public QAbstractItemModel {
public:
    struct Sorgente {
        std::function<std::size_t()> Conta;
        std::function<std::string(std::size_t)> Testo;
        std::function<std::size_t(std::size_t)> Livello;
    };

    explicit ModelloOutline(Sorgente sorgente, QObject* parent = nullptr);

    void Ricostruisci();
    void AggiornaTesti();

    // The index of a line, and the line of an index (none for an invalid one).
    QModelIndex Indice(std::size_t linea) const;
    std::optional<std::size_t> Linea(const QModelIndex& indice) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Struttura();

    Sorgente sorgente_;
    // For each line its parent (-1 top level) and its row under it; the children of each
    // line, those of the top level at [0] and those of line i at [i + 1].
    std::vector<long> padre_;
    std::vector<int> riga_;
    std::vector<std::vector<std::size_t>> figli_;
};
