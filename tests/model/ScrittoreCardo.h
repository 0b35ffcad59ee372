/*
 * Turns a nested description of floors, apartments and rooms into four linked byte files, which a
 * test can hand over in memory or write to disk. ScriviLavoroProva walks the tree depth first: a
 * parent record stores the zero-based numbers of its child records and a count, and is appended
 * once its children are done. The other functions pass those bytes on or build sample
 * descriptions. Loads are not totalled and sizes are not checked here, so a description must
 * already fit the records.
 */
#pragma once
// A writer of the sibling program's job files, laid out as the import reads them: the job
// file .CRD (one 3,620-byte record), the floors .PIA (272 bytes), the apartments .APA (141)
// and the rooms .AMB (348), records in the order of the description. It makes the sibling
// jobs of the tests and of tests/fixtures/cardo/, so no job of the sibling program is copied.

#include "model/LeggiCardoFile.h"
#include "platform/Bytes.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

struct AmbienteProva {
    std::string codice; // up to 6
    std::string nome;   // up to 57
    // Kept as text, up to 20 characters, so a room can carry "20,5" or "--" as well as a plain
    // number.
    std::string temperatura;
    double carico = 0.0;
};

struct AppartamentoProva {
    std::string codice; // up to 4
    std::string nome;
    double carico = 0.0;
    std::vector<AmbienteProva> ambienti;
};

struct PianoProva {
    std::string codice; // up to 2
    std::string nome;
    // Stored as given, not summed from below: the ground floor of LavoroVilla has 5000 while its
    // apartments add up to 2700 + 2000 = 4700.
    double carico = 0.0;
    std::vector<AppartamentoProva> appartamenti;
};

struct LavoroProva {
    char struttura = 'A';
    std::string tipoEdificio = "Residenziale";
    std::string committente = "Mario Rossi";
    std::string via = "Via Roma 1";
    std::string localita = "Centro";
    std::string lavoriDi = "Nuova costruzione";
    std::string categoria = "E.1.1";
    std::string progettista = "Ing. Anna Neri";
    std::string comune = "Bergamo";
    std::string provincia = "BG";
    double carico1 = 4000.0;
    double carico2 = 500.0;
    // The three valore fields are named after the byte offset in the job record where they are
    // written.
    double valore239 = 12.5;
    std::uint8_t valore294 = 3;
    std::uint8_t valore753 = 7;
    std::vector<PianoProva> piani;
};

struct FileProva {
    std::vector<std::uint8_t> crd;
    std::vector<std::uint8_t> pia;
    std::vector<std::uint8_t> apa;
    std::vector<std::uint8_t> amb;
};

inline FileProva ScriviLavoroProva(const LavoroProva& l) {
    using platform::Bytes;
    FileProva f;
    Bytes crd(LavoroCardo::DimensioneLavoro);
    // One more than the number of floors, in step with the floor slots, which start at index 2:
    // two floors give 3 and fill slots 2 and 3.
    crd.SetU8(210, static_cast<std::uint8_t>(l.piani.size() + 1));
    crd.SetReal48(215, l.carico1);
    crd.SetReal48(227, l.carico2);
    crd.SetReal48(239, l.valore239);
    crd.SetU8(294, l.valore294);
    // A short string takes a length byte plus its maximum, so this one ends at 295 + 51 = 346,
    // where the next begins.
    crd.SetShortString(295, 50, l.tipoEdificio);
    crd.SetShortString(346, 50, l.committente);
    crd.SetShortString(397, 50, l.via);
    crd.SetShortString(448, 50, l.localita);
    crd.SetShortString(499, 50, l.lavoriDi);
    crd.SetShortString(601, 8, l.categoria);
    crd.SetShortString(610, 50, l.progettista);
    crd.SetShortString(699, 25, l.comune);
    crd.SetShortString(725, 25, l.provincia);
    crd.SetU8(753, l.valore753);
    crd.SetU8(3554, static_cast<std::uint8_t>(l.struttura));
    const auto accoda = [](std::vector<std::uint8_t>& file, const Bytes& r) {
        file.insert(file.end(), r.vector().begin(), r.vector().end());
    };
    for (std::size_t e = 0; e < l.piani.size(); ++e) {
        const PianoProva& p = l.piani[e];
        // The floor is not appended yet, so the records already in the file give the number it
        // will get. The first floor's slot is at byte 12.
        crd.SetI16(8 + 2 * (e + 2), static_cast<std::int16_t>(f.pia.size() / 272));
        Bytes pia(LavoroCardo::DimensionePiano);
        pia.SetShortString(0, 2, p.codice);
        pia.SetShortString(3, 50, p.nome);
        pia.SetReal48(54, p.carico);
        pia.SetU8(270, static_cast<std::uint8_t>(p.appartamenti.size()));
        for (std::size_t a = 0; a < p.appartamenti.size(); ++a) {
            const AppartamentoProva& ap = p.appartamenti[a];
            // Numbers run through the whole file and do not restart per floor: the first apartment
            // on the second floor of LavoroVilla gets 282 / 141 = 2. The divisor must equal the
            // record size.
            pia.SetI16(70 + 2 * (a + 1), static_cast<std::int16_t>(f.apa.size() / 141));
            Bytes apa(LavoroCardo::DimensioneAppartamento);
            apa.SetShortString(0, 4, ap.codice);
            apa.SetShortString(5, 50, ap.nome);
            apa.SetReal48(56, ap.carico);
            apa.SetU8(120, static_cast<std::uint8_t>(ap.ambienti.size()));
            for (std::size_t r = 0; r < ap.ambienti.size(); ++r) {
                const AmbienteProva& am = ap.ambienti[r];
                // The slots run from byte 80 up to the count at 120, which leaves room for ten
                // rooms per apartment; an eleventh number would land on the count.
                apa.SetI32(76 + 4 * (r + 1), static_cast<std::int32_t>(f.amb.size() / 348));
                Bytes amb(LavoroCardo::DimensioneAmbiente);
                amb.SetShortString(0, 6, am.codice);
                amb.SetShortString(7, 57, am.nome);
                amb.SetShortString(65, 20, am.temperatura);
                amb.SetReal48(86, am.carico);
                accoda(f.amb, amb);
            }
            // Appended only after the room loop, because accoda copies the bytes and a slot set
            // later would not reach the file.
            accoda(f.apa, apa);
        }
        accoda(f.pia, pia);
    }
    // Copied last, since the loop above is still filling the floor slots of the job record.
    f.crd = crd.vector();
    return f;
}

