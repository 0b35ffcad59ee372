#pragma once
// The open job ("lavoro") and its building: the job record DatiEdificio, the only record of
// the job file, and the job's base name, from which the names of all its files are made.
//
// Every record here decodes its named fields from the image it was read from and writes them
// back onto that image, so reserved bytes and the fields only the plan drawings and reports
// interpret survive a load and a save.

#include "model/Copione.h"
#include "model/FamigliaRecord.h"
#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CollettoreDisegno;

// The 2D print options (152 bytes). Colours are 0x00BBGGRR values; switches are 0/1 bytes.
// The legend switches come in threes: legend shown, reference number shown, frame drawn.
struct DatiStampa2D {
    static constexpr std::size_t Size = 152;
    using Interruttori = std::array<std::uint8_t, 3>;

    std::uint16_t SpessoreContornoTerminale = 0;
    std::int32_t ColoreSfondoTerminale = 0;
    std::int32_t ColoreValvole = 0;
    std::int32_t ColoreTestoTerminale = 0;
    Interruttori LegendaTerminale{};
    std::int32_t ColoreTestoLegTerminale = 0;
    std::uint16_t SpessoreTubo = 0;
    double DistanzaARTubo = 0.0;
    std::uint16_t AndataRitornoTubo = 0;
    std::uint16_t LungPienoTubo = 0;
    std::uint16_t LungVuotoTubo = 0;
    Interruttori LegendaTubo{};
    std::int32_t ColoreTestoLegTubo = 0;
    Interruttori LegendaCollettore{};
    std::int32_t ColoreTestoLegCollettore = 0;
    std::int32_t ColoreSfondoCollettore = 0;
    Interruttori LegendaNodo{};
    std::int32_t ColoreTestoLegNodo = 0;
    Interruttori LegendaTronco{};
    std::int32_t ColoreTestoLegTronco = 0;
    Interruttori LegendaCaldaia{};
    std::int32_t ColoreTestoLegCaldaia = 0;
    std::int32_t ColoreSfondoCaldaia = 0;
    Interruttori LegendaAmbiente{};
    std::int32_t ColoreTestoLegAmbiente = 0;
    std::uint8_t StampaTavolaxCT = 0;
    // The plan-sheet print draws each sheet's background (clear: gallery drawing 1 instead).
    std::uint8_t StampaTavola = 0;
    std::uint8_t StampaLegendePerTavola = 0;
    std::int32_t ColoreSfondoLegenda = 0;
    std::int32_t ColoreSfondoPianta = 0;
    double ForzaScala = 0.0;
    std::uint8_t NodiCollegati = 0;
    // Pipe corners: 0 straight segments, 1 rounded by Bezier curves.
    std::uint8_t CurveArrotondate = 0;

    // The image the block was read from; the unnamed values at 104..120 and 132 live only
    // here.
    platform::Bytes Image{Size};

    static DatiStampa2D FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// A plan-sheet entry (184 bytes). Entry 1 holds the elements not yet placed on a sheet.
struct TavolaCAD {
    static constexpr std::size_t Size = 184;

    std::string Nome;              // string[50]
    std::int32_t PrimoBlocco = 0;  // first record of the background in the block store
    std::int32_t UltimoBlocco = 0; // last record; -1 and -1: no background
    // 20 / the imported drawing's units per metre (1.0 until a DXF import): model units per
    // unit of the DXF file, the divisor of the sheet's DXF export.
    double Scala = 0.0;
    double OrigineX = 0.0;  // placement of the imported background: minimum x
    double OrigineY = 0.0;  // and maximum y
    std::string FileDXF;    // string[80]
    double Rotazione = 0.0; // degrees

    // The file name a sheet holds until a DXF floor plan is imported into it.
    static constexpr const char* NessunDXF = "< file DXF da importare >";
    // Whether a DXF floor plan was imported into the sheet (its name is a file's).
    bool HaPiantaDXF() const { return !FileDXF.empty() && FileDXF != NessunDXF; }

    platform::Bytes Image{Size};

    // The values of sheet n (1..100) in a new job; reserved bytes keep what the image holds.
    void Inizializza(std::size_t n);

    static TavolaCAD FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// The job record (22,184 bytes), the whole content of the job file.
struct DatiEdificio {
    static constexpr std::size_t Size = 22184;
    static constexpr std::size_t NumeroVociTavole = 100;
    // The version tag a job file begins with.
    static constexpr const char* VersioneLavoro = "T$@5.00";

