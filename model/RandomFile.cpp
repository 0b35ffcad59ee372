#include "RandomFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

using platform::BinaryFile;
using platform::Bytes;
using platform::IoError;

RecCatenaRDF RecCatenaRDF::Leggi(const Bytes& immagine) {
    RecCatenaRDF r;
    r.Blocco = immagine.I32(0);
    r.LunghezzaPezzo = immagine.U16(4);
    r.Successivo = immagine.I32(8);
    return r;
}

void RecCatenaRDF::Scrivi(Bytes& immagine) const {
    immagine.SetI32(0, Blocco);
    immagine.SetU16(4, LunghezzaPezzo);
    immagine.SetI32(8, Successivo);
}

TC_RANDOM_FILE::TC_RANDOM_FILE(std::string base)
    : base_(std::move(base)), nomeIdf_(base_ + ".IDF") {
    heap_.Apri(base_ + ".RDF");
    idf_ = BinaryFile::OpenIfExists(nomeIdf_, BinaryFile::Mode::ReadWrite);
    if (!idf_) {
        idf_.emplace(platform::ResolvePath(nomeIdf_), BinaryFile::Mode::CreateOrTruncate);
        // The header: no free records (nothing ever frees one); the other fields are zero.
        Bytes intestazione(RecCatenaRDF::Size);
        RecCatenaRDF{-1, 0, 0}.Scrivi(intestazione);
        idf_->WriteAt(0, intestazione.vector());
    } else {
        if (idf_->Size() < RecCatenaRDF::Size)
            throw IoError(nomeIdf_, "lettura", "indice dei blocchi troppo corto");
        (void)idf_->ReadAt(0, RecCatenaRDF::Size);
    }
}

TC_RANDOM_FILE::~TC_RANDOM_FILE() {
    try {
        Chiudi();
    } catch (...) {
    }
}

void TC_RANDOM_FILE::Chiudi() {
    idf_.reset();
    heap_.Chiudi();
}

BinaryFile& TC_RANDOM_FILE::Idf() {
    if (!idf_) throw std::logic_error("TC_RANDOM_FILE: archivio dei blocchi chiuso");
    return *idf_;
}

std::int32_t TC_RANDOM_FILE::NumeroRecord() {
    const std::uint64_t n = Idf().Size() / RecCatenaRDF::Size;
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

Bytes TC_RANDOM_FILE::LeggiImmagine(std::int32_t record, const char* operazione) {
    if (record < 0 || record >= NumeroRecord())
        throw IoError(nomeIdf_, operazione,
                      "record " + std::to_string(record) + " della catena inesistente");
    return Bytes(
        Idf().ReadAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, RecCatenaRDF::Size));
}

// A piece record is any record after the header that the file holds.
void TC_RANDOM_FILE::ControllaPezzo(std::int32_t record, const char* operazione) {
    if (record < 1 || record >= NumeroRecord())
        throw IoError(nomeIdf_, operazione,
                      "record " + std::to_string(record) + " della catena inesistente");
}

std::int32_t TC_RANDOM_FILE::NuovoRecordIDF() {
    return NumeroRecord();
}

void TC_RANDOM_FILE::ScriviRecordIDF(std::int32_t record, std::int32_t handle,
                                     std::uint16_t lunghezza) {
    Bytes immagine(RecCatenaRDF::Size);
    if (record >= 1 && record == NumeroRecord()) {
        RecCatenaRDF{}.Scrivi(immagine);
    } else {
        ControllaPezzo(record, "scrittura");
        immagine = LeggiImmagine(record, "scrittura");
    }
    RecCatenaRDF r = RecCatenaRDF::Leggi(immagine);
    r.Blocco = handle;
    r.LunghezzaPezzo = lunghezza;
    r.Scrivi(immagine);
    Idf().WriteAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, immagine.vector());
}

void TC_RANDOM_FILE::LeggiRecordIDF(std::int32_t record, std::int32_t& handle,
                                    std::int32_t& successivo, std::uint16_t& lunghezza) {
    const RecCatenaRDF r = RecCatenaRDF::Leggi(LeggiImmagine(record, "lettura"));
    handle = r.Blocco;
    successivo = r.Successivo;
    lunghezza = r.LunghezzaPezzo;
}

void TC_RANDOM_FILE::ImpostaSuccessivo(std::int32_t record, std::int32_t successivo) {
    if (record == -1) return;
    ControllaPezzo(record, "scrittura");
    Bytes immagine = LeggiImmagine(record, "scrittura");
    RecCatenaRDF r = RecCatenaRDF::Leggi(immagine);
    r.Successivo = successivo;
    r.Scrivi(immagine);
    Idf().WriteAt(static_cast<std::uint64_t>(record) * RecCatenaRDF::Size, immagine.vector());
}

