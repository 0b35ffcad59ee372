// Every field of the materials' data dialogs, one row each: the bill options, the bill
// editor's one-number dialog, and the record page of each of the nine archives. What the user
// gives one field alone is stored where that field belongs (the record page: at the offset
// the archive's record gives it, in the file), no other field moves, and Cancel (for the
// record page: leaving it and answering No) stores nothing.

#include "BancoMateriali.h"

#include "support_qt/CampiDialogo.h"

#include "materials/forms/DistintaDlg.h"
#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormDlgGetAr.h"
#include "model/Configurazioni.h"

#include <QToolButton>

#include <cstring>

using platform::MessageAnswer;

namespace {

using CampiMateriali = BancoMateriali;

TEST_F(CampiMateriali, BillOptionsEveryFieldAndTheLabourRateIntoTheDefaults) {
    ArgomentiDistintaDlg a;
    auto prepara = [&a] {
        a = {};
        a.Modo = 0;
        a.NumeroImpianti = 3;
        a.Scelta = 1;
        a.ValvoleLatoCS = 1;
        a.DistintaPersonale = true;
        a.PrezzoManodopera = 31.5;
        a.ManodoperaDistinta = false;
        a.RaccordiRame = 2;
        a.RaccordiPolietilene = 0;
        Configurazioni->Dati.PrezzoManodopera = 31.5;
        Configurazioni->Dati.ManodoperaDistinta = 0;
    };
    // What the dialog hands back and, for the labour, what the design defaults hold.
    auto difetti = [] { return Configurazioni->Dati.ToBytes(); };
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui = [&a] { return EseguiDistintaDlg(a); },
         .invio = true,
         // A rate finer than the field's two decimals.
         .fini =
             [&a] {
                 a.PrezzoManodopera = 31.555;
                 Configurazioni->Dati.PrezzoManodopera = 31.555;
             }},
        {{"DISTINTA", "radDistinta", "globale", Letto(&a.Scelta), "0"},
         {"DN valvole lato radiatore", "radDnValvoleLatoCS", "3/8\"", Letto(&a.ValvoleLatoCS), "0"},
         {"raccordi tubo rame", "radRaccordi", "DUMAX", Letto(&a.RaccordiRame), "0"},
         {"manodopera", "ckManodopera", "1",
          [&] { return Testo(a.ManodoperaDistinta) + "/" + Testo(difetti().U8(472)); }, "1/1"},
         {"prezzo manodopera", "fldManodopera", "42.75",
          [&] { return Testo(a.PrezzoManodopera) + "/" + Testo(difetti().F64(464)); },
          "42.75/42.75"},
         {"distinta personale", "ckDstPersonale", "0", Letto(&a.DistintaPersonale), "0"}});
    // The polyethylene fittings, one choice only, go back as they came.
    EXPECT_EQ(a.RaccordiPolietilene, 0);
}

TEST_F(CampiMateriali, BillEditorNumberInBothModes) {
    double valore = 0;
    {
        SCOPED_TRACE("Impostazione Ar%");
        ControllaCampiDialogo(dialoghi,
                              {.prepara = [&] { valore = 5; },
                               .esegui = [&] { return EseguiDlgGetAr(0, valore); },
                               .invio = true,
                               // The field shows two decimals.
                               .fini = [&] { valore = 5.125; }},
                              {{"Ar%", "fldAr", "-12.5", Letto(&valore), "-12.5"}});
    }
    {
        SCOPED_TRACE("Moltiplicatore impianti identici");
        // The multiplier always opens on 2.
        ControllaCampiDialogo(dialoghi,
                              {.prepara = [&] { valore = 2; },
                               .esegui = [&] { return EseguiDlgGetAr(1, valore); },
                               .invio = true},
                              {{"moltiplicatore", "fldAr", "3", Letto(&valore), "3"}});
    }
}

// --- The record page of the archives ---

using ByteVec = std::vector<std::uint8_t>;

double F64(const ByteVec& f, std::size_t off) {
    double v = 0;
    std::memcpy(&v, f.data() + off, sizeof v);
    return v;
}

struct ArchivioInProva {
    int codice;
    const char* file;
    bool corpi;
};

constexpr ArchivioInProva kArchivi[] = {
    {100, "CORPISCA.ELE", true}, {101, "CORPISCA.PIA", true}, {102, "CORPISCA.VEN", true},
    {103, "ALTRIMAT.TU", false}, {104, "ALTRIMAT.IS", false}, {105, "ALTRIMAT.CA", false},
    {106, "ALTRIMAT.PO", false}, {107, "ALTRIMAT.OP", false}, {108, "ALTRIMAT.VA", false}};

class CampiArchivio : public BancoMateriali {
protected:
    // Two records in every archive, record 1 with a value none of the rows types in every
    // field any archive has at its offset.
    void Prepara() {
        for (const ArchivioInProva& a : kArchivi)
            Archivio(a.file, a.corpi ? 216 : 192, 2, [&a](ByteVec& r, int i) {
                PutStr(r, 0, "Voce di prima " + std::to_string(i));
                if (a.corpi) {
                    PutF64(r, 128, 1.25);
                    PutF64(r, 136, 0.4);
                    PutF64(r, 144, 20);
                    PutStr(r, 152, "SIG1");
                    PutF64(r, 168, 1000);
                    PutF64(r, 176, 1.3);
                    PutF64(r, 184, 0.5);
                    PutU16(r, 194, 80);
                    PutF64(r, 200, 800);
                    PutF64(r, 208, 1.5);
                } else {
                    PutF64(r, 128, 0.4);
                    PutF64(r, 136, 20);
                    r[145] = 0;
                    PutF64(r, 152, 10);
                    PutF64(r, 160, 30);
                    if (a.codice == 103 || a.codice == 104) PutStr(r, 160, "12x1");
                    PutU16(r, 168, 50);
                    PutF64(r, 176, 1.5);
                    PutF64(r, 184, 0.25);
                }
            });
    }

