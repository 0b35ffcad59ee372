#pragma once
// A job whose plan drawings the generator made, loaded the way the plan editor loads a sheet:
// layer i holds index entry i - 1, the active element's circuits bound to its placement; the
// editing operations on it, with a window double that records what they ask of it.

#include "LavoroPianta.h"
#include "calc/CollettoreEsempio.h"
#include "drawing/SuperficieRegistrata.h"
#include "model/DriveTvl.h"
#include "model/RandomFile.h"
#include "plan/ModificaPianta.h"
#include "plan/MotoreCad2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

class OspiteProva : public OspitePianta {
public:
    void AggiornaPannelliDerivazioni() override { ++aggiornamenti; }
    void DisattivaPannelloDerivazione(int b) override { grigi.insert(b); }
    void DeselezionaPannello(int b) override { grigi.erase(b); }
    void ImpostaUltimaPosizione(int x, int y) override { ultima = {x, y}; }
    void TrascinaMovimento(bool attivo, int strumento, int x, int y) override {
        passi.push_back({attivo ? 1 : 0, strumento, ultima.first, ultima.second, x, y});
    }
    void TrascinaSelezione(int x, int y) override {
        passi.push_back({-1, 0, ultima.first, ultima.second, x, y});
    }
    bool EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno, std::int16_t rastrello,
                          std::int16_t& s) override {
        richieste.push_back({derivazioni, ragno, rastrello});
        s = scelta;
        return scelta != 0;
    }

    int aggiornamenti = 0;
    std::set<int> grigi;
    std::pair<int, int> ultima{0, 0};
    // Drag steps: (mark, tool, from x, from y, to x, to y); mark -1 a select-tool step.
    std::vector<std::vector<int>> passi;
    std::vector<std::vector<int>> richieste;
    std::int16_t scelta = 1; // 0 cancels
};

class PiantaInModifica : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
    }

    // Generator; root: manifolds of 4 and 4 branches and a run; node 1: a manifold of 3.
    // Entries: 0 generator, 1 manifold (4), 2 manifold (4), 3 run, 4 manifold (3).
    void Genera() {
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 4);
        Collettore1(c.Radice(), 4);
        NodoSchema& n1 = Tronco(c.Radice());
        Collettore1(n1, 3);
        Registra();
        GeneraSchemi2D(false, true);
    }

    // Loads every element as the editor loads a sheet, then activates entry e.
    void Apri(int e) {
        paint = std::make_unique<TPaintVettoriale>();
        paint->ImpostaSuperficie(&superficie);
        paint->ImpostaDimensioni(800, 600);
        indice = std::make_unique<TC_SCHEMA_SUP>();
        modifica = std::make_unique<ModificaPianta>(*paint, *indice, lavagna, ospite);
        TC_VETTORIALE& v = paint->Modello();
        v.NomeFileTemp = DriveTvl->DIR_TEMP + "layer.tmp";
        indice->CreaElenco(0, -1);
        TC_RANDOM_FILE store(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        v.LivelloMassimo = 0;
        for (std::size_t i = 0; i < indice->Elementi.size(); ++i) {
            const int l = static_cast<int>(i) + 1;
            v.LivelloMassimo = l;
            v.LivelloCorrente = l;
            const RecElementoSchema& el = indice->Elementi[i];
            if (store.LeggiFile(v.NomeFileTemp, el.PrimoBlocco, el.UltimoBlocco) == 0)
                v.RicaricaDisegnoTemp(l);
            Attiva(static_cast<int>(i));
        }
        store.Chiudi();
        Attiva(e);
        v.CalcolaEstensioni(0, 0);
        paint->FRiadatta = true;
        paint->SetMioMetaCaricato(true);
        paint->Paint();
    }

    void Attiva(int e) {
        TC_VETTORIALE& v = paint->Modello();
        modifica->RendiIndisponibile();
        indice->SelezionaElemento(e);
        v.AnnullaSelezione();
        paint->ModoSelezione();
        v.LivelloCorrente = e + 1;
        modifica->LegaCircuitiElemento();
        v.AssociaSchema(indice->TipoElementoCorrente(), indice->DatiElementoCorrente(), true);
    }

    // Saves every element drawing and its placement, as the editor's "Salva".
    void Salva() {
        const int attivo = paint->Modello().LivelloCorrente;
        modifica->SalvaDisegni(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto,
                               Edificio->DatiEdificio);
        Attiva(attivo - 1);
    }

    TC_VETTORIALE& Modello() {
        return paint->Modello();
    }
    int L() {
        return paint->Modello().LivelloCorrente;
    }
    TMolecolaRec* Molecola(std::int32_t n) {
        return Modello().CercaMolecola(n, L());
    }
    // Selects the molecule numbered n in the active layer.
    TMolecolaRec* Seleziona(std::int32_t n) {
        TC_VETTORIALE& v = Modello();
        v.AnnullaSelezione();
        v.MolecolaSelezionata = Molecola(n);
        return v.MolecolaSelezionata;
    }
    // The circuit of each association entry of the active layer, from the trunk.
    std::vector<std::int32_t> Circuiti() {
        std::vector<std::int32_t> c;
        const TAssociazioniLivelloRec& a = Modello().Associazioni[L()];
        for (int j = 1; j <= a.NumeroCircuiti; ++j) c.push_back(a.Voci[j].NumeroCircuito);
        return c;
    }
    // The positions of every molecule of the active layer, in order.
    std::vector<std::pair<double, double>> Posizioni() {
        std::vector<std::pair<double, double>> p;
        for (const TMolecolaRec& m : Modello().Molecole(L())) p.push_back({m.X, m.Y});
        return p;
    }
    // The positions of every molecule, entity point and vertex of the active layer.
    std::vector<double> Geometria() {
        std::vector<double> g;
        for (const TMolecolaRec& m : Modello().Molecole(L())) {
            g.push_back(m.X);
            g.push_back(m.Y);
            for (const TEntitaRec& e : m.Entita)
                for (const TVerticeRec& v : e.Vertici) {
                    g.push_back(v.X);
                    g.push_back(v.Y);
                }
        }
        return g;
    }
    std::size_t NumeroMolecole() {
        return Modello().Molecole(L()).size();
    }
    // The pixel at the centre of the molecule's first rectangle or polygon.
    std::pair<int, int> Pixel(const TMolecolaRec* m) {
        double cx = 0, cy = 0;
        TC_VETTORIALE::CentroMolecola(m, cx, cy);
        int x = 0, y = 0;
        paint->ModelloASchermo(m->X + cx, m->Y + cy, x, y);
        return {x, y};
    }

    SuperficieRegistrata superficie;
    T_LAVAGNA lavagna;
    OspiteProva ospite;
    std::unique_ptr<TPaintVettoriale> paint;
    std::unique_ptr<TC_SCHEMA_SUP> indice;
    std::unique_ptr<ModificaPianta> modifica;
};
