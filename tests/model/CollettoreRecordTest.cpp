// Byte layouts of the manifold records: fields read from hand-made images at their offsets,
// every field written at its offset and width only, and every other byte kept.
#include "model/CollettoreRecord.h"
#include "model/ColAnelloRecord.h"

#include "AlberoLavoro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Dati = std::vector<std::uint8_t>;

// An image whose every byte carries a mark, so that a byte written by mistake shows. The
// length bytes of the records' texts are 0, as a text field of a sound record holds a length
// within its capacity.
Dati Marcata(std::size_t n) {
    Dati b(n);
    // Marks run from 0x51 to 0x75 and repeat after 37 bytes. None is zero, so a gap cleared by
    // mistake shows up, and so does a field copied from a nearby offset.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(0x51 + i % 37);
    // These are the text offsets of all the record types together. A record may have no text at
    // one of them: in the standard header 162 falls inside Tavola. A 0 there does no harm, since
    // the image only has to come back unchanged. Offsets beyond a shorter record are skipped.
    for (std::size_t off : {10, 13, 15, 38, 88, 124, 152, 162})
        if (off < n) b[off] = 0;
    return b;
}

// One field: how to change it in the struct and how the image must change.
template <typename R> struct Campo {
    // Printed when a comparison fails, since all the fields of a record go through the same loop.
    const char* nome;
    // Changes the field through the struct, as the program would.
    std::function<void(R&)> imposta;
    // Makes the same change in the raw image, with the offset and width written out by hand. That
    // keeps the expected bytes independent of the code under test.
    std::function<void(Dati&)> atteso;
};

// Each field written alone over a marked image changes exactly its own bytes.
template <typename R> void VerificaScritture(const std::vector<Campo<R>>& campi) {
    // One image serves the whole table; the loop works on copies of it.
    const Dati marcata = Marcata(R::Size);
    for (const Campo<R>& c : campi) {
        // Decoded afresh for each field, so that a change made for one row cannot hide or cause a
        // difference in the next.
        R r = R::FromBytes(platform::Bytes(marcata));
        // Loading and saving without a change is checked first. If this holds and the next
        // comparison fails, the fault lies in the changed field.
        EXPECT_EQ(r.ToBytes().vector(), marcata) << c.nome << ": a load and a save change nothing";
        c.imposta(r);
        Dati atteso = marcata;
        c.atteso(atteso);
        // Equality over the full record catches a field written at the wrong place, one written
        // too wide and a neighbour that was touched.
        EXPECT_EQ(r.ToBytes().vector(), atteso) << c.nome;
    }
}

} // namespace

