// The script painter's import of DXF floor plans into its drawing.

#include "PaintVettoriale1.h"

#include "Geometria.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace T = TipoEntita;

namespace {

// Characters of a layer's name and linetype kept from the LAYER entry.
constexpr std::size_t kMaxNomeLivello = 50;

// Kinds of POLYLINE as the reader settles them, and the vertex flag of a spline frame's
// control point.
constexpr std::uint8_t kChiusa = 1;
constexpr std::uint8_t kMesh = 5;
constexpr std::int32_t kControlloSpline = 16;

std::string Primi(const std::string& utf8, std::size_t caratteri) {
    std::u32string testo = platform::DecodeUtf8(utf8);
    if (testo.size() <= caratteri) return utf8;
    testo.resize(caratteri);
    return platform::EncodeUtf8(testo);
}

// An angle of the file brought into [0, 360): beyond that range the point along it would be
// placed by the last row of the direction table, far from the arc.
double Angolo(double gradi) {
    double a = std::fmod(gradi, 360.0);
    if (a < 0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

using Punti = std::vector<PuntoReale>;

// What can be done about a kind of entity that is not imported.
enum class Rimedio {
    Nessuno,   // nothing makes it importable: a surface (3DFACE, a mesh), a picture, a kind
               // unknown here
    Blocchi,   // a block insert: exploded, its lines, arcs and polylines arrive
    Polilinee, // exploded into lines and arcs, or saved as DXF R12 (which has none of them)
    Testi,     // texts and dimensions: never imported
};

Rimedio RimedioDi(std::string_view tipo) {
    for (const std::string_view t :
         {"TEXT", "MTEXT", "ATTRIB", "ATTDEF", "DIMENSION", "ARC_DIMENSION", "LEADER", "MLEADER",
          "MULTILEADER", "TOLERANCE"})
        if (tipo == t) return Rimedio::Testi;
    if (tipo == "INSERT") return Rimedio::Blocchi;
    if (tipo == "LWPOLYLINE" || tipo == "SPLINE" || tipo == "ELLIPSE") return Rimedio::Polilinee;
    return Rimedio::Nessuno;
}

constexpr std::string_view kPolilineeMesh = "POLYLINE (mesh)";

// Bit of the flags of a LAYER entry (code 70) of a frozen layer; a layer that is off has a
// negative colour.
constexpr std::int32_t kCongelato = 1;

// ASCII letters upper-cased: layer names are compared without regard to case, as CAD programs
// do.
std::string Maiuscolo(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Layers named in the report of the entities of hidden layers; the rest are counted.
constexpr std::size_t kMaxLivelliNascostiElencati = 5;

// The entities the reader left out for a fault of their own, the first few by line, kind,
// layer and why; empty when there were none.
std::string AvvisoScartate(const TC_DXF_READER& lettore, const std::string& nomeFile) {
    const std::int64_t n = lettore.NumeroScartate;
    if (n == 0) return {};
    const std::string file = std::filesystem::path(nomeFile).filename().string();
    std::string avviso = "Nel file " + file +
                         (n == 1 ? " non è stata importata 1 entità"
                                 : " non sono state importate " + std::to_string(n) + " entità") +
                         " con dati non utilizzabili:";
    for (std::size_t i = 0; i < lettore.Scartate.size(); ++i) {
        const ScartataDXF& e = lettore.Scartate[i];
        avviso += "\rriga " + std::to_string(e.Riga) + ", " + e.Tipo + " del layer \"" + e.Strato +
                  "\": ";
        switch (e.Motivo) {
        case MotivoScartoDXF::ValoreFuoriIntervallo:
            avviso += "il valore " + e.Valore + " del codice di gruppo " +
                      std::to_string(e.Codice) +
                      " è fuori dall'intervallo ammesso (da -1e12 a 1e12)";
            break;
        case MotivoScartoDXF::ValoreNonValido:
            avviso += "il valore \"" + e.Valore + "\" del codice di gruppo " +
                      std::to_string(e.Codice) + " non è un numero valido";
            break;
        case MotivoScartoDXF::EstrusioneNonValida:
            avviso += "la direzione di estrusione (codici di gruppo 210, 220, 230) non è un "
                      "vettore di lunghezza 1";
            break;
        case MotivoScartoDXF::RaggioMancante:
            avviso += "manca il raggio (codice di gruppo 40)";
            break;
        }
        avviso += i + 1 < lettore.Scartate.size() ? ";" : ".";
    }
    const std::int64_t altre = n - static_cast<std::int64_t>(lettore.Scartate.size());
    if (altre > 0) avviso += "\r... e altre " + std::to_string(altre) + ".";
    return avviso;
}

// The entities left out for lying on layers that are off or frozen, by layer, the largest
// counts first, and what brings them in; empty when there were none.
std::string AvvisoLivelliNascosti(std::vector<std::pair<std::string, std::int64_t>> livelli,
                                  std::int64_t numero) {
    if (numero == 0) return {};
    std::stable_sort(livelli.begin(), livelli.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string avviso = "Non importati perché su layer spenti o congelati:";
    std::int64_t elencate = 0;
    for (std::size_t i = 0; i < livelli.size() && i < kMaxLivelliNascostiElencati; ++i) {
        avviso += (i == 0 ? " " : ", ") + std::to_string(livelli[i].second) +
                  " entità del layer \"" + livelli[i].first + "\"";
        elencate += livelli[i].second;
    }
    if (livelli.size() > kMaxLivelliNascostiElencati)
        avviso += ", " + std::to_string(numero - elencate) + " entità di altri " +
                  std::to_string(livelli.size() - kMaxLivelliNascostiElencati) + " layer";
    return avviso + ".\rPer importarli, accendere e scongelare quei layer e salvare di nuovo il "
                    "disegno.";
}

// What of the file was not imported, the largest counts first, and for each kind what can
// bring it in, when anything can; empty when nothing was left out.
std::string AvvisoNonImportati(const TC_DXF_READER& lettore, std::int64_t mesh) {
    std::vector<TC_DXF_READER::NonLettaDXF> tipi = lettore.NonLette;
    if (mesh > 0) tipi.push_back({std::string(kPolilineeMesh), mesh});
    if (tipi.empty() && lettore.AltreNonLette == 0) return {};
    std::stable_sort(tipi.begin(), tipi.end(),
                     [](const auto& a, const auto& b) { return a.Numero > b.Numero; });
    std::string elenco;
    bool blocchi = false;
    bool polilinee = false;
    bool testi = false;
    for (const auto& t : tipi) {
        if (!elenco.empty()) elenco += ", ";
        elenco += std::to_string(t.Numero) + " " + t.Tipo;
        if (t.Tipo == "INSERT") elenco += " (blocchi)";
        switch (t.Tipo == kPolilineeMesh ? Rimedio::Nessuno : RimedioDi(t.Tipo)) {
        case Rimedio::Blocchi:
            blocchi = true;
            break;
        case Rimedio::Polilinee:
            polilinee = true;
            break;
        case Rimedio::Testi:
            testi = true;
            break;
        case Rimedio::Nessuno:
            break;
        }
    }
    if (lettore.AltreNonLette > 0)
        elenco += ", " + std::to_string(lettore.AltreNonLette) + " di altri tipi";
    std::string avviso = "Non importati: " + elenco + ".";
    if (blocchi) {
        avviso += "\rSalvare il disegno come DXF R12 con i blocchi esplosi";
        avviso += polilinee ? " e le polilinee esplose in linee e archi." : ".";
    } else if (polilinee) {
        avviso += "\rEsplodere le polilinee in linee e archi e salvare il disegno come DXF R12.";
    }
    if (testi) avviso += "\rTesti e quote non vengono importati.";
    return avviso;
}

// An entity with its vertices, added to the molecule; nullptr when the model refuses it.
TEntitaRec* Entita(TMolecolaRec& molecola, std::int16_t tipo, const Punti& punti) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, tipo, 0, 0, e);
    for (const PuntoReale& p : punti) TC_VETTORIALE::AggiungiVertice(e, p.x, p.y);
    return TC_VETTORIALE::AggiungiEntita(molecola, std::move(e));
}

// The brush that fills the next polygon, as CAD programs fill traces and solids: solid, in the
// colour the lines are drawn in. The painters restore their own brush after the polygon.
void Riempimento(TMolecolaRec& molecola) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, T::Brush, 0, 0, e);
    e.Pennello = platform::Brush{platform::clBlack, platform::BrushStyle::Solid};
    TC_VETTORIALE::AggiungiEntita(molecola, std::move(e));
}

} // namespace

