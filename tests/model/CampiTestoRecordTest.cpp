// Every text field of the job, plant, manifold, ring, emitter, material, design-defaults,
// print-configuration and schematic records at its full width and one character past it. Offsets
// and widths come from the records' layout tables (a string[n] field takes 1 + n bytes).

#include "CampiTesto.h"
#include "model/AltroMat.h"
#include "model/ColAnelloRecord.h"
#include "model/CollettoreRecord.h"
#include "model/ComponenteSchema.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/CorpoCS.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/NodoSchema.h"
#include "model/RamoSchema.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A schematic node, whose reader gives an owned node.
struct Nodo {
    // Passes on the node's own size, so Nodo has the same Size, FromBytes and ToBytes shape as a
    // record held by value.
    static constexpr std::size_t Size = NodoSchema::Size;
    // The unique_ptr makes Nodo movable but not copyable, so code that copies a record will not
    // compile with it.
    std::unique_ptr<NodoSchema> n;
    // The braces fill n directly from the returned pointer, which hands the node over to this
    // wrapper.
    static Nodo FromBytes(const platform::Bytes& b) { return {NodoSchema::FromBytes(b)}; }
    // Dereferences n unchecked: a default-built Nodo holds null, so one must come from FromBytes
    // first.
    platform::Bytes ToBytes() const { return n->ToBytes(); }
};

// Builds the row for one element of a string array member, which a plain member pointer cannot
// name. N is deduced from the member, so callers give only the record type. The index i counts
// from 0 and is not checked against N, while the names passed in count from 1: "Note 3" is element
// 2.
template <class Rec, std::size_t N>
CampoTesto<Rec> Riga(const char* nome, std::size_t offset, std::size_t capacita,
                     std::array<std::string, N> Rec::*m, std::size_t i) {
    // The lambdas outlive this call, so they capture m and i by value. The brackets around r.*m
    // are needed because indexing binds tighter than the member pointer operator.
    return {nome, offset, capacita, [m, i](Rec& r, const std::string& t) { (r.*m)[i] = t; },
            [m, i](const Rec& r) { return (r.*m)[i]; }};
}

} // namespace

TEST(CampiTesto, JobRecord) {
    using R = DatiEdificio;
    // The 1 + n rule gives a quick check of the table: Comune at 8 takes 26 bytes, so Provincia
    // starts at 34, and its own 26 bytes lead to TipoEdificio at 60. Sheet entries count from 1 in
    // the layout but from 0 in Tavole, so entry 100 is Tavole[99], at 3552 + 18400 = 21952.
    // Entries 1 and 2 pin the 184-byte step, and entry 100 shows it holds far along the array.
    ControllaCampiTesto<R>({
        Membro<R>("Versione", 0, 7, &R::Versione),
        Membro<R>("Comune", 8, 25, &R::Comune),
        Membro<R>("Provincia", 34, 25, &R::Provincia),
        Membro<R>("TipoEdificio", 60, 50, &R::TipoEdificio),
        Membro<R>("Committente", 111, 50, &R::Committente),
        Membro<R>("Via", 162, 50, &R::Via),
        Membro<R>("Localita", 213, 50, &R::Localita),
        Membro<R>("LavoriDi", 264, 50, &R::LavoriDi),
        Membro<R>("Categoria", 315, 8, &R::Categoria),
        Membro<R>("Progettista", 324, 50, &R::Progettista),
        Riga<R>("Note 1", 375, 100, &R::Note, 0),
        Riga<R>("Note 2", 476, 100, &R::Note, 1),
        Riga<R>("Note 3", 577, 100, &R::Note, 2),
        Riga<R>("Presentazione 1", 678, 100, &R::Presentazione, 0),
        Riga<R>("Presentazione 2", 779, 100, &R::Presentazione, 1),
        Membro<R>("Intestazione", 1016, 255, &R::Intestazione),
        Membro<R>("PiePagina", 1272, 255, &R::PiePagina),
        // Sheet entries n = 1, 2 and 100 at 3552 + 184 x n.
        {"Tavole[1].Nome", 3736, 50, [](R& r, const std::string& t) { r.Tavole[0].Nome = t; },
         [](const R& r) { return r.Tavole[0].Nome; }},
        {"Tavole[1].FileDXF", 3736 + 88, 80,
         [](R& r, const std::string& t) { r.Tavole[0].FileDXF = t; },
         [](const R& r) { return r.Tavole[0].FileDXF; }},
        {"Tavole[2].Nome", 3920, 50, [](R& r, const std::string& t) { r.Tavole[1].Nome = t; },
         [](const R& r) { return r.Tavole[1].Nome; }},
        {"Tavole[100].FileDXF", 21952 + 88, 80,
         [](R& r, const std::string& t) { r.Tavole[99].FileDXF = t; },
         [](const R& r) { return r.Tavole[99].FileDXF; }},
    });
}

