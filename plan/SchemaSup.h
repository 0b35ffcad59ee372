#pragma once
// The index of the plant elements that can be placed on plan sheets: each plant's generator,
// its two-pipe manifolds and its pipe runs, with a caption for the plan editor's element list.
// It owns its work plant, schematic, manifold and pipe run, so it never changes the current
// ones, nor the globals they move.

#include "drawing/Vettoriale.h"
#include "model/CambioDisegni.h"
#include "model/CollettoreBase.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "model/Tronchi.h"
#include "plan/RecElementoSchema.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TC_SCHEMA_SUP {
public:
    // At most this many entries are listed; further matches only count.
    static constexpr std::size_t MassimoElementi = 100;
    // Gallery drawing numbers of the manifold symbols by branch count 1..13.
    static constexpr std::size_t MassimoSimboli = 13;
    struct Simbolo {
        std::int16_t Ragno = 0;
        std::int16_t Rastrello = 0;
    };

    // Binds the work objects to the open job's files.
    TC_SCHEMA_SUP();
    ~TC_SCHEMA_SUP();

    std::int32_t Eccedenti = 0; // matching elements left out of the list
    std::vector<std::string> Didascalie;
    std::vector<RecElementoSchema> Elementi;
    std::int32_t ElementoCorrente = -1;

    TC_CollettoreBase CollettoreLavoro;
    TC_TRONCHI TroncoLavoro;
    TC_SCHEMA_BASE SchemaLavoro;
    TC_IMPIANTO ImpiantoLavoro;

    void Svuota();
    // The elements of plant (0: every plant) on sheet (-1: every sheet).
    void CreaElenco(std::int16_t impianto, std::int32_t tavola);
    // Makes entry n current and loads its plant, schematic and record; its kind.
    std::uint8_t SelezionaElemento(std::int32_t n);
    // Kind of the current entry or of entry n; 3 when there is none.
    std::uint8_t TipoElementoCorrente() const { return TipoElemento(ElementoCorrente); }
    std::uint8_t TipoElemento(std::int32_t n) const;
    DatiPosizione DatiElementoCorrente() const;
    // Keeps the layer's placement in entry n only; its record takes it with the drawing
    // (RegistraElemento).
    void AggiornaPosizioneElemento(std::int32_t n, const DatiPosizione& livello);
    // Entry n's record as it is on disk with the layer's placement and the drawing's new
    // chain put in, registered in the switch (which writes it with the others of its file);
    // the entry itself is not changed: RileggiDisegni takes the records' values after the
    // switch.
    void RegistraElemento(std::int32_t n, const DatiPosizione& livello, CatenaRDF nuova,
                          CambioDisegni& cambio);
    // Every entry takes again its record's drawing chain and placement.
    void RileggiDisegni();
    // Fills the drawing's legend data (and a manifold's circuit data) from the current
    // element as SelezionaElemento loaded it. The pipe tables and the globals stay as found:
    // the size labels are looked up in the element's plant material without making it current.
    void CompilaDatiSimbolo(TC_VETTORIALE& modello) const;
    // The same from given records: a generator's from its plant record; a pipe run's from its
    // record, its plant's and the numbers of the nodes it joins; a manifold's from its record
    // and the plant that holds it. Results that are not of the element's data are left out
    // and marked: a manifold whose calculation stopped ("E106"), a run in error ("E103", its
    // size kept while it is of its flow), runs not calculated after a manifold stopped the
    // plant and the generator's totals after a manifold or a run did ("E : C1").
    static void DatiSimboloGeneratore(TC_VETTORIALE& modello, const DatiImpianto& impianto);
    static void DatiSimboloTronco(TC_VETTORIALE& modello, const RecTronco& tronco,
                                  const DatiImpianto& impianto, std::int32_t nodo,
                                  std::int32_t nodoFinale);
    static void DatiSimboloCollettore(TC_VETTORIALE& modello, const TC_CollettoreBase& collettore,
                                      const DatiImpianto& impianto);
    // Leaves the results out of a manifold's legend data when its header's code says its
    // calculation stopped before them, with the code's mark in their place.
    static void SenzaRisultatiFermati(DatiLegendaCollettore& dati, std::int16_t codice);

    std::int16_t NumeroDerivazioniElemento(std::int32_t n) const;
    std::int32_t OrdineNodo(std::int32_t n) const;
    std::int32_t AlimentazioneElemento(std::int32_t n) const;
    std::int32_t AttributiElemento(std::int32_t n) const;
    std::int32_t NodoElemento(std::int32_t n) const;
    std::int16_t ImpiantoElemento(std::int32_t n) const;

    // The last entry of that record and kind, with its 1-based position; nullptr and 0 when
    // none matches.
    const RecElementoSchema* CercaElemento(std::int32_t record, std::uint8_t tipo,
                                           std::int32_t& posizione) const;
    // The first branch of the work schematic carrying that pipe-run record: its upstream node
    // and its index at the node it leads to. Outputs unchanged when nothing matches.
    void CollegamentoTronco(std::int32_t record, std::int32_t& nodo, std::int32_t& indice) const;
    void CollegamentoTroncoCorrente(std::int32_t& nodo, std::int32_t& indice) const;

    // The number that follows the kind letter of an emitter code; 0 when there is none.
    static std::int32_t NumeroDaCodice(const std::string& codice);

    // Gallery symbol of a manifold of that many branches, spider or rake; 0 outside 1..13.
    std::int16_t SimboloCollettore(int derivazioni, bool ragno) const;
    const std::array<Simbolo, MassimoSimboli + 1>& Simboli() const { return simboli_; }

private:
    void InizializzaSimboli();
    // Loads plant p and its schematic into the work objects: whether it has a schematic, and
    // its record number (-1 when the plant cannot be loaded).
    bool CaricaImpianto(std::int16_t p, std::int32_t& record);
    void Aggiungi(RecElementoSchema e, std::string didascalia);
    const RecElementoSchema& Voce(std::int32_t n) const;

    std::array<Simbolo, MassimoSimboli + 1> simboli_{};
};
