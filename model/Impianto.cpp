/*
 * Converts plant records between fixed-offset byte images and named fields, and binds, loads,
 * creates and deletes the plants of a job. Plant numbers count from 1 and index entries from 0;
 * the entry holds the record number, which need not match either. TC_IMPIANTO keeps one record in
 * memory and leaves the record files to famiglia_, so AssegnaFile or AssegnaFileProgetto must run
 * before they are used. Loading a plant, or filling in defaults for one, also moves the global
 * ImpiantoCorrente. Deletion spans the index, the bills and the job file, and its order lets the
 * outcome be settled after a failure midway.
 */
#include "model/Impianto.h"

#include "model/Avvisi.h"
#include "model/Configurazioni.h"
#include "model/DistinteImpianti.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <exception>
#include <stdexcept>
#include <vector>

using platform::Bytes;
using platform::IoError;

namespace {

constexpr std::size_t kOffDisegno2D = DatiImpianto::OffsetDisegno2D;

} // namespace

// DatiDisegno2D

DatiDisegno2D DatiDisegno2D::Nuovo() {
    DatiDisegno2D d;
    // A default-constructed block has zeros where 1 and -1 mean not placed and not drawn, so it
    // needs this reset.
    d.Azzera();
    return d;
}

void DatiDisegno2D::Azzera() {
    Tavola = 1;
    PrimoBlocco = -1;
    UltimoBlocco = -1;
    // Bytes 16 to 47 and the references at 48 and 52 have no named field, so they can only be
    // reset in the image.
    Image.SetRaw(16, std::vector<std::uint8_t>(32, 0));
    Image.SetI32(48, -1);
    Image.SetI32(52, -1);
    Image.SetU16(56, 0);
    Image.SetRaw(64, std::vector<std::uint8_t>(16, 0));
    ValoreMemorizzato = 0;
    ScostamentoPernoX = 0.0;
    ScostamentoPernoY = 0.0;
}

DatiDisegno2D DatiDisegno2D::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DatiDisegno2D");
    DatiDisegno2D d;
    // The whole image is kept so that bytes without a named field survive a read followed by a
    // write.
    d.Image = b;
    d.Tavola = b.I32(OffsetTavola);
    d.PrimoBlocco = b.I32(OffsetPrimoBlocco);
    d.UltimoBlocco = b.I32(OffsetUltimoBlocco);
    d.ValoreMemorizzato = b.I16(56);
    d.ScostamentoPernoX = b.F64(64);
    d.ScostamentoPernoY = b.F64(72);
    return d;
}

Bytes DatiDisegno2D::ToBytes() const {
    // Named fields are laid over a copy of the image, so they win: a change made in Image at one
    // of their offsets is lost here.
    Bytes b = Image;
    b.SetI32(OffsetTavola, Tavola);
    b.SetI32(OffsetPrimoBlocco, PrimoBlocco);
    b.SetI32(OffsetUltimoBlocco, UltimoBlocco);
    b.SetI16(56, ValoreMemorizzato);
    b.SetF64(64, ScostamentoPernoX);
    b.SetF64(72, ScostamentoPernoY);
    return b;
}

// DatiImpianto