TEST(CampiTesto, PlanSheetEntry) {
    using R = TavolaCAD;
    // The same 50 and 80 character widths, and the same 88 for FileDXF, are used inside the job
    // record's sheet entries, so a change here needs one there.
    ControllaCampiTesto<R>(
        {Membro<R>("Nome", 0, 50, &R::Nome), Membro<R>("FileDXF", 88, 80, &R::FileDXF)});
}

TEST(CampiTesto, PlantRecord) {
    using R = DatiImpianto;
    // DescrizioneImpianto fills 48 to 303, which is why the numeric CodiceErrore starts at 304.
    ControllaCampiTesto<R>({
        Membro<R>("DescrizioneImpianto", 48, 255, &R::DescrizioneImpianto),
        Membro<R>("CodiceGeneratore", 344, 7, &R::CodiceGeneratore),
        Membro<R>("CodicePompa", 496, 5, &R::CodicePompa),
        Membro<R>("NumeroErrore", 511, 11, &R::NumeroErrore),
    });
}

TEST(CampiTesto, StandardManifoldHeaderAndBranch) {
    using T = DatiCollettore;
    // Codice takes 1 + 4 bytes from 10, so Descrizione follows directly at 15.
    ControllaCampiTesto<T>({
        Membro<T>("Codice", 10, 4, &T::Codice),
        Membro<T>("Descrizione", 15, 50, &T::Descrizione),
        Membro<T>("TaraturaZona", 152, 3, &T::TaraturaZona),
    });
    using D = DerivazioneCollettore;
    // Etichetta has room for two characters only, enough for a branch label such as "3a".
    ControllaCampiTesto<D>({
        Membro<D>("Etichetta", 10, 2, &D::Etichetta),
        Membro<D>("Descrizione", 13, 50, &D::Descrizione),
        Membro<D>("CodiceCorpo", 88, 4, &D::CodiceCorpo),
        Membro<D>("Taratura", 124, 3, &D::Taratura),
    });
}

TEST(CampiTesto, RingManifoldHeaderRingAndBranch) {
    using T = DatiColAnello;
    // The header rows match the standard manifold's in offset and width.
    ControllaCampiTesto<T>({
        Membro<T>("Codice", 10, 4, &T::Codice),
        Membro<T>("Descrizione", 15, 50, &T::Descrizione),
        Membro<T>("TaraturaZona", 152, 3, &T::TaraturaZona),
    });
    using A = RecAnello;
    ControllaCampiTesto<A>({
        Membro<A>("TestoAnello", 38, 57, &A::TestoAnello),
        Membro<A>("Taratura", 162, 3, &A::Taratura),
    });
    using D = DerivazioneAnello;
    // These rows match the standard branch's first three. Taratura is checked on the ring above
    // instead, at 162.
    ControllaCampiTesto<D>({
        Membro<D>("Etichetta", 10, 2, &D::Etichetta),
        Membro<D>("Descrizione", 13, 50, &D::Descrizione),
        Membro<D>("CodiceCorpo", 88, 4, &D::CodiceCorpo),
    });
}

TEST(CampiTesto, EmitterAndOtherMaterialArchives) {
    using C = RecCorpoCS;
    ControllaCampiTesto<C>({
        Membro<C>("Descrizione", 0, 127, &C::Descrizione),
        Membro<C>("Sigla", 152, 15, &C::Sigla),
    });
    using M = RecAltroMat;
    // Designazione and SpessoreConducibilita name the same eight bytes at 160, so text stored
    // through one replaces what the other reads. The fields are reached through accessor
    // functions, hence the lambdas in place of member pointers.
    ControllaCampiTesto<M>({
        {"Descrizione", 0, 127, [](M& r, const std::string& t) { r.SetDescrizione(t); },
         [](const M& r) { return r.Descrizione(); }},
        {"Designazione", 160, 7, [](M& r, const std::string& t) { r.SetDesignazione(t); },
         [](const M& r) { return r.Designazione(); }},
        {"SpessoreConducibilita", 160, 7,
         [](M& r, const std::string& t) { r.SetSpessoreConducibilita(t); },
         [](const M& r) { return r.SpessoreConducibilita(); }},
    });
}

