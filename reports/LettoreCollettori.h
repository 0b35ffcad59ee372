#pragma once
// Reads the blocks of the manifold reports' work file (FileCollettori) back, one manifold at
// a time, in the order they were written. A value line is split at its blanks, so a value
// wider than its field never shifts the ones after it; the presetting label is the rest of
// the line. A file that ends inside a block raises platform::IoError.

#include <cstddef>
#include <string>
#include <vector>

// One branch of a standard manifold as the page prints it.
struct DerivazioneStampa {
    std::string Codice;
    std::string Descrizione;
    double Temperatura = 0, Potenza = 0, Lunghezza = 0;
    std::string CodiceCorpo; // normalised, e.g. "E012"
    int Valvola = 0;
    double Portata = 0, Diametro = 0, PotenzaNominale = 0;
    double Terzo = 0; // elements (E), oversize (P) or temperature drop (others)
    double LunghezzaCorpo = 0;
    std::string Taratura;
    std::string Misura; // pipe-size label, at most 10 characters
    std::string Sigla;  // emitter designation, at most 12 characters
    char TipoCorpo() const { return CodiceCorpo.empty() ? ' ' : CodiceCorpo[0]; }
};

// One branch of a ring as the page prints it.
struct DerivazioneAnelloStampa {
    std::string Codice;
    std::string Descrizione;
    double Temperatura = 0, Potenza = 0;
    std::string CodiceCorpo; // normalised, e.g. "E012"
    int Valvola = 0;
    double PotenzaNominale = 0;
    double Terzo = 0; // elements (E), oversize (P) or the ring's temperature drop (others)
    double LunghezzaCorpo = 0;
    double TemperaturaIngresso = 0;
    std::string Sigla; // emitter designation, at most 12 characters
    char TipoCorpo() const { return CodiceCorpo.empty() ? ' ' : CodiceCorpo[0]; }
};

// One ring of a ring manifold with its branches.
struct AnelloStampa {
    int NumeroDerivazioni = 0;
    std::string Codice;      // at most 2 characters
    std::string Descrizione; // at most 50
    std::string Misura;      // pipe-size label, at most 10
    double Potenza = 0, Portata = 0, Lunghezza = 0;
    std::string Taratura; // at most 3
    std::vector<DerivazioneAnelloStampa> Derivazioni;
};

// A bill row of the materials list.
struct MaterialeStampa {
    std::string Etichetta, Codice, Descrizione, Quantita;
};

struct BloccoCollettore {
    std::string Unita[8]; // 1 °C, 2 power, 3 m, 4 l/h, 5 mm, 6 power, 7 mm, 8 pressure
    std::string Impianto, Nodo, Valvola, Leq, Materiale, Diametro, Perdita;
    char Tipo = ' ';
    char Verso = ' ';
    std::string Numero, CodiceDescrizione, DescrizioneTipo, DescrizioneVerso;
    std::string Dpi, Portata, Potenza;
    // "E" and the code of a manifold whose calculation stopped before its results; its
    // results are then not read (empty texts here, and the pages print none).
    std::string Errore;
    std::vector<DerivazioneStampa> Derivazioni;
    std::vector<AnelloStampa> Anelli; // ring manifolds
    std::vector<MaterialeStampa> Materiali;
};

class LettoreCollettori {
public:
    // Opens the file and reads it whole (Windows-1252 to UTF-8).
    explicit LettoreCollettori(const std::string& percorso);
    // Lines as the writer left them in memory.
    explicit LettoreCollettori(std::vector<std::string> righe, std::string origine = {});

    // The next block; with materiali the material lines up to "$" too.
    BloccoCollettore Leggi(bool materiali);
    // The next block of a ring manifold: every ring and branch the block holds, whatever
    // their count, so that the next block is read in step.
    BloccoCollettore LeggiAnelli(bool materiali);

private:
    const std::string& Riga();
    // The head up to its count line; returns the count.
    int LeggiTestata(BloccoCollettore& b, const std::string& cosa);
    int Conteggio(const std::string& cosa);
    void LeggiMateriali(BloccoCollettore& b);
    std::vector<std::string> righe_;
    std::size_t pos_ = 0;
    std::string origine_;
};