DatiImpianto DatiImpianto::FromBytes(const Bytes& b) {
    platform::CheckSize(b, Size, "DatiImpianto");
    DatiImpianto d;
    // As in the drawing block, the image carries the bytes that no field names, such as 502 and
    // 503.
    d.Image = b;
    d.FlagImpianto = b.U8(0);
    d.TMandata = b.F64(8);
    d.SaltoTermico = b.F64(16);
    d.TMedia = b.F64(24);
    d.IndiceTubi = b.F64(32);
    d.MaterialeDerivazioni = b.Letter(40);
    d.DiametroMinimo = b.U8(41);
    d.Bilanciamento = b.U8(42);
    // The string takes a length byte and 255 characters, 48 to 303, which is why the next field
    // starts at 304.
    d.DescrizioneImpianto = b.ShortString(48, 255);
    d.CodiceErrore = b.U16(304);
    d.NumeroImpianto = b.U16(OffsetNumeroImpianto);
    d.PotCollettori = b.F64(312);
    d.UltFabbisogni = b.F64(320);
    d.Aumento = b.U8(328);
    d.PotNetta = b.F64(336);
    d.CodiceGeneratore = b.ShortString(344, 7);
    d.LeqPrincipale = b.F64(352);
    d.MaterialePrincipale = b.Letter(360);
    d.DIPrincipale = b.F64(368);
    d.AcquaCaldaia = b.F64(376);
    d.AcquaTubi = b.F64(384);
    d.AcquaCorpi = b.F64(392);
    d.AcquaUlteriore = b.F64(400);
    d.AcquaTotale = b.F64(408);
    d.AltezzaIdrostatica = b.F64(416);
    d.PressioneValvola = b.F64(424);
    d.VolVaso = b.F64(432);
    d.PortataComplessiva = b.F64(440);
    d.UltPortata = b.F64(448);
    d.DpColSfav = b.F64(456);
    d.DpPrincipale = b.F64(464);
    d.UltPerdite = b.F64(472);
    d.PortataElettropompa = b.F64(480);
    d.PrevalenzaElettropompa = b.F64(488);
    d.CodicePompa = b.ShortString(496, 5);
    d.PosizioneSCI = b.I32(OffsetPosizioneSCI);
    d.LunghezzaSCI = b.I16(508);
    d.TipoErrore = b.Letter(510);
    d.NumeroErrore = b.ShortString(511, 11);
    d.SegnalaErrori = b.U8(523);
    // The nested block fills the last 80 bytes, 704 to 783, and keeps its own image.
    d.DatiDisegno2D = DatiDisegno2D::FromBytes(Bytes(b.Raw(kOffDisegno2D, ::DatiDisegno2D::Size)));
    return d;
}

// Offsets and widths must match FromBytes field by field. A field added only there would be read
// but its changes never written; one added only here would overwrite stored bytes with its
// default.
Bytes DatiImpianto::ToBytes() const {
    Bytes b = Image;
    b.SetU8(0, FlagImpianto);
    b.SetF64(8, TMandata);
    b.SetF64(16, SaltoTermico);
    b.SetF64(24, TMedia);
    b.SetF64(32, IndiceTubi);
    b.SetLetter(40, MaterialeDerivazioni);
    b.SetU8(41, DiametroMinimo);
    b.SetU8(42, Bilanciamento);
    b.SetShortString(48, 255, DescrizioneImpianto);
    b.SetU16(304, CodiceErrore);
    b.SetU16(OffsetNumeroImpianto, NumeroImpianto);
    b.SetF64(312, PotCollettori);
    b.SetF64(320, UltFabbisogni);
    b.SetU8(328, Aumento);
    b.SetF64(336, PotNetta);
    b.SetShortString(344, 7, CodiceGeneratore);
    b.SetF64(352, LeqPrincipale);
    b.SetLetter(360, MaterialePrincipale);
    b.SetF64(368, DIPrincipale);
    b.SetF64(376, AcquaCaldaia);
    b.SetF64(384, AcquaTubi);
    b.SetF64(392, AcquaCorpi);
    b.SetF64(400, AcquaUlteriore);
    b.SetF64(408, AcquaTotale);
    b.SetF64(416, AltezzaIdrostatica);
    b.SetF64(424, PressioneValvola);
    b.SetF64(432, VolVaso);
    b.SetF64(440, PortataComplessiva);
    b.SetF64(448, UltPortata);
    b.SetF64(456, DpColSfav);
    b.SetF64(464, DpPrincipale);
    b.SetF64(472, UltPerdite);
    b.SetF64(480, PortataElettropompa);
    b.SetF64(488, PrevalenzaElettropompa);
    b.SetShortString(496, 5, CodicePompa);
    b.SetI32(OffsetPosizioneSCI, PosizioneSCI);
    b.SetI16(508, LunghezzaSCI);
    b.SetLetter(510, TipoErrore);
    b.SetShortString(511, 11, NumeroErrore);
    b.SetU8(523, SegnalaErrori);
    b.SetRaw(kOffDisegno2D, DatiDisegno2D.ToBytes().vector());
    return b;
}

// TC_IMPIANTO

TC_IMPIANTO::TC_IMPIANTO() : famiglia_(::DatiImpianto::Size) {}

