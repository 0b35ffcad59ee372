/*
 * Creates and edits the manifold held in memory and gives the network calculation single values
 * out of stored records. The editing commands work on the branch list together with the global
 * DerivazioneCorrente: inserting and deleting first bring it into range, then change the list,
 * then bring the header's branch count into line. New branches come from the virtual
 * NuovaDerivazione, which also moves the current branch. Pasting and the calculation accessors
 * read through LeggiRecord into a local record, so reading alone leaves the manifold in memory as
 * it was.
 */
#include "model/Collettore.h"

#include "model/Avvisi.h"
#include "model/CollettoreDisegno.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Messaggi.h"

#include <algorithm>

namespace {

// The current branch, taken into 1..n (1 for an empty list).
std::size_t Corrente(std::size_t n) {
    // The upper bound is at least 1 because std::clamp needs its limits in order. With 4 branches,
    // 0 gives 1 and 9 gives 4.
    return std::clamp<std::size_t>(DerivazioneCorrente, 1, std::max<std::size_t>(n, 1));
}

} // namespace

int TC_Collettore::NuovoCollettore(std::uint16_t numero, std::int16_t nodo) {
    return NuovoCollettore(numero, nodo, static_cast<std::int16_t>(ImpiantoCorrente));
}

int TC_Collettore::NuovoCollettore(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto) {
    DatiCollettore = ::DatiCollettore::Nuovo(numero, nodo, impianto, DefaultCollettori::Correnti());
    // The old branches must go first: AggiungiDerivazione takes the new branch's number from the
    // list size, so only an empty list makes it branch 1, and the limit cannot refuse it.
    Derivazioni.clear();
    return AggiungiDerivazione();
}

DerivazioneCollettore TC_Collettore::NuovaDerivazione(std::uint8_t n) {
    DerivazioneCollettore d = TC_CollettoreBase::NuovaDerivazione(n);
    // AggiungiDerivazione and InserisciDerivazione both pass the 1-based position the branch will
    // take, so whichever one creates it, the new branch becomes the current one.
    DerivazioneCorrente = n;
    return d;
}

std::int32_t TC_Collettore::NuovoRecord() {
    // The image is composed before a record is asked for, so a list over the limit throws while
    // nothing has been allocated.
    const platform::Bytes record = ComponiRecord();
    std::uint8_t senzaLavoro = 0;
    // Bound by reference, so that a change made to it through the allocator reaches the job's own
    // count; without a job, a local zero stands in.
    std::uint8_t& liberi = Edificio ? Edificio->DatiEdificio.LiberiCollettori : senzaLavoro;
    const std::int32_t r = famiglia_.NuovoRecord(record, liberi);
    // ComponiRecord puts the count into its own copy of the header; this brings the header in
    // memory into line.
    DatiCollettore.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni.size());
    return r;
}

int TC_Collettore::CopiaCollettore(std::int32_t k) {
    CollettoreCopiato = k;
    return 0;
}

int TC_Collettore::IncollaCollettore(std::uint16_t numero, TC_RANDOM_FILE* fileDisegni,
                                     CollettoreDisegno* disegno) {
    const platform::MessageAnswer risposta = platform::Messaggi(
        DomandaIncolla, platform::MessageKind::Information, platform::MessageButtons::YesNo);
    if (risposta != platform::MessageAnswer::Yes || CollettoreCopiato == -1) return 1;

    // The source is read from the file now, so the paste takes the record as last written, not as
    // it was when copied. Working on a local copy lets the refusal below return with the manifold
    // in memory intact.
    Record copia = LeggiRecord(CollettoreCopiato);
    copia.Testata.NumeroCollettore = numero;
    copia.Testata.NumeroNodo = DatiCollettore.NumeroNodo;
    copia.Testata.NumeroImpianto = DatiCollettore.NumeroImpianto;
    if (copia.Testata.PrimoBlocco != -1) {
        if (!fileDisegni || !disegno) {
            Avvisa("Il disegno del collettore copiato non può essere duplicato: il collettore "
                   "non è stato incollato.");
            return 1;
        }
        const CollettoreDisegno::Catena catena =
            disegno->Copia(*fileDisegni, {copia.Testata.PrimoBlocco, copia.Testata.UltimoBlocco});
        // The copied header still points at the source's chain; both ends must be replaced before
        // it becomes the current header.
        copia.Testata.PrimoBlocco = catena.Primo;
        copia.Testata.UltimoBlocco = catena.Ultimo;
    }
    DatiCollettore = std::move(copia.Testata);
    Derivazioni = std::move(copia.Derivazioni);
    DerivazioneCorrente = 1;
    return 0;
}