int TC_RANDOM_FILE::ScriviFile(std::string_view nomeEsterno, std::int32_t& primo,
                               std::int32_t& ultimo) {
    std::int32_t p = primo;
    std::int32_t u = ultimo;
    int esito = 0;
    // Blocks allocated before a failure are already named by chain records: the directory
    // that marks them in use must reach the file whatever happens.
    try {
        esito = Scrivi(nomeEsterno, p, u);
    } catch (...) {
        try {
            heap_.SalvaDirectory();
        } catch (...) {
        }
        throw;
    }
    heap_.SalvaDirectory();
    primo = p;
    ultimo = u;
    return esito;
}

int TC_RANDOM_FILE::Scrivi(std::string_view nomeEsterno, std::int32_t& primo,
                           std::int32_t& ultimo) {
    const BinaryFile esterno(nomeEsterno, BinaryFile::Mode::ReadOnly);
    const std::uint64_t dimensione = esterno.Size();
    const bool riscrittura = primo != -1;
    if (riscrittura) ControllaPezzo(primo, "scrittura");

    // Old records are reused in chain order, each at most once, and only while the old chain
    // stays inside the file: a damaged old chain ends the reuse and the rest is appended.
    const std::int32_t vecchi = NumeroRecord();
    std::vector<bool> usato(static_cast<std::size_t>(vecchi), false);
    std::int32_t corrente = riscrittura ? primo : -1;
    std::int32_t precedente = -1;
    std::int32_t nuovoPrimo = -1;

    for (std::uint64_t offset = 0; offset < dimensione; offset += DimensionePezzo) {
        const auto n = static_cast<std::uint16_t>(
            std::min<std::uint64_t>(DimensionePezzo, dimensione - offset));
        const std::vector<std::uint8_t> pezzo = esterno.ReadAt(offset, n);
        std::int32_t r = 0;
        if (corrente >= 1 && corrente < vecchi && !usato[static_cast<std::size_t>(corrente)]) {
            r = corrente;
            usato[static_cast<std::size_t>(r)] = true;
            std::int32_t handle = -1;
            std::uint16_t lunghezza = 0;
            LeggiRecordIDF(r, handle, corrente, lunghezza);
            if (lunghezza == n && heap_.LunghezzaBloccoInUso(handle) == n)
                heap_.Riscrivi(handle, pezzo.data(), n);
            else
                ScriviRecordIDF(r, heap_.Alloca(pezzo.data(), n), n);
        } else {
            r = NuovoRecordIDF();
            ScriviRecordIDF(r, heap_.Alloca(pezzo.data(), n), n);
            ImpostaSuccessivo(precedente, r);
            corrente = -1;
        }
        if (precedente == -1) nuovoPrimo = r;
        precedente = r;
    }

    if (precedente == -1) {
        // An empty file has no piece to hold: nothing is stored.
        primo = -1;
        ultimo = -1;
        return 1;
    }
    // The final piece ends the chain, also when it ends exactly on a piece boundary and the
    // old chain went on.
    std::int32_t handle = -1;
    std::int32_t successivo = -1;
    std::uint16_t lunghezza = 0;
    LeggiRecordIDF(precedente, handle, successivo, lunghezza);
    if (successivo != -1) ImpostaSuccessivo(precedente, -1);
    primo = nuovoPrimo;
    ultimo = precedente;
    return 0;
}

int TC_RANDOM_FILE::LeggiFile(std::string_view nomeEsterno, std::int32_t primo,
                              std::int32_t ultimo) {
    std::vector<std::uint8_t> dati;
    if (LeggiDati(primo, ultimo, dati) != 0) return 1;
    platform::WriteFileAtomic(nomeEsterno, dati);
    return 0;
}

int TC_RANDOM_FILE::LeggiDati(std::int32_t primo, std::int32_t ultimo,
                              std::vector<std::uint8_t>& dati) {
    dati.clear();
    if (primo == -1 || ultimo == -1) return 1;
    const std::int32_t record = NumeroRecord();
    std::int32_t corrente = primo;
    // A chain visits each piece record at most once; more steps mean it loops.
    std::int32_t passi = 0;
    while (corrente != -1) {
        ControllaPezzo(corrente, "lettura");
        if (++passi >= record) throw IoError(nomeIdf_, "lettura", "catena dei blocchi ciclica");
        std::int32_t handle = -1;
        std::int32_t successivo = -1;
        std::uint16_t lunghezza = 0;
        LeggiRecordIDF(corrente, handle, successivo, lunghezza);
        if (lunghezza == 0 || lunghezza > DimensionePezzo)
            throw IoError(nomeIdf_, "lettura",
                          "pezzo " + std::to_string(corrente) + " di lunghezza non valida");
        const std::vector<std::uint8_t> blocco = heap_.Leggi(handle);
        if (blocco.size() < lunghezza)
            throw IoError(nomeIdf_, "lettura",
                          "pezzo " + std::to_string(corrente) + " più lungo del suo blocco");
        dati.insert(dati.end(), blocco.begin(), blocco.begin() + lunghezza);
        corrente = successivo;
    }
    return 0;
}
