/*
 * Lets tests run a print without a printer and examine the outcome in memory. StampaProva opens
 * the job, CreaImpianti writes the records and files of its plants, and ScrittoriRegistrati fills
 * the shared table returned by Scrittori() with bodies that append to one log, so the log holds
 * the order of the calls. StampanteProva keeps the arguments of the last print request. The free
 * functions at the end pick one sort of item out of a recorded page, copied in recording order.
 * The fixture must have named the job before plants are added, since the file names derive from
 * it.
 */
#pragma once
// A started program with a named job for the print driver's tests, stand-in report bodies that
// log what they are asked, a stand-in printer, and helpers to read the recorded pages.

#include "materials/Distinta.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/SchemaBase.h"
#include "model/SchemaCostruzione.h"
#include "platform/Files.h"
#include "platform/Report.h"
#include "platform/ReportRecorder.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/UscitaStampante.h"

#include <cstdint>
#include <string>
#include <vector>

// A bitmap file of w x h pixels of one colour, 24 bits per pixel.
inline std::vector<std::uint8_t> BmpUnColore(int w, int h, std::uint8_t r, std::uint8_t g,
                                             std::uint8_t b) {
    // BMP rows are padded to a multiple of four bytes: w = 2 needs 6 bytes and takes 8, w = 3
    // needs 9 and takes 12.
    const std::uint32_t riga = static_cast<std::uint32_t>((w * 3 + 3) / 4 * 4);
    const std::uint32_t dati = riga * static_cast<std::uint32_t>(h);
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The zero fill supplies
    // the row padding and the fields not set below, among them compression 0, uncompressed.
    std::vector<std::uint8_t> f(54 + dati, 0);
    // Writes the low n bytes of v, least significant first as BMP requires: put(10, 54, 4) stores
    // 54, 0, 0, 0.
    const auto put = [&](std::size_t off, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            f[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, static_cast<std::uint32_t>(f.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t p =
                54 + static_cast<std::size_t>(y) * riga + static_cast<std::size_t>(x) * 3;
            // BMP stores the channels as blue, green, red.
            f[p] = b;
            f[p + 1] = g;
            f[p + 2] = r;
        }
    return f;
}

// Printer that prints nothing: tests set info and riesce beforehand. A refused print, riesce
// false, is still counted and recorded; -1 in da, a and copie means no request has come.
class StampanteProva : public UscitaStampante {
public:
    Info Stampante() const override { return info; }
    bool Stampa(const platform::ReportDocument& d, int da, int a, int copie) override {
        ++chiamate;
        pagine = d.pages.size();
        this->da = da;
        this->a = a;
        this->copie = copie;
        return riesce;
    }
    Info info{true, platform::kPaperA4, 0, 0, 0, 0, false};
    bool riesce = true;
    int chiamate = 0;
    std::size_t pagine = 0;
    int da = -1, a = -1, copie = -1;
};

// Adds plants 1..n to the open job; with bills, each plant and the global bill get an empty
// bill file, so that no bill is built.
inline void CreaImpianti(std::uint16_t n, bool distinte = true) {
    Impianto->AssegnaFileProgetto();
    // Every plant with the same empty schematic at the start of the .SCI file.
    TC_SCHEMA_BASE schema;
    Costruttore costruttore(schema);
    const std::vector<std::uint8_t> stream = schema.ComponiStream();
    platform::WriteFileAtomic(Edificio->BaseLavoro() + ".SCI", stream);
    for (std::uint16_t i = 1; i <= n; ++i) {
        DatiImpianto d;
        // The defaults come first, so that they can't overwrite the number and the schematic's
        // position set below. All n records point at the same bytes, from 0 to the stream's size.
        Impianto->DatiDefault(i, d);
        d.NumeroImpianto = i;
        d.PosizioneSCI = 0;
        d.LunghezzaSCI = static_cast<std::int32_t>(stream.size());
        Impianto->DatiImpianto = d;
        Impianto->NuovoRecord();
    }
    Edificio->DatiEdificio.ContaImpianti = n;
    // The loop leaves the last plant's data in Impianto; this makes plant 1 the loaded one again.
    Impianto->Carica(1);
    // Starts at 0, the global bill's number: n = 2 writes files 0, 1 and 2.
    for (std::uint16_t i = 0; distinte && i <= n; ++i)
        platform::WriteFileAtomic(NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, i),
                                  std::vector<std::uint8_t>{});
}

class StampaProva : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("CASA");
        Edificio->Nuovo();
        Scrittori() = {};
    }
    void TearDown() override {
        // The registered bodies capture this fixture, so they must not stay in the shared table
        // after it is destroyed.
        Scrittori() = {};
        LavoroAperto::TearDown();
    }

    static void Impianti(std::uint16_t n) { CreaImpianti(n); }

    // Every body logs its call: "Edificio+" is the building report asked for more.
    void ScrittoriRegistrati() {
        ScrittoriStampa& s = Scrittori();
        // The bodies capture this by copy, because they run after this function has returned.
        const auto piu = [](bool more) { return std::string(more ? "+" : "-"); };
        s.Catalogo = [this](platform::Report&) { log.push_back("Catalogo"); };
        s.ArchivioCorpi = [this](platform::Report&) { log.push_back("Corpi"); };
        s.ArchivioAltriMateriali = [this](platform::Report&) { log.push_back("AltriMat"); };
        s.Edificio = [this, piu](platform::Report&, bool more) {
            log.push_back("Edificio" + piu(more));
        };
        s.RiepilogoImpianto = [this, piu](platform::Report&, bool more) {
            log.push_back("Riepilogo" + std::to_string(ImpiantoCorrente) + piu(more));
        };
        // Plant 1 with all three flags set logs "Collettori1+SM", plant 2 with none
        // "Collettori2-". The number is read when the body runs, so it shows which plant the
        // driver had made current.
        s.Collettori = [this, piu](platform::Report&, bool more, bool solo, bool mat) {
            log.push_back("Collettori" + std::to_string(ImpiantoCorrente) + piu(more) +
                          (solo ? "S" : "") + (mat ? "M" : ""));
        };
        s.CollettoriAnello = [this, piu](platform::Report&, bool more, bool, bool) {
            log.push_back("Anelli" + std::to_string(ImpiantoCorrente) + piu(more));
        };
        // The number here is the bill's own, not ImpiantoCorrente.
        s.Distinta = [this, piu](platform::Report&, T_DISTINTA& d, bool more) {
            log.push_back("Distinta" + std::to_string(d.NumeroImpianto) + piu(more));
        };
        s.TavolePianta = [this](platform::Report&) { log.push_back("Tavole"); };
    }

    // Sets the stored composition flags in list order.
    static void Composizione(TformDlgStampa& dlg, std::vector<int> flags) {
        // Flags past the end of the given list keep their values; the list must not be longer than
        // Menu.Composizione.
        for (std::size_t i = 0; i < flags.size(); ++i)
            dlg.Menu.Composizione[i] = static_cast<std::uint8_t>(flags[i]);
        dlg.SalvaOpzioni();
    }

    platform::FixedReportMetrics metrics;
    std::vector<std::string> log;
};

// The texts recorded on a page, in order.
inline std::vector<std::string> Testi(const platform::ReportPage& page) {
    std::vector<std::string> testi;
    for (const platform::ReportItem& item : page.items)
        if (const auto* t = std::get_if<platform::TextItem>(&item)) testi.push_back(t->text);
    return testi;
}

inline std::vector<platform::Operation> Operazioni(const platform::ReportPage& page,
                                                   platform::OperationKind kind) {
    std::vector<platform::Operation> out;
    for (const platform::ReportItem& item : page.items)
        if (const auto* o = std::get_if<platform::Operation>(&item))
            if (o->kind == kind) out.push_back(*o);
    return out;
}

inline std::vector<platform::PictureItem> Immagini(const platform::ReportPage& page) {
    std::vector<platform::PictureItem> out;
    for (const platform::ReportItem& item : page.items)
        if (const auto* p = std::get_if<platform::PictureItem>(&item)) out.push_back(*p);
    return out;
}
