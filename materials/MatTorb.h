#pragma once
// The maker's catalogue: description, article code, unit price and unit fitting time of a
// catalogue material number, and the content of the whole-catalogue listing.
//
// The catalogue is four files in the archives directory ("ASSOCIA.TRB", "OTL.TRB",
// "DESCRI.TRB", "TAGLIE.TRB", see RecordCatalogo.h). Nothing is kept in memory: every call
// opens, reads and closes the files it needs. A missing file or a failing read raises
// platform::IoError. A damaged catalogue does not: a material number past the end of ASSOCIA,
// an outline or size record number past the end of its file, or a description outside DESCRI
// gives an empty article, and the first such fault is reported through Avvisa; later ones stay
// silent until AzzeraSegnalazioni, so a bill built from a damaged catalogue shows one message.

#include "materials/RecordCatalogo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One outline node of the catalogue listing: its description and its size table.
struct VoceStampaCatalogo {
    // One table row: number, code, the two extra columns, time, price.
    using Riga = std::array<std::string, 6>;

    std::size_t Nodo = 0;         // OTL record number
    std::string Descrizione;      // lines separated by CR LF
    std::size_t NumeroTaglie = 0; // records of the span, titles included (page-break test)
    // The titles row (centred and shaded when printed) followed by one row per size; empty
    // for a node without sizes.
    std::vector<Riga> Righe;
};

class TC_MATTORB {
public:
    static constexpr const char* FileAssocia = "ASSOCIA.TRB";
    static constexpr const char* FileOtl = "OTL.TRB";
    static constexpr const char* FileDescrizioni = "DESCRI.TRB";
    static constexpr const char* FileTaglie = "TAGLIE.TRB";
    // The longest article description.
    static constexpr std::size_t LunghezzaMassimaDescrizione = 255;

    // Binds the four files in the given archives directory (a prefix, as DIR_ARCHIVI);
    // reads nothing.
    explicit TC_MATTORB(std::string cartellaArchivi);

    std::string Percorso(const char* file) const { return cartella_ + file; }

    // The association of a material number (ASSOCIA record numero - 1); nullopt for 0 and
    // for a number past the end of the file.
    std::optional<RecAssocia> LeggiAssociazione(std::uint16_t numero);

    // The article of a material number: the description of its outline node (at most 255
    // characters, cut to limite), and code, unit price and unit time of the size record its
    // association names. A number without a catalogue entry (association to outline node 0,
    // or number 0) or a damaged entry gives an empty description and code and zero price and
    // time; the result is then false.
    bool LeggiArticolo(std::uint16_t numero, std::string& descrizione, std::size_t limite,
                       std::string& codice, double& prezzo, double& tempo);

    // Every whole outline record, in file order.
    std::vector<RecOtl> LeggiOtl();
    // Every whole association record, in file order (material 1 first).
    std::vector<RecAssocia> LeggiAssociazioni();
    // The whole description of an outline node, in UTF-8; a run outside DESCRI gives an
    // empty text and is reported as a fault.
    std::string DescrizioneNodo(const RecOtl& otl);
    // The size span of an outline node, its titles record first; empty for a node without
    // sizes, and for a span that leaves TAGLIE (reported as a fault).
    std::vector<RecTaglia> LeggiTaglie(const RecOtl& otl);
    // Writes size records from TAGLIE record `primo` on, over the records there, through a
    // temporary file renamed over TAGLIE. Records past the end of the file raise
    // platform::IoError and change nothing.
    void ScriviTaglie(std::int64_t primo, const std::vector<RecTaglia>& taglie);

    // The content of the catalogue listing: every outline node whose description offset
    // differs from the previous node's, with its description and size table. A description
    // or a span that leaves its file is left out and reported as a fault.
    std::vector<VoceStampaCatalogo> VociStampaArchivio();
    // The boxed title line of every page of the listing.
    static std::string TitoloStampaArchivio();

    // Lets the next fault of the catalogue be reported again.
    void AzzeraSegnalazioni() { segnalato_ = false; }

private:
    void Segnala(const std::string& dettaglio);

    std::string cartella_;
    bool segnalato_ = false;
};