// The four files as the import gets them.
inline FileLavoroCardo ComeFileLavoro(const FileProva& f, const std::string& nome) {
    FileLavoroCardo l;
    l.Nome = nome;
    l.Lavoro = f.crd;
    l.Piani = f.pia;
    l.Appartamenti = f.apa;
    l.Ambienti = f.amb;
    return l;
}

// Writes the files as base + ".CRD", ".PIA", ".APA", ".AMB".
inline void ScriviFileProva(const FileProva& f, const std::string& base) {
    // The suffix is added as is, so base is a path without extension. The four files are written
    // one after another, not as one step.
    platform::WriteFileAtomic(base + ".CRD", f.crd);
    platform::WriteFileAtomic(base + ".PIA", f.pia);
    platform::WriteFileAtomic(base + ".APA", f.apa);
    platform::WriteFileAtomic(base + ".AMB", f.amb);
}

// The jobs of tests/fixtures/cardo/, one of each structure.

// 'A': two floors, apartments with their rooms.
inline LavoroProva LavoroVilla() {
    LavoroProva l;
    l.struttura = 'A';
    l.piani = {
        {"PT",
         "Piano terra",
         5000.0,
         {{"PT01",
           "Appartamento Rossi",
           2700.0,
           {{"PT0101", "SOGGIORNO", "20", 1500.0},
            {"PT0102", "CUCINA", "20", 900.0},
            {"PT0103", "W.C.", "24", 300.0}}},
          {"PT02",
           "Appartamento Bianchi",
           2000.0,
           {{"PT0201", "SOGGIORNO", "20", 1200.0}, {"PT0202", "CAMERA", "18", 800.0}}}}},
        {"P1",
         "Primo piano",
         2000.0,
         {{"P101",
           "Appartamento Verdi",
           2000.0,
           {{"P10101", "Soggiorno", "20,5", 1600.0}, {"P10102", "BAGNO", "--", 400.0}}}}},
    };
    return l;
}

// 'B': two floors whose units are single rooms.
inline LavoroProva LavoroNegozi() {
    LavoroProva l;
    l.struttura = 'B';
    l.committente = "Negozi Srl";
    // The writer treats every structure alike, so a single-room unit is still an apartment with
    // one room, which here repeats its code and load and has an empty name.
    l.piani = {
        {"PT",
         "Piano terra",
         3000.0,
         {{"PT01", "Negozio", 2000.0, {{"PT01", "", "18", 2000.0}}},
          {"PT02", "Magazzino", 1000.0, {{"PT02", "", "15", 1000.0}}}}},
        {"P1", "Primo piano", 1500.0, {{"P101", "Ufficio", 1500.0, {{"P101", "", "20", 1500.0}}}}},
    };
    return l;
}

// 'C': one zone with its rooms.
inline LavoroProva LavoroMonolocale() {
    LavoroProva l;
    l.struttura = 'C';
    l.committente = "Luca Gialli";
    l.carico1 = 1800.0;
    l.carico2 = 200.0;
    // The zone still needs a floor and an apartment above its rooms. Its 2000 matches 1800 + 200
    // in the job record and 1500 + 500 in the rooms.
    l.piani = {
        {"00",
         "Monolocale",
         2000.0,
         {{"0001",
           "Alloggio",
           2000.0,
           {{"01", "Zona giorno", "20", 1500.0}, {"02", "Bagno", "24", 500.0}}}}},
    };
    return l;
}