// Values differ from field to field, so two fields read from each other's offsets would be
// noticed.
TEST(CollettoreRecord, HeaderFieldsAreReadFromTheirOffsets) {
    Dati b = Marcata(DatiCollettore::Size);
    PutU8(b, 0, 2);
    PutU8(b, 5, 9);
    // Stored in two bytes as 0xFB50 and expected back as -1200, so the field has to be read as
    // signed.
    PutU16(b, 6, static_cast<std::uint16_t>(-1200));
    PutU16(b, 8, 17);
    PutStr(b, 10, "Z1");
    PutStr(b, 15, "Bagno e cucina");
    PutU8(b, 66, 'E');
    PutU8(b, 67, 'O');
    PutF64(b, 72, 1500.0);
    PutF64(b, 80, 620.5);
    PutF64(b, 88, 7200.0);
    PutU8(b, 100, 4);
    PutU16(b, 102, 3);
    PutU16(b, 104, 2);
    PutF64(b, 112, 6.5);
    PutU8(b, 120, 'A');
    PutU8(b, 121, 91);
    PutF64(b, 128, 2.5);
    PutF64(b, 136, 20.0);
    PutF64(b, 144, 1234.0);
    PutStr(b, 152, "2.5");
    PutI32(b, 160, 3);
    PutI32(b, 164, 40);
    PutI32(b, 168, 44);
    // Two tables of 28 numbers lie end to end: 208 + 28 * 4 = 320, where the second starts, and
    // 320 + 112 = 432, where the next field starts. First and last entries are checked below,
    // which pins both ends of each table.
    for (int i = 0; i < 28; ++i) {
        PutI32(b, 208 + 4 * i, 100 + i);
        PutI32(b, 320 + 4 * i, 200 + i);
    }
    PutI32(b, 432, 4);
    // Two bytes wide; bytes 438 and 439 belong to no field read here and must keep their marks.
    PutU16(b, 436, 7);
    PutF64(b, 440, 1.5);
    PutF64(b, 448, -2.5);

    const DatiCollettore d = DatiCollettore::FromBytes(platform::Bytes(b));
    EXPECT_EQ(d.FlagNodo, 2);
    EXPECT_EQ(d.Flag, 9);
    EXPECT_EQ(d.CodiceErrore, -1200);
    EXPECT_EQ(d.NumeroCollettore, 17);
    EXPECT_EQ(d.Codice, "Z1");
    EXPECT_EQ(d.Descrizione, "Bagno e cucina");
    EXPECT_EQ(d.TipoCollettore, 'E');
    EXPECT_EQ(d.VersoAlimentazione, 'O');
    EXPECT_EQ(d.Dpi, 1500.0);
    EXPECT_EQ(d.Portata, 620.5);
    EXPECT_EQ(d.Potenza, 7200.0);
    EXPECT_EQ(d.NumeroDerivazioni, 4);
    EXPECT_EQ(d.NumeroNodo, 3);
    EXPECT_EQ(d.NumeroImpianto, 2);
    EXPECT_EQ(d.LeqNodo, 6.5);
    EXPECT_EQ(d.MaterialeNodo, 'A');
    EXPECT_EQ(d.ValvolaNodo, 91);
    EXPECT_EQ(d.KvAggiuntivo, 2.5);
    EXPECT_EQ(d.DiametroNodo, 20.0);
    EXPECT_EQ(d.PerditaNodo, 1234.0);
    EXPECT_EQ(d.TaraturaZona, "2.5");
    EXPECT_EQ(d.Tavola, 3);
    EXPECT_EQ(d.PrimoBlocco, 40);
    EXPECT_EQ(d.UltimoBlocco, 44);
    EXPECT_EQ(d.CollegamentiDisegno[0], 100);
    EXPECT_EQ(d.CollegamentiDisegno[27], 127);
    EXPECT_EQ(d.CollegamentiCircuiti[0], 200);
    EXPECT_EQ(d.CollegamentiCircuiti[27], 227);
    EXPECT_EQ(d.DerivazioniDisegnate, 4);
    EXPECT_EQ(d.ValoreMemorizzato, 7);
    EXPECT_EQ(d.ScostamentoPernoX, 1.5);
    EXPECT_EQ(d.ScostamentoPernoY, -2.5);
    // Writing the decoded record gives back the image, including the bytes that no field claims,
    // such as 1 to 4 and 68 to 71.
    EXPECT_EQ(d.ToBytes().vector(), b);
    // A buffer of the wrong length is refused before any field is read from it.
    EXPECT_THROW(DatiCollettore::FromBytes(platform::Bytes(535)), std::invalid_argument);
}

