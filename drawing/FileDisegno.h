#pragma once
// The record stream of the drawing files: the drawing archive (an index of 1,000 offsets, then
// the drawings) and the temporary drawing file (one drawing at offset 0). A drawing is a
// 256-byte title, then items each starting with a signed 32-bit tag, then the tag 0:
//   tag < 0  layer tag: the molecules that follow go to layer -tag (-5555: the block layer -1);
//   tag > 0  a molecule of code tag & 0xFFFF, its record following;
//   tag = 0  the end.
// Numbers are little-endian, reals 64-bit IEEE, short strings a length byte and Windows-1252
// characters.
//
// The reader checks everything it reads against the file: a truncated record, a layer tag
// outside -1..100, an entity type it does not know, a vertex count that does not fit the file
// all raise platform::IoError with an Italian reason and the offset, and nothing read so far
// reaches the model. The writer writes only what the reader reads back.

#include "RangeArray.h"
#include "Vettoriale.h"

#include "platform/Files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kDimensioneTitolo = 256;
// The layer tag of the block layer -1.
inline constexpr std::int32_t kTagLivelloBlocchi = -5555;
// The molecule code written as 65536: its low 16 bits give 0 back, where a tag of 0 would end
// the drawing.
inline constexpr std::int32_t kTagCodiceZero = 0x10000;
// The layer argument that follows the layer tags of the file.
inline constexpr int kSeguiLivelli = TC_VETTORIALE::kTuttiLivelli;

// A drawing as read, not yet in a model.
struct DisegnoLetto {
    std::array<std::uint8_t, kDimensioneTitolo> Titolo{};
    RangeArray<std::list<TMolecolaRec>, TC_VETTORIALE::kPrimoLivello, TC_VETTORIALE::kUltimoLivello>
        Livelli;
    // The highest ordinary layer named by a layer tag (0 when none): the block layer tag never
    // lowers it, so layers read before it stay within reach of the loops.
    std::int32_t LivelloMassimo = 0;
    // The file position after the end tag.
    std::uint64_t Fine = 0;
};

// Reads the drawing that starts at `inizio`. With livello = kSeguiLivelli the molecules go to
// layer 0 until a layer tag names another; with a layer -1..100 every molecule goes there and
// the layer tags are checked and skipped. `nome` names the file in errors.
DisegnoLetto LeggiDisegno(std::span<const std::uint8_t> dati, std::uint64_t inizio, int livello,
                          std::string_view nome);
// The same from an open file, read in pieces as the drawing needs them.
DisegnoLetto LeggiDisegno(const platform::BinaryFile& file, std::uint64_t inizio, int livello);

// How the writer places molecules: a molecule at (x, y) is written at
// ((x - OrigineX) * ScalaX, (y - OrigineY) * ScalaY); entity coordinates are only scaled.
struct OpzioniScrittura {
    double ScalaX = 1.0;
    double ScalaY = 1.0;
    double OrigineX = 0;
    double OrigineY = 0;
};

// Appends the molecule's tag and record. Entities that the reader could not read back (a type
// it does not know, or one lacking what its type carries, see EntitaCompleta) are left out.
void ScriviMolecola(std::vector<std::uint8_t>& out, const TMolecolaRec& molecola,
                    const OpzioniScrittura& opzioni);

// Whether the reader knows the entity type.
bool TipoEntitaNoto(std::int16_t tipo);
