// The layers of a sheet's DXF export against the table of exported layers, on the drawings the
// generator made for a plant and loaded as the plan editor loads a sheet: the LAYER table with
// the active element as "talvo5" and the schematic layers in the colours of the settings, every
// entity of every generated molecule on the layer its agreed number gives it, the figures each
// "opaque" setting fills, and the reference marks of the terminal and pipe legends by their own
// switches of the plan print options.

#include "LivelliEsportati.h"
#include "PiantaInModifica.h"

#include "drawing/Costruttori.h"
#include "drawing/Legende.h"
#include "plan/TavoleCAD.h"
#include "platform/Messaggi.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

void Fallisci(const std::string& testo) {
    ADD_FAILURE() << testo;
}

// The role that a molecule of a generated element takes from its agreed number or code, in a
// layer registered with `circuiti` circuits (branches + 1): legends and text molecules by
// their code, the body 100, the trunk end 114, the terminals 101.. and the circuit ends of the
// registered slots, the labels of their pipes.
std::uint8_t RuoloDaNumero(const TMolecolaRec& m, int circuiti) {
    if (m.Codice >= CodiceLegenda::Terminale && m.Codice <= CodiceLegenda::Tronco)
        return RuoloMolecola::Legenda;
    if (m.Codice == CodiceLegenda::TestoIncorniciato) return RuoloMolecola::TestoIncorniciato;
    if (m.Codice == CodiceLegenda::TestoLibero) return RuoloMolecola::TestoLibero;
    const std::int32_t n = m.Numero;
    if (n == 100) return RuoloMolecola::Collettore;
    if (n == 114) return RuoloMolecola::SecondoRiferimento;
    if (n > 100 && n < 100 + circuiti) return RuoloMolecola::Terminale;
    const auto circuito = [&](std::int32_t k) { return k == 14 || (k >= 1 && k < circuiti); };
    if (circuito(n)) return RuoloMolecola::FineCircuito;
    if (circuito(std::abs(n) - 200)) return RuoloMolecola::EtichettaCircuito;
    return RuoloMolecola::Semplice;
}

