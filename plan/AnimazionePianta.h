#pragma once
// The plan editor's hidden "Salva Animazione": the drawings of a sheet's elements and their
// circuit associations exported for an animation, into the utilities directory:
// - "VetAnimazione.emy", rewritten: 101 records of 768 bytes, the associations of layers 0 to
//   100 of the drawing model in layer order (RecAssociazioneAnimazione);
// - the block store on "Animazione" (.RDF and .IDF): each element layer's drawing appended as
//   a new chain; the store grows with every export and nothing empties it;
// - "VetSeekAni.emy", rewritten: 8-byte records, record 0 the number of elements (int32) and
//   the last record of the last chain written (int32, -1 without elements), then the first
//   and last record (int32 each) of the chain of each element layer 1..n in order.
//
// The chains are on disk before either file names them, and each file is written whole
// through a temporary file, so a failed export leaves both files as they were (the store may
// keep chains that nothing names). A symbolic link at one of the five files is replaced, never
// written through; anything else that is not a regular file there, or a damaged store, is
// refused with platform::IoError before anything is written.

#include <cstddef>
#include <cstdint>
#include <string>

class TC_SCHEMA_SUP;
class TC_VETTORIALE;

class AnimazionePianta {
public:
    static constexpr int RecordAssociazioni = 101;
    static constexpr std::size_t DimensioneSeek = 8;

    // The drawing goes through the model's temporary drawing file (NomeFileTemp).
    AnimazionePianta(TC_VETTORIALE& modello, TC_SCHEMA_SUP& indice, std::string dirUtil);

    // Exports the element layers 1..n of the model, n the index's entries (at most 100),
    // selecting each entry in turn. Returns n. The caller activates again the element that
    // was active.
    int Esporta();

    std::string FileAssociazioni() const { return dir_ + "VetAnimazione.emy"; }
    std::string FileSeek() const { return dir_ + "VetSeekAni.emy"; }
    std::string BaseArchivio() const { return dir_ + "Animazione"; }

private:
    // Refuses anything but a regular file or a link at the five names; removes a link at a
    // store file, unless the store could not then be opened (the other file holding data).
    void PreparaArchivio() const;

    TC_VETTORIALE& modello_;
    TC_SCHEMA_SUP& indice_;
    std::string dir_;
};
