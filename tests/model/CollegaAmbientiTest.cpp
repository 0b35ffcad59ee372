// The linking of rooms to manifolds on hand-made outlines: link all with a room over the
// limit, which must not move the later links, and the notes a batch gathers.

#include "model/CollegaAmbienti.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two-pipe manifolds C1..Cn, each with its placeholder branch line.
void Collettori(OutlineCollettori& o, int n) {
    for (int c = 1; c <= n; ++c) {
        const auto numero = static_cast<std::int16_t>(c);
        const std::size_t k =
            o.Aggiungi("C" + std::to_string(c),
                       NuovoDatoOutlineCT(nullptr, 1, DatoOutlineCT::LineaCollettore, numero, 0));
        o.AggiungiFiglio(
            k, DatoOutlineCT::TestoSegnaposto,
            NuovoDatoOutlineCT(nullptr, 1, DatoOutlineCT::LineaDerivazione, numero, 1));
    }
}

std::unique_ptr<NodoAmbiente> Nodo(std::uint8_t tipo, const std::string& codice) {
    auto n = std::make_unique<NodoAmbiente>();
    n->Tipo = tipo;
    n->CodiceLungo = codice;
    n->CodiceBreve = codice.substr(codice.size() - 2);
    n->Nome = "N" + codice;
    return n;
}

// A zone with its rooms, at the top level.
void Zona(OutlineAmbienti& o, const std::string& codice, int stanze) {
    const std::size_t z = o.Aggiungi(codice, Nodo(NodoAmbiente::Unita, codice));
    for (int i = 1; i <= stanze; ++i) {
        const std::string c = codice + (i < 10 ? "0" : "") + std::to_string(i);
        o.AggiungiFiglio(z, c, Nodo(NodoAmbiente::Ambiente, c));
    }
}

} // namespace

TEST(CollegaAmbienti, LinkAllKeepsEachZoneOnItsManifoldPastARefusedRoom) {
    OutlineCollettori ct;
    OutlineAmbienti crd;
    Collettori(ct, 3);
    Zona(crd, "PT01", 13);
    Zona(crd, "PT02", 2);
    Zona(crd, "PT03", 1);
    CollegaAmbienti c(ct, crd, false);
    c.NomeCommessa = "VILLA";
    std::vector<std::string> testi;
    std::vector<std::string> note;
    c.Limite = [&](const std::string& t, const std::string& n) {
        if (!t.empty()) testi.push_back(t);
        note.push_back(n);
    };
    std::string messaggio;
    ASSERT_TRUE(c.ConteggiUguali(messaggio));
    c.AgganciaTutto();
    // One box for the full manifold; both rooms left out are noted with job and manifold.
    EXPECT_EQ(testi, (std::vector<std::string>{"Al massimo si possono avere \r11 derivazioni per "
                                               "collettore!"}));
    EXPECT_EQ(note, (std::vector<std::string>{"VILLA, C1: 12 NPT0112", "VILLA, C1: 13 NPT0113"}));
    std::vector<std::string> linee;
    for (std::size_t i = 0; i < ct.NumeroLinee(); ++i) linee.push_back(ct[i].Testo);
    ASSERT_EQ(linee.size(), 12u + 3u + 2u);
    EXPECT_EQ(linee[0], "C1 <--- PT01");
    EXPECT_EQ(linee[11], "C1.11 <--- PT0111");
    EXPECT_EQ(linee[12], "C2 <--- PT02");
    EXPECT_EQ(linee[13], "C2.1 <--- PT0201");
    EXPECT_EQ(linee[14], "C2.2 <--- PT0202");
    EXPECT_EQ(linee[15], "C3 <--- PT03");
    EXPECT_EQ(linee[16], "C3.1 <--- PT0301");
    EXPECT_EQ(ct[15].Dati->Link, 17); // the line of PT03
}

TEST(CollegaAmbienti, CountsThatDifferLinkNothing) {
    OutlineCollettori ct;
    OutlineAmbienti crd;
    Collettori(ct, 2);
    Zona(crd, "PT01", 1);
    CollegaAmbienti c(ct, crd, false);
    std::string messaggio;
    EXPECT_FALSE(c.ConteggiUguali(messaggio));
    EXPECT_NE(messaggio.find("zone (appartamenti)"), std::string::npos);
    CollegaAmbienti anelli(ct, crd, true);
    EXPECT_FALSE(anelli.ConteggiUguali(messaggio));
    EXPECT_NE(messaggio.find("piani.\r"), std::string::npos);
}
