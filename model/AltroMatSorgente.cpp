/*
 * Turns the text of one kind of other-materials table into records held in memory. The rows come
 * from a shared table reader that is given the field count of the kind; the code of each row is
 * then checked against its position, and its fields are read from left to right into a new record.
 * An error stops the whole read, so the caller gets either the full list or an exception.
 */
#include "model/AltroMatSorgente.h"

#include "model/Stringhe.h"
#include "platform/Numbers.h"

#include <stdexcept>

namespace {

constexpr int kTubi = 0;
constexpr int kIsolamenti = 1;
constexpr int kCaldaie = 2;
constexpr int kPompe = 3;

constexpr std::size_t kCapacitaTesto160 = 7;

// Counts the code in field 0 and the three closing fields too: a pipe row has the code, four
// fields of its own, then time, price and description, which makes 8.
std::size_t NumeroCampi(int tipo) {
    switch (tipo) {
    case kTubi:
    case kCaldaie:
    case kPompe:
        return 8;
    case kIsolamenti:
        return 7;
    default:
        return 4;
    }
}

// The material byte of a pipe letter, in the order of the material byte.
std::uint8_t MaterialeSorgente(const RigaSorgente& riga, std::size_t campo) {
    static constexpr std::string_view kLettere = "RAPM";
    const std::string& testo = riga.Campi.at(campo);
    // The length is tested before front() is used, since an empty field has no first letter and
    // "RA" would otherwise pass as R. The position found is the stored byte: R gives 0, M gives 3.
    const auto pos = testo.size() == 1 ? kLettere.find(testo.front()) : std::string_view::npos;
    if (pos == std::string_view::npos)
        throw std::runtime_error("riga " + std::to_string(riga.Linea) + ", campo " +
                                 std::to_string(campo + 1) + ": materiale " + testo +
                                 " invece di R, A, P o M");
    return static_cast<std::uint8_t>(pos);
}

} // namespace

std::vector<RecAltroMat> LeggiSorgenteAltriMat(int tipo, std::string_view testo) {
    if (tipo < 0 || tipo >= TC_ALTROMAT::NumeroTipi)
        throw std::out_of_range("tipo di archivio " + std::to_string(tipo));
    const std::string sigla(SigleArchiviAltriMat[static_cast<std::size_t>(tipo)]);

    std::vector<RecAltroMat> records;
    for (const RigaSorgente& riga : LeggiTabellaSorgente(testo, NumeroCampi(tipo))) {
        ControllaCodiceSorgente(riga, sigla + FormattaNumero("@##", records.size() + 1.0));
        RecAltroMat r;
        // Field 0 is the code, so reading starts at 1. Each read advances c, which makes the order
        // of these calls the column order.
        std::size_t c = 1;
        switch (tipo) {
        case kTubi:
            r.SetMateriale(MaterialeSorgente(riga, c++));
            r.SetDesignazione(TestoSorgente(riga, c++, kCapacitaTesto160));
            r.SetDiametroInterno(RealeSorgente(riga, c++));
            r.SetMassa(RealeSorgente(riga, c++));
            break;
        case kIsolamenti:
            r.SetMateriale(MaterialeSorgente(riga, c++));
            r.SetDiametroEsterno(RealeSorgente(riga, c++));
            r.SetSpessoreConducibilita(TestoSorgente(riga, c++, kCapacitaTesto160));
            break;
        case kCaldaie:
            r.SetPotenzaNominale(RealeSorgente(riga, c++));
            r.SetAcqua(RealeSorgente(riga, c++));
            // Stored in tenths of a litre per minute.
            r.SetProduzioneACS(platform::RoundTo<std::uint16_t>(RealeSorgente(riga, c++) * 10));
            r.SetLeqGeneratore(RealeSorgente(riga, c++));
            break;
        case kPompe:
            r.SetPortata(RealeSorgente(riga, c++));
            r.SetPrevalenza(RealeSorgente(riga, c++));
            r.SetTensione(InteroSorgente(riga, c++));
            r.SetPotenzaAssorbita(RealeSorgente(riga, c++));
            break;
        default:
            break;
        }
        r.SetTempo(RealeSorgente(riga, c++));
        r.SetPrezzo(RealeSorgente(riga, c++));
        r.SetDescrizione(TestoSorgente(riga, c++, 127));
        records.push_back(std::move(r));
    }
    return records;
}