void TC_IMPIANTO::AssegnaFileProgetto() {
    if (!DriveTvl || !Edificio)
        throw std::logic_error("TC_IMPIANTO::AssegnaFileProgetto senza lavoro");
    // The two strings are joined as they stand, so any path separator must already be in one of
    // them.
    AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
}

void TC_IMPIANTO::AssegnaFile(std::string_view base) {
    // The view may point into base_ itself, so the names are built from a separate copy.
    const std::string b(base);
    base_ = b;
    famiglia_.AssegnaFile(b + ".IMP", b + ".IIM", b + ".LIM");
    fileSCI_ = b + ".SCI";
    EsisteSCI = platform::FileExists(fileSCI_);
}

// The record is built in a local and moved out at the end, so fields not set here become zero
// instead of keeping the caller's old values. Although the method is const, it changes the global
// ImpiantoCorrente.
void TC_IMPIANTO::DatiDefault(std::uint16_t n, ::DatiImpianto& record) const {
    if (!Configurazioni) throw std::logic_error("TC_IMPIANTO::DatiDefault senza Configurazioni");
    const DatiConfigurazioni& cfg = Configurazioni->Dati;
    ::DatiImpianto d;
    d.TMandata = cfg.TMandata;
    d.SaltoTermico = cfg.SaltoTermico;
    d.IndiceTubi = cfg.IndiceTubi;
    d.MaterialeDerivazioni = cfg.MaterialeDerivazioni;
    d.DiametroMinimo = cfg.DiametroMinimo;
    d.Bilanciamento = cfg.Bilanciamento;
    d.DescrizioneImpianto = "Nuovo";
    d.NumeroImpianto = n;
    d.CodiceGeneratore = "CA001";
    d.MaterialePrincipale = 'A';
    d.AltezzaIdrostatica = 10.0;
    d.PressioneValvola = 2.5;
    d.CodicePompa = "int.";
    // These two bytes have no named field; the value is put in the image, and ToBytes carries it
    // into the record.
    d.Image.SetU16(502, 1);
    d.PosizioneSCI = -1;
    d.LunghezzaSCI = 0;
    d.TipoErrore = ' ';
    d.DatiDisegno2D = ::DatiDisegno2D::Nuovo();
    record = std::move(d);
    ImpiantoCorrente = n;
}

std::uint16_t TC_IMPIANTO::Carica(std::uint16_t n) {
    // Checked before the subtraction, because 0 - 1u would wrap to 4,294,967,295 as an entry
    // number.
    if (n == 0) throw IoError(famiglia_.FileIndice(), "lettura", "l'impianto 0 non esiste");
    const std::optional<std::uint16_t> r = famiglia_.LeggiVoce(n - 1u);
    if (!r) return 1;
    // An entry that points past the data, repeats another plant's record or points at a record
    // never written would open another plant's schematic and records: it is never opened.
    if (auto difetto = famiglia_.DifettoVoce(n - 1u))
        throw IoError(famiglia_.FileIndice(), "lettura", *difetto);
    const std::uint16_t stato = LeggiRecord(*r);
    // Set after the read, so a read that throws leaves the previous plant current. A status of 1
    // from a missing data file still makes n current.
    ImpiantoCorrente = n;
    return stato;
}

std::optional<std::int32_t> TC_IMPIANTO::CaricaRecord(std::uint16_t n) {
    // Plant 0 gives nullopt here, where Carica would throw. The entry is read for its record
    // number, and Carica then reads it again for its own checks.
    const std::optional<std::uint16_t> r = n == 0 ? std::nullopt : famiglia_.LeggiVoce(n - 1u);
    if (!r || Carica(n) != 0) return std::nullopt;
    return *r;
}

std::uint16_t TC_IMPIANTO::LeggiRecord(std::int32_t r) {
    std::optional<Bytes> record = famiglia_.LeggiRecordSeEsiste(r);
    if (!record) return 1;
    DatiImpianto = ::DatiImpianto::FromBytes(*record);
    return 0;
}

std::uint16_t TC_IMPIANTO::ScriviRecord(std::int32_t r) {
    famiglia_.ScriviRecord(r, DatiImpianto.ToBytes());
    return 0;
}

