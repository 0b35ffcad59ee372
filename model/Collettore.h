#pragma once
// The standard manifold of the job model (global Collettore): the manifold held by
// TC_CollettoreBase plus the creation of a new manifold, the record allocator, copy and
// paste, the branch editing commands of the working window and the accessors the network
// calculation uses.
//
// The current branch is the global DerivazioneCorrente (1-based). The editing commands
// change the manifold in memory only; the caller writes it with Scrivi. Their refusals are
// told through Avvisa and leave the manifold unchanged. A current branch outside the list is
// taken as the nearest branch.

#include "model/CollettoreBase.h"

#include <cstdint>
#include <string>

class CollettoreDisegno;
class TC_RANDOM_FILE;

class TC_Collettore : public TC_CollettoreBase {
public:
    static constexpr const char* DomandaIncolla =
        "ATTENZIONE:\ril collettore attuale sarà sostituito con quello\rcopiato precedentemente "
        "negli appunti. Confermi ?";
    static constexpr const char* MessaggioUnicaDerivazione =
        "La funzione non è attiva quando esiste\runa sola derivazione";

    // No manifold copied.
    TC_Collettore() = default;

    // Record number of the manifold copied to the clipboard; -1 none.
    std::int32_t CollettoreCopiato = -1;

    // A new manifold in memory: the header from the design defaults with its plan drawing
    // reset, then branch 1. The manifold belongs to the given plant; without one, to the
    // current plant ImpiantoCorrente. Result of AggiungiDerivazione.
    int NuovoCollettore(std::uint16_t numero, std::int16_t nodo);
    int NuovoCollettore(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto);

    // Inherited, then DerivazioneCorrente := n.
    DerivazioneCollettore NuovaDerivazione(std::uint8_t n) override;

    // Allocates a .COL record for the manifold in memory (with the job's free-list count
    // LiberiCollettori) and writes it there; returns the record number. A data file that
    // exists but cannot be opened raises platform::IoError and creates nothing.
    std::int32_t NuovoRecord();

    // Remembers record k as the copied manifold; 0.
    int CopiaCollettore(std::int32_t k);
    // Asks DomandaIncolla; on Yes, with a manifold copied, replaces the manifold in memory by
    // the copy, which keeps the number given and the node and plant of the manifold it
    // replaces. A copy with a plan drawing gets a drawing of its own: a copy of the source's,
    // moved, as a new chain of the job's open block store. 0 pasted, 1 not pasted (nothing
    // changed). A drawing that cannot be copied for want of the block store or the drawing
    // engine refuses the paste with a message, so that two manifolds never share a drawing.
    int IncollaCollettore(std::uint16_t numero, TC_RANDOM_FILE* fileDisegni = nullptr,
                          CollettoreDisegno* disegno = nullptr);

    // Removes the current branch; with one branch only, the message and 1.
    int EliminaDerivazione();
    // Inserts a new branch before the current one, which it becomes; at 11 branches, the
    // limit message and 1.
    int InserisciDerivazione();
    // Splits the current branch into two equal to it, the first with power p2, the second
    // with power p1; the first stays current. Refused as InserisciDerivazione.
    int SdoppiaDerivazione(double p1, double p2);

    // Accessors of the network calculation: record k is read without touching the manifold
    // in memory. LeggiDatiCollettore gives the node-circuit pressure drop, with the total
    // flow and the balancing-valve kind of the type letter.
    double LeggiDatiCollettore(std::int32_t k, double& portata, std::uint8_t& tipoValvola) const;
    double PortataCollettore(std::int32_t k) const;
    // The header's error code of record k: whether its results are of its data.
    std::int16_t CodiceErroreCollettore(std::int32_t k) const;

    // Multiplies the power of every branch by (1 + x/100).
    void MaggioraPotenze(double x);
    // Toggles flow balancing: with value 8 set the flags keep only their values 1, 2 and 4,
    // else 8 is added.
    void InvertiBilanciamento();

    // Balancing-valve kind of a manifold type: 3 for A, C, H; 5 for F; 4 for B, D, E, I; 0
    // for G and any other letter.
    static std::uint8_t TipoValvolaBilanciamento(char tipo);
    // The flags after InvertiBilanciamento.
    static std::uint8_t FlagInvertiti(std::uint8_t flag);
};