EsitoLetturaDXF TPaintVettoriale1::ImportaDXF(const std::string& nomeFile,
                                              const ProgressoLetturaDXF& progresso) {
    TC_DXF_READER lettore;
    ImportazioneDXF importazione;
    importazione.Lettore = &lettore;
    importazione.Corrente = &importazione.Molecola;
    struct Fine {
        ImportazioneDXF*& stato;
        ~Fine() { stato = nullptr; }
    } fine{dxf_};
    dxf_ = &importazione;
    interprete_.AzzeraComando();
    EsitoLetturaDXF esito = LeggiFileDXF(
        nomeFile, lettore, [this](std::uint8_t codice) { AggiungiEntitaDXF(codice); }, progresso);
    interprete_.AzzeraComando();
    if (!esito.Riuscita) return esito;
    ChiudiPolilineaDXF(importazione);
    // The entities left out come first: the user may have expected them.
    for (const std::string& parte : {AvvisoScartate(lettore, nomeFile),
                                     AvvisoLivelliNascosti(importazione.SuLivelliNascosti,
                                                           importazione.NumeroSuLivelliNascosti),
                                     AvvisoNonImportati(lettore, importazione.PolilineeMesh)}) {
        if (parte.empty()) continue;
        if (!esito.Avviso.empty()) esito.Avviso += "\r";
        esito.Avviso += parte;
    }
    // Arcs past what one import may add arrive coarser: told, as what is left out is.
    if (const std::int64_t n = importazione.Archi.Approssimati(); n > 0) {
        if (!esito.Avviso.empty()) esito.Avviso += "\r";
        esito.Avviso += "Il disegno contiene troppi archi di polilinee: " + std::to_string(n) +
                        (n == 1 ? " arco è approssimato" : " archi sono approssimati") +
                        " con meno punti.";
    }
    // Nothing this drawing can show: the drawing stays as it was.
    if (importazione.Molecola.Entita.empty()) {
        esito.Riuscita = false;
        esito.Messaggio = "Il file DXF non contiene nulla da importare: sono importati solo "
                          "linee, punti, cerchi, archi, tracce, solidi e polilinee di tipo "
                          "POLYLINE.";
        if (!esito.Avviso.empty()) esito.Messaggio += "\r" + esito.Avviso;
        return esito;
    }

    NuovoDisegno();
    TC_VETTORIALE& v = Modello();
    // Layer 0 holds the plan whether or not the file has a LAYER table: it is painted, picked
    // and written as every layer up to the highest.
    v.LivelloMassimo = 0;
    v.LivelloCorrente = 0;
    if (importazione.LivelloLetto) v.TabellaLivelli[0] = importazione.Livello;
    TMolecolaRec* m = NuovaMolecola();
    if (m) v.SostituisciEntita(*m, importazione.Molecola.Entita);
    interprete_.MolecolaCorrente = m;
    interprete_.EntitaCorrente = nullptr;
    SetMioMetaCaricato(true);
    FDisegnoAttivo = true;
    FRiadatta = true;
    DisegnoCambiato();
    // The first painting then only paints.
    PreparaDisegno();
    return esito;
}

