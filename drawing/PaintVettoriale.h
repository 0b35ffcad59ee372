#pragma once
// The painting control: owns a drawing model and paints it, layer by layer, into an off-screen
// picture that goes to the screen in one copy; maps model to screen with fit, zoom and pan;
// picks, drags and edits the model's elements at pixel positions. It has no mouse handling:
// host windows turn their mouse events into these operations. The screen side is a
// SuperficieVettoriale (an image-backed widget, or a recording in tests).

#include "IndiceEntita.h"
#include "SuperficieVettoriale.h"
#include "Vettoriale.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

enum class TPaintVettorialeType {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

class TPaintVettoriale {
public:
    // Results of CercaElemento.
    static constexpr std::uint8_t kNiente = 0;
    static constexpr std::uint8_t kVertice = 1;
    static constexpr std::uint8_t kSimbolo = 2;
    static constexpr std::uint8_t kManiglia = 4;
    // Levels of Disegna.
    static constexpr int kSoloCopia = -200;
    static constexpr int kTuttiLivelli = -100;
    // Polygon, polyline and Bezier points painted per entity.
    static constexpr std::size_t kPuntiMassimi = 65000;
    // Half the range in which screen coordinates are kept: far enough out for any zoom, far
    // enough in that origins and offsets added later stay in the integer range.
    static constexpr double kLimiteSchermo = 1.0e9;

    TPaintVettoriale();
    virtual ~TPaintVettoriale();
    TPaintVettoriale(const TPaintVettoriale&) = delete;
    TPaintVettoriale& operator=(const TPaintVettoriale&) = delete;

    // --- Host side ---

    // The surface the control paints on (not owned); nullptr paints nothing.
    void ImpostaSuperficie(SuperficieVettoriale* superficie) { superficie_ = superficie; }
    SuperficieVettoriale* Superficie() const { return superficie_; }
    int Width() const { return larghezza_; }
    int Height() const { return altezza_; }
    // The control's size; the picture follows at the next Paint.
    void ImpostaDimensioni(int larghezza, int altezza);
    CursoreVettoriale Cursore() const { return cursore_; }
    void ImpostaCursore(CursoreVettoriale cursore);

    // The model. A borrowed model (the overview's) is not freed; ScollegaModello takes it away
    // and gives the control an empty model of its own again.
    TC_VETTORIALE& Modello() { return *modello_; }
    const TC_VETTORIALE& Modello() const { return *modello_; }
    void CollegaModello(TC_VETTORIALE& modello);
    void ScollegaModello();
    // A borrowed model's screen fields belong to the painter that owns it, whose picks read
    // them: painting a borrowed model leaves them as they are.
    bool ModelloPrestato() const { return modello_ != proprio_.get(); }

    // --- Properties ---

    const platform::Pen& Pen() const { return pen_; }
    const platform::Brush& Brush() const { return brush_; }
    const platform::Font& Font() const { return font_; }
    void SetPen(const platform::Pen& pen);
    void SetBrush(const platform::Brush& brush);
    void SetFont(const platform::Font& font) { font_ = font; }
    TPaintVettorialeType Shape() const { return shape_; }
    void SetShape(TPaintVettorialeType shape);
    const std::string& NomeFileGal() const { return nomeFileGal_; }
    void SetNomeFileGal(const std::string& nome);
    bool MioMetaCaricato() const { return mioMetaCaricato_; }
    void SetMioMetaCaricato(bool valore) { mioMetaCaricato_ = valore; }
    std::int32_t RefFocus() const { return refFocus_; }
    void SetRefFocus(std::int32_t valore);
    double Zoom() const { return zoom_; }
    // Accepts a finite value above 0 that differs from the current one by more than 0.01 (0.01
    // times the current one when that is below 1), or any finite value above 0 while a refit
    // is pending; then repaints all layers unless repainting is blocked.
    void SetZoom(double valore);
    void ImpostaZoomSenzaRidisegno(double valore);
    std::int32_t ScostaX() const { return scostaX_; }
    std::int32_t ScostaY() const { return scostaY_; }
    void SetScostaX(std::int32_t valore) { scostaX_ = valore; }
    void SetScostaY(std::int32_t valore) { scostaY_ = valore; }
    // The change handler of the pen and the brush: repaints all layers.
    void StyleChanged();