TEST(CollettoreRecord, HeaderFieldsAreWrittenAtTheirOffsetsOnly) {
    using R = DatiCollettore;
    // One row for each header field. Codice shows the cut of a long text: "ABCDE" is stored as
    // "ABCD", because the length byte at 10 and four characters end at 14, just before
    // Descrizione. Negative numbers are expected in two's complement, so -2 in two bytes is
    // 0xFFFE. In the tables one entry is enough to fix the step: entry 27 of CollegamentiDisegno
    // lies at 208 + 27 * 4 = 316, the last place before CollegamentiCircuiti.
    VerificaScritture<R>({
        {"FlagNodo", [](R& r) { r.FlagNodo = 2; }, [](Dati& b) { PutU8(b, 0, 2); }},
        {"Flag", [](R& r) { r.Flag = 8; }, [](Dati& b) { PutU8(b, 5, 8); }},
        {"CodiceErrore", [](R& r) { r.CodiceErrore = -2; }, [](Dati& b) { PutU16(b, 6, 0xFFFE); }},
        {"NumeroCollettore", [](R& r) { r.NumeroCollettore = 300; },
         [](Dati& b) { PutU16(b, 8, 300); }},
        {"Codice", [](R& r) { r.Codice = "ABCDE"; }, [](Dati& b) { PutStr(b, 10, "ABCD"); }},
        {"Descrizione", [](R& r) { r.Descrizione = "Sala"; },
         [](Dati& b) { PutStr(b, 15, "Sala"); }},
        {"TipoCollettore", [](R& r) { r.TipoCollettore = 'I'; },
         [](Dati& b) { PutU8(b, 66, 'I'); }},
        {"VersoAlimentazione", [](R& r) { r.VersoAlimentazione = 'B'; },
         [](Dati& b) { PutU8(b, 67, 'B'); }},
        {"Dpi", [](R& r) { r.Dpi = 900.0; }, [](Dati& b) { PutF64(b, 72, 900.0); }},
        {"Portata", [](R& r) { r.Portata = 81.0; }, [](Dati& b) { PutF64(b, 80, 81.0); }},
        {"Potenza", [](R& r) { r.Potenza = 82.0; }, [](Dati& b) { PutF64(b, 88, 82.0); }},
        {"NumeroDerivazioni", [](R& r) { r.NumeroDerivazioni = 11; },
         [](Dati& b) { PutU8(b, 100, 11); }},
        {"NumeroNodo", [](R& r) { r.NumeroNodo = -1; }, [](Dati& b) { PutU16(b, 102, 0xFFFF); }},
        {"NumeroImpianto", [](R& r) { r.NumeroImpianto = 5; }, [](Dati& b) { PutU16(b, 104, 5); }},
        {"LeqNodo", [](R& r) { r.LeqNodo = 3.0; }, [](Dati& b) { PutF64(b, 112, 3.0); }},
        {"MaterialeNodo", [](R& r) { r.MaterialeNodo = 'M'; }, [](Dati& b) { PutU8(b, 120, 'M'); }},
        {"ValvolaNodo", [](R& r) { r.ValvolaNodo = 60; }, [](Dati& b) { PutU8(b, 121, 60); }},
        {"KvAggiuntivo", [](R& r) { r.KvAggiuntivo = 4.0; }, [](Dati& b) { PutF64(b, 128, 4.0); }},
        {"DiametroNodo", [](R& r) { r.DiametroNodo = 26.0; },
         [](Dati& b) { PutF64(b, 136, 26.0); }},
        {"PerditaNodo", [](R& r) { r.PerditaNodo = 77.0; }, [](Dati& b) { PutF64(b, 144, 77.0); }},
        {"TaraturaZona", [](R& r) { r.TaraturaZona = "1"; }, [](Dati& b) { PutStr(b, 152, "1"); }},
        {"Tavola", [](R& r) { r.Tavola = 9; }, [](Dati& b) { PutI32(b, 160, 9); }},
        {"PrimoBlocco", [](R& r) { r.PrimoBlocco = -1; }, [](Dati& b) { PutI32(b, 164, -1); }},
        {"UltimoBlocco", [](R& r) { r.UltimoBlocco = 12; }, [](Dati& b) { PutI32(b, 168, 12); }},
        {"CollegamentiDisegno", [](R& r) { r.CollegamentiDisegno[27] = 5; },
         [](Dati& b) { PutI32(b, 316, 5); }},
        {"CollegamentiCircuiti", [](R& r) { r.CollegamentiCircuiti[0] = 6; },
         [](Dati& b) { PutI32(b, 320, 6); }},
        {"DerivazioniDisegnate", [](R& r) { r.DerivazioniDisegnate = -1; },
         [](Dati& b) { PutI32(b, 432, -1); }},
        {"ValoreMemorizzato", [](R& r) { r.ValoreMemorizzato = 3; },
         [](Dati& b) { PutU16(b, 436, 3); }},
        {"ScostamentoPernoX", [](R& r) { r.ScostamentoPernoX = 0.5; },
         [](Dati& b) { PutF64(b, 440, 0.5); }},
        {"ScostamentoPernoY", [](R& r) { r.ScostamentoPernoY = 0.25; },
         [](Dati& b) { PutF64(b, 448, 0.25); }},
    });
}