    // A field of record 1 in the archive's file.
    std::function<std::string()> Reale(const char* file, std::size_t off) {
        return [this, file, off] { return Testo(F64(File(file), off)); };
    }
    std::function<std::string()> Intero(const char* file, std::size_t off) {
        return [this, file, off] {
            const ByteVec f = File(file);
            return Testo(f.at(off) | f.at(off + 1) << 8);
        };
    }
    std::function<std::string()> Stringa(const char* file, std::size_t off) {
        return [this, file, off] {
            const ByteVec f = File(file);
            return std::string(f.begin() + static_cast<std::ptrdiff_t>(off) + 1,
                               f.begin() + static_cast<std::ptrdiff_t>(off) + 1 + f.at(off));
        };
    }
    std::function<std::string()> Byte(const char* file, std::size_t off) {
        return [this, file, off] { return Testo(File(file).at(off)); };
    }

    std::vector<CampoDialogo> Campi(const ArchivioInProva& a) {
        const char* f = a.file;
        // Description, price and time: every archive has them.
        std::vector<CampoDialogo> campi = {
            {"descrizione", "Memo1", "Voce nuova", Stringa(f, 0), "Voce nuova"},
            {"prezzo", "fld7", "25.5", Reale(f, a.corpi ? 144 : 136), "25.5"},
            {"tempo", "fld8", "0.6", Reale(f, a.corpi ? 136 : 128), "0.6"}};
        std::vector<CampoDialogo> propri;
        switch (a.codice) {
        case 100:
        case 101:
            propri = {{"potenza nominale", "fld1", "1500", Reale(f, 168), "1500"},
                      {"esponente n", "fld2", "1.25", Reale(f, 176), "1.25"},
                      {a.codice == 100 ? "spessore mozzo" : "lunghezza", "fld3", "90",
                       Intero(f, 194), "90"},
                      {"lunghezza equivalente", "fld4", "0.75", Reale(f, 184), "0.75"},
                      {"contenuto acqua", "fld5", "2.5", Reale(f, 128), "2.5"},
                      {"sigla disegno", "fld6", "SIG2", Stringa(f, 152), "SIG2"}};
            break;
        case 102:
            propri = {{"potenza nominale", "fld1", "1500", Reale(f, 168), "1500"},
                      {"potenza frigorifera", "fld2", "900", Reale(f, 200), "900"},
                      {"kv della batteria", "fld4", "2.5", Reale(f, 208), "2.5"},
                      {"contenuto acqua", "fld5", "2.5", Reale(f, 128), "2.5"},
                      {"sigla disegno", "fld6", "SIG2", Stringa(f, 152), "SIG2"}};
            break;
        case 103:
        case 104:
            propri = {{"materiale", "cmb1", "POLIETILENE", Byte(f, 145), "2"},
                      {"diametro", "fld2", "16.5", Reale(f, 152), "16.5"},
                      {"designazione", "fld3Str", "16x1.5", Stringa(f, 160), "16x1.5"}};
            if (a.codice == 103) propri.push_back({"massa", "fld4", "0.9", Reale(f, 184), "0.9"});
            break;
        case 105:
            // The hot water output is kept in tenths of l/min.
            propri = {{"potenza nominale", "fld1", "24000", Reale(f, 160), "24000"},
                      {"contenuto acqua", "fld2", "5.5", Reale(f, 152), "5.5"},
                      {"produzione ACS", "fld3", "12.3", Intero(f, 168), "123"},
                      {"lunghezza equivalente", "fld4", "2.5", Reale(f, 176), "2.5"}};
            break;
        case 106:
            propri = {{"portata", "fld1", "1.2", Reale(f, 152), "1.2"},
                      {"prevalenza", "fld2", "4.5", Reale(f, 160), "4.5"},
                      {"alimentazione", "fld3", "230", Intero(f, 168), "230"},
                      {"potenza assorbita", "fld4", "0.35", Reale(f, 176), "0.35"}};
            break;
        default:
            break;
        }
        campi.insert(campi.end(), propri.begin(), propri.end());
        return campi;
    }
};

TEST_F(CampiArchivio, EveryFieldOfEveryArchiveIntoItsRecord) {
    for (const ArchivioInProva& a : kArchivi) {
        SCOPED_TRACE(a.file);
        // In a pick: the archive's button, the record page; "salva" then "annulla" keeps
        // what was saved, "annulla" with changes asks and No keeps nothing.
        ControllaCampiDialogo(
            dialoghi,
            {.prepara = [this] { Prepara(); },
             .esegui = [] { return ScegliDaArchivio(99, ""); },
             .conferma = {"btnSalva", "btnAnnulla"},
             .annulla = "btnAnnulla",
             .confermato = false,
             .apertura =
                 [&a](QDialog& d) {
                     auto& f = static_cast<TFormCorpiCS&>(d);
                     f.findChild<QAbstractButton*>(QStringLiteral("btnArchivio%1").arg(a.codice))
                         ->click();
                     f.btnScheda->click();
                     ASSERT_EQ(f.Archivio, a.codice);
                     ASSERT_EQ(f.RecordCorrente, 1);
                 },
             .annullando =
                 [this] { messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::No); }},
            Campi(a));
    }
}

} // namespace
