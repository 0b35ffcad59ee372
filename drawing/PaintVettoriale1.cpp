// The script painter's state, its molecules and the running and writing of scripts.

#include "PaintVettoriale1.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

using namespace platform;

namespace {

constexpr std::string_view kFineRiga = "\r\n";

// The drawing's title: the short text at the start of its header.
std::string TitoloDisegno(const TC_VETTORIALE& v) {
    // The first byte of Titolo holds the length and the text follows it: with 5 there, bytes 1 to
    // 5 are the title.
    const std::size_t n = v.Titolo[0];
    return Utf8From1252(std::string_view(reinterpret_cast<const char*>(v.Titolo.data()) + 1, n));
}

} // namespace

TPaintVettoriale1::TPaintVettoriale1() {
    // In this mode the renderer marks only the selected entity; in mode 6 it marks the whole
    // selected molecule.
    FModoPick = kModoPickEntita;
    interprete_.AzzeraComando();
}

void TPaintVettoriale1::NuovoDisegno() {
    // With the focus at 0, DisegnaMolecola1 no longer resets pen, brush and font before each
    // entity.
    SetRefFocus(0);
    Modello().Azzera();
    Modello().LivelloMassimo = 0;
    interprete_.AzzeraComando();
    // The model's molecules are gone: nothing may point at them.
    interprete_.MolecolaCorrente = nullptr;
    interprete_.EntitaCorrente = nullptr;
    // The next Disegna then picks a scale with ScegliScala instead of keeping Zoom(), unless a pan
    // or a vertex drag is under way.
    FRiadatta = true;
    DisegnoCambiato();
}

TMolecolaRec* TPaintVettoriale1::NuovaMolecola() {
    // The counter advances even when no molecule can be added, so codes may skip values.
    // NuovoDisegno does not set it back.
    ++ContatoreMolecole;
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(ClampTo<std::uint16_t>(ContatoreMolecole), 0, 0, 0, m);
    return Modello().AggiungiMolecola(Modello().LivelloCorrente, std::move(m));
}

int TPaintVettoriale1::EseguiCopione(TMolecolaRec* molecola, const std::string& nomeFile,
                                     int& righe) {
    // The reading comes first: if it raises, neither the interpreter nor the drawing has been
    // touched.
    const std::vector<std::uint8_t> byte = ReadWholeFile(nomeFile);
    const std::string testo =
        Utf8From1252(std::string_view(reinterpret_cast<const char*>(byte.data()), byte.size()));
    return EseguiTesto(molecola, testo, righe);
}

int TPaintVettoriale1::EseguiTesto(TMolecolaRec* molecola, std::string_view testo, int& righe) {
    SetRefFocus(0);
    interprete_.AzzeraComando();
    // The script builds aside; the molecule takes the result only when every line ran.
    TMolecolaRec lavoro;
    // This points at a local, so it must be set to something else before the method returns.
    interprete_.MolecolaCorrente = &lavoro;
    interprete_.EntitaCorrente = nullptr;
    righe = 0;
    int r = 0;
    std::size_t inizio = 0;
    // "A\r\nB\r\n" runs as "A" and "B" with righe at 2: the last line end starts no further line.
    // Blank lines inside the text are counted and passed on, so the number matches the one an
    // editor shows.
    while (inizio < testo.size()) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string_view::npos) fine = testo.size();
        std::string_view riga = testo.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
        inizio = fine + 1;
        ++righe;
        if ((r = interprete_.EseguiRiga(riga)) != 0) break;
    }
    // A command that ends with the file: an arc or a chord short of points is an error of the
    // last line.
    if (r == 0) r = interprete_.FineComando();
    // A command left half done by a failed line must not carry over into a later EseguiRiga.
    interprete_.AzzeraComando();

    TC_VETTORIALE& v = Modello();
    TMolecolaRec* destinazione = molecola;
    // The current layer is emptied only here, once the whole script has succeeded and no molecule
    // was given.
    if (r == 0 && !destinazione) {
        v.SvuotaLivello(v.LivelloCorrente);
        destinazione = NuovaMolecola();
        if (!destinazione) r = InterpreteCopione::kErrore;
    }
    if (r == 0) {
        // Only the entity list is handed over; nothing else set on the working molecule reaches
        // the destination.
        v.SostituisciEntita(*destinazione, lavoro.Entita);
    } else {
        // After a failure the current entity may belong to the working molecule, which ends with
        // this call.
        interprete_.EntitaCorrente = nullptr;
    }
    interprete_.MolecolaCorrente = r == 0 ? destinazione : molecola;
    // Set after a failure too: Disegna returns without painting unless both flags are true.
    SetMioMetaCaricato(true);
    FDisegnoAttivo = true;
    FRiadatta = true;
    DisegnoCambiato();
    return r;
}