class EsportaTavolaLivelli : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Edificio->InizializzaTavole();
        // Every schematic layer its own colour; figures outlined.
        for (const LivelloSchemaAtteso& l : kLivelliSchema)
            DriveTvl->*l.impostazione = 20 + l.numero;
        for (const FiguraPiena& f : kFigurePiene) DriveTvl->*f.opaca = false;
        DatiStampa2D& o = Edificio->DatiEdificio.OpzioniStampa2D;
        o.LegendaTerminale = {1, 1, 1};
        o.LegendaTubo = {1, 1, 1};
    }

    // Drags branch panel b onto terminal 100 + t of the active element.
    void Aggancia(int b, std::int32_t t) {
        const auto p = Pixel(Molecola(100 + t));
        ASSERT_TRUE(modifica->InizioTrascinaPannello(b));
        modifica->SopraDisegnoPannello(p.first, p.second, 0);
        EXPECT_TRUE(modifica->RilasciaPannello(p.first, p.second, 0));
        modifica->FineTrascinaPannello();
    }

    FileDXF Esporta() { return Esporta(Modello()); }
    FileDXF Esporta(TC_VETTORIALE& modello, int tavola = 1) {
        TavoleCAD tavole(modello, *Edificio, *DriveTvl);
        platform::ScriptedMessages messaggi(Fallisci);
        messaggi.ExpectContaining("Lo schema è stato esportato nel file");
        const std::string file = tavole.EsportaDXF(tavola);
        EXPECT_EQ(messaggi.Pending(), 0u);
        const auto byte = platform::ReadWholeFile(file);
        return LeggiDXF(std::string(byte.begin(), byte.end()));
    }

    // What the sheet export writes of layers 1.. with every figure outlined and every legend
    // mark on: each visible molecule's entities in order, on the layers of the table for the
    // role the molecule's agreed number gives it.
    std::vector<std::pair<std::string, std::string>> ScritteAttese() {
        TC_VETTORIALE& v = Modello();
        std::vector<std::pair<std::string, std::string>> attese;
        for (int l = 1; l <= v.LivelloMassimo; ++l) {
            const std::string proprio = l == L() ? "talvo5" : std::to_string(l);
            const int circuiti = indice->NumeroDerivazioniElemento(l - 1) + 1;
            const bool riferimento = v.CercaMolecola(100, l) != nullptr;
            for (const TMolecolaRec& m : v.Molecole(l)) {
                if (m.Colore < 0 || TC_VETTORIALE::LegendaVuota(m)) continue;
                const std::uint8_t ruolo = RuoloDaNumero(m, circuiti);
                const auto scrivi = [&](const char* nome, Scritta s) {
                    attese.emplace_back(nome, LivelloAtteso(s, ruolo, proprio));
                };
                std::int16_t precedente = 0;
                for (const TEntitaRec& e : m.Entita) {
                    switch (e.Tipo) {
                    case TipoEntita::LineTo:
                        if (precedente == TipoEntita::MoveTo || precedente == TipoEntita::LineTo)
                            scrivi("LINE", Scritta::LineaDaLineTo);
                        break;
                    case TipoEntita::Linea:
                        scrivi("LINE", Scritta::Linea);
                        break;
                    case TipoEntita::Rettangolo:
                        scrivi("LINE", Scritta::PrimoLatoRettangolo);
                        for (int k = 0; k < 3; ++k) scrivi("LINE", Scritta::AltriLatiRettangolo);
                        break;
                    case TipoEntita::Cerchio:
                        scrivi("CIRCLE", Scritta::Cerchio);
                        break;
                    case TipoEntita::Poligono:
                    case TipoEntita::Polilinea:
                        scrivi("POLYLINE", Scritta::Figura);
                        break;
                    case TipoEntita::TestoFont:
                    case TipoEntita::Testo:
                        scrivi("TEXT", Scritta::Testo);
                        break;
                    case TipoEntita::LineaDoppia:
                        if (riferimento) {
                            scrivi("POLYLINE", Scritta::TuboAndata);
                            scrivi("POLYLINE", Scritta::TuboRitorno);
                        }
                        break;
                    default:
                        break;
                    }
                    precedente = e.Tipo;
                }
            }
        }
        return attese;
    }
};

} // namespace

TEST_F(EsportaTavolaLivelli, TheLayersAndEntitiesOfAGeneratedSheet) {
    Genera();
    Apri(1);
    // Branches on terminals: their number texts and circuit legends go out too.
    Aggancia(1, 1);
    Aggancia(3, 2);
    const int attivo = L();
    const FileDXF file = Esporta();

    // The element layers, the active one named "talvo5" in colour 9, then the schematic
    // layers in the colours of their settings.
    std::vector<VoceLivelloDXF> attese;
    for (int l = 1; l <= Modello().LivelloMassimo; ++l)
        attese.push_back(l == attivo ? VoceLivelloDXF{"talvo5", 0, 9, "CONTINUOUS"}
                                     : VoceLivelloDXF{std::to_string(l), 0, 256, "CONTINUOUS"});
    std::array<std::int32_t, 9> colori{};
    for (const LivelloSchemaAtteso& l : kLivelliSchema)
        colori[static_cast<std::size_t>(l.numero - 1)] = 20 + l.numero;
    for (const VoceLivelloDXF& v : VociSchema(colori)) attese.push_back(v);
    EXPECT_EQ(file.livelli, attese);

    std::vector<std::pair<std::string, std::string>> scritte;
    for (const EntitaDXF& e : file.Principali()) scritte.emplace_back(e.nome, e.livello);
    EXPECT_EQ(scritte, ScritteAttese());
    ControllaSenzaAttributiPropri(file);

    // The plant reaches every schematic layer.
    std::map<std::string, int> perLivello;
    for (const auto& [nome, livello] : scritte) ++perLivello[livello];
    for (const LivelloSchemaAtteso& l : kLivelliSchema) EXPECT_GT(perLivello[l.nome], 0) << l.nome;
}

