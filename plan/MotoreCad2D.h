#pragma once
// The first plan drawings of a job: every generator, two-pipe manifold and pipe run not yet
// drawn (or a manifold whose branch count changed) gets a drawing from the symbol gallery,
// placed on a grid of six columns 200 units apart or node by node, stored as a new chain of
// the job's block store whose ends go into the element's record. The records switch to the
// new drawings at the end of the run, one record file at a time (CambioDisegni): a run that
// fails or is interrupted leaves every element with its drawing of before.

#include "drawing/Vettoriale.h"
#include "model/CambioDisegni.h"
#include "model/CollettoreBase.h"
#include "model/Impianto.h"
#include "model/RandomFile.h"
#include "model/SchemaBase.h"
#include "model/Tronchi.h"
#include "plan/ProgressoCAD2D.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TC_MOTORE_CAD2D {
public:
    // Gallery drawings of the generator and the pipe run, grid and linked layout.
    static constexpr int SimboloGeneratore = 48;
    static constexpr int SimboloTronco = 47;
    static constexpr int SimboloGeneratoreCollegato = 50;
    static constexpr int SimboloTroncoCollegato = 51;

    // Opens the job's block store for the generator's life; progress may be null.
    explicit TC_MOTORE_CAD2D(ProgressoCAD2D* progresso = nullptr);
    ~TC_MOTORE_CAD2D();
    TC_MOTORE_CAD2D(const TC_MOTORE_CAD2D&) = delete;
    TC_MOTORE_CAD2D& operator=(const TC_MOTORE_CAD2D&) = delete;

    // Grid layout. A gallery that cannot be opened or lacks a needed symbol raises
    // platform::IoError naming the file before anything is written.
    int GeneraSeparati(bool ragno);
    // Node-by-node layout.
    int GeneraNodiCollegati(bool ragno);

    std::uint16_t Colonna = 0;
    std::uint16_t Riga = 0;
    double ScostaX = 0.0;
    double ScostaY = 0.0;
    // Elements drawn by the last run.
    int Disegnati = 0;

    TC_CollettoreBase CollettoreLavoro;
    TC_TRONCHI TroncoLavoro;
    TC_SCHEMA_BASE SchemaLavoro;
    TC_IMPIANTO ImpiantoLavoro;
    TC_VETTORIALE Modello;
    TC_SCHEMA_SUP Indice;

private:
    int Genera(bool collegati, bool ragno);
    void ApriGalleria(bool collegati, bool ragno);
    // Loads plant p and its schematic into the work objects: whether it has a schematic, and
    // its record number (-1 when the plant cannot be loaded: nothing of it is drawn).
    bool CaricaImpianto(std::uint16_t p, std::int32_t& record);
    // Draws the gallery symbol into layer 0 with `circuiti` circuits, moved by the offsets;
    // stores it as a new chain of the run's switch, whose ends primo and ultimo take, and
    // returns the chain they held before.
    CatenaRDF Disegna(CambioDisegni& cambio, int simbolo, int circuiti, int modo, double angolo,
                      std::int32_t& primo, std::int32_t& ultimo, const TBloccoAssegnazioni* blocco,
                      std::optional<std::pair<double, double>> riferimento = std::nullopt,
                      const std::function<void()>& legende = {});
    // The reference molecule's place in the stored drawing of a chain; none when unreadable.
    std::optional<std::pair<double, double>> Riferimento(std::int32_t primo, std::int32_t ultimo);
    void AvanzaPosizione();
    // The legend data of the plant record held by the work plant, and of the work pipe run
    // joining the two nodes.
    void CompilaLegendaImpianto();
    void CompilaLegendaTronco(std::int32_t nodo, std::int32_t nodoFinale);

    // Writes the layer's drawing to the work drawing file and stores it as a new chain.
    CatenaRDF Memorizza(CambioDisegni& cambio);

    ProgressoCAD2D* progresso_;
    std::unique_ptr<TC_RANDOM_FILE> fileDisegni_;
    // The gallery, read once for the run: each element parses its symbol from memory.
    std::vector<std::uint8_t> galleria_;
    // The work drawing file, open for the run, and the length it holds.
    std::optional<platform::BinaryFile> fileLavoro_;
    std::uint64_t lunghezzaLavoro_ = 0;
};

// Runs one generation with a generator of its own; always 0.
int GeneraSchemi2D(bool collegati, bool ragno, ProgressoCAD2D* progresso = nullptr);