void TPaintVettoriale1::ScriviLivelli(std::string& out, bool tuttiLivelli,
                                      const TMolecolaRec* molecola,
                                      std::span<const TMolecolaRec* const> molecole) {
    TC_VETTORIALE& v = Modello();
    if (tuttiLivelli) {
        // Layers without molecules get no header, so the layer numbers in the text may have gaps.
        for (int l = TC_VETTORIALE::kPrimoLivello; l <= v.UltimoLivelloUsato(); ++l) {
            if (v.Molecole(l).empty()) continue;
            out += "*** LIVELLO = " + std::to_string(l);
            out += kFineRiga;
            out += kFineRiga;
            for (const TMolecolaRec& m : v.Molecole(l)) {
                out += kFineRiga;
                out += ":MOLECOLA = " + std::to_string(m.Codice);
                out += kFineRiga;
                out += "  Offset";
                InterpreteCopione::ScriviPunto(out, m.X, m.Y);
                InterpreteCopione::ScriviMolecola(out, m);
            }
            out += kFineRiga;
        }
        return;
    }
    // A single molecule takes precedence over the list, whose null entries are skipped.
    if (molecola) {
        InterpreteCopione::ScriviMolecola(out, *molecola);
    } else {
        for (const TMolecolaRec* m : molecole)
            if (m) InterpreteCopione::ScriviMolecola(out, *m);
    }
    out += kFineRiga;
}

std::string TPaintVettoriale1::TestoCopione(bool tuttiDisegni, bool tuttiLivelli,
                                            const TMolecolaRec* molecola,
                                            std::span<const TMolecolaRec* const> molecole) {
    std::string out;
    if (!tuttiDisegni && !tuttiLivelli && !molecola && molecole.empty()) return out;
    if (!tuttiDisegni) {
        ScriviLivelli(out, tuttiLivelli, molecola, molecole);
        out += kFineRiga;
        return out;
    }
    TC_VETTORIALE& v = Modello();
    DisegnoCambiato();
    // CaricaDisegno replaces the model, so the interpreter must let go of its molecule and entity
    // before the first reading.
    interprete_.MolecolaCorrente = nullptr;
    interprete_.EntitaCorrente = nullptr;
    // Drawings are numbered from 1; with no slot in use the model is left alone and the text is
    // empty.
    for (int d = 1; d <= v.SlotUsati; ++d) {
        v.CaricaDisegno(d);
        out += "--- DISEGNO = " + std::to_string(d);
        out += kFineRiga;
        out += "--- " + TitoloDisegno(v);
        out += kFineRiga;
        out += kFineRiga;
        // Each reading replaces the model, so molecules given by the caller are gone: every
        // drawing is written whole.
        ScriviLivelli(out, true, nullptr, {});
        out += kFineRiga;
    }
    return out;
}

void TPaintVettoriale1::SalvaCopione(bool tuttiDisegni, bool tuttiLivelli,
                                     const std::string& nomeFile, const TMolecolaRec* molecola,
                                     std::span<const TMolecolaRec* const> molecole) {
    // The whole text is built before the file is written, so a drawing that cannot be read leaves
    // an existing file as it was.
    const std::string testo = TestoCopione(tuttiDisegni, tuttiLivelli, molecola, molecole);
    // Back to the encoding that EseguiCopione expects when it reads the script again.
    WriteFileAtomic(nomeFile, Utf8To1252(testo));
}