std::int32_t TC_IMPIANTO::NuovoRecord() {
    // A callback that does nothing lets both forms share one path.
    return NuovoRecord([](std::int32_t) {});
}

std::int32_t TC_IMPIANTO::NuovoRecord(const std::function<void(std::int32_t)>& prima) {
    // The new plant's number is its place in the index.
    TogliDistintaStantia(base_, static_cast<std::uint16_t>(famiglia_.NumeroVoci() + 1u));
    std::uint16_t senzaLavoro = 0;
    // With a job open this refers to the job's own free count; without one, to a zero that ends
    // with the call.
    std::uint16_t& liberi = Edificio ? Edificio->DatiEdificio.LiberiImpianti : senzaLavoro;
    return famiglia_.NuovoRecord(liberi, [&](std::uint16_t r) {
        // Must run before ToBytes, so that what the callback puts in DatiImpianto is part of the
        // bytes written.
        prima(r);
        return DatiImpianto.ToBytes();
    });
}

std::uint16_t TC_IMPIANTO::NumeroImpianti() const {
    return platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(famiglia_.NumeroVoci()));
}

std::int64_t TC_IMPIANTO::DimensioneSCI() const {
    // The flag dates from binding, but the file is opened anew on each call, so the size is
    // current; a file removed since then gives 0.
    if (!EsisteSCI) return 0;
    const auto file =
        platform::BinaryFile::OpenIfExists(fileSCI_, platform::BinaryFile::Mode::ReadOnly);
    return file ? static_cast<std::int64_t>(file->Size()) : 0;
}

// Deleting plant 2 of 4 removes entry 1, and plants 3 and 4 become 2 and 3. The bill change is
// prepared first, then the index is altered, then the bills are settled, and the job is saved
// last.
bool CancellaImpianto(std::uint16_t n) {
    if (!Impianto || !Edificio) throw std::logic_error("CancellaImpianto senza lavoro");
    FamigliaRecord& famiglia = Impianto->Famiglia();
    const std::size_t numero = famiglia.NumeroVoci();
    if (n == 0 || n > numero) {
        Avvisa("L'impianto " + std::to_string(n) + " non esiste.");
        return false;
    }
    // Tested after the range, so in a job with one plant, number 2 is reported as not existing.
    if (numero == 1) {
        Avvisa("L'unico impianto del lavoro non può essere cancellato.");
        return false;
    }

    ::DatiEdificio& lavoro = Edificio->DatiEdificio;
    // Needs the index as it stands before the deletion, so it must precede CancellaVoce.
    const CambioDistinte cambio = AvviaCancellazione(Impianto->Base(), n, famiglia.LeggiIndice());
    std::exception_ptr errore;
    try {
        famiglia.CancellaVoce(n - 1u, lavoro.LiberiImpianti);
    } catch (const std::exception&) {
        // The error is held back because the bill change already begun must be concluded whether
        // or not the deletion worked.
        errore = std::current_exception();
    }
    // The files say whether the deletion switched: the bills and the later plants' numbers
    // follow the index, or the bills go back.
    const auto conta = [&] {
        // Both counts are taken again from the files instead of being adjusted by one, so they are
        // right whichever way the deletion ended.
        lavoro.ContaImpianti =
            platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(famiglia.NumeroVoci()));
        lavoro.LiberiImpianti =
            platform::ClampTo<std::uint16_t>(static_cast<std::int64_t>(famiglia.ContaLiberi()));
    };
    CambioDistinte::Esito esito;
    try {
        esito = ConcludiCambioDistinte(cambio);
    } catch (const IoError&) {
        // The counts in memory are refreshed even when the conclusion fails, before the error goes
        // on.
        conta();
        throw;
    }
    conta();
    if (esito != CambioDistinte::Esito::Fatto) {
        // The outcome decides, not the exception: an error followed by Fatto is dropped because
        // the deletion did take place. Otherwise the held error is raised, or false returned if
        // there was none.
        if (errore) std::rethrow_exception(errore);
        return false;
    }
    // Saved only now, so the job file receives the new counts of a completed deletion.
    Edificio->Salva();
    return true;
}
