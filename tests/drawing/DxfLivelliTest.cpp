// The layers of the DXF writer against the table of exported layers: every record of the
// LAYER table (name, flags, colour, linetype) for the schematic layers and the model's own, and
// the layer of every kind of entity in molecules of every role.

#include "drawing/DxfEsporta.h"

#include "Costruttori.h"
#include "LivelliEsportati.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TMolecolaRec& Molecola(TC_VETTORIALE& m, int livello, std::uint8_t ruolo,
                       std::uint16_t codice = 1) {
    TMolecolaRec* mol = m.AggiungiMolecola(livello, NuovaMolecola(0, 0, -1, codice));
    mol->Ruolo = ruolo;
    return *mol;
}

void Aggiungi(TMolecolaRec& mol, TEntitaRec e) {
    TC_VETTORIALE::AggiungiEntita(mol, std::move(e));
}

} // namespace

TEST(DxfLivelli, TheSchematicLayersAreCreatedAsTheTableGivesThem) {
    const TC_VETTORIALE m;
    for (const LivelloSchemaAtteso& l : kLivelliSchema) {
        SCOPED_TRACE(l.nome);
        const TLivelloRec& r = m.LivelliSchema[l.numero];
        EXPECT_EQ(r.Nome, l.nome);
        EXPECT_EQ(r.Colore, l.colore);
        EXPECT_EQ(r.Flag, l.flag);
        EXPECT_EQ(r.TipoLinea, l.tipoLinea);
    }
}

// The LAYER table holds the selected model layers with their own records, then the nine
// schematic layers with the records of the model (a sheet export gives them other colours).
TEST(DxfLivelli, TheLayerTableWritesEveryAttributeOfEveryLayer) {
    TC_VETTORIALE m;
    m.LivelloMassimo = 2;
    m.TabellaLivelli[1] = {"Muri", 3, 4, "TRATTEGGIO"};
    m.TabellaLivelli[2] = {"Arredi", -6, 0, "CONTINUOUS"}; // hidden: its negative colour
    OpzioniEsportaDXF o;
    o.Selezione = kDxfLivelliElementi;
    std::vector<VoceLivelloDXF> attese = {{"Muri", 4, 3, "TRATTEGGIO"},
                                          {"Arredi", 0, -6, "CONTINUOUS"}};
    for (const VoceLivelloDXF& v : VociSchema()) attese.push_back(v);
    EXPECT_EQ(LeggiDXF(TestoDXF(m, o)).livelli, attese);

    // Other colours, other flags and linetypes of the schematic layers are written as they
    // are, each in its own row.
    std::array<std::int32_t, 9> colori{};
    for (const LivelloSchemaAtteso& l : kLivelliSchema) {
        colori[static_cast<std::size_t>(l.numero - 1)] = 240 + l.numero;
        m.LivelliSchema[l.numero].Colore = 240 + l.numero;
    }
    o.Selezione = 1;
    attese = {{"Muri", 4, 3, "TRATTEGGIO"}};
    for (const VoceLivelloDXF& v : VociSchema(colori)) attese.push_back(v);
    EXPECT_EQ(LeggiDXF(TestoDXF(m, o)).livelli, attese);
    for (int n = 1; n <= 9; ++n) {
        m.LivelliSchema[n].Flag = n;
        m.LivelliSchema[n].TipoLinea = "T" + std::to_string(n);
    }
    const auto livelli = LeggiDXF(TestoDXF(m, o)).livelli;
    ASSERT_EQ(livelli.size(), 10u);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(livelli[static_cast<std::size_t>(n)].flag, n);
        EXPECT_EQ(livelli[static_cast<std::size_t>(n)].tipoLinea, "T" + std::to_string(n));
    }
}

// One molecule of each role holds every entity kind the writer writes; each record goes to the
// layer of the table's row for its kind and the molecule's role, its vertices with it, and no
// entity carries a colour or linetype of its own.
TEST(DxfLivelli, EveryEntityKindOfEveryRoleGoesToTheLayerOfTheTable) {
    for (std::uint8_t ruolo = 0; ruolo <= 8; ++ruolo) {
        SCOPED_TRACE("role " + std::to_string(ruolo));
        TC_VETTORIALE m;
        m.LivelloMassimo = 3;
        m.TabellaLivelli[3].Nome = "Muri";
        // The reference molecule the double line is placed from.
        TMolecolaRec& riferimento = Molecola(m, 3, RuoloMolecola::Semplice);
        m.EstensioniLivelli[3].Riferimento = &riferimento;
        TMolecolaRec& mol = Molecola(m, 3, ruolo, ruolo == RuoloMolecola::Legenda ? 1002 : 1);
        Aggiungi(mol, NuovaEntita(TipoEntita::MoveTo, {}, 0, 0));
        Aggiungi(mol, NuovaEntita(TipoEntita::LineTo, {}, 10, 0));
        Aggiungi(mol, NuovaEntita(TipoEntita::Linea, {{0, 0}, {5, 5}}));
        Aggiungi(mol, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {4, 2}}));
        Aggiungi(mol, NuovaEntita(TipoEntita::Cerchio, {{2, 0}, {1, 1}}));
        Aggiungi(mol, NuovaEntita(TipoEntita::Poligono, {{0, 0}, {4, 0}, {5, 2}, {4, 4}, {0, 4}}));
        Aggiungi(mol, NuovaEntita(TipoEntita::Polilinea, {{0, 0}, {4, 0}, {4, 4}}));
        TEntitaRec testo = NuovaEntita(TipoEntita::TestoFont, {}, 1, 1);
        testo.Testo = "120 l/h";
        testo.Font->Altezza = 4;
        Aggiungi(mol, std::move(testo));
        Aggiungi(mol, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {50, 0}, {50, 50}}));
        OpzioniEsportaDXF o;
        o.Selezione = 3;
        const FileDXF file = LeggiDXF(TestoDXF(m, o));

        const auto livello = [&](Scritta s) { return LivelloAtteso(s, ruolo, "Muri"); };
        const std::vector<std::pair<std::string, std::string>> attese = {
            {"LINE", livello(Scritta::LineaDaLineTo)},
            {"LINE", livello(Scritta::Linea)},
            {"LINE", livello(Scritta::PrimoLatoRettangolo)},
            {"LINE", livello(Scritta::AltriLatiRettangolo)},
            {"LINE", livello(Scritta::AltriLatiRettangolo)},
            {"LINE", livello(Scritta::AltriLatiRettangolo)},
            {"CIRCLE", livello(Scritta::Cerchio)},
            {"POLYLINE", livello(Scritta::Figura)},
            {"POLYLINE", livello(Scritta::Figura)},
            {"TEXT", livello(Scritta::Testo)},
            {"POLYLINE", livello(Scritta::TuboAndata)},
            {"POLYLINE", livello(Scritta::TuboRitorno)},
        };
        std::vector<std::pair<std::string, std::string>> scritte;
        for (const EntitaDXF& e : file.Principali()) scritte.emplace_back(e.nome, e.livello);
        EXPECT_EQ(scritte, attese);
        std::string polilinea;
        for (const EntitaDXF& e : file.entita) {
            if (e.nome == "POLYLINE") polilinea = e.livello;
            if (e.nome == "VERTEX") {
                EXPECT_EQ(e.livello, polilinea);
            }
        }
        ControllaSenzaAttributiPropri(file);
    }
}
