#pragma once
// The script painter: the painting control of the CAD window. It writes molecules (or whole
// drawing archives) as drawing scripts and runs scripts into molecules of its drawing, paints
// every entity type of the script language with its own renderer (B-splines, curves through
// midpoints, double lines with their own colours, widths, closure and end caps) and picks
// single entities of the current layer.

#include "ArchiPolilineaDXF.h"
#include "DxfLettura.h"
#include "InterpreteCopione.h"
#include "PaintVettoriale.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TPaintVettoriale1 : public TPaintVettoriale {
public:
    // Result of CercaElemento on a hit, and the pick mode of entity selection.
    static constexpr std::uint8_t kEntita = 3;
    static constexpr std::uint8_t kModoPickEntita = 7;

    TPaintVettoriale1();

    // Empties the drawing; no command active; a refit pending.
    void NuovoDisegno();
    // A new empty molecule at the end of the current layer, coded with the next value of the
    // molecule counter; nullptr when the current layer is not a layer.
    TMolecolaRec* NuovaMolecola();

    // Runs the script file into the molecule (its entities are replaced) or, without one, into
    // a new molecule that replaces the current layer's content. Returns 0, or the result of
    // the first line that failed with `righe` giving its number; a failing script changes
    // nothing in the drawing. The file is read whole and Windows-1252; a file that cannot be
    // read raises platform::IoError.
    int EseguiCopione(TMolecolaRec* molecola, const std::string& nomeFile, int& righe);
    // The same on a script in memory (UTF-8 text, lines ended by LF or CR LF).
    int EseguiTesto(TMolecolaRec* molecola, std::string_view testo, int& righe);
    int EseguiRiga(std::string_view riga) { return interprete_.EseguiRiga(riga); }
    void AzzeraComando() { interprete_.AzzeraComando(); }

    // Writes a script file (Windows-1252, CR LF). With all drawings, every drawing of the open
    // archive in turn (each read into the model, which then holds the last one) with its
    // header lines, each drawing whole, since a reading frees the molecules given; with all
    // layers, every molecule of layers -1 to the highest under layer and molecule headers;
    // otherwise the molecule, or the molecules of the list, without headers. With none of the
    // four the file is created empty. Raises platform::IoError when the file cannot be written
    // or a drawing of the archive cannot be read.
    void SalvaCopione(bool tuttiDisegni, bool tuttiLivelli, const std::string& nomeFile,
                      const TMolecolaRec* molecola,
                      std::span<const TMolecolaRec* const> molecole = {});
    // The text SalvaCopione writes, in UTF-8.
    std::string TestoCopione(bool tuttiDisegni, bool tuttiLivelli, const TMolecolaRec* molecola,
                             std::span<const TMolecolaRec* const> molecole = {});

    // Imports a DXF file as a new drawing: lines, points, circles, arcs, traces, solids, and
    // polylines (open or closed, 2D or 3D; not meshes), with y flipped (the DXF y axis points
    // up), all into the first molecule of layer 0, which takes the name, colour, flags and
    // linetype of the file's first LAYER entry, shown and thawed whatever that entry is; the
    // highest layer is 0 after it. What lies on a layer that is off or frozen is left out, as
    // a CAD program hides it. A closed polyline gets its closing side (its first vertex again
    // at its end); a trace or a solid is a polygon filled by a brush before it. The file is read
    // aside: the drawing is replaced only when the reading succeeds and finds something to
    // import, otherwise it stays as it was and the result holds the reader's message, or says
    // that there was nothing to import. The entities the reader left out for a fault of their
    // own (the first few by line and layer), those of layers off or frozen, by layer, the
    // entities of the file that were not imported, by kind, and what can be done about them
    // are in the result's Avviso (also in the message of an import that found nothing).
    // `progresso` is told the bytes read after each block. A file that cannot be opened
    // raises platform::IoError.
    EsitoLetturaDXF ImportaDXF(const std::string& nomeFile,
                               const ProgressoLetturaDXF& progresso = {});
    // Turns the record the reader has completed (its keyword code) into entities of the import.
    void AggiungiEntitaDXF(std::uint8_t codice);
    // The first molecule of the imported layer named as the reader's entity layer (exact
    // comparison); false when there is none.
    bool MolecolaDelLivelloDXF(TMolecolaRec*& molecola);

    // The molecule the last script went into (or the host set); the interpreter's state.
    TMolecolaRec* MolecolaCorrente() const { return interprete_.MolecolaCorrente; }
    void ImpostaMolecolaCorrente(TMolecolaRec* molecola) {
        interprete_.MolecolaCorrente = molecola;
    }
    InterpreteCopione& Interprete() { return interprete_; }

    void Disegna(int livello) override;
    std::uint8_t CercaElemento(int x, int y, int strumento) override;

    std::int32_t ContatoreMolecole = 0;
    // Pick radius in pixels.
    std::int16_t RaggioPick = 4;

