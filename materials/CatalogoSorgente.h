#pragma once
// The readable source of the maker's catalogue and its compilation into the four catalogue
// files.
//
// The source is UTF-8 text, one statement a line; blank lines and lines starting with '#' are
// skipped. A node is written in outline order, followed by its description and its sizes:
//   NODO <level> | <text> [| <help context>]
//   DESCR <one line of the description>      (none, or one empty: the node's text)
//   TITOLI <title of column 1> | <title of column 2>     ("!": the span lacks that column)
//   TAGLIA <code> | <column 1> | <column 2> | <time h> | <price> [| <material numbers>]
// The n-th node (from 0) becomes outline record n. The first node is the root, level 0, and
// the only one of that level; every other node lies one level at most below the node before
// it, down to level 6. A node has a text. Sizes need the titles line before them. Material
// numbers are separated by ',' and each names one size only; the material's association
// points at that size and its node. Reals take ',' or '.'. Texts are held in Windows-1252
// within the capacities of their fields; a character it lacks is an error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TagliaSorgente {
    int Linea = 0;
    std::string Codice;
    std::string Colonna1;
    std::string Colonna2;
    double Tempo = 0.0;
    double Prezzo = 0.0;
    std::vector<std::uint16_t> Materiali;
};

struct NodoSorgente {
    int Linea = 0;
    std::uint16_t Livello = 0;
    std::string Testo;
    std::uint16_t Contesto = 100;
    std::vector<std::string> Descrizione; // lines
    bool HaTitoli = false;
    std::string Titolo1;
    std::string Titolo2;
    std::vector<TagliaSorgente> Taglie;
};

// The nodes of a source. Errors raise std::runtime_error naming the line.
std::vector<NodoSorgente> LeggiSorgenteCatalogo(std::string_view testo);

// The contents of the four catalogue files.
struct FileCatalogo {
    std::vector<std::uint8_t> Associa;
    std::vector<std::uint8_t> Otl;
    std::vector<std::uint8_t> Descrizioni;
    std::vector<std::uint8_t> Taglie;
};

// Lays the nodes out: one outline record per node, descriptions one after the other
// (lines joined by CR LF), each node's span its titles record and its sizes, and one
// association per material number up to the highest (numbers without a size stay 0).
FileCatalogo CompilaCatalogo(const std::vector<NodoSorgente>& nodi);

// Writes the four files into the directory (a prefix, as DIR_ARCHIVI), each through a
// temporary file renamed over it.
void ScriviCatalogo(const FileCatalogo& file, const std::string& cartella);