// Each "opaque" setting fills the figures of its row, and only those; with none set every
// figure is outlined.
TEST_F(EsportaTavolaLivelli, EachOpaqueSettingFillsTheFiguresOfItsRow) {
    TC_VETTORIALE v;
    MolecoleDaRiempire(v, 1);
    v.LivelloMassimo = 1;
    v.LivelloCorrente = 1;
    EXPECT_TRUE(FigurePieneScritte(Esporta(v)).empty());
    for (const FiguraPiena& f : kFigurePiene) {
        SCOPED_TRACE(f.impostazione);
        for (const FiguraPiena& g : kFigurePiene) DriveTvl->*g.opaca = &g == &f;
        EXPECT_EQ(FigurePieneScritte(Esporta(v)), FigurePieneAttese(f, "talvo5"));
    }
}

// The reference marks of the terminal legend (1000) and of the pipe legend (1001) go into the
// file by the "nÂ° di riferimento" switch of that legend in the plan print options, as
// they print; the legends' other switches do not change the file.
TEST_F(EsportaTavolaLivelli, TheLegendMarksFollowTheirOwnReferenceSwitch) {
    TC_VETTORIALE v;
    v.LivelloMassimo = 1;
    v.LivelloCorrente = 1;
    std::vector<const LegendaStampata*> righe;
    for (const LegendaStampata& r : kLegendeStampate) {
        if (r.codice != CodiceLegenda::Terminale && r.codice != CodiceLegenda::Tubo) continue;
        righe.push_back(&r);
        TMolecolaRec* m =
            v.AggiungiMolecola(1, NuovaMolecola(0, 0, -1, static_cast<std::uint16_t>(r.codice)));
        m->Ruolo = RuoloMolecola::Legenda;
        TC_VETTORIALE::AggiungiTesto(m, 0, 0, 0, "T" + std::to_string(r.codice), "Arial", 4, -1,
                                     false, false, false, false);
        TC_VETTORIALE::AggiungiEntita(
            *m, NuovaEntita(TipoEntita::Rettangolo, {{-7, -9.5}, {-3, -4.5}}, 0, 0, r.tagRiquadro));
        TC_VETTORIALE::AggiungiTesto(m, r.tagNumero, -5, -7, "N" + std::to_string(r.codice),
                                     "Arial", 4, -1, false, false, false, false);
    }
    ASSERT_EQ(righe.size(), 2u);
    const auto testi = [](const FileDXF& f) {
        std::vector<std::string> t;
        for (const EntitaDXF& e : f.entita)
            if (e.nome == "TEXT") t.push_back(*e.Gruppo(1));
        return t;
    };
    const auto linee = [](const FileDXF& f) {
        return std::count_if(f.entita.begin(), f.entita.end(),
                             [](const EntitaDXF& e) { return e.nome == "LINE"; });
    };
    const std::vector<std::string> tutti = {"T1000", "N1000", "T1001", "N1001"};
    DatiStampa2D& opzioni = Edificio->DatiEdificio.OpzioniStampa2D;
    const DatiStampa2D accese = opzioni;
    for (const LegendaStampata* r : righe)
        for (const int offset : {r->acceso, r->numero, r->riquadro}) {
            SCOPED_TRACE(std::to_string(r->codice) + " offset " + std::to_string(offset));
            platform::Bytes b = accese.ToBytes();
            b.SetU8(static_cast<std::size_t>(offset), 0);
            opzioni = DatiStampa2D::FromBytes(b);
            const FileDXF f = Esporta(v);
            std::vector<std::string> attesi = tutti;
            if (offset == r->numero) std::erase(attesi, "N" + std::to_string(r->codice));
            EXPECT_EQ(testi(f), attesi);
            EXPECT_EQ(linee(f), offset == r->numero ? 4 : 8);
        }
}
