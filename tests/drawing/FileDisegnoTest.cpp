/*
 * Checks the binary drawing format in both directions: bytes laid out by hand with ByteDisegno go
 * through LeggiDisegno into a DisegnoLetto, and models go through CodificaDisegno into bytes that
 * are compared exactly. The table from CasiEntita pairs payloads with checks and feeds both the
 * round-trip test and the sample model of RiempiCampionario. Carica joins the two halves by moving
 * a parsed drawing into a TC_VETTORIALE, because the writer works on a model. Malformed bytes must
 * end in an IoError that names the file and the fault. The FileTemporaneo tests then send the same
 * bytes through the file in NomeFileTemp, which they set before saving or reloading.
 */
#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"

#include "../EntitaLasciateFuori.h"
#include "ByteDisegno.h"
#include "CampiTesto.h"
#include "Costruttori.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace platform;
using Dati = std::vector<std::uint8_t>;

namespace {

// A drawing of one molecule (code 1, at (10, 20), number 7) holding one entity.
Dati UnaEntita(std::int16_t tipo, std::int32_t tag,
               const std::function<void(ByteDisegno&)>& payload) {
    ByteDisegno d;
    // The payload sits between the entity's type and tag and the end of the molecule, so a payload
    // longer or shorter than the reader expects makes it take the bytes after it for something
    // else.
    d.Titolo("prova").Molecola(1, 10, 20, 7, "M").Entita(tipo, tag);
    payload(d);
    d.FineMolecola().Fine();
    return d.b;
}

// Flattens the vertices to pairs that compare with == against a literal list. Only X and Y are
// kept, so the other fields of a vertex are not checked through this helper.
std::vector<std::pair<double, double>> Punti(const TEntitaRec& e) {
    std::vector<std::pair<double, double>> p;
    for (const TVerticeRec& v : e.Vertici) p.emplace_back(v.X, v.Y);
    return p;
}

using VP = std::vector<std::pair<double, double>>;

// One row of the round-trip table. payload writes the bytes that follow the entity's type and tag,
// and verifica inspects the entity read from them. esatto stays true unless a row ends with false,
// as for the rectangle and the curva dati, whose rewritten bytes differ from the input.
struct CasoEntita {
    const char* nome;
    std::int16_t tipo;
    std::function<void(ByteDisegno&)> payload;
    std::function<void(const TEntitaRec&)> verifica;
    // Whether the writer gives the same bytes back.
    bool esatto = true;
};

// One case per entity type, with the payload as the table lays it out.
std::vector<CasoEntita> CasiEntita() {
    using namespace TipoEntita;
    // The colour travels as a small number, here 1 for clMaroon. The four flags are bold, italic,
    // underlined and struck out in that order, so {1, 0, 1, 0} sets the first and the third.
    auto font = [](ByteDisegno& d) { d.Font("Courier", 4, 1, {1, 0, 1, 0}); };
    auto verificaFont = [](const FontEntita& f) {
        EXPECT_EQ(f.Nome, "Courier");
        EXPECT_EQ(f.Altezza, 4);
        EXPECT_EQ(f.Colore, clMaroon);
        EXPECT_TRUE(f.Grassetto);
        EXPECT_FALSE(f.Corsivo);
        EXPECT_TRUE(f.Sottolineato);
        EXPECT_FALSE(f.Barrato);
    };
    return {
        {"moveto", MoveTo, [](ByteDisegno& d) { d.R(1.5).R(-2); },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.X, 1.5);
             EXPECT_EQ(e.Y, -2);
             EXPECT_TRUE(e.Vertici.empty());
         }},
        {"lineto", LineTo, [](ByteDisegno& d) { d.R(3).R(4); },
         [](const TEntitaRec& e) { EXPECT_EQ(e.X, 3); }},
        {"punto", Punto, [](ByteDisegno& d) { d.R(5).R(6); },
         [](const TEntitaRec& e) { EXPECT_EQ(e.Y, 6); }},
        {"rettangolo", Rettangolo,
         [](ByteDisegno& d) {
             d.Vertici({{1, 2}, {5, 8}});
         },
         [](const TEntitaRec& e) {
             // The two opposite corners become four, and the type changes to Poligono. (1, 2) and
             // (5, 8) give (1, 2), (5, 2), (5, 8), (1, 8), which the writer stores as a polygon
             // with a count, hence the false below.
             EXPECT_EQ(e.Tipo, Poligono);
             EXPECT_EQ(Punti(e), (VP{{1, 2}, {5, 2}, {5, 8}, {1, 8}}));
         },
         false},
        {"cerchio", Cerchio,
         [](ByteDisegno& d) {
             d.R(3).Vertici({{4, 5}});
         },
         [](const TEntitaRec& e) {
             // The file holds the radius alone, then the centre. In memory the radius is the X of
             // a first vertex with Y 0, so the centre is the second vertex.
             EXPECT_EQ(Punti(e), (VP{{3, 0}, {4, 5}}));
         }},
        {"poligono", Poligono,
         [](ByteDisegno& d) {
             // The leading number is the vertex count, stored as a double. It must match the
             // vertices that follow, since the reader has nothing else to tell where they end.
             d.R(3).Vertici({{0, 0}, {4, 0}, {4, 3}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(Punti(e), (VP{{0, 0}, {4, 0}, {4, 3}}));
         }},
        {"poligono vuoto", Poligono, [](ByteDisegno& d) { d.R(0); },
         [](const TEntitaRec& e) { EXPECT_TRUE(e.Vertici.empty()); }},
        {"penna", Penna, [](ByteDisegno& d) { d.R(2).R(9).Riempitivo().R(14).R(1); },
         [](const TEntitaRec& e) {
             ASSERT_TRUE(e.Penna);
             EXPECT_EQ(*e.Penna, (Pen{clRed, 2, PenStyle::Dash, PenMode::Xor}));
             // The first two numbers of the payload also stay in the entity's point as raw values,
             // 2 and 9, beside the decoded pen.
             EXPECT_EQ(e.X, 2);
             EXPECT_EQ(e.Y, 9);
         }},
        {"brush", TipoEntita::Brush, [](ByteDisegno& d) { d.R(6).R(14).Riempitivo().R(0); },
         [](const TEntitaRec& e) {
             ASSERT_TRUE(e.Pennello);
             // The platform:: prefix is needed: the using directive above also brings in
             // TipoEntita::Brush, so a bare Brush would be ambiguous.
             EXPECT_EQ(*e.Pennello, (platform::Brush{clYellow, BrushStyle::Cross}));
         }},
        {"testo con font", TestoFont,
         [&](ByteDisegno& d) {
             d.R(1).R(2).Stringa("Pi\xF9");
             font(d);
             d.R(0).R(0);
         },
         [&](const TEntitaRec& e) {
             EXPECT_EQ(e.Testo, "Pi\xC3\xB9");
             EXPECT_EQ(e.X, 1);
             ASSERT_TRUE(e.Font);
             verificaFont(*e.Font);
         }},
        {"polilinea", Polilinea,
         [](ByteDisegno& d) {
             d.R(2).Vertici({{1, 1}, {2, 2}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(Punti(e), (VP{{1, 1}, {2, 2}}));
         }},
        {"arco", Arco,
         [](ByteDisegno& d) {
             d.Vertici({{0, 0}, {4, 4}, {4, 2}, {0, 2}});
         },
         [](const TEntitaRec& e) { EXPECT_EQ(e.Vertici.size(), 4u); }},
        {"corda", Corda,
         [](ByteDisegno& d) {
             d.Vertici({{0, 0}, {4, 4}, {4, 2}, {0, 2}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(Punti(e)[3], (std::pair<double, double>{0, 2}));
         }},
        {"bezier", Bezier,
         [](ByteDisegno& d) {
             d.R(2).R(0).Vertici({{0, 0}, {1, 1}});
         },
         [](const TEntitaRec& e) { EXPECT_EQ(e.Vertici.size(), 2u); }},
        // The second value lands in the point; the writer stores the spare integer (0).
        {"curva dati", CurvaDati,
         [](ByteDisegno& d) {
             // 1 is the vertex count and 7 the value that lands in X. The writer puts 0 in that
             // place, so the bytes written differ from these, but reading and writing them once
             // more changes nothing.
             d.R(1).R(7).Vertici({{3, 4}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.X, 7);
             EXPECT_EQ(e.Y, 0);
             EXPECT_EQ(Punti(e), (VP{{3, 4}}));
         },
         false},
        {"floodfill", FloodFill, [](ByteDisegno& d) { d.R(3).R(4).R(13).R(1).Riempitivo(); },
         [](const TEntitaRec& e) {
             // The fill's colour number 13 reads as clAqua and the 1 after it is the fill mode.
             EXPECT_EQ(e.X, 3);
             EXPECT_EQ(e.ColoreRiempimento, clAqua);
             EXPECT_EQ(e.ModoRiempimento, 1);
         }},
        {"linea doppia", LineaDoppia,
         [](ByteDisegno& d) {
             // In order: vertex count 2, Parametro 1.5, direction codes 2 and 3, then colour
             // number, width and value for each of the two lines (9, 2, 7 and 11, 1, -1), and one
             // byte for Chiusura. The vertices come last, far from their count.
             d.R(2).R(1.5).R(2).R(3).R(9).R(2).I32(7).R(11).R(1).I32(-1).U8(4);
             d.Vertici({{0, 0}, {10, 0}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.Parametro, 1.5);
             EXPECT_EQ(e.CodiciDirezione[0], 2);
             EXPECT_EQ(e.CodiciDirezione[1], 3);
             EXPECT_EQ(e.Linea1.Colore, static_cast<std::int32_t>(clRed));
             EXPECT_EQ(e.Linea1.Larghezza, 2);
             EXPECT_EQ(e.Linea1.Valore, 7);
             EXPECT_EQ(e.Linea2.Colore, static_cast<std::int32_t>(clBlue));
             EXPECT_EQ(e.Linea2.Valore, -1);
             EXPECT_EQ(e.Chiusura, 4);
             EXPECT_EQ(Punti(e), (VP{{0, 0}, {10, 0}}));
         }},
        {"linea", Linea,
         [](ByteDisegno& d) {
             d.Vertici({{1, 2}, {3, 4}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(Punti(e), (VP{{1, 2}, {3, 4}}));
         }},
        {"linea trasparente", LineaTrasparente,
         [](ByteDisegno& d) {
             d.Vertici({{1, 2}, {3, 4}});
         },
         [](const TEntitaRec& e) { EXPECT_EQ(e.Tipo, LineaTrasparente); }},
        {"ellisse", Ellisse,
         [](ByteDisegno& d) {
             d.Vertici({{-2, -1}, {2, 1}});
         },
         [](const TEntitaRec& e) { EXPECT_EQ(e.Vertici.size(), 2u); }},
        {"linea tratteggiata", LineaTratteggiata, [](ByteDisegno&) {},
         [](const TEntitaRec& e) { EXPECT_EQ(e.Tipo, LineaTratteggiata); }},
        {"font", TipoEntita::Font, font,
         [&](const TEntitaRec& e) {
             ASSERT_TRUE(e.Font);
             verificaFont(*e.Font);
         }},
        {"bspline", BSpline,
         [](ByteDisegno& d) {
             // The count 3 is followed by a number that no check looks at and then by Parametro.
             // The curva row below has the same start plus one byte for Chiusura before the
             // vertices.
             d.R(3).R(0).R(4).Vertici({{0, 0}, {1, 2}, {2, 0}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.Parametro, 4);
             EXPECT_EQ(e.Vertici.size(), 3u);
         }},
        {"curva", Curva,
         [](ByteDisegno& d) {
             d.R(3).R(0).R(0.5).U8(5).Vertici({{0, 0}, {1, 2}, {2, 0}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.Parametro, 0.5);
             EXPECT_EQ(e.Chiusura, 5);
             EXPECT_EQ(Punti(e)[1], (std::pair<double, double>{1, 2}));
         }},
        {"testo", Testo,
         [&](ByteDisegno& d) {
             d.R(-1).R(-2).Stringa("C1");
             font(d);
         },
         [&](const TEntitaRec& e) {
             EXPECT_EQ(e.Testo, "C1");
             EXPECT_EQ(e.Y, -2);
             verificaFont(*e.Font);
         }},
        {"inserisci", Inserisci,
         [](ByteDisegno& d) {
             // The name takes a fixed 26 bytes whatever its length, so the fields after it keep
             // their place. They are ScalaX, ScalaY, Scala and the rotation, then columns with
             // their spacing and rows with theirs; both counts are 16-bit integers among doubles.
             d.R(5).R(6).I32(0).Stringa("VALV", 26).R(2).R(3).R(1).R(90).I16(3).R(10).I16(2).R(5);
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(e.X, 5);
             ASSERT_TRUE(e.Inserzione);
             const TInserzioneBloccoRec& i = *e.Inserzione;
             EXPECT_EQ(i.BloccoIndice, 0);
             EXPECT_EQ(i.NomeBlocco, "VALV");
             EXPECT_EQ(i.ScalaX, 2);
             EXPECT_EQ(i.ScalaY, 3);
             EXPECT_EQ(i.Scala, 1);
             EXPECT_EQ(i.Rotazione, 90);
             EXPECT_EQ(i.Colonne, 3);
             EXPECT_EQ(i.SpaziaturaColonne, 10);
             EXPECT_EQ(i.Righe, 2);
             EXPECT_EQ(i.SpaziaturaRighe, 5);
         }},
        {"arco per angoli", ArcoAngoli,
         [](ByteDisegno& d) {
             d.R(5).Vertici({{1, 2}, {30, 120}});
         },
         [](const TEntitaRec& e) {
             // As with a circle, the radius 5 becomes the vertex (5, 0) and the centre comes
             // second. The third vertex is no position: it holds the two angles, 30 and 120.
             EXPECT_EQ(Punti(e), (VP{{5, 0}, {1, 2}, {30, 120}}));
         }},
        {"arco per angoli 2", ArcoAngoli2,
         [](ByteDisegno& d) {
             d.R(5).Vertici({{1, 2}, {30, 120}});
         },
         [](const TEntitaRec& e) {
             EXPECT_EQ(Punti(e)[2], (std::pair<double, double>{30, 120}));
         }},
    };
}

// A model whose layer holds the molecules read from the bytes.
void Carica(TC_VETTORIALE& v, const Dati& dati, int livello = 0) {
    // Given a fixed layer, the reader puts every molecule there, so with the default argument the
    // whole drawing ends up in layer 0.
    DisegnoLetto letto = LeggiDisegno(dati, 0, livello, "prova");
    // Splicing relinks the list nodes behind what the model already holds and empties the lists of
    // letto. The loop covers the full range of layers, from the block layer -1 to 100.
    for (int l = -1; l <= 100; ++l) v.Livelli[l].splice(v.Livelli[l].end(), letto.Livelli[l]);
    v.Titolo = letto.Titolo;
}

} // namespace

// Runs each row through read, check, write and a second read and write. The second pass matters
// for the rows that are not exact: their first rewrite may differ from the input, but from then on
// the bytes must stay the same.
TEST(FileDisegno, EveryEntityTypeReadsAsTheTableSaysAndWritesBackTheSameBytes) {
    for (const CasoEntita& caso : CasiEntita()) {
        SCOPED_TRACE(caso.nome);
        const Dati dati = UnaEntita(caso.tipo, 42, caso.payload);
        DisegnoLetto letto = LeggiDisegno(dati, 0, kSeguiLivelli, "prova");
        // An ASSERT rather than an EXPECT, because front() on an empty list would be undefined
        // behaviour.
        ASSERT_EQ(letto.Livelli[0].size(), 1u);
        const TMolecolaRec& m = letto.Livelli[0].front();
        EXPECT_EQ(m.Codice, 1);
        EXPECT_EQ(m.X, 10);
        EXPECT_EQ(m.Y, 20);
        EXPECT_EQ(m.Numero, 7);
        EXPECT_EQ(m.Nome, "M");
        ASSERT_EQ(m.Entita.size(), 1u);
        EXPECT_EQ(m.Entita.front().Tag, 42);
        EXPECT_TRUE(EntitaCompleta(m.Entita.front()));
        caso.verifica(m.Entita.front());
        // The reader must stop exactly at the last byte. This catches a payload that was read with
        // the right values but the wrong length.
        EXPECT_EQ(letto.Fine, dati.size());

        TC_VETTORIALE v;
        Carica(v, dati);
        // The model was filled by Carica from the same bytes, so a difference here comes from the
        // reader dropping something or from the writer laying it out differently.
        const Dati scritti = v.CodificaDisegno(0);
        if (caso.esatto) {
            EXPECT_EQ(scritti, dati);
        }
        // What the writer wrote reads back to the same bytes in any case.
        TC_VETTORIALE w;
        Carica(w, scritti);
        EXPECT_EQ(w.CodificaDisegno(0), scritti);
    }
}

// The arguments after the name are the attribute, the colour and a spare value. The three
// molecules differ in number and colour, the two fields that decide whether a molecule loads
// hidden.
TEST(FileDisegno, MoleculeFieldsAndTheirEdgeCases) {
    ByteDisegno d;
    d.Titolo("T");
    d.Molecola(0x12345, 1, 2, -1, "A", 9, 256, 77).FineMolecola();
    d.Molecola(5556, 0, 0, -3, std::string(30, 'x'), 0, 12).FineMolecola();
    d.Molecola(5, 0, 0, 4, "", 0, -7).FineMolecola();
    d.Fine();
    DisegnoLetto letto = LeggiDisegno(d.b, 0, kSeguiLivelli, "prova");
    ASSERT_EQ(letto.Livelli[0].size(), 3u);
    auto it = letto.Livelli[0].begin();
    // The low 16 bits of the tag; a number of -1 keeps its colour.
    EXPECT_EQ(it->Codice, 0x2345);
    EXPECT_EQ(it->Attributo, 9);
    EXPECT_EQ(it->Colore, 256);
    EXPECT_EQ(it->Visibile, 1);
    EXPECT_EQ(it->ValoreRiserva, 77);
    EXPECT_EQ(it->Ruolo, 0);
    ++it;
    // Numbered -3: loads hidden; a 30-character name keeps its first 25.
    EXPECT_EQ(it->Nome, std::string(25, 'x'));
    // Hiding is stored in the sign of the colour: 12 with the number -3 becomes -12. The first
    // molecule has number -1 and keeps 256, so not every negative number hides.
    EXPECT_EQ(it->Colore, -12);
    EXPECT_EQ(it->Visibile, 0);
    ++it;
    // A hidden molecule stays hidden whatever its number.
    EXPECT_EQ(it->Colore, -7);
    EXPECT_EQ(it->Visibile, 0);
    EXPECT_EQ(letto.Titolo[0], 'T');
}

TEST(FileDisegno, AMoleculeOfCodeZeroIsWrittenSoThatTheDrawingGoesOn) {
    TC_VETTORIALE v;
    // The last argument is the code, 0 here. The second molecule is there to show that reading
    // continues: if the first tag ended the drawing, number 6 would be lost.
    v.AggiungiMolecola(0, NuovaMolecola(1, 1, 5, 0));
    v.AggiungiMolecola(0, NuovaMolecola(2, 2, 6, 3));
    const Dati scritti = v.CodificaDisegno(0);
    // The code 0 goes out as 65536, whose low 16 bits are 0 again.
    EXPECT_EQ(ByteDisegno().I32(0x10000).b, Dati(scritti.begin() + 256, scritti.begin() + 260));
    DisegnoLetto letto = LeggiDisegno(scritti, 0, kSeguiLivelli, "prova");
    ASSERT_EQ(letto.Livelli[0].size(), 2u);
    EXPECT_EQ(letto.Livelli[0].front().Codice, 0);
    EXPECT_EQ(letto.Livelli[0].back().Numero, 6);
}

TEST(FileDisegno, TheWriterLeavesOutEntitiesThatCouldNotBeReadBack) {
    TC_VETTORIALE v;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    // Pushed straight into the list, because AggiungiEntita checks entities before it takes them
    // and this test needs ones the writer has to leave out by itself.
    m->Entita.push_back(NuovaEntita(14));                          // unknown type
    m->Entita.push_back(NuovaEntita(TipoEntita::Linea, {{1, 1}})); // one vertex of two
    m->Entita.push_back(NuovaEntita(TipoEntita::Punto, {}, 3, 4));
    DisegnoLetto letto = LeggiDisegno(v.CodificaDisegno(0), 0, kSeguiLivelli, "prova");
    ASSERT_EQ(letto.Livelli[0].front().Entita.size(), 1u);
    EXPECT_EQ(letto.Livelli[0].front().Entita.front().Tipo, TipoEntita::Punto);

    // Each kind the file leaves out, between two entities it keeps: only those two come back,
    // in their order.
    for (const auto& riga : entita_lasciate_fuori::Tabella()) {
        SCOPED_TRACE(riga.nome);
        TC_VETTORIALE w;
        TMolecolaRec* n = w.AggiungiMolecola(0, NuovaMolecola(0, 0));
        n->Entita.push_back(NuovaEntita(TipoEntita::Punto, {}, 3, 4));
        // The tags 1 and 2 mark the neighbours of the entity left out. If even part of it were
        // written, the reader would lose its place and the second neighbour would not come back
        // with its tag and both vertices.
        n->Entita.back().Tag = 1;
        n->Entita.push_back(riga.crea());
        n->Entita.push_back(NuovaEntita(TipoEntita::Linea, {{1, 1}, {2, 5}}));
        n->Entita.back().Tag = 2;
        DisegnoLetto l = LeggiDisegno(w.CodificaDisegno(0), 0, kSeguiLivelli, "prova");
        ASSERT_EQ(l.Livelli[0].size(), 1u);
        const std::list<TEntitaRec>& entita = l.Livelli[0].front().Entita;
        ASSERT_EQ(entita.size(), 2u);
        EXPECT_EQ(entita.front().Tag, 1);
        EXPECT_EQ(entita.back().Tag, 2);
        EXPECT_EQ(entita.back().Vertici.size(), 2u);
    }
}

TEST(FileDisegno, SaveScalesAndNormalisation) {
    TC_VETTORIALE v;
    v.ScalaSalvataggioX = 0.5;
    v.ScalaSalvataggioY = 2.0;
    // Normalising takes MinX and MaxY of Estensioni from the molecule's position before scaling.
    // The two values are set by hand here, so the test does not depend on CalcolaEstensioni.
    v.NormalizzazioneSalvataggio = 1;
    v.Estensioni.MinX = 2;
    v.Estensioni.MaxY = 6;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(10, 4, 1));
    TEntitaRec testo = NuovaEntita(TipoEntita::Testo, {}, 3, 5);
    testo.Font->Altezza = 10;
    TC_VETTORIALE::AggiungiEntita(*m, std::move(testo));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaInserzione(0, 8, 9));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{2, 2}, {4, 1}}));

    DisegnoLetto letto = LeggiDisegno(v.CodificaDisegno(0), 0, kSeguiLivelli, "prova");
    const TMolecolaRec& r = letto.Livelli[0].front();
    EXPECT_EQ(r.X, 4.0);  // (10 - 2) * 0.5
    EXPECT_EQ(r.Y, -4.0); // (4 - 6) * 2
    auto e = r.Entita.begin();
    // Entity coordinates are scaled but not shifted, as the molecule's position already carries
    // the shift: 3 * 0.5 = 1.5 and 5 * 2 = 10. The font height follows the Y scale, 10 * 2 = 20.
    EXPECT_EQ(e->X, 1.5);
    EXPECT_EQ(e->Y, 10);
    EXPECT_EQ(e->Font->Altezza, 20);
    ++e;
    EXPECT_EQ(e->X, 8); // the insert's point is not scaled
    EXPECT_EQ(e->Y, 9);
    ++e;
    // Vertices are scaled in the same way: (2, 2) gives (1, 4) and (4, 1) gives (2, 2).
    EXPECT_EQ(Punti(*e), (VP{{1, 4}, {2, 2}}));
}

TEST(FileDisegno, LayerTagsRouteTheMolecules) {
    ByteDisegno d;
    d.Titolo();
    // No layer tag comes before this molecule, so it belongs to layer 0.
    d.Molecola(1, 0, 0, 1).FineMolecola();
    d.I32(-2).Molecola(1, 0, 0, 2).FineMolecola();
    d.I32(-7).Molecola(1, 0, 0, 7).FineMolecola();
    d.I32(-3).Molecola(1, 0, 0, 3).FineMolecola();
    // The tag -5555 selects the block layer -1. A layer tag holds until the next one, so number 98
    // lands there too without a tag of its own.
    d.I32(-5555).Molecola(1, 0, 0, 99).FineMolecola().Molecola(1, 0, 0, 98).FineMolecola();
    d.Fine();

    DisegnoLetto seguiti = LeggiDisegno(d.b, 0, kSeguiLivelli, "prova");
    auto numeri = [&](int l) {
        std::vector<int> n;
        for (const TMolecolaRec& m : seguiti.Livelli[l]) n.push_back(m.Numero);
        return n;
    };
    EXPECT_EQ(numeri(0), std::vector<int>{1});
    EXPECT_EQ(numeri(2), std::vector<int>{2});
    EXPECT_EQ(numeri(7), std::vector<int>{7});
    EXPECT_EQ(numeri(3), std::vector<int>{3});
    EXPECT_EQ(numeri(-1), (std::vector<int>{99, 98}));
    // The highest ordinary layer named; neither the later -3 nor the block layer lowers it.
    EXPECT_EQ(seguiti.LivelloMassimo, 7);

    // With a fixed layer the tags are read but not followed: all six molecules go to layer 5, even
    // those of the block layer, and LivelloMassimo stays 0.
    DisegnoLetto inUno = LeggiDisegno(d.b, 0, 5, "prova");
    EXPECT_EQ(inUno.Livelli[5].size(), 6u);
    EXPECT_EQ(inUno.LivelloMassimo, 0);
    for (int l : {-1, 0, 2, 3, 7}) EXPECT_TRUE(inUno.Livelli[l].empty()) << l;
}

TEST(FileDisegno, MalformedDrawingsGiveAClearErrorWithItsPosition) {
    const ByteDisegno titolo = ByteDisegno().Titolo();
    // Starts a valid molecule and lets the row spoil what follows. The title takes 256 bytes and
    // the head of a molecule with a one-letter name 35, so the first entity begins at 291 and its
    // payload at 297.
    auto conMolecola = [&](const std::function<void(ByteDisegno&)>& resto) {
        ByteDisegno d = titolo;
        d.Molecola(1, 0, 0, 1, "A");
        resto(d);
        return d.b;
    };
    struct Caso {
        const char* nome;
        Dati dati;
        const char* motivo;
    };
    // A layer tag is the negated layer, so -101 asks for one past the highest. The smallest 32-bit
    // integer has no positive counterpart, and negating it would overflow; it has to be refused as
    // well.
    const std::vector<Caso> casi = {
        {"file vuoto", {}, "disegno troncato (posizione 0)"},
        {"titolo corto", Dati(100, 0), "disegno troncato (posizione 0)"},
        {"senza fine", titolo.b, "disegno troncato (posizione 256)"},
        {"livello 101", ByteDisegno(titolo).I32(-101).Fine().b,
         "livello -101 fuori intervallo (posizione 256)"},
        {"livello minimo", ByteDisegno(titolo).I32(std::numeric_limits<std::int32_t>::min()).b,
         "fuori intervallo"},
        {"nome troncato", ByteDisegno(titolo).I32(1).R(0).R(0).I32(1).U8(20).U8('x').b,
         "disegno troncato"},
        {"tipo sconosciuto", conMolecola([](ByteDisegno& d) { d.Entita(14, 0).Fine(); }),
         "tipo di entità 14 sconosciuto (posizione 291)"},
        {"tipo negativo", conMolecola([](ByteDisegno& d) { d.Entita(-19, 0); }),
         "tipo di entità -19 sconosciuto"},
        {"vertici oltre il file", conMolecola([](ByteDisegno& d) {
             // The count promises 1000 vertices and one follows. The error gives 297, the place of
             // the count, not the point where the data runs out.
             d.Entita(9, 0).R(1000).Vertici({{0, 0}});
         }),
         "numero di vertici oltre la fine del file (posizione 297)"},
        {"un vertice mancante", conMolecola([](ByteDisegno& d) {
             // Three vertices need 48 bytes and only 32 are left, so a count too high by one is
             // refused like a huge one.
             d.Entita(5, 0).R(3).Vertici({{0, 0}, {1, 1}});
         }),
         "numero di vertici oltre la fine del file"},
        {"vertici negativi", conMolecola([](ByteDisegno& d) { d.Entita(9, 0).R(-1); }),
         "numero di vertici non valido"},
        {"vertici non numero", conMolecola([](ByteDisegno& d) {
             // NaN compares false with every bound, so a check that only asks whether the count is
             // too small or too large would let it through.
             d.Entita(9, 0).R(std::numeric_limits<double>::quiet_NaN());
         }),
         "numero di vertici non valido"},
        {"vertici oltre 16 bit",
         conMolecola([](ByteDisegno& d) { d.Entita(26, 0).R(70000).R(0).R(3); }),
         "numero di vertici non valido"},
        {"font troncato",
         conMolecola([](ByteDisegno& d) { d.Entita(25, 0).Stringa("Arial", 21).R(4); }),
         "disegno troncato"},
        {"inserzione troncata", conMolecola([](ByteDisegno& d) { d.Entita(100, 0).R(1).R(2); }),
         "disegno troncato"},
        {"molecola senza fine", conMolecola([](ByteDisegno& d) { d.Entita(20, 0).R(1).R(2); }),
         "disegno troncato"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A plain try block instead of EXPECT_THROW, since the path and the reason of the
        // exception are checked too. If nothing is thrown, ADD_FAILURE reports it and the loop
        // goes on to the next row.
        try {
            LeggiDisegno(caso.dati, 0, kSeguiLivelli, "prova.tmp");
            ADD_FAILURE() << "nessun errore";
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), "prova.tmp");
            EXPECT_NE(e.reason().find(caso.motivo), std::string::npos) << e.reason();
        }
    }
}

// The two fixed-width names of the drawing layout at full width and one character past it:
// the font name, a short string of at most 20 characters in 21 bytes (payload offset 0 of a
// font block), and the block name, at most 25 characters in 26 bytes (payload offset 20 of a
// block insert). In UnaEntita's drawing the payload starts at byte 297: title 256, molecule
// tag 4, x and y 16, number 4, name "M" 2, attribute 1, colour 4, spare 4, type 2 and tag 4.
TEST(FileDisegno, FontAndBlockNamesAtFullWidthAndOnePast) {
    // The bytes as the file holds them, one per character. The model holds the same text from
    // TestoPieno, whose characters may take several bytes, so the limits of 20 and 25 count
    // characters and not bytes in memory.
    const auto stringa1252 = [](std::size_t n) {
        const std::vector<std::uint8_t> b = BytePieni(n);
        return std::string(b.begin(), b.end());
    };
    const struct {
        const char* nome;
        std::int16_t tipo;
        std::size_t offset, capacita;
        std::function<void(ByteDisegno&, const std::string&)> payload;
        std::function<std::string&(TEntitaRec&)> campo;
    } casi[] = {
        {"font", TipoEntita::Font, 297, 20,
         [](ByteDisegno& d, const std::string& n) {
             d.Font(n, 10, 3, {1, 0, 0, 0});
         },
         [](TEntitaRec& e) -> std::string& { return e.Font->Nome; }},
        {"block", TipoEntita::Inserisci, 297 + 20, 25,
         [](ByteDisegno& d, const std::string& n) {
             d.R(5).R(6).I32(0).Stringa(n, 26).R(2).R(3).R(1).R(90).I16(3).R(10).I16(2).R(5);
         },
         [](TEntitaRec& e) -> std::string& { return e.Inserzione->NomeBlocco; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Dati dati =
            UnaEntita(c.tipo, 0, [&](ByteDisegno& d) { c.payload(d, stringa1252(c.capacita)); });
        // The first byte of a name field is its length. Checking it here proves that the offset in
        // the row really points at the field before the rest relies on it.
        ASSERT_EQ(dati[c.offset], c.capacita);
        // Read whole from a file that fills the field, and written back byte for byte.
        TC_VETTORIALE v;
        Carica(v, dati);
        TEntitaRec& e = v.Livelli[0].front().Entita.front();
        EXPECT_EQ(c.campo(e), TestoPieno(c.capacita));
        EXPECT_EQ(v.CodificaDisegno(0), dati);
        // One character more in memory is cut to the field; nothing moves after it.
        c.campo(e) = TestoPieno(c.capacita + 1);
        const Dati scritti = v.CodificaDisegno(0);
        // The bytes equal those of the full-width name: the extra character is gone, the length
        // byte still holds the capacity and the fields behind the name have not moved.
        EXPECT_EQ(scritti, dati);
    }
}

// A vertex count is a 16-bit count: 65,535 vertices are read, 65,536 are refused even when
// the file holds them all.
TEST(FileDisegno, VertexCountsStopAt65535) {
    for (const std::size_t n : {std::size_t{65535}, std::size_t{65536}}) {
        SCOPED_TRACE(n);
        const Dati dati = UnaEntita(9, 0, [n](ByteDisegno& d) {
            d.R(static_cast<double>(n));
            // Each vertex carries its own index as X, so the check on the last one, index 65534,
            // also shows that none was skipped or read twice.
            for (std::size_t i = 0; i < n; ++i) d.R(static_cast<double>(i)).R(1);
        });
        if (n == 65535) {
            const DisegnoLetto letto = LeggiDisegno(dati, 0, kSeguiLivelli, "prova");
            ASSERT_EQ(letto.Livelli[0].size(), 1u);
            const TEntitaRec& e = letto.Livelli[0].front().Entita.front();
            ASSERT_EQ(e.Vertici.size(), 65535u);
            EXPECT_EQ(std::next(e.Vertici.begin(), 65534)->X, 65534);
        } else {
            // All 65536 vertices are present, so the error must be the one for an invalid count
            // and not the one for a count that runs past the end of the file.
            try {
                LeggiDisegno(dati, 0, kSeguiLivelli, "prova");
                ADD_FAILURE() << "nessun errore";
            } catch (const IoError& e) {
                EXPECT_NE(e.reason().find("numero di vertici non valido"), std::string::npos)
                    << e.reason();
            }
        }
    }
}

TEST(FileDisegno, AnInvalidTargetLayerIsRefused) {
    // The molecule has code 4 and number 9, so the checks below can tell that it arrived whole in
    // the chosen layer.
    const Dati dati = ByteDisegno().Titolo().Molecola(4, 0, 0, 9).FineMolecola().Fine().b;
    EXPECT_THROW(LeggiDisegno(dati, 0, 101, "prova"), IoError);
    EXPECT_THROW(LeggiDisegno(dati, 0, -2, "prova"), IoError);
    // The two ends of the range take the molecule, and nothing else does.
    for (int livello : {-1, 100}) {
        SCOPED_TRACE(livello);
        const DisegnoLetto letto = LeggiDisegno(dati, 0, livello, "prova");
        ASSERT_EQ(letto.Livelli[livello].size(), 1u);
        EXPECT_EQ(letto.Livelli[livello].front().Numero, 9);
        EXPECT_EQ(letto.Livelli[livello].front().Codice, 4);
        EXPECT_TRUE(letto.Livelli[0].empty());
        EXPECT_EQ(letto.LivelloMassimo, 0);
    }
}

// --- The temporary drawing file through the model ---

namespace {

// A drawing with every entity type the writer stores, in two layers and the block layer.
void RiempiCampionario(TC_VETTORIALE& v) {
    for (const CasoEntita& caso : CasiEntita()) {
        DisegnoLetto letto =
            LeggiDisegno(UnaEntita(caso.tipo, 3, caso.payload), 0, kSeguiLivelli, "campione");
        // Each drawing read holds one molecule in layer 0. Moving them together gives a single
        // layer with the whole table, the rectangle already turned into a polygon.
        v.Livelli[0].splice(v.Livelli[0].end(), letto.Livelli[0]);
    }
    // The name has characters outside ASCII, so it must survive the change between UTF-8 in memory
    // and one byte per character in the file.
    v.AggiungiMolecola(2, NuovaMolecola(1, 2, 5))->Nome = "Àncora €";
    v.AggiungiMolecola(-1, NuovaMolecola(0, 0, -1));
    v.LivelloMassimo = 2;
    // Values that are not text at both ends of the title, to show that all its 256 bytes are kept
    // as they are.
    v.Titolo[0] = 3;
    v.Titolo[255] = 0xAB;
}

} // namespace

TEST(FileTemporaneo, DrawingsTravelThroughTheTemporaryFileByteExactly) {
    TempDir dir;
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    RiempiCampionario(v);
    v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    const Dati prima = ReadWholeFile(v.NomeFileTemp);
    EXPECT_EQ(prima, v.CodificaDisegno(TC_VETTORIALE::kTuttiLivelli));

    TC_VETTORIALE w;
    w.NomeFileTemp = v.NomeFileTemp;
    w.RicaricaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    // No layer tags: the layers -1 to 2 come back as one layer, in order.
    EXPECT_EQ(w.Molecole(0).size(), v.Molecole(0).size() + 2);
    // The block layer is written first and layer 2 last, so the molecule numbered 5 closes the
    // list.
    EXPECT_EQ(w.Molecole(0).back().Numero, 5);
    EXPECT_EQ(w.Titolo, v.Titolo);
    w.SalvaDisegnoTemp(0);
    // Saving the merged layer 0 gives the same file as saving all the layers did, since the file
    // does not record where one layer ends and the next begins.
    EXPECT_EQ(ReadWholeFile(w.NomeFileTemp), prima);
}

TEST(FileTemporaneo, ARectangleComesBackAsAPolygon) {
    TC_VETTORIALE v;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0, 1, 2));
    TC_VETTORIALE::AggiungiEntita(*m,
                                  NuovaEntita(TipoEntita::Rettangolo, {{1, 2}, {5, 8}}, 0, 0, 6));
    const Dati scritti = v.CodificaDisegno(0);
    ByteDisegno atteso;
    // The writer keeps a rectangle as type 3 with two corners and no count. It becomes type 5 with
    // four vertices only when it is read, which the second half of the test shows; the tag 6
    // survives both steps.
    atteso.Titolo().Molecola(2, 0, 0, 1).Entita(3, 6).Vertici({{1, 2}, {5, 8}});
    atteso.FineMolecola().Fine();
    EXPECT_EQ(scritti, atteso.b);

    TC_VETTORIALE w;
    Carica(w, scritti);
    ByteDisegno poligono;
    poligono.Titolo().Molecola(2, 0, 0, 1).Entita(5, 6).R(4);
    poligono.Vertici({{1, 2}, {5, 2}, {5, 8}, {1, 8}}).FineMolecola().Fine();
    EXPECT_EQ(w.CodificaDisegno(0), poligono.b);
}

TEST(FileTemporaneo, OneLayerIsAddedToWhatTheTargetLayerHolds) {
    TempDir dir;
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    v.AggiungiMolecola(3, NuovaMolecola(0, 0, 31));
    v.AggiungiMolecola(3, NuovaMolecola(0, 0, 32));
    v.AggiungiMolecola(4, NuovaMolecola(0, 0, 41));
    v.LivelloMassimo = 4;
    v.SalvaDisegnoTemp(3);

    TC_VETTORIALE w;
    w.NomeFileTemp = v.NomeFileTemp;
    w.AggiungiMolecola(5, NuovaMolecola(0, 0, 50));
    w.LivelloMassimo = 1;
    // The selected molecule is already in the layer and stays there, yet the reload must clear the
    // selection.
    w.MolecolaSelezionata = &w.Molecole(5).front();
    w.RicaricaDisegnoTemp(5);
    std::vector<int> numeri;
    for (const TMolecolaRec& m : w.Molecole(5)) numeri.push_back(m.Numero);
    // The reloaded molecules go behind number 50 in file order, and number 41 is missing because
    // only layer 3 was saved. LivelloMassimo stays 1 although layer 5 is now in use: a reload into
    // one layer does not raise it.
    EXPECT_EQ(numeri, (std::vector<int>{50, 31, 32}));
    EXPECT_EQ(w.LivelloMassimo, 1);
    EXPECT_EQ(w.MolecolaSelezionata, nullptr);
    EXPECT_EQ(w.FileEArchivio, 1);
    EXPECT_EQ(w.PercorsoFile, w.NomeArchivio);
}

TEST(FileTemporaneo, ADamagedFileLeavesTheModelAsItWasAndTheArchiveBound) {
    TempDir dir;
    ByteDisegno d;
    // The unknown type 77 comes after a valid title and one complete molecule. A reload that
    // changed the model while still reading would leave the new title or that molecule behind.
    d.Titolo("nuovo").Molecola(1, 0, 0, 1).FineMolecola().Molecola(1, 0, 0, 2).Entita(77, 0);
    WriteFileAtomic(dir / "layer.tmp", d.b);

    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    v.AggiungiMolecola(0, NuovaMolecola(0, 0, 9));
    v.Titolo[0] = 'x';
    // Both ways of reloading run on the same model, so the second pass also shows that the first
    // failure left nothing behind.
    for (int livello : {0, TC_VETTORIALE::kTuttiLivelli}) {
        EXPECT_THROW(v.RicaricaDisegnoTemp(livello), IoError);
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(v.Molecole(0).front().Numero, 9);
        EXPECT_EQ(v.Titolo[0], 'x');
        EXPECT_EQ(v.FileEArchivio, 1);
    }
    // A missing temporary file is an error too.
    v.NomeFileTemp = dir / "manca.tmp";
    EXPECT_THROW(v.RicaricaDisegnoTemp(0), IoError);
}

TEST(FileTemporaneo, WritingLeavesTheBoundFileAlone) {
    TempDir dir;
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    v.ApriArchivio(dir / "galleria.brn");
    v.SalvaDisegnoTemp(0);
    // The path opened by ApriArchivio must still be bound after the save, unlike after a reload,
    // which sets PercorsoFile to NomeArchivio.
    EXPECT_EQ(v.PercorsoFile, dir / "galleria.brn");
    EXPECT_EQ(v.FileEArchivio, 1);
    // An empty layer still gives a complete drawing: the title followed directly by the end mark.
    EXPECT_EQ(ReadWholeFile(v.NomeFileTemp), ByteDisegno().Titolo().Fine().b);
}
