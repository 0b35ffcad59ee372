/*
 * Adds the group of lines for a manifold symbol to the outline and keeps track of the selected
 * line. The selection is held as a line's address, the kind of pointer AggiungiComponente returns,
 * and becomes a position only on request, so lines added before it do not upset it.
 */
#include "model/OutlineCollettori.h"

#include "model/ComponenteSchema.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Numbers.h"

#include <string>

std::unique_ptr<DatoOutlineCT> NuovoDatoOutlineCT(const NodoSchema* nodo, std::uint8_t indice,
                                                  std::uint8_t tipo, std::int16_t numeroCollettore,
                                                  std::uint8_t numero) {
    auto d = std::make_unique<DatoOutlineCT>();
    d->Nodo = nodo;
    d->IndiceComponente = indice;
    d->Tipo = tipo;
    d->NumeroCollettore = numeroCollettore;
    d->Numero = numero;
    return d;
}

const void* OutlineCollettori::AggiungiComponente(const NodoSchema& nodo, std::uint8_t indice,
                                                  const ComponenteSchema& componente) {
    // The line data has 16 bits for the number, while the text uses the full one, so the two can
    // differ beyond 32767.
    const auto numero = platform::ClampTo<std::int16_t>(componente.Numero);
    const std::size_t c =
        Aggiungi("C" + std::to_string(componente.Numero),
                 NuovoDatoOutlineCT(&nodo, indice, DatoOutlineCT::LineaCollettore, numero, 0));
    // The branch line hangs from the manifold line unless a ring line comes between them; with no
    // Edificio there is no ring line.
    std::size_t padre = c;
    if (Edificio && Edificio->DatiEdificio.TipoImpianto != 0)
        padre = AggiungiFiglio(
            c, "A1", NuovoDatoOutlineCT(&nodo, indice, DatoOutlineCT::LineaAnello, numero, 1));
    AggiungiFiglio(padre, DatoOutlineCT::TestoSegnaposto,
                   NuovoDatoOutlineCT(&nodo, indice, DatoOutlineCT::LineaDerivazione, numero, 1));
    return &(*this)[c];
}

void OutlineCollettori::SelezionaLinea(const void* linea) {
    selezionata_ = linea;
}

std::optional<std::size_t> OutlineCollettori::LineaSelezionata() const {
    // A null selection matches no line and gives none.
    return Posizione(selezionata_);
}
