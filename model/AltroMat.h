#pragma once
// The other-materials archive: pipes (kind 0, "TU"), insulation (1, "IS"), boilers (2, "CA"),
// pumps (3, "PO"), works (4, "OP") and various materials (5, "VA"), each the file
// "ALTRIMAT." + its letters in DIR_ARCHIVI, a plain sequence of 192-byte records, record
// n - 1 holding material n. A material is named by the archive's letters and its number
// ("CA001"; "TU5" and "TU05" name material 5 as well).
//
// The object holds one current record, which every read by code replaces, and the list of
// all records of one archive for the archive window. A read or write by code that names no
// record (number 0, a number outside the file, letters of no archive) shows the
// internal-error message, reads and writes nothing and leaves the current record empty, so no
// getter returns the data of an earlier material. A missing archive file or a failing read or
// write raises platform::IoError.

#include "model/CorpoCSArchivi.h"
#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The letters of the six archives, also their file extensions, by kind.
inline constexpr std::array<std::string_view, 6> SigleArchiviAltriMat{"TU", "IS", "CA",
                                                                      "PO", "OP", "VA"};

// A material record (192 bytes). From offset 145 on its fields mean different things in each
// archive, so the record is a view on its image: each accessor reads or writes its field at
// its offset, and bytes no accessor touches stay as they were read.
struct RecAltroMat {
    static constexpr std::size_t Size = 192;

    platform::Bytes Image{Size};

    // Throws std::invalid_argument when the image is not 192 bytes.
    static RecAltroMat FromBytes(const platform::Bytes& bytes);
    const platform::Bytes& ToBytes() const { return Image; }

    // Every archive.
    std::string Descrizione() const; // string[127]
    void SetDescrizione(std::string_view testo);
    double Tempo() const; // fitting time, h
    void SetTempo(double v);
    double Prezzo() const;
    void SetPrezzo(double v);

    // Pipes and insulation: the pipe material, 0 copper, 1 steel, 2 polyethylene,
    // 3 multilayer (of the pipe insulated, for insulation).
    std::uint8_t Materiale() const;
    void SetMateriale(std::uint8_t v);

    // Pipes.
    double DiametroInterno() const; // mm
    void SetDiametroInterno(double v);
    std::string Designazione() const; // string[7], the commercial designation
    void SetDesignazione(std::string_view testo);
    double Massa() const; // kg
    void SetMassa(double v);

    // Insulation.
    double DiametroEsterno() const; // of the pipe, mm
    void SetDiametroEsterno(double v);
    std::string SpessoreConducibilita() const; // string[7]
    void SetSpessoreConducibilita(std::string_view testo);

    // Boilers.
    double Acqua() const; // water content, l
    void SetAcqua(double v);
    double PotenzaNominale() const; // Pn, W
    void SetPotenzaNominale(double v);
    std::uint16_t ProduzioneACS() const; // domestic hot water, l/min x 10
    void SetProduzioneACS(std::uint16_t v);
    double LeqGeneratore() const; // equivalent length added to the main pipe, m
    void SetLeqGeneratore(double v);

    // Pumps.
    double Portata() const; // flow, as stored (shown in m³/h)
    void SetPortata(double v);
    double Prevalenza() const; // head, m of water column
    void SetPrevalenza(double v);
    std::uint16_t Tensione() const; // supply voltage, V
    void SetTensione(std::uint16_t v);
    double PotenzaAssorbita() const; // kW
    void SetPotenzaAssorbita(double v);
};

// The pipe text that follows "T" or " per t": "ubo di rame", "ubo di acciaio",
// "ubo di polietilene", "ubo multistrato"; empty for a material outside 0..3.
std::string TestoTubo(int materiale);

class TC_ALTROMAT {
public:
    static constexpr int NumeroTipi = 6;

    // A code taken apart: the kind (-1 when the letters name no archive) and the number
    // (0 when it is 0 or does not convert).
    struct Codice {
        int Tipo = -1;
        std::int64_t Numero = 0;
    };
    // The letters are characters 1 and 2 (their case does not matter, as for the file names
    // they pick); the number is read from characters 3 to 5; only the first 5 characters
    // count.
    static Codice AnalizzaCodice(std::string_view codice);

    // Files in DIR_ARCHIVI of DriveTvl, read at each access.
    TC_ALTROMAT();
    // Files in the given directory prefix.
    explicit TC_ALTROMAT(std::string cartellaArchivi);

    // The archive file of a kind (0..5).
    std::string NomeFile(int tipo) const;

    // Empties this list and the emitter list, then reads every record of the kind's file
    // (0..5) into the list.
    void CaricaArchivio(int tipo);
    void SvuotaLista() { Lista.clear(); }

    // Whether the code names a record of its archive, without a message: false for an empty
    // or malformed code, a number outside the file, or an archive file that does not exist.
    bool Esiste(std::string_view codice) const;

    // Reads the code's record into the current record; true when read.
    bool Leggi(std::string_view codice);
    // Writes the current record at the code's record, or appends it when the number is one
    // past the last; true when written.
    bool Salva(std::string_view codice);

    // Getters that read the code's record and give one field.
    double PotenzaNominale(std::string_view codice);
    double AcquaCaldaia(std::string_view codice);
    double LeqGeneratore(std::string_view codice);
    double PortataPompa(std::string_view codice);
    double PrevalenzaPompa(std::string_view codice);
    std::string Descrizione(std::string_view codice);

    // The bill text of a material, cut to the maximum length (in characters), with its
    // fitting time and price. Insulation ("I..."): the description, " per t", the pipe text,
    // the outer diameter " (de= ###) ; " and "(spess.-cond.: " the text ")"; pipes ("T..."):
    // "T", the pipe text, " " and the description; anything else: the description. A code
    // that names no record gives an empty text, time and price 0.
    void DescrizioneEstesa(std::string_view codice, std::string& testo, double& tempo,
                           double& prezzo, int lunghezzaMassima);

    // "RAME", "ACCIAIO", "POLIETILENE", "MULTISTRATO"; empty for any other value.
    static std::string NomeMateriale(int materiale);
    // n for 1..5, else 0.
    static int TipoArchivio(int n);
    // The material byte of a material list index: the same value.
    static int TipoMateriale(int m);

    // The listing of the six archives in kind order, read from the files: per archive the
    // title, the seven value-column titles and one row per record, its code being the
    // archive's letters and the record count formatted "@##". The description is wrapped in
    // the first column with the code on its first line.
    std::vector<ElencoArchivio> ElencoArchivi() const;

    // The current record.
    RecAltroMat Record;
    // The records of the archive loaded by CaricaArchivio, in file order.
    std::vector<RecAltroMat> Lista;

private:
    std::string Cartella() const;
    bool Posizione(std::string_view codice, const char* messaggio, bool scrittura, Codice& c) const;
    std::string MotivoCodice(std::string_view codice, const Codice& c) const;

    bool cartellaFissa_ = false;
    std::string cartella_;
};