    std::string Versione;                     // string[7]
    std::string Comune;                       // string[25]
    std::string Provincia;                    // string[25]
    std::string TipoEdificio;                 // string[50]
    std::string Committente;                  // string[50]
    std::string Via;                          // string[50]
    std::string Localita;                     // string[50]
    std::string LavoriDi;                     // string[50]
    std::string Categoria;                    // string[8]
    std::string Progettista;                  // string[50]
    std::array<std::string, 3> Note;          // string[100] each
    std::array<std::string, 2> Presentazione; // string[100] each
    std::uint8_t TipoImpianto = 0; // 0 two-pipe with standard manifolds, 1 ring manifolds
    std::uint16_t LiberiDerivazioniAnello = 0;
    std::uint16_t LiberiImpianti = 0;
    std::uint16_t ContaTronchi = 0;
    std::uint16_t LiberiTronchi = 0;
    std::uint8_t LiberiCollettori = 0;
    std::uint16_t ContaCollettori = 0;
    std::uint8_t SistemaUnita = 0; // 0 technical units, 1 SI
    std::uint8_t RaccordiRame = 0;
    std::uint8_t RaccordiPolietilene = 0;
    std::uint8_t TMandata = 0;
    std::uint8_t SaltoTermico = 0;
    double IndiceTubi = 0.0;
    char MaterialeDerivazioni = 0; // 'R', 'P' or 'M'
    std::uint8_t DiametroMinimo = 0;
    double MaggiorazioneDistinta = 0.0;
    double PrezzoManodopera = 0.0;
    std::uint8_t ManodoperaDistinta = 0;
    std::uint8_t CostoTotaleGenerale = 0;
    std::uint16_t ContaImpianti = 0; // plants are numbered 1..ContaImpianti
    std::uint16_t CollettoreCorrente = 0;
    std::string Intestazione; // string[255]
    std::string PiePagina;    // string[255]
    std::uint8_t DistintaPersonale = 0;
    std::uint8_t ValvoleLatoCS = 0; // 0 = 3/8", 1 = 1/2"
    DatiStampa2D OpzioniStampa2D;
    std::uint16_t NumeroTavole = 0;
    // Tavole[0] is sheet 1; sheet n lies at offset 3552 + 184 x n.
    std::array<TavolaCAD, NumeroVociTavole> Tavole;
    // Branches, node-to-manifold trunk, node-to-node trunk, main trunk.
    std::array<std::uint8_t, 4> RicalcoloLeqAttivo{};
    std::array<double, 4> RicalcoloLeqRisalite{};
    std::uint8_t DisegniPresenti = 0;

    // The image the record was read from; a new record starts from zeros.
    platform::Bytes Image{Size};

    static DatiEdificio FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

class TC_Edificio {
public:
    // Why a listed plant whose record has no place in the schematic file is not opened.
    static constexpr const char* kSenzaSchema =
        "non ha uno schema nel file degli schemi (una copia o una costruzione interrotta)";

    // The unnamed job's base name and job-file extension.
    static constexpr const char* NomeSenzaNome = "$_NONE_$";
    static constexpr const char* EstensioneSenzaNome = ".$T$";
    // ModoProgetto while the job is the unnamed one, and while no job is open.
    static constexpr std::uint8_t ModoSenzaNome = 255;
    static constexpr std::uint8_t ModoNessunLavoro = 10;

    // The unnamed job, not bound to any file; the record stays zero until a job is made or
    // read.
    TC_Edificio() = default;

    ::DatiEdificio DatiEdificio;
    std::uint8_t ModoProgetto = ModoSenzaNome;
    // Set when a calculation ran on the open job.
    std::uint8_t Calcolato = 0;
    std::string NomeProgetto = NomeSenzaNome;             // up to 255 characters
    std::string EstensioneProgetto = EstensioneSenzaNome; // with its point, up to 6

    // Binds the job file to DIR_LAVORI + NomeProgetto + EstensioneProgetto and remembers
    // DIR_LAVORI + NomeProgetto as the base of the job's other files. A name that is not a
    // plain file name (empty, with a separator or ':', "." or "..") raises platform::IoError
    // and leaves the binding as it was.
    void AssegnaFileLavoro();
    // The bound job file and base; empty before the first binding.
    const std::string& FileLavoro() const { return fileLavoro_; }
    const std::string& BaseLavoro() const { return baseLavoro_; }

    // Makes a new job from the design defaults and the print configuration: the record in
    // memory, the selection variables, the unit factors, the notes file and the empty block
    // store. The job file is not written. For the unnamed job, the files an earlier unnamed
    // job left in DIR_LAVORI are deleted first, so the new one starts with none of them.
    void Nuovo();

    // Reads the job file and makes plant n current. A job file of another size than a record
    // or without the version tag is refused: the Italian message naming the file goes to
    // Avvisa, the result is false and nothing of the open job changes. A missing or
    // unreadable file raises platform::IoError, also with the open job unchanged. The free-list
    // and plant counts are taken from the job's files, which change at once while the record
    // reaches the disk only when saved. A plant deletion or copy interrupted with the bills
    // that follow the plants is finished first (RiprendiCambioDistinte), and Avvisa says how;
    // while another copy of the program runs one, the job is refused (Avvisa says why, the
    // result is false, nothing of the open job changes).
    // A family left with its first record and no index by an interrupted first build
    // (FamigliaRecord::RiprendiPrimoElemento) gets its index first, and Avvisa says so;
    // every other fault is only said.
    bool Carica(std::uint16_t n);