bool TPaintVettoriale1::MolecolaDelLivelloDXF(TMolecolaRec*& molecola) {
    if (!dxf_ || !dxf_->Lettore->HaStratoEntita) return false;
    // Only layer 0 of the import has a name, and only when the file had a LAYER entry.
    if (!dxf_->LivelloLetto || dxf_->Livello.Nome != dxf_->Lettore->StratoEntita) return false;
    molecola = &dxf_->Molecola;
    return true;
}

bool TPaintVettoriale1::SuLivelloNascostoDXF(ImportazioneDXF& d) {
    if (d.LivelliNascosti.empty()) return false;
    const std::string& strato = d.Lettore->StratoEntita;
    // Entities come in runs of one layer: the answer for the last one is kept, with the entry
    // that counts its entities.
    if (strato != d.UltimoStrato) {
        d.UltimoStrato = strato;
        const std::string nome = Maiuscolo(strato);
        d.UltimoNascosto = std::find(d.LivelliNascosti.begin(), d.LivelliNascosti.end(), nome) !=
                           d.LivelliNascosti.end();
        if (d.UltimoNascosto) {
            auto& voci = d.SuLivelliNascosti;
            d.UltimaVoce = 0;
            while (d.UltimaVoce < voci.size() && Maiuscolo(voci[d.UltimaVoce].first) != nome)
                ++d.UltimaVoce;
            if (d.UltimaVoce == voci.size()) voci.emplace_back(strato, 0);
        }
    }
    if (!d.UltimoNascosto) return false;
    ++d.SuLivelliNascosti[d.UltimaVoce].second;
    ++d.NumeroSuLivelliNascosti;
    return true;
}

