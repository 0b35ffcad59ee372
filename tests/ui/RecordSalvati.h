#pragma once
// The records of the open job as its files hold them, read apart from the model's own
// objects: what a page store really wrote.

#include "model/Collettore.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Tronchi.h"

inline DatiImpianto ImpiantoSalvato() {
    TC_IMPIANTO i;
    i.AssegnaFileProgetto();
    i.LeggiRecord(Schema->Intestazione.RecordImpianto);
    return i.DatiImpianto;
}

inline TC_Collettore CollettoreSalvato(std::int32_t k) {
    TC_Collettore c;
    c.AssegnaFile();
    c.Leggi(k);
    return c;
}

inline RecTronco TroncoSalvato(std::int32_t k) {
    TC_TRONCHI t;
    t.AssegnaFile();
    t.LeggiTronco(k);
    return t.RecTronco;
}