// The same two checks for a branch of a standard manifold: first all fields read from one image,
// then each field written alone.
TEST(CollettoreRecord, BranchFieldsAreReadAndWrittenAtTheirOffsets) {
    Dati b = Marcata(DerivazioneCollettore::Size);
    PutU8(b, 0, 7);
    // Two bytes wide here, while a ring keeps its error code in a single byte.
    PutU16(b, 2, 253);
    PutStr(b, 10, "3a");
    PutStr(b, 13, "Camera");
    PutF64(b, 64, 20.0);
    PutF64(b, 72, 800.0);
    PutF64(b, 80, 12.0);
    PutStr(b, 88, "P002");
    PutU8(b, 93, 4);
    PutF64(b, 96, 45.0);
    PutU16(b, 104, 12);
    PutF64(b, 112, 950.0);
    // A one-byte field followed by an unused byte at 121, so that the two-byte length after it
    // starts at an even offset.
    PutU8(b, 120, 8);
    PutU16(b, 122, 640);
    // The spaces are part of the value and must not be trimmed. The length byte and three
    // characters fill 124 to 127, right up to PerditaTubo's neighbour at 128.
    PutStr(b, 124, " 4 ");
    PutF64(b, 128, 15.5);
    PutF64(b, 136, 300.0);
    PutF64(b, 144, 700.0);
    PutF64(b, 152, 400.0);
    PutF64(b, 160, 120.0);
    PutF64(b, 168, 1.3);
    PutF64(b, 176, 1.5);
    // Bytes 184 to 231, between LeqCorpo and this field, are not decoded into any field checked
    // here. The round trip below requires them to come back as they were.
    PutU8(b, 232, 1);
    PutU16(b, 234, 80);
    PutF64(b, 240, 1800.0);
    PutF64(b, 248, 2.2);
    const DerivazioneCollettore d = DerivazioneCollettore::FromBytes(platform::Bytes(b));
    EXPECT_EQ(d.Flag, 7);
    EXPECT_EQ(d.CodiceErrore, 253);
    EXPECT_EQ(d.Etichetta, "3a");
    EXPECT_EQ(d.Descrizione, "Camera");
    EXPECT_EQ(d.TemperaturaAmbiente, 20.0);
    EXPECT_EQ(d.Potenza, 800.0);
    EXPECT_EQ(d.Lunghezza, 12.0);
    EXPECT_EQ(d.CodiceCorpo, "P002");
    EXPECT_EQ(d.Valvola, 4);
    EXPECT_EQ(d.Portata, 45.0);
    EXPECT_EQ(d.Diametro, 12);
    EXPECT_EQ(d.PotenzaNominale, 950.0);
    EXPECT_EQ(d.Elementi, 8);
    EXPECT_EQ(d.LunghezzaCorpo, 640);
    EXPECT_EQ(d.Taratura, " 4 ");
    EXPECT_EQ(d.SaltoTermicoEffettivo, 15.5);
    EXPECT_EQ(d.PerditaTubo, 300.0);
    EXPECT_EQ(d.PerditaTotale, 700.0);
    EXPECT_EQ(d.PerditaValvola, 400.0);
    EXPECT_EQ(d.QnCorpo, 120.0);
    EXPECT_EQ(d.EsponenteCorpo, 1.3);
    EXPECT_EQ(d.LeqCorpo, 1.5);
    EXPECT_EQ(d.TipoCorpo, 1);
    EXPECT_EQ(d.SpessoreElemento, 80);
    EXPECT_EQ(d.PotenzaFrigorifera, 1800.0);
    EXPECT_EQ(d.KvCorpo, 2.2);
    // Covers the gaps as well as the fields, as the image was marked before the values were put
    // in.
    EXPECT_EQ(d.ToBytes().vector(), b);

    using R = DerivazioneCollettore;
    // Etichetta holds two characters: "12b" is cut to "12", since a third would fall on the length
    // byte of Descrizione at 13. For numbers the value matters little, as long as it differs from
    // what the marks decode to.
    VerificaScritture<R>({
        {"Flag", [](R& r) { r.Flag = 2; }, [](Dati& x) { PutU8(x, 0, 2); }},
        {"CodiceErrore", [](R& r) { r.CodiceErrore = 310; }, [](Dati& x) { PutU16(x, 2, 310); }},
        {"Etichetta", [](R& r) { r.Etichetta = "12b"; }, [](Dati& x) { PutStr(x, 10, "12"); }},
        {"Descrizione", [](R& r) { r.Descrizione = "Bagno"; },
         [](Dati& x) { PutStr(x, 13, "Bagno"); }},
        {"TemperaturaAmbiente", [](R& r) { r.TemperaturaAmbiente = 24.0; },
         [](Dati& x) { PutF64(x, 64, 24.0); }},
        {"Potenza", [](R& r) { r.Potenza = 1.0; }, [](Dati& x) { PutF64(x, 72, 1.0); }},
        {"Lunghezza", [](R& r) { r.Lunghezza = 2.0; }, [](Dati& x) { PutF64(x, 80, 2.0); }},
        {"CodiceCorpo", [](R& r) { r.CodiceCorpo = "V001"; },
         [](Dati& x) { PutStr(x, 88, "V001"); }},
        {"Valvola", [](R& r) { r.Valvola = 9; }, [](Dati& x) { PutU8(x, 93, 9); }},
        {"Portata", [](R& r) { r.Portata = 3.0; }, [](Dati& x) { PutF64(x, 96, 3.0); }},
        {"Diametro", [](R& r) { r.Diametro = 16; }, [](Dati& x) { PutU16(x, 104, 16); }},
        {"PotenzaNominale", [](R& r) { r.PotenzaNominale = 4.0; },
         [](Dati& x) { PutF64(x, 112, 4.0); }},
        {"Elementi", [](R& r) { r.Elementi = 40; }, [](Dati& x) { PutU8(x, 120, 40); }},
        {"LunghezzaCorpo", [](R& r) { r.LunghezzaCorpo = 1000; },
         [](Dati& x) { PutU16(x, 122, 1000); }},
        {"Taratura", [](R& r) { r.Taratura = "T"; }, [](Dati& x) { PutStr(x, 124, "T"); }},
        {"SaltoTermicoEffettivo", [](R& r) { r.SaltoTermicoEffettivo = 5.0; },
         [](Dati& x) { PutF64(x, 128, 5.0); }},
        {"PerditaTubo", [](R& r) { r.PerditaTubo = 6.0; }, [](Dati& x) { PutF64(x, 136, 6.0); }},
        {"PerditaTotale", [](R& r) { r.PerditaTotale = 7.0; },
         [](Dati& x) { PutF64(x, 144, 7.0); }},
        {"PerditaValvola", [](R& r) { r.PerditaValvola = 8.0; },
         [](Dati& x) { PutF64(x, 152, 8.0); }},
        {"QnCorpo", [](R& r) { r.QnCorpo = 9.0; }, [](Dati& x) { PutF64(x, 160, 9.0); }},
        {"EsponenteCorpo", [](R& r) { r.EsponenteCorpo = 10.0; },
         [](Dati& x) { PutF64(x, 168, 10.0); }},
        {"LeqCorpo", [](R& r) { r.LeqCorpo = 11.0; }, [](Dati& x) { PutF64(x, 176, 11.0); }},
        {"TipoCorpo", [](R& r) { r.TipoCorpo = 2; }, [](Dati& x) { PutU8(x, 232, 2); }},
        {"SpessoreElemento", [](R& r) { r.SpessoreElemento = 95; },
         [](Dati& x) { PutU16(x, 234, 95); }},
        {"PotenzaFrigorifera", [](R& r) { r.PotenzaFrigorifera = 12.0; },
         [](Dati& x) { PutF64(x, 240, 12.0); }},
        {"KvCorpo", [](R& r) { r.KvCorpo = 13.0; }, [](Dati& x) { PutF64(x, 248, 13.0); }},
    });
}