// A POLILINEA is drawn open, first vertex to last: without this vertex the closing side is lost.
void TPaintVettoriale1::ChiudiPolilineaDXF(ImportazioneDXF& d) {
    TEntitaRec* inizio = d.DaChiudere;
    d.DaChiudere = nullptr;
    // The closing side ends the last piece of a polyline that went on in several.
    TEntitaRec* e = d.Entita ? d.Entita : inizio;
    if (!inizio || inizio->Vertici.empty() || e->Vertici.empty() ||
        (e == inizio && e->Vertici.size() < 2))
        return;
    const TVerticeRec& primo = inizio->Vertici.front();
    const TVerticeRec& ultimo = e->Vertici.back();
    // A file that repeats the first vertex at the end is closed already.
    if (primo.X == ultimo.X && primo.Y == ultimo.Y) return;
    const double x = primo.X, y = primo.Y;
    const std::vector<PuntoDXF>& chiusura = d.Archi.Chiusura();
    e = PezzoPolilineaDXF(d, chiusura.size() + 1);
    AggiungiArcoDXF(*e, chiusura);
    InterpreteCopione::AggiungiVertice(*e, x, y);
}

TEntitaRec* TPaintVettoriale1::PezzoPolilineaDXF(ImportazioneDXF& d, std::size_t n) {
    TEntitaRec* e = d.Entita;
    if (!e || !d.MolecolaPolilinea || e->Vertici.empty() ||
        e->Vertici.size() + n <= TPaintVettoriale::kPuntiMassimi)
        return e;
    TEntitaRec* segue = InterpreteCopione::NuovaEntita(*d.MolecolaPolilinea, e->Tipo);
    if (!segue) return e;
    const TVerticeRec ultimo = e->Vertici.back();
    InterpreteCopione::AggiungiVertice(*segue, ultimo.X, ultimo.Y);
    d.Entita = segue;
    return segue;
}

void TPaintVettoriale1::AggiungiArcoDXF(TEntitaRec& e, const std::vector<PuntoDXF>& punti) {
    for (const PuntoDXF& p : punti) InterpreteCopione::AggiungiVertice(e, p.X, -p.Y);
}