private:
    void ScriviLivelli(std::string& out, bool tuttiLivelli, const TMolecolaRec* molecola,
                       std::span<const TMolecolaRec* const> molecole);
    void DisegnaMolecola1(Pittura& p, TMolecolaRec& m, int livello);
    void DisegnaEntita1(Pittura& p, TEntitaRec& e, bool marcata, bool strumenti, int livello);
    void DisegnaCurva(platform::Canvas& c, const TEntitaRec& e,
                      std::span<const platform::Point> punti);
    void DisegnaLineaDoppia1(platform::Canvas& c, TEntitaRec& e);
    platform::Point Punto(TVerticeRec& v) const;

    // What an import builds before it replaces the drawing.
    struct ImportazioneDXF {
        const TC_DXF_READER* Lettore = nullptr;
        TMolecolaRec Molecola;            // the molecule of layer 0
        TMolecolaRec* Corrente = nullptr; // where the next entities go
        TEntitaRec* Entita = nullptr;     // the arc, trace, solid or polyline being filled
        TLivelloRec Livello;              // layer 0 as the first LAYER entry describes it
        bool LivelloLetto = false;
        TEntitaRec* DaChiudere = nullptr; // a closed polyline whose vertices are being read
        TMolecolaRec* MolecolaPolilinea = nullptr; // where the polyline being filled lies
        // Polylines of the kind not imported: polygon and polyface meshes.
        std::int64_t PolilineeMesh = 0;
        ArchiPolilineaDXF Archi; // the arcs of the sides of the polyline being filled
        // The layers of the LAYER table that are off or frozen, upper-cased: a CAD program
        // hides what lies on them, and the import leaves it out.
        std::vector<std::string> LivelliNascosti;
        // The entities left out for lying on such a layer, by layer (as the entities name it)
        // in the order first met.
        std::vector<std::pair<std::string, std::int64_t>> SuLivelliNascosti;
        std::int64_t NumeroSuLivelliNascosti = 0;
        // The last entity layer looked up, whether it is hidden, and then its entry above.
        std::string UltimoStrato;
        bool UltimoNascosto = false;
        std::size_t UltimaVoce = 0;
    };
    // Whether the entity the reader completed lies on a layer that is off or frozen; it is then
    // counted among those left out.
    static bool SuLivelloNascostoDXF(ImportazioneDXF& d);
    // Adds the closing side of the closed polyline whose vertices have all been read.
    static void ChiudiPolilineaDXF(ImportazioneDXF& d);
    // Appends the points of a polyline side's arc (world coordinates) to the polyline.
    static void AggiungiArcoDXF(TEntitaRec& e, const std::vector<PuntoDXF>& punti);
    // The piece of the polyline being filled that has room for n more vertices: past what one
    // entity is painted with and its drawing's file holds, the polyline goes on as a new one
    // from its last vertex, so no vertex is lost and the stored drawing loads again.
    static TEntitaRec* PezzoPolilineaDXF(ImportazioneDXF& d, std::size_t n);

    InterpreteCopione interprete_;
    ImportazioneDXF* dxf_ = nullptr;
    bool inInserzione_ = false;
};
