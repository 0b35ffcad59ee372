#pragma once
// Reading a whole ASCII DXF file through a TC_DXF_READER: the lines are split (CR LF, LF or CR
// alone, also mixed), fed to the reader group code and value in turn, and every record the
// reader completes is handed to the host, which reads it from the reader's accumulators.
//
// A file is read through a buffer of large blocks, each line seen in place; nothing is
// allocated per line. The reading ends at the EOF marker (what follows it is not read) or at
// the end of the data, and stops at the first malformed line with an Italian message that
// names it: a group code that is no integer or no DXF group code, a file that ends between a
// group code and its value or without its EOF marker inside a section, a table or an entity
// (also when what is left of its last line, cut short, holds only blanks). An entity with a
// fault of its own (a value that does not convert for its code, a real beyond the reader's
// magnitude, an extrusion direction that is no unit vector, a circle or arc without radius)
// does not stop the reading: the reader leaves it out and lists it; a value that does not
// convert anywhere else has no effect. A file
// that is refused as a whole has its message at line 0: a binary DXF; a file that fails
// before anything of a DXF's structure (a section) is met, which is no DXF text file; a file
// that holds no drawing (empty, or without an ENTITIES section). A UTF-8 byte-order mark is
// skipped and makes the file's texts UTF-8; so does a version from AC1021 on in $ACADVER.

#include "DxfReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct EsitoLetturaDXF {
    bool Riuscita = true;
    // The line that stopped the reading, 1-based; 0 when none did, or when the file was refused
    // as a whole (a binary DXF, a file without a drawing).
    std::int64_t Riga = 0;
    std::string Messaggio;  // why, for the user
    std::int64_t Righe = 0; // lines read
    bool FineFile = false;  // the EOF marker was met
    // Set by an import: what of the file it did not import, by kind, and what to do about it;
    // empty when it imported everything.
    std::string Avviso;
};

// Reads a whole DXF text held in memory.
EsitoLetturaDXF LeggiTestoDXF(std::string_view testo, TC_DXF_READER& lettore,
                              const RecordDXF& record);

// Told after each block of the file: the bytes read so far and the size of the file.
using ProgressoLetturaDXF = std::function<void(std::uint64_t letti, std::uint64_t totale)>;

// Reads a DXF file. A file that cannot be opened or read throws platform::IoError.
EsitoLetturaDXF LeggiFileDXF(std::string_view percorso, TC_DXF_READER& lettore,
                             const RecordDXF& record, const ProgressoLetturaDXF& progresso = {});
