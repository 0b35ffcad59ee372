#pragma once
// The heat-emitter archive: sectional radiators (kind 0, letter E, "CORPISCA.ELE"), panel
// radiators (kind 1, P, "CORPISCA.PIA") and fan coils (kind 2, V, "CORPISCA.VEN") in
// DIR_ARCHIVI. Each file is a plain sequence of 216-byte records, record n - 1 holding
// emitter n. An emitter is named by its kind letter and its number written with three digits
// ("E001").
//
// The object holds one current record, which every read by code replaces, and the list of
// all records of one archive for the archive window. A read or write by code that names no
// record (number 0, a number outside the file, an unknown kind) shows the internal-error
// message, reads and writes nothing and leaves the current record empty, so no getter returns
// the data of an earlier emitter. A missing archive file or a failing read or write raises
// platform::IoError.

#include "model/CorpoCSArchivi.h"
#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An emitter record (216 bytes).
struct RecCorpoCS {
    static constexpr std::size_t Size = 216;

    std::string Descrizione;             // string[127]
    double Acqua = 0.0;                  // water content, l
    double Tempo = 0.0;                  // fitting time, h
    double Prezzo = 0.0;                 // price per piece
    std::string Sigla;                   // string[15], the model's drawing designation
    double Qn = 0.0;                     // rated output at 50 K, W
    double Esponente = 0.0;              // exponent n
    double Leq = 0.0;                    // equivalent length of the connection, m
    std::uint16_t SpessoreLunghezza = 0; // element thickness (E) or panel length (P), mm
    double Qf = 0.0;                     // cooling output (V), W
    double Kv = 0.0;                     // Kv of the coil (V)

    platform::Bytes Image{Size};

    // Throws std::invalid_argument when the image is not 216 bytes.
    static RecCorpoCS FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

class TC_CORPO_CS {
public:
    static constexpr int NumeroTipi = 3;
    // Kind letters and file extensions by kind.
    static constexpr std::array<char, NumeroTipi> Lettere{'E', 'P', 'V'};
    static constexpr std::array<std::string_view, NumeroTipi> Estensioni{"ELE", "PIA", "VEN"};

    // A code taken apart: the kind (-1 when the letter is none of E, P, V) and the number
    // (0 when it is 0 or does not convert).
    struct Codice {
        int Tipo = -1;
        std::int64_t Numero = 0;
    };
    // The letter is upper-cased; the number is read from characters 2 to 4; only the first
    // 4 characters count.
    static Codice AnalizzaCodice(std::string_view codice);

    // Files in DIR_ARCHIVI of DriveTvl, read at each access.
    TC_CORPO_CS();
    // Files in the given directory prefix.
    explicit TC_CORPO_CS(std::string cartellaArchivi);

    // The archive file of a kind (0..2).
    std::string NomeFile(int tipo) const;

    // Empties this list and the other-materials list, then reads every record of the kind's
    // file (0..2) into the list.
    void CaricaArchivio(int tipo);
    void SvuotaLista() { Lista.clear(); }

    // Reads the code's record into the current record; true when read.
    bool Leggi(std::string_view codice);
    // Writes the current record at the code's record, or appends it when the number is one
    // past the last; true when written.
    bool Salva(std::string_view codice);

    // Number of records of the kind's file; 0 for a kind outside 0..2.
    std::int64_t NumeroRecord(int tipo) const;
    // Whether the code names a record of its archive. The first letter of the caller's text
    // is upper-cased.
    bool Esiste(std::string& codice) const;

    // Getters that read the code's record and give one field.
    double Qn(std::string_view codice);
    double GetAcqua(std::string_view codice);
    std::string Sigla(std::string_view codice);
    std::string Descrizione(std::string_view codice);
    // Getters by number within one kind (the code is the kind letter and the number
    // formatted "@##").
    std::uint16_t SpessoreElemento(int n);
    double EsponenteElemento(int n);
    double LeqElemento(int n);
    std::uint16_t LunghezzaPiastra(int n);
    double EsponentePiastra(int n);
    double LeqPiastra(int n);
    double KvVentilconvettore(int n);
    double PotenzaFrigorifera(int n);

    // The listing of the three archives in the order sectional, panel, fan coil, read from
    // the files: per archive the title, the seven value-column titles and one row per record.
    // A row's code is the file extension and the record count formatted "@##   "; the first
    // column prints it followed by the description.
    std::vector<ElencoArchivio> ElencoArchivi() const;

    // The current record.
    RecCorpoCS Record;
    // The records of the archive loaded by CaricaArchivio, in file order.
    std::vector<RecCorpoCS> Lista;

private:
    std::string Cartella() const;
    bool Posizione(std::string_view codice, const char* messaggio, bool scrittura, Codice& c) const;
    std::string MotivoCodice(std::string_view codice, const Codice& c) const;
    const RecCorpoCS& LeggiNumero(int tipo, int n);

    bool cartellaFissa_ = false;
    std::string cartella_;
};
