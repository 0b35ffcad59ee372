#pragma once
// The import of a job of the sibling program "CARDO10" into the rooms outline: its zones
// (floors), dwelling units and rooms as lines, in the full mode each with a NodoAmbiente, and
// its client and site data copied into the open job's record.
//
// Everything is read and checked before the outline or the job record is touched, so a job
// that cannot be read leaves both as they were.

#include "model/LeggiCardoFile.h"
#include "model/Outline.h"

#include <cstdint>
#include <string>

struct DatiEdificio;

// The data of a line of the rooms outline.
struct NodoAmbiente {
    static constexpr std::uint8_t Zona = 0;
    static constexpr std::uint8_t Unita = 1; // an apartment, a floor of a 'B' job, the single
                                             // zone of a 'C' job
    static constexpr std::uint8_t Ambiente = 2;

    std::string CodiceLungo;    // up to 6 characters
    std::string CodiceBreve;    // up to 4
    double Potenza = 0.0;       // heat load, W, as the sibling job gives it
    double Temperatura = 0.0;   // room temperature, °C (rooms only)
    std::string Nome;           // up to 50
    std::uint8_t Collegato = 0; // 1 while linked to a line of the manifold outline
    std::uint8_t Tipo = Zona;
};

using OutlineAmbienti = Outline<NodoAmbiente>;

class TC_LEGGI_CARDO {
public:
    // The text of the line of a 'C' job's single zone.
    static constexpr const char* TestoZonaUnica = "zona unica";

    // No job named; the room temperature for rooms whose text is not a number comes from the
    // design defaults (20 °C without them).
    TC_LEGGI_CARDO();

    // The sibling job to read: its name, without extension, in DIR_LAVORI_CARDO.
    std::string NomeLavoro;
    // The zone and dwelling-unit lines rooms are added under; -1 the top level.
    std::int64_t LineaZona = -1;
    std::int64_t LineaAppartamento = -1;
    // The temperature of a room whose numeric text does not read as a number.
    double TemperaturaPredefinita = 20.0;

    // Reads the job into the outline, appending its lines. Names only: the lines carry no
    // data and the job record is not touched; otherwise each line has its NodoAmbiente and
    // the site data go into the global Edificio's record. False when the job has no floors,
    // and when it cannot be read as a sibling job: then the Italian message goes to Avvisa
    // and nothing changes. A missing job file, or a name that is not a plain file name,
    // raises platform::IoError.
    bool Leggi(bool soloNomi, OutlineAmbienti& outline);

    // The lines of a job already read, and in the full mode its site data into the record
    // when one is given.
    void Riempi(const LavoroCardo& lavoro, bool soloNomi, OutlineAmbienti& outline,
                ::DatiEdificio* dati);

    // The four files of the named job in the directory (a prefix), opened for their records
    // to be read; the job file must exist.
    static FileLavoroCardo LeggiFile(const std::string& cartella, const std::string& nome);

private:
    std::size_t AggiungiSotto(OutlineAmbienti& outline, std::int64_t padre, std::string testo,
                              std::unique_ptr<NodoAmbiente> dati) const;
};