    // --- Painting ---

    // Called when the control must be redrawn: the picture takes the control's size; a loaded
    // drawing is painted (all layers), otherwise the Shape.
    virtual void Paint();
    // kSoloCopia shows the picture; kTuttiLivelli paints layers -1 to the highest; 0 the
    // background layer only; other positive values layers 1 to the highest over the kept
    // background; other negative values layers 1 to the highest on white.
    virtual void Disegna(int livello);
    // Pans by pixels and repaints.
    virtual void SpostaVista(int dx, int dy);
    // Loads drawing n of the open archive and shows whether it loaded.
    void CaricaDisegno(int n);
    // Frees the model's undo data; the model keeps none, so there is nothing to free.
    void LiberaAnnulla() {}
    // Frees the model's wait window when it has one.
    void LiberaFinestraAttesa();
    // The geometry of entities changed in place: the indexes of large molecules are built
    // again at the next painting.
    void DisegnoCambiato() { indici_.clear(); }
    // Builds now what the next painting would otherwise build first: the indexes of the
    // large molecules and the measures that a refit takes from them.
    void PreparaDisegno();
    void Vuoto1() {}
    void Vuoto2() {}
    // The band and the cross-hair over the picture, for the host to paint after the picture.
    virtual void DisegnaSovrapposizioni(platform::Canvas& canvas) const;

    // --- Transform ---

    // Pixel to model units, ignoring the molecule origin; false while a scale is 0.
    bool SchermoAModello(int x, int y, double& mx, double& my) const;
    bool ModelloASchermo(double mx, double my, int& x, int& y) const;
    void LeggiScale(double& scalaX, double& scalaY) const {
        scalaX = FScalaX;
        scalaY = FScalaY;
    }

    // --- Picking and editing ---

    bool SelezionaInPunto(int x, int y, int strumento);
    virtual std::uint8_t CercaElemento(int x, int y, int strumento);
    bool CercaSchemaInPunto(int x, int y);
    bool CercaVerticeCircuito(int x, int y);
    // The right click's pick: what the pointer's pick finds there, else the pipe line of a
    // circuit end with a segment under the point (picked as its vertices are).
    bool SelezionaTuboInPunto(int x, int y, int strumento);
    // Picks the first pipe line of a circuit end with a segment under the point, whatever
    // else lies there; false when there is none.
    bool CercaTuboInPunto(int x, int y);
    void InizioTrascinamento(int x, int y);
    void TrascinaVertice(int x, int y, double& dy, double& dx, bool& primo);
    void TrascinaSegmento(int x, int y, double& dy, double& dx);
    void SpostaSelezione(int dx, int dy);
    void SpostaSchema(int dx, int dy, int conteggio);
    void SpostaMolecole(int dx, int dy, int modo);
    void TraslaLivello(int livello, int dx, int dy);
    void TraslaTuttiLivelli(int dx, int dy);
    bool InserisciVertice(TVerticeRec*& vertice, int& indice);
    bool CancellaVertice(int& indice);
    void RuotaTerminale(double angolo);
    void SpecchiaValvola();
    void RuotaMolecole(bool conTronco, double angolo);
    void SpecchiaSchema(int asse, bool conTronco);
    bool SganciaDerivazione(std::int32_t& circuito);
    void SganciaTutteDerivazioni(bool tutte);
    bool LegendaCollettore();
    bool LegendaTuboNodoCT();
    bool CancellaLegenda();
    bool LegendaCaldaia();
    bool LegendaTronco();
    void ImpostaModoVisibilita(int modo);
    void EvidenziaCircuito();
    void InizioFinestra(int x, int y);
    void AggiornaFinestra(int x, int y);
    void FineZoomFinestra(int x, int y);
    // Whether the window drawn so far makes a zoom; normalises it. A window of 4 pixels or
    // less on a side clears the drag state.
    bool ValutaFinestra();
    void InizioZoomDinamico(int x, int y);
    void ZoomDinamico(int x, int y);
    void AzzeraTrascinamento();
    void ModoSelezione();
    void DisegnaMirino(int x1, int y1, int x2, int y2);
    bool LivelloInPunto(int x, int y, int& livello) const;
    void AttivaEvidenzia() { FEvidenzia = true; }
    void DisattivaEvidenzia() { FEvidenzia = false; }