void TPaintVettoriale1::AggiungiEntitaDXF(std::uint8_t codice) {
    if (!dxf_) return;
    ImportazioneDXF& d = *dxf_;
    const TC_DXF_READER& r = *d.Lettore;
    namespace K = ParolaChiaveDXF;
    // Any other record than a vertex comes after the last vertex of a polyline.
    if (codice != K::Vertex) {
        ChiudiPolilineaDXF(d);
        d.Archi.Fine();
    }
    if ((codice >= K::Line && codice <= K::Solid) || codice == K::Polyline) {
        // Hidden in the CAD program: left out, and with a polyline its vertices.
        if (SuLivelloNascostoDXF(d)) {
            d.Entita = nullptr;
            return;
        }
    }
    if ((codice >= K::Line && codice <= K::Solid) || codice == K::Polyline || codice == K::Vertex) {
        TMolecolaRec* m = nullptr;
        if (MolecolaDelLivelloDXF(m)) d.Corrente = m;
    }
    switch (codice) {
    case K::Layer:
        if (r.Livello.Colore < 0 || (r.Livello.Flag & kCongelato))
            d.LivelliNascosti.push_back(Maiuscolo(Primi(r.Livello.Nome, kMaxNomeLivello)));
        // Only the first entry of the table describes layer 0, which holds what is seen of the
        // plan: shown and thawed, or both painters would skip the whole plan.
        if (d.LivelloLetto) break;
        d.LivelloLetto = true;
        d.Livello.Nome = Primi(r.Livello.Nome, kMaxNomeLivello);
        d.Livello.Colore = ColoreMostrato(r.Livello.Colore);
        d.Livello.Flag = r.Livello.Flag & ~kCongelato;
        d.Livello.TipoLinea = Primi(r.Livello.TipoLinea, kMaxNomeLivello);
        break;
    case K::Line:
    case K::Line3D:
        interprete_.AggiungiSegmento(d.Corrente, r.Linea.P1.X, -r.Linea.P1.Y, T::Linea,
                                     r.Linea.P2.X, -r.Linea.P2.Y);
        break;
    case K::Point:
        interprete_.MolecolaCorrente = d.Corrente;
        interprete_.AggiungiPunto(T::Punto, r.Punto.P.X, -r.Punto.P.Y);
        interprete_.MolecolaCorrente = nullptr;
        break;
    case K::Circle:
        interprete_.AggiungiCerchio(d.Corrente, r.Cerchio.Centro.X, -r.Cerchio.Centro.Y,
                                    r.Cerchio.Raggio);
        break;
    case K::Arc: {
        const double cx = r.Cerchio.Centro.X, cy = -r.Cerchio.Centro.Y, raggio = r.Cerchio.Raggio;
        Punti punti = {PuntoReale{cx - raggio, cy - raggio}, PuntoReale{cx + raggio, cy + raggio}};
        for (const double a : {r.Cerchio.AngoloIniziale, r.Cerchio.AngoloFinale})
            punti.push_back(SpostaPuntoAngolo({cx, cy}, raggio, Angolo(a)));
        d.Entita = Entita(*d.Corrente, T::Arco, punti);
        break;
    }
    case K::Trace:
    case K::Solid: {
        // A closed, filled figure, as CAD programs draw both. The corners go round as 1, 2, 4,
        // 3: taken as written they would cross in a bow-tie.
        Punti punti;
        for (const int i : {0, 1, 3, 2}) punti.push_back({r.Traccia.P[i].X, -r.Traccia.P[i].Y});
        Riempimento(*d.Corrente);
        d.Entita = Entita(*d.Corrente, T::Poligono, punti);
        break;
    }
    case K::Polyline:
        // Every polyline but the meshes, which are surfaces, not outlines: their vertices are
        // dropped, and the mesh counted among what was not imported. A closed one gets its
        // closing side; an open one (a wall, a parapet) keeps its ends.
        if (r.TipoPolilinea == kMesh) {
            d.Entita = nullptr;
            ++d.PolilineeMesh;
            break;
        }
        d.Entita = InterpreteCopione::NuovaEntita(*d.Corrente, T::Polilinea);
        d.MolecolaPolilinea = d.Corrente;
        if (r.TipoPolilinea == kChiusa) d.DaChiudere = d.Entita;
        d.Archi.Inizia(r.Estrusione, !(r.Polilinea.C70 & AccumulatorePolilineaDXF::kVerticiMondo));
        break;
    case K::Vertex:
        // The frame of a spline-fit polyline is not on its curve: only the curve's vertices.
        // A bulged side arrives as the arc it is.
        if (d.Entita && !(r.Vertice.Ha70 && (r.Vertice.C70 & kControlloSpline))) {
            const std::vector<PuntoDXF>& arco = d.Archi.Vertice(r.Vertice.P, r.Vertice.Bulge);
            TEntitaRec* e = PezzoPolilineaDXF(d, arco.size() + 1);
            AggiungiArcoDXF(*e, arco);
            InterpreteCopione::AggiungiVertice(*e, r.Vertice.P.X, -r.Vertice.P.Y);
        }
        break;
    default:
        break;
    }
}
