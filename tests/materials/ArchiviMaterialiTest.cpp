/*
 * Checks the material archives from their descriptors up to the bill row made from one of their
 * records. A descriptor is looked up by code and then handed to the functions that format codes,
 * show columns, read and write fields and build the row. Records are raw byte blocks of 216 bytes
 * for emitters and 192 for the other materials, filled here at literal offsets, so a changed
 * layout shows up as a wrong value. The tests keep no state between them, and each builds the
 * records it needs.
 */
#include "materials/ArchiviMateriali.h"

#include "model/AlberoLavoro.h"
#include "model/Stringhe.h"

#include <gtest/gtest.h>

namespace {

using ByteVec = std::vector<std::uint8_t>;

// Builds a record of the given size. The bytes start at zero, so whatever riempi doesn't write
// reads as zero or as an empty text.
platform::Bytes Record(std::size_t dimensione, const std::function<void(ByteVec&)>& riempi) {
    ByteVec b(dimensione);
    riempi(b);
    return platform::Bytes(b);
}

// Dereferences the lookup without a check, so it is only for codes 100 to 108. The codes with no
// archive are tested on Trova directly.
const ArchivioMateriali& A(int codice) {
    return *ArchiviMateriali::Trova(codice);
}

} // namespace

// Pins the identity of each archive and the place of its price and time. The codes just outside
// the range, 99 and 109, must give a null pointer.
TEST(ArchiviMaterialiTest, ArchivesByCode) {
    EXPECT_EQ(ArchiviMateriali::Trova(99), nullptr);
    EXPECT_EQ(ArchiviMateriali::Trova(109), nullptr);
    struct Caso {
        int codice;
        const char* suggerimento;
        const char* lettere;
        bool corpi;
        int tipo;
        std::size_t dimensione;
    };
    // Tipo counts within its group and not over all archives: 0 to 2 for the emitters 100 to 102,
    // then again from 0 to 5 for 103 to 108. It therefore identifies an archive only together with
    // Corpi.
    const Caso casi[] = {{100, "elementi", "E", true, 0, 216},
                         {101, "piastre", "P", true, 1, 216},
                         {102, "ventilconvettori", "V", true, 2, 216},
                         {103, "tubi", "TU", false, 0, 192},
                         {104, "isolamenti", "IS", false, 1, 192},
                         {105, "caldaie", "CA", false, 2, 192},
                         {106, "pompe", "PO", false, 3, 192},
                         {107, "opere", "OP", false, 4, 192},
                         {108, "vari", "VA", false, 5, 192}};
    for (const Caso& c : casi) {
        const ArchivioMateriali& a = A(c.codice);
        EXPECT_EQ(a.Codice, c.codice);
        EXPECT_STREQ(a.Suggerimento, c.suggerimento);
        EXPECT_STREQ(a.Lettere, c.lettere);
        EXPECT_EQ(a.Corpi, c.corpi);
        EXPECT_EQ(a.Tipo, c.tipo);
        EXPECT_EQ(a.Dimensione, c.dimensione);
        // Price and time: 144 and 136 for emitters, 136 and 128 for other materials.
        EXPECT_EQ(a.Prezzo.Offset, c.corpi ? 144u : 136u) << c.codice;
        EXPECT_EQ(a.Tempo.Offset, c.corpi ? 136u : 128u) << c.codice;
        EXPECT_STREQ(a.Prezzo.Didascalia, " Prezzo (€uro)");
        EXPECT_STREQ(a.Tempo.Didascalia, " Tempi di montaggio (ore)");
    }
}