TEST(ColAnelloRecord, RingHeaderSharesTheStandardHeaderLayout) {
    // The same hand-made first 160 bytes decode to the same fields in both headers.
    Dati b = Marcata(DatiColAnello::Size);
    PutU8(b, 5, 8);
    PutU16(b, 8, 4);
    PutStr(b, 15, "Piano terra");
    PutU8(b, 66, 'D');
    PutF64(b, 72, 2000.0);
    // The same byte has two meanings: the number of rings in a ring manifold and the number of
    // branches in a standard one.
    PutU8(b, 100, 3);
    PutU16(b, 102, 2);
    PutF64(b, 144, 2500.0);
    PutStr(b, 152, "   ");
    const DatiColAnello a = DatiColAnello::FromBytes(platform::Bytes(b));
    // The standard record is longer, so the shared 160 bytes are laid over the start of a marked
    // image of its full size.
    Dati lunga = Marcata(DatiCollettore::Size);
    std::copy(b.begin(), b.end(), lunga.begin());
    const DatiCollettore c = DatiCollettore::FromBytes(platform::Bytes(lunga));
    EXPECT_EQ(a.NumeroAnelli, 3);
    EXPECT_EQ(c.NumeroDerivazioni, 3);
    // Read through the common base, so the shared fields are the same members in both types. A
    // change to an offset there affects both kinds of manifold file.
    const TestataCollettore& ta = a;
    const TestataCollettore& tc = c;
    EXPECT_EQ(ta.Flag, tc.Flag);
    EXPECT_EQ(ta.NumeroCollettore, 4);
    EXPECT_EQ(ta.Descrizione, tc.Descrizione);
    EXPECT_EQ(ta.TipoCollettore, 'D');
    EXPECT_EQ(ta.Dpi, 2000.0);
    EXPECT_EQ(ta.NumeroNodo, 2);
    EXPECT_EQ(ta.PerditaNodo, 2500.0);
    EXPECT_EQ(ta.TaraturaZona, "   ");
    // The ring header ends after these 160 bytes; the ring slots that follow in the file are
    // separate records.
    EXPECT_EQ(a.ToBytes().vector(), b);

    using R = DatiColAnello;
    // The count is specific to this type, and the other two rows check the far end of the shared
    // header. TaraturaZona holds three characters, so "ABCD" is stored as "ABC", and bytes 156 to
    // 159 keep their marks.
    VerificaScritture<R>({
        {"NumeroAnelli", [](R& r) { r.NumeroAnelli = 9; }, [](Dati& x) { PutU8(x, 100, 9); }},
        {"PerditaNodo", [](R& r) { r.PerditaNodo = 1.0; }, [](Dati& x) { PutF64(x, 144, 1.0); }},
        {"TaraturaZona", [](R& r) { r.TaraturaZona = "ABCD"; },
         [](Dati& x) { PutStr(x, 152, "ABC"); }},
    });
}

