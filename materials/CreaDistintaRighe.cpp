// Emission: the counters become bill rows in a fixed order, each one article with its total
// quantity, priced from the maker's catalogue and the material archives.

#include "calc/Calcolo2.h"
#include "materials/CreaDistinta.h"
#include "materials/MatTorb.h"
#include "model/AltroMat.h"
#include "model/CorpoCS.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Archive numbers of the pipes: the size index plus the offset of its material, in table
// order copper, steel, polyethylene, multilayer; the insulation of the steel pipes follows
// the steel pipes' numbers.
constexpr std::array<int, TC_CALCOLO2::NumeroMateriali> kScostamentoTubi{0, 23, 11, 49};

// Only the letters 'a' to 'z' change; digits, accented characters and other bytes come back as
// they are, whatever the locale. The pipe material and the first letter of the body codes go
// through it because both are compared with capital letters.
char Maiuscola(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// The order of the calls is the order of the rows, so moving a call moves its block in the bill.
// The Righe... methods turn counters into rows, and RigaCatalogo, RigaArchivio and the blocks
// below hand each row to Emetti.
void TC_CREADST::EmettiRighe(bool rigaManodopera, double prezzoManodopera) {
    // The connection articles of polyethylene and multilayer pipes are those of system 24.
    Edificio->DatiEdificio.RaccordiPolietilene = 24;
    const ::DatiEdificio& lavoro = Edificio->DatiEdificio;
    const char materiale = Maiuscola(ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni);

    // In report mode the boilers, pumps, vessels, safety valves and bypass are left out; the
    // distribution material and the bodies are still emitted.
    if (!ModoRapporto) RigheGeneratori();
    RigheCorpiScaldanti();
    RigheCatalogo(CorpiCollettori(*this, materiale == 'P' || materiale == 'M'));
    RigheCatalogo(RaccordiEquipaggiamento(*this));
    RigheCatalogo(ValvoleZonaComplanari(*this));
    RigheCatalogo(AccessoriCollettori(*this));
    RigheCatalogo(CassetteIspezione(*this));
    // This counter has no catalogue number, so its row is built by hand with a fixed text and half
    // an hour of fitting time per piece, and without a code or a price.
    if (Cassette[10] > 0) {
        RecRigaDistinta riga;
        riga.Descrizione = DescrizioneCassetta;
        riga.Unita = "N.";
        riga.Quantita = Cassette[10];
        riga.TempoUnitario = 0.5;
        riga.Tipo = TipoRigaDistinta::Nuova;
        Emetti(std::move(riga));
    }
    RigheCatalogo(ValvoleDerivazioni(*this, lavoro.ValvoleLatoCS == 1));
    RigaCatalogo(1020, CorpiScaldanti, {});
    RigheCatalogo(RaccordiCorpi(*Calcolo2, materiale, lavoro.RaccordiRame));
    RigheCatalogo(RaccordiCollettori(*Calcolo2, lavoro.TipoImpianto == 1));
    RigheTubi();

    RighePersonali();
    // Labour comes after the material and personal rows, and Ore is read only at this point. A
    // call that emits material must therefore stay above this block if its hours are to be
    // included.
    if (rigaManodopera) {
        RecRigaDistinta riga;
        riga.Descrizione = DescrizioneManodopera;
        riga.Unita = "h.";
        riga.Quantita = Quantita(OreManodopera(Ore));
        riga.PrezzoUnitario = prezzoManodopera;
        riga.Tipo = TipoRigaDistinta::Manodopera;
        Emetti(std::move(riga));
    }
    // The notice about incomplete data closes the bill. The flag is tested after the other rows
    // have gone out, so it may still be set while they are being built.
    if (DatiIncompleti) {
        RecRigaDistinta riga;
        riga.Codice = CodiceDatiIncompleti;
        riga.Descrizione = DescrizioneDatiIncompleti;
        riga.Quantita = 1;
        riga.Tipo = TipoRigaDistinta::Nuova;
        Emetti(std::move(riga));
    }
}

void TC_CREADST::RigheGeneratori() {
    for (const VoceConteggio& v : Caldaie)
        RigaArchivio("CA" + FormattaNumero("@##", v.Record), v.Conteggio, "N.");
    for (const VoceConteggio& v : Pompe)
        RigaArchivio("PO" + FormattaNumero("@##", v.Record), v.Conteggio, "N.");
    // The index of a vessel counter is also its catalogue number, so counter 5 is priced as
    // article 5. Renumbering the array would change the articles.
    for (std::uint16_t c = 1; c <= 13; ++c) RigaCatalogo(c, Vasi[c], {});
    for (int c = 1; c <= TC_CALCOLO2::MisureValvole; ++c)
        for (int e = 1; e <= TC_CALCOLO2::NumeroPressioni; ++e) {
            // The safety valve entry carries its own article number, unlike the vessels; size and
            // pressure, both counted from 1, serve only to find the entry.
            const VoceValvolaSicurezza& v = Calcolo2->ValvolaSicurezza(c, e);
            RigaCatalogo(v.Articolo, v.Conteggio, {});
        }
    // Thermostatic valves only, no zone valve: the pump needs a bypass for closed valves.
    if (SoloTermostatiche) RigaCatalogo(ArticoloBypass(PortataPompa * 1000.0), 1, {});
}

// One pass over the same list for each of two blocks, heating bodies and then terminal units. The
// lambda filters the list by the first letter of the code, and one archive object serves both
// passes.
void TC_CREADST::RigheCorpiScaldanti() {
    TC_CORPO_CS archivio;
    const auto blocco = [&](std::uint16_t quanti, const char* testo, bool ventilconvettori) {
        // The counter decides whether the block exists: at zero neither the title nor the rows are
        // written, whatever the list holds.
        if (quanti == 0) return;
        if (!ModoRapporto) {
            RecRigaDistinta titolo;
            titolo.Descrizione = "N°." + FormattaNumero("####", quanti) + testo;
            titolo.Unita = " ";
            titolo.Tipo = TipoRigaDistinta::Titolo;
            Emetti(std::move(titolo));
        }
        for (const VoceCorpo& v : CorpiScaldantiElenco) {
            // An empty code yields 0, which matches no letter, so such an entry is skipped in both
            // blocks and v.Codice[0] is not read.
            const char tipo = v.Codice.empty() ? 0 : Maiuscola(v.Codice[0]);
            // The first block takes codes starting with 'E' or 'P', the second those starting with
            // 'V'. An entry with another initial appears in neither.
            if (ventilconvettori ? tipo != 'V' : tipo != 'E' && tipo != 'P') continue;
            RecRigaDistinta riga;
            riga.Codice = v.Codice;
            const bool elementi = tipo == 'E';
            // Bodies of type 'E' are billed by element, the others by piece: an 'E' entry with
            // Unita 3 and Elementi 30 gives 30 NE, while a 'P' entry with the same numbers gives 3
            // N.
            riga.Quantita = elementi ? v.Elementi : v.Unita;
            riga.Unita = elementi ? "NE" : "N.";
            riga.Tipo = TipoRigaDistinta::CorpoScaldante;
            // When the archive has no such code the row is still emitted, with its code and
            // quantity but without description, time or price.
            if (riga.Quantita > 0 && archivio.Leggi(v.Codice)) {
                riga.Descrizione = archivio.Record.Descrizione;
                riga.TempoUnitario = archivio.Record.Tempo;
                riga.PrezzoUnitario = archivio.Record.Prezzo;
            }
            Emetti(std::move(riga));
        }
    };
    blocco(CorpiScaldanti, DescrizioneCorpiScaldanti, false);
    blocco(UnitaTerminali, DescrizioneUnitaTerminali, true);
}

void TC_CREADST::RigheCatalogo(const std::vector<VoceArticolo>& voci) {
    for (const VoceArticolo& v : voci) RigaCatalogo(v.Numero, v.Quantita, v.Etichetta);
}

// The common path of the catalogue articles. A quantity of zero skips the file reads and passes a
// row without code or text to Emetti, which lets callers send their counters without testing them
// first.
void TC_CREADST::RigaCatalogo(std::uint16_t numero, std::int64_t quantita,
                              const std::string& etichetta) {
    RecRigaDistinta riga;
    riga.Quantita = Quantita(quantita);
    riga.Unita = "N.";
    riga.Tipo = TipoRigaDistinta::Catalogo;
    if (riga.Quantita > 0) {
        std::string descrizione;
        // Code, price and time are written straight into the row. If the article can't be read
        // they come back empty or zero, and the row keeps its quantity.
        MatTorb->LeggiArticolo(numero, descrizione, TC_MATTORB::LunghezzaMassimaDescrizione,
                               riga.Codice, riga.PrezzoUnitario, riga.TempoUnitario);
        // In report mode the label goes before the description with "^" between them, so "A" and
        // "B" become "A^B"; without a label the description stands alone.
        riga.Descrizione =
            ModoRapporto && !etichetta.empty() ? etichetta + "^" + descrizione : descrizione;
    }
    Emetti(std::move(riga));
}

// Unlike a catalogue row, the code is known beforehand and is set even when the quantity is zero;
// only the description, time and price depend on the look-up.
void TC_CREADST::RigaArchivio(const std::string& codice, std::int64_t quantita, const char* unita) {
    RecRigaDistinta riga;
    riga.Codice = codice;
    riga.Quantita = Quantita(quantita);
    riga.Unita = unita;
    riga.Tipo = TipoRigaDistinta::Archivio;
    if (riga.Quantita > 0) {
        TC_ALTROMAT archivio;
        archivio.DescrizioneEstesa(codice, riga.Descrizione, riga.TempoUnitario,
                                   riga.PrezzoUnitario,
                                   static_cast<int>(RecRigaDistinta::CapacitaDescrizione));
    }
    Emetti(std::move(riga));
}

void TC_CREADST::RigheTubi() {
    const TC_CALCOLO2& t = *Calcolo2;
    const auto metri = [&t](int m, int s) { return t.Tubo(m, s).Lunghezza; };
    // Materials count from 0 and sizes from 1. The offset keeps the materials apart in the
    // archive: size 3 of copper is number 3, size 3 of steel is 3 + 23 = 26.
    for (int m = 0; m < TC_CALCOLO2::NumeroMateriali; ++m)
        for (int s = 1; s <= t.NumeroMisure[static_cast<std::size_t>(m)]; ++s)
            if (metri(m, s) > 0)
                RigaArchivio(
                    "TU" + FormattaNumero("@#", s + kScostamentoTubi[static_cast<std::size_t>(m)]),
                    platform::Round(metri(m, s)), "m.");
    // Insulation repeats the steel lengths and numbers under the "IS" prefix. The separate loop
    // puts these rows after the pipes of all materials instead of between them.
    const int acciaio = TC_CALCOLO2::Acciaio;
    for (int s = 1; s <= t.NumeroMisure[acciaio]; ++s)
        if (metri(acciaio, s) > 0)
            RigaArchivio("IS" + FormattaNumero("@#", s + kScostamentoTubi[acciaio]),
                         platform::Round(metri(acciaio, s)), "m.");
}