    // The band's corners while it is shown; the cross-hair positions shown.
    bool ElasticoVisibile() const { return FElasticoVisibile; }
    platform::Rect Elastico() const;
    const std::vector<platform::Point>& Mirini() const { return mirini_; }

    // --- State the hosts read and set ---

    bool FBloccaRidisegno = false;
    bool FScalaFissa = false;
    double FScalaX = 0;
    double FScalaY = 0;
    std::int32_t FOrigineX = 0;
    std::int32_t FOrigineY = 0;
    bool FRiadatta = true;
    bool FDisegnoAttivo = true;
    std::int32_t FMargine = 40;
    bool FPanInCorso = false;
    bool FPanMosso = false;
    std::uint8_t FModoPick = 3;
    bool FTrascinaVertice = false;
    bool FTrascinaMolecola = false;
    double FTolleranza = 1.75;
    std::int32_t FPuntoInserimentoX = 0;
    std::int32_t FPuntoInserimentoY = 0;
    std::int32_t FCentroX = 0;
    std::int32_t FCentroY = 0;
    std::uint8_t FUltimoPick = 0;
    std::int16_t FContaDisegni = 0;
    struct Finestra {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    } FFinestra;
    platform::Point FAngoloPrecedente;
    struct Estensioni {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    } FEstensioniSalvate;
    bool FElasticoVisibile = false;
    bool FZoomDinamico = false;
    bool FZoomFinestra = false;
    bool FUsaEstensioniSalvate = false;
    bool FSecondoAngolo = false;
    double FSemiLarghezza = 0.5;
    bool FEvidenzia = false;
    // Painting only what the surface shows and lines of one pen in batches. Off, every entity
    // is painted one call at a time, as a reference for the fast painting.
    bool PitturaVeloce = true;

protected:
    // The screen origin of the molecule; stores the rounded products in its screen fields
    // (not in a borrowed model's).
    void OrigineMolecola(TMolecolaRec& m);
    int SX(double x) const { return Arrotonda(x * FScalaX); }
    int SY(double y) const { return Arrotonda(y * FScalaY); }
    // Chooses the scale and centring; false when nothing is to be painted.
    bool ScegliScala(int larghezza, int altezza);
    void Ricentra(int larghezza, int altezza);
    void RipristinaStrumenti(platform::Canvas& c) const;
    // To the nearest whole pixel, halves to even (the rounding mode in force), within the
    // screen range; NaN gives 0. Inline: every vertex of a painting goes through it.
    static std::int32_t Arrotonda(double v) {
        if (std::isnan(v)) return 0;
        return static_cast<std::int32_t>(
            std::lrint(std::clamp(v, -kLimiteSchermo, kLimiteSchermo)));
    }

