#pragma once
// The model of a table over records that live elsewhere (the manifold's branches and rings in
// memory): it holds no data. The row count, every cell's text, its red mark and every write
// go through the functions the window gives; a typed value is checked against its column's
// kind (characters, mask, range) before it is written, and a refused value leaves the record
// as it was and is told through Segnala. A value given back with the text its edit started
// from is not written.

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

namespace platform::qt {

struct ColonnaRecord {
    enum class Tipo { SolaLettura, Testo, Numero };
    QString Titolo;
    // The units line under the title; none when empty.
    QString Unita;
    int Larghezza = 50;
    Tipo Genere = Tipo::SolaLettura;
    // Texts: the most characters.
    int Caratteri = 0;
    // Numbers: the picture mask and the optional range.
    std::string Maschera;
    bool Intervallo = false;
    double Minimo = 0.0;
    double Massimo = 0.0;
};

class ModelloRecord : public QAbstractTableModel {
public:
    explicit ModelloRecord(QObject* parent = nullptr);

    std::vector<ColonnaRecord> Colonne;
    std::function<int()> Righe;
    // Text shown in a cell (row and column from 0).
    std::function<std::string(int, int)> Testo;
    // Text an in-place edit starts from; the shown text, trimmed, when unset.
    std::function<std::string(int, int)> TestoModifica;
    // Cells with red text.
    std::function<bool(int, int)> Rosso;
    std::function<void(int, int, const std::string&)> ScriviTesto;
    std::function<void(int, int, double)> ScriviNumero;
    // A refused value: the reason, for the status bar.
    std::function<void(const QString&)> Segnala;

    // Rebuilds every row (the count may have changed).
    void Ricarica();
    // Repaints the cells of columns da..a.
    void AggiornaColonne(int da, int a);
    // Repaints titles and units.
    void AggiornaTitoli();

    QString TestoIniziale(const QModelIndex& indice) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int sezione, Qt::Orientation verso,
                        int ruolo = Qt::DisplayRole) const override;
};

} // namespace platform::qt
