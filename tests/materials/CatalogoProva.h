#pragma once
// Hand-made catalogue files for the tests: records laid out byte by byte at the offsets of
// the file tables, written into a temporary archives directory.

#include "materials/MatTorb.h"
#include "model/AlberoLavoro.h"
#include "platform/TempDir.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using ByteVec = std::vector<std::uint8_t>;

inline ByteVec RecordAssocia(std::uint16_t otl, std::uint16_t taglia) {
    ByteVec b(RecAssocia::Size);
    PutU16(b, 0, otl);
    PutU16(b, 2, taglia);
    return b;
}

inline ByteVec RecordOtl(const std::string& testo, std::int32_t offset, std::uint16_t lunghezza,
                         std::int32_t prima, std::uint16_t numero, std::uint16_t livello,
                         std::uint16_t contesto = 100) {
    ByteVec b(RecOtl::Size);
    PutStr(b, 0, testo);
    PutI32(b, 72, offset);
    PutU16(b, 76, lunghezza);
    PutI32(b, 80, prima);
    PutU16(b, 84, numero);
    PutU16(b, 86, livello);
    PutU16(b, 88, contesto);
    return b;
}

inline ByteVec RecordTaglia(const std::string& codice, const std::string& colonna1,
                            const std::string& colonna2, double prezzo, double tempo) {
    ByteVec b(RecTaglia::Size);
    PutStr(b, 0, codice);
    PutStr(b, 16, colonna1);
    PutStr(b, 32, colonna2);
    PutF64(b, 48, prezzo);
    PutF64(b, 56, tempo);
    return b;
}

// The four files of a catalogue, each a concatenation of records, and the directory they are
// written to.
struct CatalogoProva {
    ByteVec Associa, Otl, Descri, Taglie;
    TempDir cartella;

    static void Accoda(ByteVec& file, const ByteVec& record) {
        file.insert(file.end(), record.begin(), record.end());
    }
    // Appends a description and gives its offset.
    std::int32_t Descrizione(const std::string& bytes1252) {
        const auto offset = static_cast<std::int32_t>(Descri.size());
        Descri.insert(Descri.end(), bytes1252.begin(), bytes1252.end());
        return offset;
    }

    static void ScriviFile(const std::string& percorso, const ByteVec& bytes) {
        std::ofstream out(percorso, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void Scrivi() const {
        ScriviFile(cartella / TC_MATTORB::FileAssocia, Associa);
        ScriviFile(cartella / TC_MATTORB::FileOtl, Otl);
        ScriviFile(cartella / TC_MATTORB::FileDescrizioni, Descri);
        ScriviFile(cartella / TC_MATTORB::FileTaglie, Taglie);
    }
    TC_MATTORB Catalogo() const { return TC_MATTORB(cartella.path()); }
};

// One article as LeggiArticolo gives it.
struct Articolo {
    bool Trovato = false;
    std::string Descrizione;
    std::string Codice;
    double Prezzo = -1.0;
    double Tempo = -1.0;
};

inline Articolo Leggi(TC_MATTORB& catalogo, std::uint16_t numero, std::size_t limite = 255) {
    Articolo a;
    // Start from garbage: every output must be set.
    a.Descrizione = "x";
    a.Codice = "x";
    a.Trovato = catalogo.LeggiArticolo(numero, a.Descrizione, limite, a.Codice, a.Prezzo, a.Tempo);
    return a;
}
