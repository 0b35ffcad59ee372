// A plan drawing printed by the vector-drawing printer, written as a PDF and rendered by
// pdftoppm: the supply pipe in the colour ClrAndata and the return in ClrRitorno, both black
// with pipe style 2. The pictures are kept for a person to look at.

#include "Menu.h"

#include "calc/CollettoreEsempio.h"
#include "model/RandomFile.h"
#include "plan/LavoroPianta.h"
#include "plan/MotoreCad2D.h"
#include "reports/StampaDisegniCollettori.h"
#include "reports/StampaTavolePianta.h"

#include "platform/ReportRecorder.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/LptVettoriale.h"
#include "reports/StampantePianta.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>

#include <array>
#include <filesystem>

namespace {

using PdfPianta = MenuProva;

// A pipe (0, 0)-(400, 0)-(400, 300) drawn from a manifold body at the origin, with a frame
// on the floor plan.
void Disegno(TLptVettoriale& lpt) {
    // A reference, so what is added here lands in the printer's own model, which Rendi prints
    // afterwards.
    TC_VETTORIALE& v = lpt.Modello();
    // Builds one entity from its type and corner points and moves it into the molecule; e must not
    // be used after the move.
    const auto entita = [](TMolecolaRec& m, std::int16_t tipo,
                           std::initializer_list<std::pair<double, double>> punti) {
        TEntitaRec e;
        TC_VETTORIALE::InizializzaEntita(0, tipo, 0, 0, e);
        for (const auto& [x, y] : punti) TC_VETTORIALE::AggiungiVertice(e, x, y);
        TC_VETTORIALE::AggiungiEntita(m, std::move(e));
    };
    TMolecolaRec m0;
    TC_VETTORIALE::InizializzaMolecola(1, -1, 0, 0, m0);
    // The molecule enters the model empty and is filled through the returned pointer, since m0 has
    // been moved from.
    TMolecolaRec& sfondo = *v.AggiungiMolecola(0, std::move(m0));
    entita(sfondo, TipoEntita::Rettangolo, {{-50, -350}, {450, 50}});
    TMolecolaRec m1;
    TC_VETTORIALE::InizializzaMolecola(1, 100, 0, 0, m1);
    TMolecolaRec& corpo = *v.AggiungiMolecola(1, std::move(m1));
    corpo.Ruolo = RuoloMolecola::Collettore;
    entita(corpo, TipoEntita::Poligono, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
    // The address kept here is the one AggiungiMolecola returned, not that of the local m1, which
    // ends with this function.
    v.EstensioniLivelli[1].Riferimento = &corpo;
    TMolecolaRec m2;
    TC_VETTORIALE::InizializzaMolecola(1, 1, 0, 0, m2);
    TMolecolaRec& tubo = *v.AggiungiMolecola(1, std::move(m2));
    // One double line gives both supply and return. It bends at (400, 0) and ends at (400, -300),
    // inside the frame that runs from -50 to 450 and from -350 to 50.
    entita(tubo, TipoEntita::LineaDoppia, {{0, 0}, {400, 0}, {400, -300}});
    v.LivelloMassimo = 1;
}

// Pixels close to the colour on the rendered page.
int Pixel(const QImage& img, platform::Color c) {
    // Color keeps red in the low byte and blue in the high one, so 0x0000FF is red; the channels
    // are therefore taken apart by the platform's functions.
    const QColor atteso(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // All three channels must lie within 39 of the target, which allows for smoothed
            // edges: for pure red, (220, 30, 30) counts, while (200, 0, 0) is 55 away and does
            // not.
            if (std::abs(p.red() - atteso.red()) < 40 &&
                std::abs(p.green() - atteso.green()) < 40 &&
                std::abs(p.blue() - atteso.blue()) < 40)
                ++n;
        }
    return n;
}

// Prints the sample drawing with one pipe style and returns the rendered page, or a null image
// when pdftoppm gives no result. Printer and recorder are new in each call, so options set for one
// picture do not reach the next.
QImage Rendi(std::uint16_t stile, bool arrotondate, const std::string& nome) {
    const platform::qt::ReportQtMetrics metrics;
    platform::ReportRecorder r(metrics);
    TLptVettoriale lpt(r);
    // Called before the options are assigned, so the values below stand whatever it sets.
    PreparaStampantePianta(lpt);
    lpt.Opzioni.AndataRitornoTubo = stile;
    lpt.Opzioni.SpessoreTubo = 8;
    lpt.Opzioni.DistanzaARTubo = 6;
    lpt.Modello().CurveArrotondate = arrotondate ? 1 : 0;
    Disegno(lpt);
    r.Start();
    lpt.Stampa(r, 150, 150, 2300, 3200, 1, false, 0, false);
    r.Finish();
    const std::string pdf = platform::NativePath(DriveTvl->DIR_TEMP + nome + ".pdf");
    platform::qt::WriteReportPdf(r.TakeDocument(), pdf);
    // No extension here: pdftoppm adds ".png" itself, and -singlefile makes it render one page and
    // leave the page number out of the name.
    const std::string base = platform::NativePath(DriveTvl->DIR_TEMP + nome);
    QProcess ppm;
    ppm.start("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(pdf),
                           QString::fromStdString(base)});
    if (!ppm.waitForFinished(20000) || ppm.exitCode() != 0) return {};
    QImage img(QString::fromStdString(base + ".png"));
#ifdef TALVO_PICTURES_DIR
    QDir().mkpath(TALVO_PICTURES_DIR);
    img.save(QString::fromStdString(std::string(TALVO_PICTURES_DIR) + nome + ".png"));
#endif
    return img.convertToFormat(QImage::Format_RGB32);
}

TEST_F(PdfPianta, AndataERitornoNeiColoriDelleImpostazioni) {
    // Red and blue differ by 255 in two channels, far beyond the tolerance of Pixel, so neither
    // pipe can be counted as the other.
    DriveTvl->ClrAndata = 0x0000FF;  // red
    DriveTvl->ClrRitorno = 0xFF0000; // blue
    const QImage colori = Rendi(1, false, "pianta_stile1");
    if (colori.isNull()) GTEST_SKIP() << "pdftoppm";
    EXPECT_GT(Pixel(colori, 0x0000FF), 100);
    EXPECT_GT(Pixel(colori, 0xFF0000), 50);
    // The manifold body in the manifold colour.
    EXPECT_GT(Pixel(colori, static_cast<platform::Color>(
                                Edificio->DatiEdificio.OpzioniStampa2D.ColoreSfondoCollettore)),
              20);

    // The settings are still red and blue here, so the zero counts show that style 2 ignores them.
    const QImage nero = Rendi(2, true, "pianta_stile2");
    EXPECT_EQ(Pixel(nero, 0x0000FF), 0);
    EXPECT_EQ(Pixel(nero, 0xFF0000), 0);
    // This count also guards the two zeros above: a null image has no pixels and would give 0 for
    // every colour.
    EXPECT_GT(Pixel(nero, 0x000000), 100);
}

} // namespace