    // What of the job's files cannot be used, one Italian line each: a record family whose
    // index lists elements without its data file or whose data file has no index, an index
    // cut inside an entry or longer than an index can be, an index entry that must not be
    // opened (FamigliaRecord::VociNonValide), a plant without a place in .SCI or whose
    // schematic lies past the end of .SCI or in a .SCI that is missing, a block store with one
    // of its two files missing. Of the faults of one kind only the first few are listed, then
    // how many more, so the list stays short however large the damage. Empty when all is
    // well. Reads only; the job must be bound.
    std::vector<std::string> DifettiFile() const;
    // The faults that make building a plant unsafe, because the new records or schematic
    // would land where a stored element already points: a family with its index or data file
    // missing or its index too long, a schematic file missing or shorter than a plant's place
    // in it. Empty when a plant may be built.
    std::vector<std::string> DifettiPerCostruire() const;

    // Writes the job file whole, through a temporary file renamed over it, after storing the
    // selection variable CollettoreCorrente into the record.
    void Salva();
    // The save of the main window's commands.
    void SalvaProgetto();

    // Sets the 100 sheet entries to their new-job values and NumeroTavole to 2.
    void InizializzaTavole();
    // Creates the job's empty block store (DIR_LAVORI + NomeProgetto) when missing.
    void InizializzaFileDisegni();
    // Sets the display factors from SistemaUnita.
    void ImpostaUnitaMisura();

    // --- Operations on the job's files and plants (EdificioOperazioni.cpp) ---

    // The emitter rules read from "Copione.txt", in file order.
    std::vector<RegolaAssegnamento> RegoleAssegnamento;
    std::vector<RegolaSdoppia> RegoleSdoppia;

    // Binds the job file (AssegnaFileLavoro) and the record families of the plants, pipe
    // runs and both kinds of manifold of the global objects to the job's base name.
    void AssegnaFile();
    // Record k into the current manifold (ring or standard by TipoImpianto), pipe run or
    // plant; nothing for -1. A failing read raises platform::IoError.
    void CaricaCollettore(std::int32_t k);
    void CaricaTronco(std::int32_t k);
    void CaricaRecordImpianto(std::int32_t k);
    // Makes plant n current: its record goes into Impianto, its schematic into Schema and
    // ImpiantoCorrente becomes n. In a job with no plant files yet only ImpiantoCorrente
    // changes. A plant whose record or schematic cannot be read, or whose record has no place
    // in the schematic file (kSenzaSchema), is reported through Avvisa and the plant shown
    // before stays, with its schematic; the result is then false.
    bool ApriImpianto(std::uint16_t n);
    // Copies plant a with its records and drawings (TC_SCHEMA::CopiaImpianto) into a new plant
    // (b = 0) or over the current plant (b = 1), through the job's block store. 0 copied;
    // 1 when plant a cannot be opened or the copy was refused.
    int CopiaImpianto(std::uint16_t a, std::uint16_t b, CollettoreDisegno* disegno = nullptr);

    // Reads DIR_UTIL + "Copione.txt" in place of the rules held. A file with malformed rule
    // lines is refused: one message names each line and its fault, the rules held stay and
    // the result is false. A missing or unreadable file raises platform::IoError.
    bool LeggiCopione();
    // Parses one rule line and appends the rule; a malformed line is told through Avvisa and
    // appends nothing (false).
    bool AggiungiAssegnamento(std::string_view riga);
    bool AggiungiSdoppia(std::string_view riga);
    // The first rule that applies to the room (see CercaRegola): true with its emitter code
    // and value, or its percentage; false with the outputs unchanged.
    bool CercaAssegnamento(std::string_view codiceZona, std::string_view nomeZona,
                           std::string_view nomeAmbiente, double potenza, std::string& codiceCorpo,
                           std::uint8_t& valore) const;
    bool CercaSdoppia(std::string_view codiceZona, std::string_view nomeZona,
                      std::string_view nomeAmbiente, double potenza, double& percentuale) const;

private:
    std::string Base() const;
    void CancellaFileSenzaNome() const;
    void CopiaNote(const std::string& note) const;
    void ContaDaiFile(::DatiEdificio& dati) const;
    // The job's record families: the plants, the pipe runs and the manifold families of the
    // plant type, with their names as the user knows them.
    std::vector<std::pair<std::string, FamigliaRecord>> Famiglie(std::uint8_t tipoImpianto) const;
    std::vector<std::string> DifettiSchemi() const;
    // Lists again the first record of each family that an interrupted first build left
    // without its index, and tells the user.
    void RiprendiPrimaCostruzione(std::uint8_t tipoImpianto) const;

    std::string fileLavoro_;
    std::string baseLavoro_;
};
