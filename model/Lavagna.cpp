/*
 * Fills and queries the two clipboards. Bill rows are copied out as byte images tagged with their
 * row number, and that number keeps a row from being copied twice until SvuotaRighe empties the
 * list. Drawing elements are appended with a number taken from the length of their own list.
 */
#include "model/Lavagna.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

bool T_LAVAGNA::RigaCopiata(std::int32_t numero) const {
    return std::any_of(RigheCopiate.begin(), RigheCopiate.end(),
                       [numero](const RigaLavagna& r) { return r.Numero == numero; });
}

void T_LAVAGNA::SvuotaRighe() {
    RigheCopiate.clear();
}

bool T_LAVAGNA::CopiaRighe(std::int32_t a, std::int32_t b, const RigheDistinta& distinta) {
    const auto righe = static_cast<std::int64_t>(distinta.NumeroRighe());
    // Both ends are trimmed to the bill: -2..15 on 10 rows copies 1..10, and a above b copies
    // nothing. The 64-bit counter can step past the largest 32-bit number.
    const std::int64_t inizio = std::max<std::int64_t>(a, 1);
    const std::int64_t fine = std::min<std::int64_t>(b, righe);
    for (std::int64_t n = inizio; n <= fine; ++n) {
        const auto numero = static_cast<std::int32_t>(n);
        if (RigaCopiata(numero)) continue;
        RigaLavagna r;
        r.Riga = distinta.Riga(static_cast<std::size_t>(n));
        // Rows copied before this throw stay in the clipboard.
        if (r.Riga.size() != RigaLavagna::DimensioneRiga)
            throw std::logic_error("T_LAVAGNA::CopiaRighe: riga di " +
                                   std::to_string(r.Riga.size()) + " byte invece di 312");
        r.Numero = numero;
        RigheCopiate.push_back(std::move(r));
    }
    return true;
}

RecElementoLavagna& T_LAVAGNA::AggiungiElementoDisegno(const platform::Bytes& posizione,
                                                       std::uint8_t tipo,
                                                       std::int32_t numeroCircuiti) {
    if (posizione.size() != RecElementoLavagna::DimensionePosizione)
        throw std::invalid_argument("T_LAVAGNA::AggiungiElementoDisegno: blocco di " +
                                    std::to_string(posizione.size()) + " byte invece di 136");
    RecElementoLavagna e;
    e.DatiPosizione = posizione;
    e.Tipo = tipo;
    e.NumeroCircuiti = numeroCircuiti;
    // With two elements present the new one gets 3.
    e.Numero =
        platform::ClampTo<std::int16_t>(static_cast<std::int64_t>(ElementiCopiati.size()) + 1);
    ElementiCopiati.push_back(std::move(e));
    return ElementiCopiati.back();
}