// ----- The prints of a generated job -----

namespace {

// SetUp builds a job with a generated manifold drawing, and Pagine turns a recorded print of it
// into one image per page.
class PdfDisegniPianta : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        Edificio->Nuovo();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        // This form of copy_file throws when the source is missing or the target exists, so the
        // archive folder must not hold a gallery yet.
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        // A skip inside SetUp leaves it at once, and the test body is not run.
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
        // A manifold of 4 and a pipe run on sheet 2, drawn by the generator.
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 4, 2);
        Tronco(c.Radice(), 2);
        Registra(2);
        // The generator works on the schema recorded just above. A fatal failure in SetUp also
        // keeps the test body from running on a job without drawings.
        ASSERT_EQ(GeneraSchemi2D(false, true), 0);
        Impianto->Carica(1);
        ImpiantoCorrente = 1;
    }

    // The pages rendered at 60 dpi, kept under the name for a person to look at.
    std::vector<QImage> Pagine(const platform::ReportDocument& doc, const std::string& nome) {
        const std::string pdf = platform::NativePath(DriveTvl->DIR_TEMP + nome + ".pdf");
        platform::qt::WriteReportPdf(doc, pdf);
        const std::string base = platform::NativePath(DriveTvl->DIR_TEMP + nome);
        QProcess ppm;
        ppm.start("pdftoppm",
                  {"-png", "-r", "60", QString::fromStdString(pdf), QString::fromStdString(base)});
        std::vector<QImage> pagine;
        if (!ppm.waitForFinished(20000) || ppm.exitCode() != 0) return pagine;
        for (std::size_t i = 1; i <= doc.pages.size(); ++i) {
            // Without -singlefile pdftoppm appends the page number, as in base-1.png; it is
            // unpadded for documents of up to nine pages.
            const QString file = QString::fromStdString(base) + "-" + QString::number(i) + ".png";
            QImage img(file);
#ifdef TALVO_PICTURES_DIR
            img.save(QString::fromStdString(std::string(TALVO_PICTURES_DIR) + nome + "-" +
                                            std::to_string(i) + ".png"));
#endif
            // A picture that cannot be loaded still adds a null image, so after a successful run
            // the size of the result is the number of recorded pages.
            pagine.push_back(img.convertToFormat(QImage::Format_RGB32));
        }
        return pagine;
    }
};