TEST(ColAnelloRecord, RingFieldsAreReadAndWrittenAtTheirOffsets) {
    Dati b = Marcata(RecAnello::Size);
    PutU8(b, 0, 3);
    // The first three slots get 10, 11 and 12 and the rest -1. The seven numbers fill bytes 4 to
    // 31, right up to Flag at 32.
    for (int i = 0; i < 7; ++i) PutI32(b, 4 + 4 * i, i < 3 ? 10 + i : -1);
    PutU8(b, 32, 6);
    // A single byte, so codes above 255 do not fit here. 213 also shows that it is read as
    // unsigned.
    PutU8(b, 33, 213);
    PutU8(b, 34, 2);
    PutStr(b, 38, "Anello nord");
    PutF64(b, 96, 3000.0);
    PutF64(b, 104, 14.0);
    // Bytes 112 to 119 before this field are skipped; they are kept through a load and a save but
    // are not decoded into a checked field.
    PutF64(b, 120, 250.0);
    PutF64(b, 128, 10.3);
    PutF64(b, 136, 1.0);
    PutF64(b, 144, 2.0);
    PutF64(b, 152, 3.0);
    PutU16(b, 160, 14);
    PutStr(b, 162, " 5 ");
    const RecAnello a = RecAnello::FromBytes(platform::Bytes(b));
    EXPECT_EQ(a.NumeroDerivazioni, 3);
    // Unused slots come back as -1 and are not dropped or changed to 0, which would mean the first
    // branch record.
    EXPECT_EQ(a.RecordDerivazioni, (std::array<std::int32_t, 7>{10, 11, 12, -1, -1, -1, -1}));
    EXPECT_EQ(a.Flag, 6);
    EXPECT_EQ(a.CodiceErrore, 213);
    EXPECT_EQ(a.NumeroAnello, 2);
    EXPECT_EQ(a.TestoAnello, "Anello nord");
    EXPECT_EQ(a.Potenza, 3000.0);
    EXPECT_EQ(a.Lunghezza, 14.0);
    EXPECT_EQ(a.Portata, 250.0);
    EXPECT_EQ(a.SaltoTermicoEffettivo, 10.3);
    EXPECT_EQ(a.PerditaTubo, 1.0);
    EXPECT_EQ(a.PerditaTotale, 2.0);
    EXPECT_EQ(a.PerditaValvole, 3.0);
    EXPECT_EQ(a.Diametro, 14);
    EXPECT_EQ(a.Taratura, " 5 ");
    EXPECT_EQ(a.ToBytes().vector(), b);

    using R = RecAnello;
    // The last record slot lies at 4 + 6 * 4 = 28, and 70000 needs more than 16 bits, so a number
    // written too narrow would show. TestoAnello is cut from 60 characters to 57: with the length
    // byte at 38 it then ends at 95, just before Potenza at 96.
    VerificaScritture<R>({
        {"NumeroDerivazioni", [](R& r) { r.NumeroDerivazioni = 7; },
         [](Dati& x) { PutU8(x, 0, 7); }},
        {"RecordDerivazioni", [](R& r) { r.RecordDerivazioni[6] = 70000; },
         [](Dati& x) { PutI32(x, 28, 70000); }},
        {"Flag", [](R& r) { r.Flag = 2; }, [](Dati& x) { PutU8(x, 32, 2); }},
        {"CodiceErrore", [](R& r) { r.CodiceErrore = 99; }, [](Dati& x) { PutU8(x, 33, 99); }},
        {"NumeroAnello", [](R& r) { r.NumeroAnello = 9; }, [](Dati& x) { PutU8(x, 34, 9); }},
        {"TestoAnello", [](R& r) { r.TestoAnello = std::string(60, 'x'); },
         [](Dati& x) { PutStr(x, 38, std::string(57, 'x')); }},
        {"Potenza", [](R& r) { r.Potenza = 1.0; }, [](Dati& x) { PutF64(x, 96, 1.0); }},
        {"Lunghezza", [](R& r) { r.Lunghezza = 2.0; }, [](Dati& x) { PutF64(x, 104, 2.0); }},
        {"Portata", [](R& r) { r.Portata = 3.0; }, [](Dati& x) { PutF64(x, 120, 3.0); }},
        {"SaltoTermicoEffettivo", [](R& r) { r.SaltoTermicoEffettivo = 4.0; },
         [](Dati& x) { PutF64(x, 128, 4.0); }},
        {"PerditaTubo", [](R& r) { r.PerditaTubo = 5.0; }, [](Dati& x) { PutF64(x, 136, 5.0); }},
        {"PerditaTotale", [](R& r) { r.PerditaTotale = 6.0; },
         [](Dati& x) { PutF64(x, 144, 6.0); }},
        {"PerditaValvole", [](R& r) { r.PerditaValvole = 7.0; },
         [](Dati& x) { PutF64(x, 152, 7.0); }},
        {"Diametro", [](R& r) { r.Diametro = 18; }, [](Dati& x) { PutU16(x, 160, 18); }},
        {"Taratura", [](R& r) { r.Taratura = "1.0"; }, [](Dati& x) { PutStr(x, 162, "1.0"); }},
    });
}

