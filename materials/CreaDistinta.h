#pragma once
// The bill builder: derives a bill of materials from the job's calculated plants.
//
// File mode builds the bill of one plant, or the global bill of all plants (plant 0), into
// its bill file. Report mode lists the materials of the manifold held by the global Collettore
// or ColAnello (by the job's plant type) as groups of four text lines for the manifold report.
// A build first counts (generator, manifolds, rings, branches and pipe runs into the counters
// and into the work tables of the global Calcolo2), then emits one row per article in a fixed
// order, priced from the maker's catalogue (global MatTorb) and the material archives.
//
// The builder reads the plants through objects of its own bound to the job's files, so the
// working window's current plant, schematic, manifold and pipe run, and the selection
// variables, are as they were after a build. Every row starts empty: no row carries a field
// of the row before it. A count or quantity that passes the 16-bit limit of the bill is held
// at 65535 and the user is told once per build. Missing or unreadable job, catalogue or
// archive data raise platform::IoError and end the build; the bill file is written whole at
// the end (through a temporary file), so a failed build leaves the previous bill file as it
// was.

#include "materials/RigaDistinta.h"
#include "materials/TabelleArticoli.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"

#include <cstdint>
#include <string>
#include <vector>

class TC_CollettoreBase;
class TC_ColAnello;
struct RecTronco;
class TC_CALCOLO2;

class TC_CREADST : public ContatoriDistinta {
public:
    // One emitter code of the plants, in order of first appearance.
    struct VoceCorpo {
        std::string Codice; // at most 4 characters
        std::uint16_t Record = 0;
        std::uint16_t Unita = 0;
        std::uint16_t Elementi = 0;
    };
    // A boiler or pump record number with the number of plants that use it.
    struct VoceConteggio {
        std::uint32_t Record = 0;
        std::uint16_t Conteggio = 0;
    };

    static constexpr const char* DescrizioneCorpiScaldanti =
        " corpi scaldanti suddivisi come segue:";
    static constexpr const char* DescrizioneUnitaTerminali =
        " unità terminali suddivise come segue:";
    static constexpr const char* DescrizioneCassetta =
        "Cassetta di ispezione gruppo di distribuzione";
    static constexpr const char* DescrizioneManodopera = "Manodopera";
    static constexpr const char* CodiceDatiIncompleti = "????";
    static constexpr const char* DescrizioneDatiIncompleti = "DATI INCOMPLETI";
    static constexpr const char* AvvisoLimite =
        "Alcune quantità della distinta superano il valore massimo di 65535 (32767 per i "
        "raccordi contati nelle tabelle dei tubi) e sono state limitate a quel valore: la "
        "distinta non è esatta per quegli articoli.";

    // Creates the lists, the work plant and the work schematic; reads nothing.
    TC_CREADST();

    // Builds a bill. File mode (modoRapporto false): the bill of the plant (0: all plants,
    // the global bill), each manifold counted with the balancing-valve kind its schematic
    // component holds and the plant's balancing switch. Report mode: the manifold of the
    // current plant held by Collettore or ColAnello, counted with the two balancing
    // arguments; the lines go to RigheRapporto. The labour row (at the given hourly rate)
    // comes last but for the incomplete-data row.
    void CreaDistinta(std::uint16_t impianto, bool modoRapporto, std::uint8_t tipoValvolaBil,
                      bool valvoleBilanciamento, bool rigaManodopera, double prezzoManodopera);

    // Emits RigaCorrente: a row of quantity 0 is dropped, except a heading row of a bill
    // file; the row's hours are added; file mode keeps the row for the bill file, report
    // mode writes its four lines.
    void ScriviRiga();

    // --- Counting, one element at a time (CreaDistinta calls them; tests may too) ---

    // Zeroes every counter, list, flag and the hours, and the work tables of the pipe tables.
    void Azzera();
    // The generator of a calculated plant: main pipe, boiler, pump, expansion vessels and
    // safety valve. A plant whose flow is not above 0 counts nothing here.
    void ContaGeneratore(const ::DatiImpianto& impianto);
    // A standard manifold or a ring manifold, in the branch material of the work plant.
    void ContaCollettore(const TC_CollettoreBase& collettore, std::uint8_t tipoValvolaBil,
                         bool valvoleBilanciamento);
    void ContaColAnello(const TC_ColAnello& collettore, std::uint8_t tipoValvolaBil,
                        bool valvoleBilanciamento);
    // A pipe run.
    void ContaTronco(const RecTronco& tronco);

    // Emits every row of the counters in their order (report mode from the emitter
    // summary on), then the personal list, the labour row and the incomplete-data row.
    void EmettiRighe(bool rigaManodopera, double prezzoManodopera);

    // The labour quantity of the fitting hours: whole hours, rounded up (a whole number of
    // hours stays as it is).
    static std::uint32_t OreManodopera(double ore);
    // Row of a pipe table whose rounded inner diameter equals the rounded diameter; 0 when
    // the material (table index) has none.
    static int MisuraTubo(const TC_CALCOLO2& tabelle, int materiale, double diametro);

    // --- State ---

    bool ModoRapporto = false;
    double Ore = 0.0; // fitting hours of the rows emitted so far
    RecRigaDistinta RigaCorrente;
    std::vector<VoceCorpo> CorpiScaldantiElenco;
    std::vector<VoceConteggio> Caldaie; // ascending record number
    std::vector<VoceConteggio> Pompe;   // ascending record number
    bool DatiIncompleti = false;        // some pipe size is not in its table
    bool SoloTermostatiche = true;      // every branch has a thermostatic valve, no zone valve
    // Pump flow of the last plant counted, m³/h (the bypass article follows it).
    double PortataPompa = 0.0;

    // Work plant and schematic of the builder's own.
    TC_IMPIANTO ImpiantoLavoro;
    TC_SCHEMA_BASE SchemaLavoro;

    // The rows of the bill file (file mode) and the lines for the manifold report (report
    // mode) of the last build.
    std::vector<RecRigaDistinta> Righe;
    std::vector<std::string> RigheRapporto;

private:
    void ContaImpianto(std::uint16_t numero);
    void ContaCorpo(const std::string& codice, std::uint8_t elementi);
    void ContaValvolaSicurezza(const ::DatiImpianto& impianto, int classeVaso);
    void ContaTestata(char tipo, char verso, std::uint8_t codice, int uscite, bool conValvola6,
                      std::uint8_t tipoValvolaBil, bool valvoleBilanciamento);
    void ContaTubo(char materiale, double diametro, double lunghezza);
    void AggiungiRaccordo(int materiale, int misura, int quale);
    static void AggiungiVoce(std::vector<VoceConteggio>& elenco, std::uint32_t record,
                             ContatoriDistinta& contatori);

    // Emission steps.
    void RigheGeneratori();
    void RigheCorpiScaldanti();
    void RigheCatalogo(const std::vector<VoceArticolo>& voci);
    void RigaCatalogo(std::uint16_t numero, std::int64_t quantita, const std::string& etichetta);
    void RigaArchivio(const std::string& codice, std::int64_t quantita, const char* unita);
    void RigheTubi();
    void RighePersonali();
    void Emetti(RecRigaDistinta riga);
    void ScriviRapporto(const RecRigaDistinta& riga);
};

// The bill builder while a build runs (the manifold reports read it); null otherwise.
extern TC_CREADST* GeneratoreDistinta;