TEST_F(PdfDisegniPianta, CollettoreETavolaConITubiNeiColori) {
    const platform::qt::ReportQtMetrics metrics;
    platform::ReportRecorder r(metrics);
    r.Start();
    StampaDisegniCollettori(r, false);
    r.Finish();
    const auto collettori = Pagine(r.TakeDocument(), "disegno_collettore");
    if (collettori.empty()) GTEST_SKIP() << "pdftoppm";
    // The drawing takes the report's first page, on which nothing was yet.
    ASSERT_EQ(collettori.size(), 1u);
    // The colours are read from the settings, not fixed here, so the check follows whatever values
    // the job starts with.
    const auto andata = static_cast<platform::Color>(DriveTvl->ClrAndata);
    const auto ritorno = static_cast<platform::Color>(DriveTvl->ClrRitorno);
    EXPECT_GT(Pixel(collettori[0], andata), 20);
    EXPECT_GT(Pixel(collettori[0], ritorno), 20);

    // A floor plan for sheet 2: the outer walls and two rooms.
    TC_VETTORIALE v;
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(1, -1, 0, 0, m);
    TMolecolaRec& muri = *v.AggiungiMolecola(0, std::move(m));
    // Each array holds two opposite corners. The outer rectangle is 600 wide, from -150 to 450;
    // the second shares its left, top and bottom sides and ends at 150, which leaves two rooms 300
    // wide.
    for (auto [a, b, c, d] :
         {std::array{-150.0, -250.0, 450.0, 150.0}, std::array{-150.0, -250.0, 150.0, 150.0}}) {
        TEntitaRec e;
        TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Rettangolo, 0, 0, e);
        TC_VETTORIALE::AggiungiVertice(e, a, b);
        TC_VETTORIALE::AggiungiVertice(e, c, d);
        TC_VETTORIALE::AggiungiEntita(muri, std::move(e));
    }
    // The name must be set before the drawing is saved; the same file is then copied into the job
    // file below.
    v.NomeFileTemp = DriveTvl->DIR_TEMP + "muri.tmp";
    v.SalvaDisegnoTemp(0);
    {
        TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        // The array counts from zero, so index 1 is sheet 2, where the pipes were drawn. The
        // reference makes the changes land in the job itself.
        TavolaCAD& tavola = Edificio->DatiEdificio.Tavole[1];
        ASSERT_EQ(rdf.ScriviFile(v.NomeFileTemp, tavola.PrimoBlocco, tavola.UltimoBlocco), 0);
        tavola.FileDXF = "piano terra.dxf";
        rdf.Chiudi();
    }
    platform::ReportRecorder t(metrics);
    t.Start();
    StampaTavolePianta(t);
    t.Finish();
    const auto tavole = Pagine(t.TakeDocument(), "tavola_pianta");
    // No skip here: the first print has shown that pdftoppm works, so an empty result is a
    // failure.
    ASSERT_EQ(tavole.size(), 1u);
    EXPECT_GT(Pixel(tavole[0], andata), 20);
    // With the tolerance of Pixel, grey 192 accepts channels from 153 to 231, so the white page at
    // 255 is not counted.
    EXPECT_GT(Pixel(tavole[0], 0xC0C0C0), 20); // the walls in the floor-plan colour
}

} // namespace
