#pragma once
// A job whose plants are built from schematics: the program started over a temporary tree,
// the job named, made and bound; rooms outlines made by hand; and rooms hung on the manifold
// outline the way the construction editor's link commands hang them.

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/LeggiCardo.h"
#include "model/OutlineCollettori.h"
#include "model/Schema.h"
#include "model/Tronchi.h"

#include <memory>
#include <string>
#include <vector>

// A line's data of the rooms outline.
inline NodoAmbiente Ambiente(const std::string& codice, const std::string& nome, double potenza,
                             double temperatura = 20.0,
                             std::uint8_t tipo = NodoAmbiente::Ambiente) {
    NodoAmbiente a;
    a.CodiceBreve = codice;
    a.CodiceLungo = codice;
    a.Nome = nome;
    a.Potenza = potenza;
    a.Temperatura = temperatura;
    a.Tipo = tipo;
    return a;
}

// Adds a line with a copy of the data; returns its position.
inline std::size_t Riga(OutlineAmbienti& o, const NodoAmbiente& a) {
    return o.Aggiungi(a.CodiceBreve + " " + a.Nome, std::make_unique<NodoAmbiente>(a));
}

// The position of the manifold line "C<n>".
inline std::size_t LineaC(const OutlineCollettori& ct, int numero) {
    for (std::size_t i = 0; i < ct.NumeroLinee(); ++i)
        if (ct[i].Livello == 0 && ct[i].Testo == "C" + std::to_string(numero)) return i;
    throw std::logic_error("nessuna riga C" + std::to_string(numero));
}

// The direct children of a line, in order.
inline std::vector<std::size_t> Figli(const OutlineCollettori& ct, std::size_t linea) {
    std::vector<std::size_t> f;
    for (std::size_t i = linea + 1; i < ct.NumeroLinee() && ct[i].Livello > ct[linea].Livello; ++i)
        if (ct[i].Padre == &ct[linea]) f.push_back(i);
    return f;
}

// Hangs the room of rooms line `ambiente` on the first free branch line under the target (a
// manifold or ring line), adding a branch line when there is none.
inline void AgganciaAmbiente(OutlineCollettori& ct, std::size_t bersaglio, std::size_t ambiente) {
    std::size_t rami = 0;
    for (const std::size_t f : Figli(ct, bersaglio)) {
        DatoOutlineCT& d = *ct[f].Dati;
        if (d.Tipo != DatoOutlineCT::LineaDerivazione) continue;
        ++rami;
        if (d.Link >= 0) continue;
        d.Link = static_cast<std::int32_t>(ambiente);
        d.Collegato = 1;
        return;
    }
    const DatoOutlineCT& t = *ct[bersaglio].Dati;
    auto d = NuovoDatoOutlineCT(t.Nodo, t.IndiceComponente, DatoOutlineCT::LineaDerivazione,
                                t.NumeroCollettore, static_cast<std::uint8_t>(rami + 1));
    d->Link = static_cast<std::int32_t>(ambiente);
    d->Collegato = 1;
    ct.AggiungiFiglio(bersaglio, DatoOutlineCT::TestoSegnaposto, std::move(d));
}

// Hangs a zone on the target line and its rooms (the lines one level below it) on the
// target's branch lines.
inline void AgganciaZona(OutlineCollettori& ct, std::size_t bersaglio, const OutlineAmbienti& stm,
                         std::size_t zona) {
    ct[bersaglio].Dati->Link = static_cast<std::int32_t>(zona);
    ct[bersaglio].Dati->Collegato = 1;
    for (std::size_t r = zona + 1; r < stm.NumeroLinee() && stm[r].Livello > stm[zona].Livello; ++r)
        if (stm[r].Livello == stm[zona].Livello + 1) AgganciaAmbiente(ct, bersaglio, r);
}

// Adds a ring line "A<n>" with its placeholder under a manifold line; returns the ring line.
inline std::size_t AggiungiAnello(OutlineCollettori& ct, std::size_t collettore) {
    std::uint8_t anelli = 0;
    for (const std::size_t f : Figli(ct, collettore))
        if (ct[f].Dati->Tipo == DatoOutlineCT::LineaAnello) ++anelli;
    const DatoOutlineCT& t = *ct[collettore].Dati;
    const auto n = static_cast<std::uint8_t>(anelli + 1);
    const std::size_t a =
        ct.AggiungiFiglio(collettore, "A" + std::to_string(n),
                          NuovoDatoOutlineCT(t.Nodo, t.IndiceComponente, DatoOutlineCT::LineaAnello,
                                             t.NumeroCollettore, n));
    ct.AggiungiFiglio(a, DatoOutlineCT::TestoSegnaposto,
                      NuovoDatoOutlineCT(t.Nodo, t.IndiceComponente,
                                         DatoOutlineCT::LineaDerivazione, t.NumeroCollettore, 1));
    return a;
}

class LavoroImpianti : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("IMPIANTI");
        Edificio->Nuovo();
        Edificio->AssegnaFile();
    }

    std::vector<std::uint8_t> File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/IMPIANTI" + estensione);
    }
    std::size_t Record(const std::string& estensione, std::size_t dimensione) const {
        return File(estensione).size() / dimensione;
    }

    // The standard manifold of a component, and the ring manifold, read back from the files.
    static TC_Collettore Collettore_(const ComponenteSchema& c) {
        TC_Collettore k;
        k.AssegnaFile();
        k.Leggi(c.RecordCollettore);
        return k;
    }
    static TC_ColAnello ColAnello_(const ComponenteSchema& c) {
        TC_ColAnello k;
        k.AssegnaFile();
        k.CaricaCollettore(c.RecordCollettore);
        return k;
    }
    static RecTronco Tronco(const RamoSchema& r) {
        TC_TRONCHI t;
        t.AssegnaFile();
        t.LeggiTronco(r.RecordTronco);
        return t.RecTronco;
    }
};