int TC_Collettore::EliminaDerivazione() {
    if (Derivazioni.size() <= 1) {
        Avvisa(MessaggioUnicaDerivazione);
        return 1;
    }
    const std::size_t corrente = Corrente(Derivazioni.size());
    Derivazioni.erase(Derivazioni.begin() + static_cast<std::ptrdiff_t>(corrente - 1));
    DatiCollettore.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni.size());
    // The branch after the deleted one moves into its place and becomes current; after deleting
    // the last, its predecessor does. With 3 branches, deleting the third leaves 2 as current.
    DerivazioneCorrente = static_cast<std::uint8_t>(std::min(corrente, Derivazioni.size()));
    return 0;
}

int TC_Collettore::InserisciDerivazione() {
    if (Derivazioni.size() >= MassimoDerivazioni) {
        Avvisa(MessaggioLimiteDerivazioni());
        return 1;
    }
    const std::size_t corrente = Corrente(Derivazioni.size());
    // The clamped position is passed, so DerivazioneCorrente is in range from here on, even if it
    // was not before.
    DerivazioneCollettore nuova = NuovaDerivazione(static_cast<std::uint8_t>(corrente));
    Derivazioni.insert(Derivazioni.begin() + static_cast<std::ptrdiff_t>(corrente - 1),
                       std::move(nuova));
    DatiCollettore.NumeroDerivazioni = static_cast<std::uint8_t>(Derivazioni.size());
    return 0;
}

int TC_Collettore::SdoppiaDerivazione(double p1, double p2) {
    // Without a branch there is nothing to split.
    if (Derivazioni.empty()) return 1;
    if (InserisciDerivazione() != 0) return 1;
    // Read only after the insertion, which has clamped it. As a 1-based number it points at the
    // new branch with index corrente - 1 and at the original, pushed one place on, with index
    // corrente. Splitting branch 2 thus works on indexes 1 and 2.
    const std::size_t corrente = DerivazioneCorrente;
    DerivazioneCollettore& seguente = Derivazioni[corrente];
    seguente.Potenza = p1;
    Derivazioni[corrente - 1] = seguente;
    // The assignment above copied the whole original, power p1 included, over the default branch,
    // so p2 has to be set after it.
    Derivazioni[corrente - 1].Potenza = p2;
    return 0;
}

double TC_Collettore::LeggiDatiCollettore(std::int32_t k, double& portata,
                                          std::uint8_t& tipoValvola) const {
    const Record r = LeggiRecord(k);
    portata = r.Testata.Portata;
    tipoValvola = TipoValvolaBilanciamento(r.Testata.TipoCollettore);
    return r.Testata.PerditaNodo;
}

double TC_Collettore::PortataCollettore(std::int32_t k) const {
    return LeggiRecord(k).Testata.Portata;
}

std::int16_t TC_Collettore::CodiceErroreCollettore(std::int32_t k) const {
    return LeggiRecord(k).Testata.CodiceErrore;
}

void TC_Collettore::MaggioraPotenze(double x) {
    // Repeated calls compound: 10 given twice raises a power of 1000 to 1100 and then to 1210. A
    // negative x lowers the powers.
    for (DerivazioneCollettore& d : Derivazioni) d.Potenza *= 1.0 + x / 100.0;
}

std::uint8_t TC_Collettore::FlagInvertiti(std::uint8_t flag) {
    constexpr std::uint8_t bil = TestataCollettore::FlagBilanciamento;
    // The addition is made only with the balancing bit clear, so it sets that bit without carrying
    // into others: 3 becomes 11, and 11 becomes 3 again.
    return (flag & bil) ? static_cast<std::uint8_t>(flag & 7)
                        : static_cast<std::uint8_t>(flag + bil);
}

void TC_Collettore::InvertiBilanciamento() {
    DatiCollettore.Flag = FlagInvertiti(DatiCollettore.Flag);
}

std::uint8_t TC_Collettore::TipoValvolaBilanciamento(char tipo) {
    switch (tipo) {
    case 'A':
    case 'C':
    case 'H':
        return 3;
    case 'F':
        return 5;
    case 'B':
    case 'D':
    case 'E':
    case 'I':
        return 4;
    default:
        return 0;
    }
}