// This layout matches the standard branch up to Potenza and then differs: offset 80 holds the
// inlet temperature instead of the length, and 96 the nominal power instead of the flow. Offsets
// must not be carried over from one branch type to the other.
TEST(ColAnelloRecord, RingBranchFieldsAreReadAndWrittenAtTheirOffsets) {
    Dati b = Marcata(DerivazioneAnello::Size);
    PutU8(b, 0, 1);
    PutU16(b, 2, 121);
    PutStr(b, 10, "7");
    PutStr(b, 13, "Studio");
    PutF64(b, 64, 18.0);
    PutF64(b, 72, 650.0);
    PutF64(b, 80, 71.3);
    PutStr(b, 88, "E004");
    PutU8(b, 93, 8);
    PutF64(b, 96, 900.0);
    // One byte, then a gap at 105, then the two-byte length at 106. In the standard branch these
    // two fields are at 120 and 122.
    PutU8(b, 104, 9);
    PutU16(b, 106, 720);
    PutF64(b, 112, 110.0);
    PutF64(b, 120, 1.32);
    PutF64(b, 128, 1.4);
    // A type of 0 is a real value here, placed over a mark that is not zero, so the read has to
    // take it from this byte.
    PutU8(b, 136, 0);
    PutU16(b, 138, 80);
    PutF64(b, 144, 0.5);
    PutF64(b, 152, 0.75);
    const DerivazioneAnello d = DerivazioneAnello::FromBytes(platform::Bytes(b));
    EXPECT_EQ(d.Flag, 1);
    EXPECT_EQ(d.CodiceErrore, 121);
    EXPECT_EQ(d.Etichetta, "7");
    EXPECT_EQ(d.Descrizione, "Studio");
    EXPECT_EQ(d.TemperaturaAmbiente, 18.0);
    EXPECT_EQ(d.Potenza, 650.0);
    EXPECT_EQ(d.TemperaturaIngresso, 71.3);
    EXPECT_EQ(d.CodiceCorpo, "E004");
    EXPECT_EQ(d.Valvola, 8);
    EXPECT_EQ(d.PotenzaNominale, 900.0);
    EXPECT_EQ(d.Elementi, 9);
    EXPECT_EQ(d.LunghezzaCorpo, 720);
    EXPECT_EQ(d.QnCorpo, 110.0);
    EXPECT_EQ(d.EsponenteCorpo, 1.32);
    EXPECT_EQ(d.LeqCorpo, 1.4);
    EXPECT_EQ(d.TipoCorpo, 0);
    EXPECT_EQ(d.SpessoreElemento, 80);
    EXPECT_EQ(d.PotenzaFrigorifera, 0.5);
    EXPECT_EQ(d.KvCorpo, 0.75);
    // The record is 160 bytes long and KvCorpo fills its last eight, so a layout that grew would
    // no longer fit.
    EXPECT_EQ(d.ToBytes().vector(), b);

    using R = DerivazioneAnello;
    // These rows concentrate on the offsets that belong to this type, from 80 on, with the error
    // code and the valve beside them. A field added to the record needs a value in the image
    // above, an expectation for it and a row here.
    VerificaScritture<R>({
        {"CodiceErrore", [](R& r) { r.CodiceErrore = 253; }, [](Dati& x) { PutU16(x, 2, 253); }},
        {"TemperaturaIngresso", [](R& r) { r.TemperaturaIngresso = 60.0; },
         [](Dati& x) { PutF64(x, 80, 60.0); }},
        {"Valvola", [](R& r) { r.Valvola = 9; }, [](Dati& x) { PutU8(x, 93, 9); }},
        {"PotenzaNominale", [](R& r) { r.PotenzaNominale = 2.0; },
         [](Dati& x) { PutF64(x, 96, 2.0); }},
        {"Elementi", [](R& r) { r.Elementi = 12; }, [](Dati& x) { PutU8(x, 104, 12); }},
        {"LunghezzaCorpo", [](R& r) { r.LunghezzaCorpo = 960; },
         [](Dati& x) { PutU16(x, 106, 960); }},
        {"QnCorpo", [](R& r) { r.QnCorpo = 3.0; }, [](Dati& x) { PutF64(x, 112, 3.0); }},
        {"EsponenteCorpo", [](R& r) { r.EsponenteCorpo = 4.0; },
         [](Dati& x) { PutF64(x, 120, 4.0); }},
        {"LeqCorpo", [](R& r) { r.LeqCorpo = 5.0; }, [](Dati& x) { PutF64(x, 128, 5.0); }},
        {"TipoCorpo", [](R& r) { r.TipoCorpo = 1; }, [](Dati& x) { PutU8(x, 136, 1); }},
        {"SpessoreElemento", [](R& r) { r.SpessoreElemento = 100; },
         [](Dati& x) { PutU16(x, 138, 100); }},
        {"PotenzaFrigorifera", [](R& r) { r.PotenzaFrigorifera = 6.0; },
         [](Dati& x) { PutF64(x, 144, 6.0); }},
        {"KvCorpo", [](R& r) { r.KvCorpo = 7.0; }, [](Dati& x) { PutF64(x, 152, 7.0); }},
    });
}
