/*
 * Returns the message of the first failed check; the range is compared only when Pagine is set.
 */
#include "reports/OpzioniLpt.h"

#include "model/ConfigurLpt.h"

std::string ControllaOpzioniLpt(const DatiOpzioniStampa& o) {
    if (o.NumeroCopie < 1) return "Il numero di copie deve essere almeno 1.";
    if (o.Pagine && o.DaPagina > o.APagina)
        return "La pagina iniziale (\"Da\") non può superare la pagina finale (\"A\").";
    return {};
}
