// The text fields of the bill row, of the catalogue's outline and size records and of the
// archive window's pages at their full width and one character past it, at the offsets and
// widths of the records' layout tables.

#include "CampiTesto.h"
#include "materials/ArchiviMateriali.h"
#include "materials/RecordCatalogo.h"
#include "materials/RigaDistinta.h"

#include <gtest/gtest.h>

TEST(CampiTesto, BillRow) {
    using R = RecRigaDistinta;
    ControllaCampiTesto<R>({
        Membro<R>("Codice", 0, 15, &R::Codice),
        Membro<R>("Descrizione", 16, 255, &R::Descrizione),
        Membro<R>("Unita", 272, 3, &R::Unita),
    });
}

TEST(CampiTesto, CatalogueOutlineAndSizeRecords) {
    using O = RecOtl;
    ControllaCampiTesto<O>({Membro<O>("Testo", 0, 71, &O::Testo)});
    using T = RecTaglia;
    ControllaCampiTesto<T>({
        Membro<T>("Codice", 0, 15, &T::Codice),
        Membro<T>("Colonna1", 16, 15, &T::Colonna1),
        Membro<T>("Colonna2", 32, 15, &T::Colonna2),
    });
}

namespace {

// A record image as the archive window edits it: the raw bytes of one archive record.
struct ImmagineArchivio {
    static constexpr std::size_t Size = 216;
    platform::Bytes Image{Size};
    static ImmagineArchivio FromBytes(const platform::Bytes& b) { return {b}; }
    platform::Bytes ToBytes() const { return Image; }
};

struct ImmagineAltroMat {
    static constexpr std::size_t Size = 192;
    platform::Bytes Image{Size};
    static ImmagineAltroMat FromBytes(const platform::Bytes& b) { return {b}; }
    platform::Bytes ToBytes() const { return Image; }
};

template <class Rec> CampoTesto<Rec> CampoPagina(const char* nome, const CampoArchivio& c) {
    return {nome, c.Offset, c.Capacita,
            [c](Rec& r, const std::string& t) { ArchiviMateriali::ScriviCampo(c, t, r.Image); },
            [c](const Rec& r) { return ArchiviMateriali::TestoCampo(c, r.Image); }};
}

} // namespace

// The text fields of the archive pages: the emitters' drawing designation (string[15] at 152),
// the pipes' commercial designation and the insulation's thickness-conductivity text
// (string[7] at 160), and the description (string[127] at 0, written cut to 120).
TEST(CampiTesto, ArchiveWindowPages) {
    for (int codice : {100, 101, 102}) {
        SCOPED_TRACE(codice);
        const ArchivioMateriali* a = ArchiviMateriali::Trova(codice);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Campi[5].Tipo, TipoCampoArchivio::Testo);
        ASSERT_EQ(a->Campi[5].Offset, 152u);
        ASSERT_EQ(a->Campi[5].Capacita, 15u);
        ControllaCampiTesto<ImmagineArchivio>(
            {CampoPagina<ImmagineArchivio>("Sigla disegno", a->Campi[5])});
    }
    for (int codice : {103, 104}) {
        SCOPED_TRACE(codice);
        const ArchivioMateriali* a = ArchiviMateriali::Trova(codice);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Campi[2].Tipo, TipoCampoArchivio::Testo);
        ASSERT_EQ(a->Campi[2].Offset, 160u);
        ASSERT_EQ(a->Campi[2].Capacita, 7u);
        ControllaCampiTesto<ImmagineAltroMat>(
            {CampoPagina<ImmagineAltroMat>("Designazione / spessore", a->Campi[2])});
    }

    // A description that fills its 127 characters in the file is shown whole; the page writes
    // back at most 120, and nothing past the field.
    platform::Bytes record = ImmaginePiena(192);
    record.SetU8(0, 127);
    record.SetRaw(1, BytePieni(127));
    EXPECT_EQ(ArchiviMateriali::Descrizione(record), TestoPieno(127));
    const platform::Bytes prima = record;
    ArchiviMateriali::ScriviDescrizione(TestoPieno(127), record);
    EXPECT_EQ(record.U8(0), 120);
    EXPECT_EQ(record.Raw(1, 120), BytePieni(120));
    EXPECT_EQ(record.Raw(121, 192 - 121), prima.Raw(121, 192 - 121));
}