    // One painting: the canvas, what shows, the waiting lines and the level of detail; and the
    // buffers it works in.
    struct Pittura;
    struct Lavagna;
    // Calls f on the entities of the molecule, in order, that may show: with the fast painting,
    // a large plain molecule (not inside a block insert, not in layer -1) walks only the
    // entities whose boxes reach what shows, or none when its whole box is off the screen.
    // f(Pittura&, TEntitaRec&). A large molecule of figures only may be walked in parts at the
    // same time, on surfaces that can, each part with its own painting.
    template <typename F>
    void PerOgniEntita(Pittura& p, TMolecolaRec& m, int livello, bool inserzione, F&& f);
    // Entities that make a part worth painting on its own.
    static constexpr std::size_t kEntitaParte = 4096;
    // The index of a large plain molecule, built when it is missing or out of date; nullptr
    // for other molecules.
    IndiceEntita* Indice(TMolecolaRec& m);
    // Hit tests read the screen fields of the last painting: those of the entities that a
    // painting left out are written first, as that painting would have written them.
    void AggiornaSchermiSaltati();

private:
    void DisegnaShape(platform::Canvas& c) const;
    void DisegnaLivelli(Pittura& p, int livello);
    // The circuit associations of the current layer, refreshed after a painting.
    void AssociaLivelloCorrente();
    void DisegnaMolecola(Pittura& p, TMolecolaRec& m, int livello);
    void DisegnaEntita(Pittura& p, TMolecolaRec& m, TEntitaRec& e, int livello);
    void DisegnaLineaDoppia(Pittura& p, TMolecolaRec& m, TEntitaRec& e, int livello);
    void SpostaMolecola(TMolecolaRec* m, double dx, double dy) const;
    void RidisegnaCorrente();
    bool ProvaVertice(int x, int y, TVerticeRec& v, int k) const;
    // The segment of pipe line e of molecule m (of the current layer) under screen point
    // (x, y): the index its end vertex has (the vertex count for the stretch from the last
    // vertex to where the pipe meets its element), -1 for none; (mx, my) its middle, relative
    // to the molecule. Near means within a grip of the line; inBox, anywhere in the box of the
    // segment's ends.
    int SegmentoInPunto(int x, int y, TMolecolaRec& m, const TEntitaRec& e, bool inBox, double& mx,
                        double& my);
    // Half the side, in pixels on the axis of the scale, of the grip of a vertex: the
    // tolerance at that scale, halved for transparent lines (k = 2); never below
    // kPresaMinima / k, so that a grip can be seen and taken at a whole-drawing zoom too.
    int MezzaPresa(double scala, int k) const {
        return std::max(Arrotonda(FTolleranza * scala / k), kPresaMinima / k);
    }
    static constexpr int kPresaMinima = 4;

    SuperficieVettoriale* superficie_ = nullptr;
    // The handle picked last; used only while it is in the selected molecule's handle list.
    const TManigliaRec* manigliaSelezionata_ = nullptr;
    int larghezza_ = 65;
    int altezza_ = 65;
    CursoreVettoriale cursore_ = CursoreVettoriale::Predefinito;
    std::unique_ptr<TC_VETTORIALE> proprio_;
    TC_VETTORIALE* modello_ = nullptr;
    platform::Pen pen_;
    platform::Brush brush_;
    platform::Font font_;
    TPaintVettorialeType shape_ = TPaintVettorialeType::stRectangle;
    std::string nomeFileGal_;
    bool mioMetaCaricato_ = false;
    std::int32_t refFocus_ = 0;
    double zoom_ = 1.0;
    std::int32_t scostaX_ = 0;
    std::int32_t scostaY_ = 0;
    // The view the kept background was painted in: a pan moves it only when it is still the
    // view on the screen.
    struct Vista {
        double scalaX = 0, scalaY = 0;
        std::int32_t x = 0, y = 0;
        friend bool operator==(const Vista&, const Vista&) = default;
    };
    Vista VistaCorrente() const;
    std::optional<Vista> vistaSfondo_;
    // A pan of the kept picture waiting for the next full painting.
    int panX_ = 0;
    int panY_ = 0;
    bool panPendente_ = false;
    std::vector<platform::Point> mirini_;
    std::unordered_map<const TMolecolaRec*, IndiceEntita> indici_;
    // A painting left entities of indexed molecules out: their screen fields are behind.
    bool schermiSaltati_ = false;
    // The refit's measures of large molecules, kept with their indexes.
    struct Misure : TC_VETTORIALE::MisureMolecole {
        explicit Misure(TPaintVettoriale& c) : controllo(c) {}
        bool Trova(TMolecolaRec& m, TC_VETTORIALE::MisuraMolecola& misura) override;
        bool DaTenere(TMolecolaRec& m) override;
        void Tieni(TMolecolaRec& m, const TC_VETTORIALE::MisuraMolecola& misura) override;
        TPaintVettoriale& controllo;
    } misure_{*this};
    bool inInserzione_ = false;
    std::vector<platform::Point> punti_;
    std::unique_ptr<Lavagna> lavagna_;
    // Those of the parts of a molecule painted at the same time.
    std::vector<std::unique_ptr<Lavagna>> lavagneParallele_;
};