TEST(CampiTesto, DesignDefaults) {
    using R = DatiConfigurazioni;
    // From Comune to Progettista each offset is the job record's plus 6, for example 8 and 14, or
    // 324 and 330. That shift ends with the shorter Progettista, so later offsets cannot be worked
    // out that way.
    ControllaCampiTesto<R>({
        Membro<R>("Comune", 14, 25, &R::Comune),
        Membro<R>("Provincia", 40, 25, &R::Provincia),
        Membro<R>("TipoEdificio", 66, 50, &R::TipoEdificio),
        Membro<R>("Committente", 117, 50, &R::Committente),
        Membro<R>("Via", 168, 50, &R::Via),
        Membro<R>("Localita", 219, 50, &R::Localita),
        Membro<R>("LavoriDi", 270, 50, &R::LavoriDi),
        Membro<R>("Categoria", 321, 8, &R::Categoria),
        // 25 characters here, 50 in the job record.
        Membro<R>("Progettista", 330, 25, &R::Progettista),
        Riga<R>("Note 1", 489, 100, &R::Note, 0),
        Riga<R>("Note 2", 590, 100, &R::Note, 1),
        Riga<R>("Note 3", 691, 100, &R::Note, 2),
        Riga<R>("Presentazione 1", 792, 100, &R::Presentazione, 0),
        Riga<R>("Presentazione 2", 893, 100, &R::Presentazione, 1),
        Membro<R>("CodiceCorpo", 1144, 4, &R::CodiceCorpo),
    });
}

TEST(CampiTesto, PrintConfigurationBlocks) {
    using G = DatiStampaGenerali;
    // Intestazione at 276 takes 256 bytes and so ends where PiePagina starts, at 532.
    ControllaCampiTesto<G>({
        Membro<G>("NomeImpostazione", 0, 255, &G::NomeImpostazione),
        Membro<G>("Intestazione", 276, 255, &G::Intestazione),
        Membro<G>("PiePagina", 532, 255, &G::PiePagina),
    });
    using O = DatiOpzioniStampa;
    ControllaCampiTesto<O>({
        Membro<O>("TestoEtichettaProgetto", 34, 255, &O::TestoEtichettaProgetto),
        Membro<O>("FileLogo", 290, 255, &O::FileLogo),
        Membro<O>("FileSfondo", 592, 255, &O::FileSfondo),
    });
    using F = DatiFontLinee;
    // Slot 1 is at 4 + 268 = 272 and slot 9 at 4 + 2412 = 2416. The ten slots end at 2684, before
    // FileLogo at 2696.
    ControllaCampiTesto<F>({
        // Font slot n at 4 + 268 x n, its name first.
        {"Font[0].Nome", 4, 255, [](F& r, const std::string& t) { r.Font[0].Nome = t; },
         [](const F& r) { return r.Font[0].Nome; }},
        {"Font[1].Nome", 272, 255, [](F& r, const std::string& t) { r.Font[1].Nome = t; },
         [](const F& r) { return r.Font[1].Nome; }},
        {"Font[9].Nome", 2416, 255, [](F& r, const std::string& t) { r.Font[9].Nome = t; },
         [](const F& r) { return r.Font[9].Nome; }},
        Membro<F>("FileLogo", 2696, 255, &F::FileLogo),
        Membro<F>("CartellaImmagini", 2963, 255, &F::CartellaImmagini),
    });
    using S = FontStampa;
    // The font on its own has its name at 0; the extra 4 above belongs to the enclosing block.
    ControllaCampiTesto<S>({Membro<S>("Nome", 0, 255, &S::Nome)});
}

TEST(CampiTesto, SchematicNodeComponentAndBranch) {
    // The name lies behind the wrapper's pointer, so the lambdas go through n where the component
    // and the branch can use Membro.
    ControllaCampiTesto<Nodo>({{"Nome", 12, 5, [](Nodo& r, const std::string& t) { r.n->Nome = t; },
                                [](const Nodo& r) { return r.n->Nome; }}});
    using C = ComponenteSchema;
    ControllaCampiTesto<C>({Membro<C>("Nome", 16, 5, &C::Nome)});
    using R = RamoSchema;
    ControllaCampiTesto<R>({Membro<R>("Nome", 12, 5, &R::Nome)});
}
