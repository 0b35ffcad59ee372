#include "CollettoreDisegnoVettoriale.h"

#include "Vettoriale.h"

void CollettoreDisegnoVettoriale::SpostaOggetti(const std::string& fileDisegno,
                                                const std::string& galleria, double dx, double dy) {
    TC_VETTORIALE v;
    // The model is bound to the gallery as every plan drawing's is; only the work file is read.
    v.ApriArchivio(galleria);
    v.NomeFileTemp = fileDisegno;
    v.RicaricaDisegnoTemp(0);
    // TraslaLivello's y runs the other way.
    v.TraslaLivello(0, dx, -dy);
    v.SalvaDisegnoTemp(0);
}
