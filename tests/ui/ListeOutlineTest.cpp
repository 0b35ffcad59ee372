// The schematic editor's manifold outline with rings A1 to A3, linked to zones of three, two
// and one rooms, each ring line and each branch line deleted in turn: the lines left, their
// numbers and the rooms still linked to them.
//
// A line is labelled by its name with the code of its room after ":" ("C1.A2.1:PT0201"); an
// unlinked branch line reads "+". The rooms left free follow "free:". The outline has no
// current line after a deletion (0).

#include "EditorProva.h"

#include "ListeCorrenti.h"
#include "model/DriveTvl.h"
#include "model/ScrittoreCardo.h"

#include <QToolButton>

namespace {

AppartamentoProva Zona(const std::string& codice, int n) {
    AppartamentoProva a{codice, "Zona " + codice, 100.0 * n, {}};
    for (int i = 1; i <= n; ++i)
        a.ambienti.push_back(
            {codice + "0" + std::to_string(i), "Stanza " + std::to_string(i), "20", 100.0});
    return a;
}

struct Righe {
    std::unique_ptr<Banco> b;
    TFormImpianto* e = nullptr;

    std::size_t RigaCRD(const std::string& codice) const {
        for (std::size_t i = 0; i < e->DatiCRD.NumeroLinee(); ++i)
            if (e->DatiCRD[i].Dati && e->DatiCRD[i].Dati->CodiceLungo == codice &&
                e->DatiCRD[i].Dati->Tipo != 0)
                return i;
        throw std::runtime_error("no line " + codice);
    }

    AdattatoreLista<std::size_t> Adattatore() {
        AdattatoreLista<std::size_t> l;
        l.prepara = [this](const std::vector<std::string>&, int) {
            b.reset();
            b = std::make_unique<Banco>();
            b->AvviaFinoAlLavoro();
            Edificio->DatiEdificio.TipoImpianto = 1;
            DriveTvl->DIR_LAVORI_CARDO = b->albero / "Cardo/";
            std::filesystem::create_directories(b->albero / "Cardo");
            LavoroProva lavoro;
            lavoro.struttura = 'A';
            lavoro.piani = {
                {"PT", "Piano terra", 1000.0, {Zona("PT01", 3), Zona("PT02", 2), Zona("PT03", 1)}}};
            ScriviFileProva(ScriviLavoroProva(lavoro), b->albero / "Cardo/PROVA");
            e = &ApriEditore(*b, 2, 1, "PROVA");
            for (int i = 0; i < 2; ++i) {
                e->SelezionaCT(0);
                e->btnOtlCTpiuAnello->click();
            }
            // Each zone on its ring: the ring lines lie at 1, then after the branch lines.
            for (const char* zona : {"01", "02", "03"}) {
                std::size_t anello = 0;
                const std::string a = std::string("A") + zona[1];
                for (std::size_t i = 0; i < e->DatiCT.NumeroLinee(); ++i)
                    if (e->DatiCT[i].Testo == a) anello = i;
                e->SelezionaCRD(RigaCRD(zona));
                e->SelezionaCT(anello);
                e->btnGancioCRD->click();
            }
        };
        l.esegui = [this](std::size_t riga) {
            e->SelezionaCT(riga);
            e->btnOtlCTCancella->click();
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (std::size_t i = 0; i < e->DatiCT.NumeroLinee(); ++i) {
                const std::string& t = e->DatiCT[i].Testo;
                const auto freccia = t.find(" <--- ");
                if (freccia == std::string::npos)
                    v.push_back(t == DatoOutlineCT::TestoSegnaposto ? "+" : t);
                else
                    v.push_back(t.substr(0, freccia) + ":" + t.substr(freccia + 6));
            }
            std::string liberi;
            for (std::size_t i = 0; i < e->DatiCRD.NumeroLinee(); ++i) {
                const auto& d = e->DatiCRD[i].Dati;
                if (d && d->Tipo != 0 && !d->Collegato)
                    liberi += (liberi.empty() ? "" : ",") + d->CodiceLungo;
            }
            if (!liberi.empty()) v.push_back("free:" + liberi);
            return Unisci(v);
        };
        l.corrente = [] { return 0; };
        l.nome = [](std::size_t riga) { return "delete line " + std::to_string(riga); };
        return l;
    }
};

} // namespace

TEST(ListeOutline, EachRingAndBranchLineDeleted) {
    Righe o;
    const std::string a1 = "C1.A1:01 C1.A1.1:PT0101 C1.A1.2:PT0102 C1.A1.3:PT0103";
    const std::string a2 = "C1.A2:02 C1.A2.1:PT0201 C1.A2.2:PT0202";
    const std::string a3 = "C1.A3:03 C1.A3.1:PT0301";
    const std::string tutte = "C1 " + a1 + " " + a2 + " " + a3;
    ControllaListe(
        o.Adattatore(),
        std::vector<CasoLista<std::size_t>>{
            // A ring goes with its branch lines; the later rings move down.
            {tutte, 0, 1,
             "C1 C1.A1:02 C1.A1.1:PT0201 C1.A1.2:PT0202 C1.A2:03 C1.A2.1:PT0301 "
             "free:01,PT0101,PT0102,PT0103",
             0},
            {tutte, 0, 5, "C1 " + a1 + " C1.A2:03 C1.A2.1:PT0301 free:02,PT0201,PT0202", 0},
            {tutte, 0, 8, "C1 " + a1 + " " + a2 + " free:03,PT0301", 0},
            // A branch line: the later ones of its ring move down.
            {tutte, 0, 2,
             "C1 C1.A1:01 C1.A1.1:PT0102 C1.A1.2:PT0103 " + a2 + " " + a3 + " free:PT0101", 0},
            {tutte, 0, 3,
             "C1 C1.A1:01 C1.A1.1:PT0101 C1.A1.2:PT0103 " + a2 + " " + a3 + " free:PT0102", 0},
            {tutte, 0, 4,
             "C1 C1.A1:01 C1.A1.1:PT0101 C1.A1.2:PT0102 " + a2 + " " + a3 + " free:PT0103", 0},
            {tutte, 0, 6, "C1 " + a1 + " C1.A2:02 C1.A2.1:PT0202 " + a3 + " free:PT0201", 0},
            // The only branch line of a ring, and the manifold line, stay.
            {tutte, 0, 9, tutte, 0},
            {tutte, 0, 0, tutte, 0},
        });
}