// Two code forms are compared. CodiceRecord pads the number to three digits in the archives tried
// here, pipes included, while CodiceRiporto pads pipes and insulation to two.
TEST(ArchiviMaterialiTest, CodesAndTakeOverNumbers) {
    EXPECT_EQ(ArchiviMateriali::CodiceRecord(A(100), 5), "E005");
    EXPECT_EQ(ArchiviMateriali::CodiceRecord(A(103), 12), "TU012");
    EXPECT_EQ(ArchiviMateriali::CodiceRecord(A(106), 999), "PO999");
    // A take-over gives the code the table shows: the page, the reports and the bill then
    // name the item as the archive does. Pipes and insulation keep the bill builder's form.
    struct Caso {
        int archivio;
        std::int64_t numero;
        const char* codice;
    };
    // Padding is a minimum width and cuts nothing: pipe 5 gives TU05, but pipe 123 keeps its three
    // digits as TU123. Pipe 12 would be TU012 in its own table and TU12 in the bill.
    const Caso casi[] = {
        {100, 1, "E001"},    {101, 9, "P009"},   {102, 123, "V123"}, {105, 2, "CA002"},
        {106, 7, "PO007"},   {107, 99, "OP099"}, {108, 5, "VA005"},  {103, 5, "TU05"},
        {103, 123, "TU123"}, {104, 24, "IS24"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ArchiviMateriali::CodiceRiporto(A(c.archivio), c.numero), c.codice)
            << c.archivio << " " << c.numero;
}

// Each archive gets a record with just the fields its two value columns read, so the cell text
// proves both the offset and the number of decimals.
TEST(ArchiviMaterialiTest, TableHeadingsAndCellsByArchive) {
    struct Caso {
        int codice;
        // The two heading rows of a column: the quantity above, its unit below, empty where there
        // is none.
        std::array<const char*, 2> t2, t3;
        platform::Bytes record;
        const char* c2;
        const char* c3;
    };
    const Caso casi[] = {
        {100,
         {"Potenza", "W"},
         {"n", ""},
         Record(216,
                [](ByteVec& b) {
                    PutF64(b, 168, 1000.0);
                    PutF64(b, 176, 1.3);
                }),
         "1000",
         "1.30"},
        {101,
         {"Potenza", "W"},
         {"n", ""},
         Record(216,
                [](ByteVec& b) {
                    // Output is shown in whole watts, so 812.4 becomes 812, while the exponent
                    // beside it always has two decimals.
                    PutF64(b, 168, 812.4);
                    PutF64(b, 176, 1.33);
                }),
         "812",
         "1.33"},
        {102,
         {"Pot. risc.", "W"},
         {"Pot. frig.", "W"},
         Record(216,
                [](ByteVec& b) {
                    PutF64(b, 168, 1500.0);
                    // The second column of the fan coils reads offset 200, where the other two
                    // emitter archives read their exponent at 176.
                    PutF64(b, 200, 900.0);
                }),
         "1500",
         "900"},
        {103,
         {"materiale", ""},
         {"di", "mm"},
         Record(192,
                [](ByteVec& b) {
                    // The material is a one-byte code that the column turns into a name: 1 gives
                    // ACCIAIO. A code with no name gives an empty cell, as the 7 in the insulation
                    // record below shows.
                    PutU8(b, 145, 1);
                    PutF64(b, 152, 16.26);
                }),
         "ACCIAIO",
         "16.3"},
        {104,
         {"materiale", ""},
         {"de", "mm"},
         Record(192,
                [](ByteVec& b) {
                    PutU8(b, 145, 7); // no material
                    PutF64(b, 152, 22.0);
                }),
         "",
         "22.0"},
        {105,
         {"Potenza", "W"},
         {"acqua", "l"},
         Record(192,
                [](ByteVec& b) {
                    // In boilers the first value column reads the later offset: power is at 160
                    // and water content at 152. The pump record below has its columns in offset
                    // order.
                    PutF64(b, 160, 24000.0);
                    PutF64(b, 152, 3.0);
                }),
         "24000",
         "3"},
        {106,
         {"Portata", "m³/h"},
         {"Prevalenza", "m c.a."},
         Record(192,
                [](ByteVec& b) {
                    PutF64(b, 152, 2.5);
                    PutF64(b, 160, 6.0);
                }),
         "2.5",
         "6.00"},
        {107, {"", ""}, {"", ""}, platform::Bytes(192), "", ""},
        {108, {"", ""}, {"", ""}, platform::Bytes(192), "", ""},
    };
    // Both columns go through TestoColonna with the descriptor's own field, so headings, offsets
    // and formats are checked on the same archive.
    for (const Caso& c : casi) {
        const ArchivioMateriali& a = A(c.codice);
        for (std::size_t r = 0; r < 2; ++r) {
            EXPECT_STREQ(a.TitoloColonna2[r], c.t2[r]) << c.codice;
            EXPECT_STREQ(a.TitoloColonna3[r], c.t3[r]) << c.codice;
        }
        EXPECT_EQ(ArchiviMateriali::TestoColonna(a.Colonna2, c.record), c.c2) << c.codice;
        EXPECT_EQ(ArchiviMateriali::TestoColonna(a.Colonna3, c.record), c.c3) << c.codice;
        // Works and various materials have no value columns.
        EXPECT_EQ(a.Colonna2.Tipo == TipoCampoArchivio::Nessuno, c.codice >= 107);
    }
}

// Compares the six fields of the page with a table of captions, types and offsets. The position
// counts as well: an unused slot in the middle, as the third one of the fan coils, must stay in
// its place and not be closed up.
TEST(ArchiviMaterialiTest, PageFieldsByArchive) {
    using T = TipoCampoArchivio;
    struct Campo {
        const char* didascalia;
        T tipo;
        std::size_t offset;
    };
    struct Caso {
        int codice;
        std::array<Campo, 6> campi;
    };
    // Marks an unused slot. Only its type is compared, so its empty caption and zero offset demand
    // nothing of the descriptor.
    const Campo nessuno{"", T::Nessuno, 0};
    // The same offset can mean different things: 168 is the nominal output, a real, in the
    // emitters, but a 16-bit integer in boilers and pumps. The type must therefore change together
    // with the offset.
    const Caso casi[] = {
        {100,
         {{{" Potenza termica nominale (W)", T::Reale, 168},
           {" Esponente n", T::Reale, 176},
           {" Spessore mozzo (mm)", T::Intero16, 194},
           {" Lunghezza equivalente (m)", T::Reale, 184},
           {" Contenuto acqua (l)", T::Reale, 128},
           {" Sigla disegno", T::Testo, 152}}}},
        {101,
         {{{" Potenza termica nominale (W)", T::Reale, 168},
           {" Esponente n", T::Reale, 176},
           {" Lunghezza corpo scaldante (mm)", T::Intero16, 194},
           {" Lunghezza equivalente (m)", T::Reale, 184},
           {" Contenuto acqua (l)", T::Reale, 128},
           {" Sigla disegno", T::Testo, 152}}}},
        {102,
         {{{" Potenza termica nominale (W)", T::Reale, 168},
           {" Potenza frigorifera nominale (W)", T::Reale, 200},
           nessuno,
           {" kv della batteria [F3 Calcola]", T::Reale, 208},
           {" Contenuto acqua (l)", T::Reale, 128},
           {" Sigla disegno", T::Testo, 152}}}},
        {103,
         {{{" Materiale del tubo [A,R,P,M]", T::Materiale, 145},
           {" Diametro interno (mm)", T::Reale, 152},
           {" Designazione commerciale", T::Testo, 160},
           {" Massa (kg)", T::Reale, 184},
           nessuno,
           nessuno}}},
        {104,
         {{{" Materiale del tubo [A,R,P,M]", T::Materiale, 145},
           {" Diametro esterno del tubo (mm)", T::Reale, 152},
           {" Spessore/conducibilità isolante", T::Testo, 160},
           nessuno,
           nessuno,
           nessuno}}},
        {105,
         {{{" Potenza nominale (W)", T::Reale, 160},
           {" Contenuto acqua (l)", T::Reale, 152},
           {" Produzione A.C.S. (l/min)", T::Intero16, 168},
           {" Lunghezza equivalente (m)", T::Reale, 176},
           nessuno,
           nessuno}}},
        {106,
         {{{" Portata m³/h", T::Reale, 152},
           {" Prevalenza (m c.a.)", T::Reale, 160},
           {" Alimentazione (V)", T::Intero16, 168},
           {" Potenza assorbita (kW)", T::Reale, 176},
           nessuno,
           nessuno}}},
        {107, {{nessuno, nessuno, nessuno, nessuno, nessuno, nessuno}}},
        {108, {{nessuno, nessuno, nessuno, nessuno, nessuno, nessuno}}},
    };
    for (const Caso& c : casi)
        for (std::size_t i = 0; i < 6; ++i) {
            const CampoArchivio& f = A(c.codice).Campi[i];
            EXPECT_EQ(f.Tipo, c.campi[i].tipo) << c.codice << " pan" << i + 1;
            if (f.Tipo == T::Nessuno) continue;
            EXPECT_STREQ(f.Didascalia, c.campi[i].didascalia) << c.codice << " pan" << i + 1;
            EXPECT_EQ(f.Offset, c.campi[i].offset) << c.codice << " pan" << i + 1;
        }
    // Hot water is kept as an integer in tenths, so the page needs both the factor 10 and a mask
    // with one decimal.
    EXPECT_EQ(A(105).Campi[2].Scala, 10);
    EXPECT_STREQ(A(105).Campi[2].Maschera, "######.#");
}

// ScriviCampo returns an error text when it refuses a value and an empty optional when it has
// written it. A refused value must leave the record as it was.
TEST(ArchiviMaterialiTest, FieldsAreWrittenOnlyWhenTheirValueFits) {
    const CampoArchivio& spessore = A(100).Campi[2];
    const CampoArchivio& acs = A(105).Campi[2];
    const CampoArchivio& potenza = A(105).Campi[0];
    struct Caso {
        const CampoArchivio* campo;
        const char* testo;
        bool accettato;
        // Compared only for accepted texts; in the refused rows the 0 is a filler.
        std::uint64_t memorizzato; // the field's bytes, little-endian
    };
    // The limits are those of an unsigned 16-bit integer after scaling: 6553.5 becomes 65535 and
    // fits, 6553.6 becomes 65536 and doesn't, and -0.1 becomes -1. An empty text is accepted and
    // stores 0, and the decimal sign may be a comma or a point.
    const Caso casi[] = {
        {&spessore, "80", true, 80},
        {&spessore, "65535", true, 65535},
        {&spessore, "65536", false, 0},
        {&spessore, "-1", false, 0},
        {&spessore, "", true, 0},
        {&spessore, "abc", false, 0},
        // The boiler's hot water is stored x 10.
        {&acs, "12,3", true, 123},
        {&acs, "6553.5", true, 65535},
        {&acs, "6553.6", false, 0},
        {&acs, "-0.1", false, 0},
    };
    for (const Caso& c : casi) {
        // The filler is not zero, so that an empty text has to really write its 0 and a refused
        // value that still touched the record would be seen.
        ByteVec b(216, 0xEE);
        platform::Bytes rec(b);
        const auto errore = ArchiviMateriali::ScriviCampo(*c.campo, c.testo, rec);
        EXPECT_EQ(!errore.has_value(), c.accettato) << c.testo;
        if (c.accettato)
            EXPECT_EQ(rec.U16(c.campo->Offset), c.memorizzato) << c.testo;
        else
            EXPECT_EQ(rec, platform::Bytes(b)) << c.testo;
    }
    platform::Bytes rec(192);
    // A false result means no error here. Reals take the decimal comma too.
    EXPECT_FALSE(ArchiviMateriali::ScriviCampo(potenza, "24000,5", rec));
    EXPECT_DOUBLE_EQ(rec.F64(160), 24000.5);
    // 7000 would be stored as 70000. The message gives the range in the units the user types,
    // 65535 / 10 = 6553.5, and the caption without its leading space.
    const auto errore = ArchiviMateriali::ScriviCampo(acs, "7000", rec);
    ASSERT_TRUE(errore);
    EXPECT_EQ(*errore,
              "Il campo \"Produzione A.C.S. (l/min)\" deve essere compreso tra 0 e 6553.5.");
    // The way back divides by the same factor: a stored 125 is shown as 12.5.
    EXPECT_EQ(ArchiviMateriali::TestoCampo(acs,
                                           [] {
                                               platform::Bytes r(192);
                                               r.SetU16(168, 125);
                                               return r;
                                           }()),
              "12.5");
}

// Byte 0 holds the length, so a full description takes 121 bytes and ends before offset 128, the
// lowest one used by the other fields. Without the cut, 130 characters would run over them.
TEST(ArchiviMaterialiTest, DescriptionIsCutTo120Characters) {
    platform::Bytes rec(216);
    ArchiviMateriali::ScriviDescrizione(std::string(130, 'x'), rec);
    EXPECT_EQ(ArchiviMateriali::Descrizione(rec), std::string(120, 'x'));
    EXPECT_EQ(rec.U8(0), 120);
}

// The factor 1.2 is 60 / 50: the nominal output refers to 50 K and is raised to 60 K with the
// exponent n. Blanks are trimmed because only the digits matter here, not the width of the mask.
TEST(ArchiviMaterialiTest, OutputAt60K) {
    // 1000 x 1.2^1.3 = 1267.47
    EXPECT_EQ(TrimSpazi(FormattaNumero("####.#", ArchiviMateriali::Qn60(1000.0, 1.3))), "1267.5");
}

// A take-over starts from the row already in the bill. Code, unit, quantity, description, price,
// time and kind are replaced, while the percentage stays.
TEST(ArchiviMaterialiTest, TakeOverIntoABillRow) {
    // Each value differs from what the take-over should give, so a field left untouched is
    // noticed: quantity 40 must become 1, and 12.5 must survive.
    RecRigaDistinta prima;
    prima.Codice = "VECCHIO";
    prima.Percentuale = 12.5;
    prima.Quantita = 40;
    prima.Tipo = 0;

    // Sectional radiator 5: code E005, unit NE, kind 10, the archive's description.
    const platform::Bytes radiatore = Record(216, [](ByteVec& b) {
        PutStr(b, 0, "Radiatore in ghisa");
        PutF64(b, 136, 0.4);
        PutF64(b, 144, 21.5);
    });
    // For an emitter the description comes from the record, so the text passed by the caller must
    // not appear in the row.
    RecRigaDistinta r = ArchiviMateriali::RigaRiporto(A(100), 5, radiatore, "ignorata", prima);
    EXPECT_EQ(r.Codice, "E005");
    EXPECT_EQ(r.Unita, "NE");
    EXPECT_EQ(r.Quantita, 1);
    EXPECT_EQ(r.Descrizione, "Radiatore in ghisa");
    EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 21.5);
    EXPECT_DOUBLE_EQ(r.TempoUnitario, 0.4);
    EXPECT_EQ(r.Tipo, TipoRigaDistinta::CorpoScaldante);
    EXPECT_DOUBLE_EQ(r.Percentuale, 12.5);

    // Pipe 12: code TU12, unit m., kind 20, the bill text given by the caller.
    const platform::Bytes tubo = Record(192, [](ByteVec& b) {
        // Offset 136 is the price here but the time in the radiator's record above. Reading with
        // the wrong archive's descriptor would swap them without any error.
        PutF64(b, 128, 0.2);
        PutF64(b, 136, 4.1);
    });
    // The previous row is again prima and not the r just made, so nothing carries over from the
    // radiator. The record has no description, and the caller's text is used.
    r = ArchiviMateriali::RigaRiporto(A(103), 12, tubo, "Tubo di rame Rame 12x1", prima);
    EXPECT_EQ(r.Codice, "TU12");
    EXPECT_EQ(r.Unita, "m.");
    EXPECT_EQ(r.Descrizione, "Tubo di rame Rame 12x1");
    EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 4.1);
    EXPECT_DOUBLE_EQ(r.TempoUnitario, 0.2);
    EXPECT_EQ(r.Tipo, TipoRigaDistinta::Archivio);

    // Pump 123 and a panel radiator: unit N.
    r = ArchiviMateriali::RigaRiporto(A(106), 123, tubo, "Pompa", prima);
    EXPECT_EQ(r.Codice, "PO123");
    EXPECT_EQ(r.Unita, "N.");
    r = ArchiviMateriali::RigaRiporto(A(101), 3, radiatore, "", prima);
    EXPECT_EQ(r.Codice, "P003");
    EXPECT_EQ(r.Unita, "N.");
}
