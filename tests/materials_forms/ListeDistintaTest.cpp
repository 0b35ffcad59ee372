// The bill editor's row commands at every row of short bills: the rows the bill holds
// afterwards, in which order, and which row is active.
//
// Rows are labelled by their codes; a new empty row reads "+". The active row counts from 1.
// The clipboard holds rows X and Y unless a step copies or cuts; a pick brings row K.

#include "BancoMateriali.h"

#include "ListeCorrenti.h"
#include "materials/forms/CorniceDistinta.h"
#include "materials/forms/FormDistinta.h"
#include "model/Edificio.h"
#include "platform/qt/TabellaRecord.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

struct SenzaCornice : CorniceDistinta {
    void DistintaChiusa() override {}
    bool StampaDistintaDisponibile() const override { return false; }
    void StampaDistinta() override {}
};

enum class Tipo { Inserisci, Accoda, Cancella, Incolla, Scegli, Copia, Taglia };

// The command, run with row `riga` active (0: as it is) and, for a copy or a cut, rows a to b
// selected.
struct Op {
    Tipo tipo;
    int riga = 0;
    int a = 0;
    int b = 0;
};

Op Ins(int riga = 0) {
    return {Tipo::Inserisci, riga};
}
const Op Acc{Tipo::Accoda};
Op Can(int riga = 0) {
    return {Tipo::Cancella, riga};
}
Op Inc(int riga = 0) {
    return {Tipo::Incolla, riga};
}
const Op Sce{Tipo::Scegli};
Op Cop(int riga, int a, int b) {
    return {Tipo::Copia, riga, a, b};
}
Op Tag(int riga, int a, int b) {
    return {Tipo::Taglia, riga, a, b};
}

std::string Nome(const Op& op) {
    static const char* const nomi[] = {"insert", "append", "delete", "paste",
                                       "pick",   "copy",   "cut"};
    std::string n = nomi[static_cast<int>(op.tipo)];
    if (op.riga > 0) n += " at row " + std::to_string(op.riga);
    if (op.a > 0) n += ", rows " + std::to_string(op.a) + ".." + std::to_string(op.b);
    return n;
}

RecRigaDistinta Riga(const std::string& codice) {
    RecRigaDistinta r;
    r.Codice = codice;
    r.Quantita = 1;
    r.PrezzoUnitario = 1.0;
    return r;
}

class ListeDistinta : public BancoMateriali {
protected:
    void SetUp() override {
        BancoMateriali::SetUp();
        Edificio->NomeProgetto = "CASA";
        ImpiantoCorrente = 1;
    }
    void TearDown() override {
        delete f.data();
        BancoMateriali::TearDown();
    }

    AdattatoreLista<Op> Righe() {
        AdattatoreLista<Op> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            delete f.data();
            T_DISTINTA d(1, false);
            for (const std::string& v : voci) d.Righe.push_back(Riga(v));
            d.Salva();
            f = new TFormDistinta(&cornice);
            f->resize(900, 500);
            f->show();
            f->Carica(1, false);
            f->ScegliCatalogo = [] {
                RecRigaDistinta k = Riga("K");
                LavagnaMateriali->RigaTrasferita = k.ToBytes();
                return true;
            };
            LavagnaMateriali->RigheCopiate.clear();
            for (const char* c : {"X", "Y"})
                LavagnaMateriali->RigheCopiate.push_back({Riga(c).ToBytes(), 9});
            f->OvcTable1->ImpostaCella(corrente - 1, 1);
        };
        l.esegui = [this](const Op& op) {
            platform::qt::TabellaRecord* t = f->OvcTable1;
            if (op.riga > 0) t->ImpostaCella(op.riga - 1, 1);
            if (op.a > 0) {
                const auto& m = t->Modello();
                t->selectionModel()->select(
                    QItemSelection(m.index(op.a - 1, 0), m.index(op.b - 1, m.columnCount() - 1)),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            switch (op.tipo) {
            case Tipo::Inserisci:
                f->InserisciRiga1->trigger();
                break;
            case Tipo::Accoda:
                f->AccodaRiga1->trigger();
                break;
            case Tipo::Cancella:
                f->CancellaRiga1->trigger();
                break;
            case Tipo::Incolla:
                f->IncollaRighe1->setEnabled(true);
                f->IncollaRighe1->trigger();
                break;
            case Tipo::Scegli:
                f->ArchivioTorbello1->trigger();
                break;
            case Tipo::Copia:
                f->CopiaRighe1->trigger();
                break;
            case Tipo::Taglia:
                f->TagliaRighe1->trigger();
                break;
            }
        };
        l.voci = [this] {
            const auto& m = f->OvcTable1->Modello();
            std::vector<std::string> v;
            for (int r = 0; r < m.rowCount(); ++r) {
                const std::string codice =
                    m.index(r, TFormDistinta::ColCodice).data().toString().trimmed().toStdString();
                v.push_back(codice.empty() ? "+" : codice);
            }
            // The table shows the bill's rows.
            if (static_cast<std::size_t>(m.rowCount()) != DistintaCorrente->Righe.size())
                v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [this] { return f->OvcTable1->RigaAttiva() + 1; };
        l.nome = Nome;
        return l;
    }

    SenzaCornice cornice;
    QPointer<TFormDistinta> f;
};

} // namespace

TEST_F(ListeDistinta, RowCommandsAtEveryRow) {
    // A new row goes before the active one and is active; an appended row is active; the
    // next row takes the deleted row's place, the new last after the last; the only row stays.
    ControllaListe(Righe(), Insieme(RigheInserisciAccodaCancella(Ins(), Acc, Can()),
                                    {
                                        // Pasted before the active row in their order; the
                                        // first pasted row is active.
                                        {"A", 1, Inc(), "X Y A", 1},
                                        {"A B C", 1, Inc(), "X Y A B C", 1},
                                        {"A B C", 2, Inc(), "A X Y B C", 2},
                                        {"A B C", 3, Inc(), "A B X Y C", 3},
                                        // A picked row goes before the active one and is
                                        // active.
                                        {"A", 1, Sce, "K A", 1},
                                        {"A B C", 2, Sce, "A K B C", 2},
                                        {"A B C", 3, Sce, "A B K C", 3},
                                        // A cut deletes the selected rows, never the last one
                                        // left; the row after them takes the active row's
                                        // place.
                                        {"A B C", 1, Tag(1, 1, 1), "B C", 1},
                                        {"A B C", 2, Tag(2, 2, 2), "A C", 2},
                                        {"A B C", 3, Tag(3, 3, 3), "A B", 2},
                                        {"A B C D", 2, Tag(2, 2, 3), "A D", 2},
                                        {"A B C D", 3, Tag(3, 3, 4), "A B", 2},
                                        {"A B C", 1, Tag(1, 1, 3), "A", 1},
                                    }));
}

TEST_F(ListeDistinta, CopyCutAndPasteInTheMiddle) {
    ControllaPassi(Righe(), "A B C D", 1,
                   std::vector<PassoLista<Op>>{
                       {Cop(2, 2, 3), "A B C D", 2},
                       {Inc(4), "A B C B C D", 4},
                       {Tag(1, 1, 2), "C B C D", 1},
                       {Inc(3), "C B A B C D", 3},
                       {Can(6), "C B A B C", 5},
                       {Cop(4, 4, 4), "C B A B C", 4},
                       {Inc(1), "B C B A B C", 1},
                   });
}
