#pragma once
// The shared blackboard (global LavagnaMateriali): what windows that do not know each other
// hand over. The archive window leaves the pump, boiler or emitter picked for the working
// window; the bill editor keeps its clipboard of rows and receives single rows; the plan
// editor keeps its clipboard of element drawings and its state. It holds no files.
//
// Bill rows belong to the bill of materials, a later layer: here a row is its 312-byte image
// (RecRigaDistinta's layout), and the open bill is seen through RigheDistinta.

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The open bill's rows as the blackboard reads them; the bill editor implements it.
class RigheDistinta {
public:
    virtual ~RigheDistinta() = default;
    virtual std::size_t NumeroRighe() const = 0;
    // The 312-byte image of row n (1..NumeroRighe()).
    virtual platform::Bytes Riga(std::size_t n) const = 0;
};

// An item of the clipboard of bill rows: the row and its row number.
struct RigaLavagna {
    static constexpr std::size_t DimensioneRiga = 312;

    platform::Bytes Riga{DimensioneRiga};
    std::int32_t Numero = 0;
};

// An item of the plan editor's clipboard of element drawings.
struct RecElementoLavagna {
    static constexpr std::size_t DimensionePosizione = 136;

    platform::Bytes DatiPosizione{DimensionePosizione}; // the element's placement block
    std::uint8_t Tipo = 0;                              // element kind
    std::int32_t NumeroCircuiti = 0;
    std::int16_t Numero = 0; // running number, from 1 in the order of the copies
};

// The plan editor's state on the blackboard, with the one step it can undo. The values are
// the plan editor's to interpret; the blackboard only starts them. The drawing's molecule,
// entity and vertex are named by layer and id, never by address: an edit that frees them
// (a deleted legend, unhooked branches, a new drawing) leaves ids that find nothing.
struct RecAnnullaPianta {
    std::uint8_t TipoElemento = 3;
    std::int32_t FineX = 0;
    std::int32_t FineY = 0;
    std::int32_t InizioX = 0;
    std::int32_t InizioY = 0;
    std::uint8_t Strumento = 0;
    std::uint8_t TipoAnnulla = 0;
    std::uint8_t Trascinamento = 0;
    std::uint8_t TrascinamentoVertice = 0;
    std::uint8_t TrascinamentoMolecola = 0;
    std::int32_t Livello = 0;
    std::uint64_t Molecola = 0; // 0: none
    std::uint64_t Vertice = 0;
    std::uint64_t Entita = 0;
    double VerticeX = 0.0;
    double VerticeY = 0.0;
    std::uint64_t VerticeInserito = 0;
    std::int32_t IndiceVertice = -1;
    double Angolo = 0.0;
    std::int32_t AsseSpecchio = 1;
    std::int32_t NumeroDerivazione = -1;
    double ScalaX = 1.0;
    double ScalaY = 1.0;
    std::int32_t CentraturaX = 0;
    std::int32_t CentraturaY = 0;
    std::int32_t SpostamentoX = 0;
    std::int32_t SpostamentoY = 0;
    bool Disponibile = false;
};

class T_LAVAGNA {
public:
    // Both clipboards empty, nothing picked, the plan editor's state at its start values.
    T_LAVAGNA() = default;

    // Clipboard of bill rows, in the order they were copied.
    std::vector<RigaLavagna> RigheCopiate;
    std::uint8_t PompaScelta = 0;
    std::string CodicePompaScelta; // up to 5 characters
    std::uint8_t CaldaiaScelta = 0;
    std::string CodiceCaldaiaScelta; // up to 5
    std::uint8_t CorpoScelto = 0;
    std::string CodiceCorpoScelto; // up to 8; the working window takes the first 4
    // A bill row handed to the bill editor.
    platform::Bytes RigaTrasferita{RigaLavagna::DimensioneRiga};
    // Clipboard of plan-drawing elements.
    std::vector<RecElementoLavagna> ElementiCopiati;
    RecAnnullaPianta StatoPianta;

    // Whether a row with that number is in the row clipboard.
    bool RigaCopiata(std::int32_t numero) const;
    void SvuotaRighe();
    // Copies rows a..b of the bill (1-based) into the row clipboard, leaving out the rows
    // already there and the numbers outside the bill. Always true, so that the bill table's
    // walk over its selected ranges goes on.
    bool CopiaRighe(std::int32_t a, std::int32_t b, const RigheDistinta& distinta);
    // Appends an element drawing with the next running number and returns it (valid until
    // the next append). The placement block must be 136 bytes (std::invalid_argument
    // otherwise).
    RecElementoLavagna& AggiungiElementoDisegno(const platform::Bytes& posizione, std::uint8_t tipo,
                                                std::int32_t numeroCircuiti);
};
