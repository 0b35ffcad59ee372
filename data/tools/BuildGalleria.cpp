// Builds the symbol gallery "GalleriaSimboli.brn", the drawing archive of the plan drawings:
//   talvo_build_galleria <archive file>
//
// The symbols are generated here, parametric in the branch count:
//   1       the base of a sheet without background (one empty molecule in layer 0);
//   2       a sample sheet with every entity type and a block insert;
//   48, 50  the generator, for the grid and the linked layout;
//   47, 51  the pipe run, for the grid and the linked layout;
//   23..34  the spider manifolds ("SCHEMA A RAGNO") of 7..2 and 8..13 branches;
//   35..46  the rake manifolds ("SCHEMA A RASTRELLO") of 2..13 branches;
//   52      the manifold of one branch.
// Every element symbol holds the molecules that the circuit and legend routines look for: the
// body 100 (the reference molecule) with one transparent line per connection, the trunk first
// and then branch 1 to n; the pipes 1..n and the trunk 14, each a double line running from its
// terminal towards the body and placed, like the body, at the origin; the terminals 101..100+n
// (an emitter drawn as a polygon) and the trunk end 114 (the second reference, where the
// feeding pipe arrives); on each pipe the two labels, the valve 200 + k and the lockshield
// -(200 + k), stored hidden. Units are 20 to the metre, y grows downwards.
//
// The archive is our own writer's: the index of 1,000 offsets (-1 free), then the drawings.
// After writing, every drawing is read back through the drawing model and every element symbol
// must bind its circuits and measure its pipes, or the build fails.

#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"
#include "platform/Files.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x = 0;
    double y = 0;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(double k, P a) {
    return {k * a.x, k * a.y};
}
P Versore(P a) {
    const double l = std::hypot(a.x, a.y);
    return l > 0 ? P{a.x / l, a.y / l} : P{1, 0};
}

struct Disegno {
    std::string titolo;
    std::list<TMolecolaRec> livello0;
    std::list<TMolecolaRec> blocchi; // layer -1
    int circuiti = 0;                // 0: not an element symbol
};

TMolecolaRec Molecola(std::int32_t numero, P posizione, std::string nome) {
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(1, numero, posizione.x, posizione.y, m);
    m.Nome = std::move(nome);
    return m;
}

TEntitaRec Entita(std::int16_t tipo, const std::vector<P>& vertici = {}, P punto = {}) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, tipo, punto.x, punto.y, e);
    for (const P& v : vertici) TC_VETTORIALE::AggiungiVertice(e, v.x, v.y);
    return e;
}

void Aggiungi(TMolecolaRec& m, TEntitaRec e) {
    if (!TC_VETTORIALE::AggiungiEntita(m, std::move(e)))
        throw std::logic_error("entità incompleta nella molecola " + m.Nome);
}

void Poligono(TMolecolaRec& m, const std::vector<P>& punti) {
    Aggiungi(m, Entita(TipoEntita::Poligono, punti));
}
void Riquadro(TMolecolaRec& m, P a, P b) {
    Poligono(m, {a, {b.x, a.y}, b, {a.x, b.y}});
}
void Linea(TMolecolaRec& m, P a, P b) {
    Aggiungi(m, Entita(TipoEntita::Linea, {a, b}));
}
void Attacco(TMolecolaRec& m, P a, P b) {
    Aggiungi(m, Entita(TipoEntita::LineaTrasparente, {a, b}));
}
void Cerchio(TMolecolaRec& m, P centro, double raggio) {
    Aggiungi(m, Entita(TipoEntita::Cerchio, {{raggio, 0}, centro}));
}
void Testo(TMolecolaRec& m, P punto, const std::string& testo, int altezza,
           std::int16_t tipo = TipoEntita::Testo) {
    TEntitaRec e = Entita(tipo, {}, punto);
    e.Testo = testo;
    e.Font->Nome = "Arial";
    e.Font->Altezza = altezza;
    Aggiungi(m, std::move(e));
}
TEntitaRec DoppiaLinea(const std::vector<P>& vertici) {
    TEntitaRec e = Entita(TipoEntita::LineaDoppia, vertici);
    TC_VETTORIALE::InizializzaLineaDoppia(&e);
    e.Linea1.Colore = static_cast<std::int32_t>(platform::clRed);  // supply
    e.Linea2.Colore = static_cast<std::int32_t>(platform::clBlue); // return
    return e;
}

// A pipe molecule at the body's position: its double line from the terminal towards the body.
TMolecolaRec Tubo(std::int32_t numero, const std::string& nome, const std::vector<P>& vertici) {
    TMolecolaRec m = Molecola(numero, {}, nome);
    Aggiungi(m, DoppiaLinea(vertici));
    return m;
}

// The valve (a bow tie) and the lockshield (a diamond with a bar) of a pipe, at `punto` along
// the direction `d` of the pipe.
void Etichette(Disegno& d, int k, P punto, P dir) {
    const P u = Versore(dir);
    const P n{-u.y, u.x};
    TMolecolaRec valvola = Molecola(200 + k, punto, "Valvola " + std::to_string(k));
    Poligono(valvola, {-2 * u + 1.5 * n, -2 * u - 1.5 * n, 2 * u + 1.5 * n, 2 * u - 1.5 * n});
    d.livello0.push_back(std::move(valvola));
    // Stored hidden, as its negative number makes it load.
    TMolecolaRec detentore = Molecola(-(200 + k), punto, "Detentore " + std::to_string(k));
    detentore.Colore = -detentore.Colore;
    Poligono(detentore, {-2.5 * u, 2.5 * n, 2.5 * u, -2.5 * n});
    Linea(detentore, -2.5 * n, 2.5 * n);
    d.livello0.push_back(std::move(detentore));
}

// An emitter 14 x 6 centred on its position, with its fins.
TMolecolaRec Terminale(int k, P posizione) {
    TMolecolaRec m = Molecola(100 + k, posizione, "Corpo scaldante " + std::to_string(k));
    Riquadro(m, {-7, -3}, {7, 3});
    for (double x : {-3.5, 0.0, 3.5}) Linea(m, {x, -3}, {x, 3});
    return m;
}

// The trunk end (the second reference): a small square with the riser.
TMolecolaRec FineTronco(P posizione) {
    TMolecolaRec m = Molecola(114, posizione, "Attacco tronco");
    Riquadro(m, {-3, -3}, {3, 3});
    Cerchio(m, {0, 0}, 1.5);
    return m;
}

std::string Numero(int n) {
    return std::to_string(n);
}

// --- Manifolds ---

// Branch k of n: its connection on the body's top edge.
double XAttacco(int k, int n) {
    return (k - (n + 1) / 2.0) * 4;
}

Disegno Collettore(int n, bool ragno) {
    Disegno d;
    d.titolo = std::string(ragno ? "Collettore a ragno, " : "Collettore a rastrello, ") +
               Numero(n) + (n == 1 ? " derivazione" : " derivazioni");
    d.circuiti = n + 1;

    const double semi = 2.0 * (n - 1) + 6;
    TMolecolaRec corpo = Molecola(100, {}, "Collettore");
    Attacco(corpo, {0, 3}, {0, 5});
    for (int k = 1; k <= n; ++k) Attacco(corpo, {XAttacco(k, n), -3}, {XAttacco(k, n), -5});
    Riquadro(corpo, {-semi, -3}, {semi, 3});
    Linea(corpo, {-semi, 0}, {semi, 0});
    for (int k = 1; k <= n; ++k) Linea(corpo, {XAttacco(k, n), -3}, {XAttacco(k, n), -5});
    Linea(corpo, {0, 3}, {0, 5});
    d.livello0.push_back(std::move(corpo));

    for (int k = 1; k <= n; ++k) {
        const double xc = XAttacco(k, n);
        P posizione;
        P uscita; // where the pipe leaves the emitter, relative to it
        std::vector<P> percorso;
        if (ragno) {
            const double raggio = 40 + 4 * n;
            const double ampiezza = std::min(200.0, 28.0 * (n - 1));
            const double angolo = 90 + ampiezza / 2 - (n > 1 ? (k - 1) * ampiezza / (n - 1) : 0);
            const double a = angolo * kPi / 180;
            posizione = {std::round(raggio * std::cos(a)), std::round(-raggio * std::sin(a))};
            uscita = angolo > 150 ? P{7, 0} : angolo < 30 ? P{-7, 0} : P{0, 3};
            percorso = {posizione + uscita, {xc, -9}};
        } else {
            const double centro = (n + 1) / 2.0;
            posizione = {(k - centro) * 20, -60};
            uscita = {0, 3};
            const P inizio = posizione + uscita;
            if (k == centro) {
                percorso = {inizio, {xc, -9}};
            } else {
                const int dalBordo = k < centro ? k - 1 : n - k;
                const double y = -(8 + 3.0 * dalBordo);
                percorso = {inizio, {inizio.x, y}, {xc, y}};
            }
        }
        d.livello0.push_back(Terminale(k, posizione));
        d.livello0.push_back(Tubo(k, "Tubo " + Numero(k), percorso));
        Etichette(d, k, percorso[0] + 5 * Versore(percorso[1] - percorso[0]),
                  percorso[1] - percorso[0]);
    }

    d.livello0.push_back(Tubo(14, "Tronco", {{0, 27}, {0, 9}}));
    d.livello0.push_back(FineTronco({0, 30}));
    Etichette(d, 14, {0, 22}, {0, -1});
    return d;
}

// --- Generators and pipe runs ---

// The trunk leaves the body to the right in the grid layout and upwards in the linked one.
Disegno Generatore(bool collegato) {
    Disegno d;
    d.titolo = collegato ? "Generatore, schema a nodi collegati" : "Generatore";
    d.circuiti = 1;
    const P verso = collegato ? P{0, -1} : P{1, 0};
    const double bordo = collegato ? 15 : 12; // from the centre to the connected side

    TMolecolaRec corpo = Molecola(100, {}, "Generatore");
    Attacco(corpo, bordo * verso, (bordo + 2) * verso);
    Riquadro(corpo, {-12, -15}, {12, 15});
    Poligono(corpo, {{-6, 10}, {-3, 0}, {0, 5}, {3, -3}, {6, 10}});
    Testo(corpo, {0, -9}, "CT", 5);
    d.livello0.push_back(std::move(corpo));

    const P fine = 50 * verso;
    d.livello0.push_back(Tubo(14, "Tubo CA", {fine - 3 * verso, (bordo + 6) * verso}));
    d.livello0.push_back(FineTronco(fine));
    return d;
}

Disegno Tronco(bool collegato) {
    Disegno d;
    d.titolo = collegato ? "Tronco, schema a nodi collegati" : "Tronco";
    d.circuiti = 1;
    const P verso = collegato ? P{0, 1} : P{1, 0};
    const double lunghezza = collegato ? 100 : 60;

    TMolecolaRec corpo = Molecola(100, {}, "Nodo");
    Attacco(corpo, 2 * verso, 4 * verso);
    Riquadro(corpo, {-2, -2}, {2, 2});
    d.livello0.push_back(std::move(corpo));

    const P fine = lunghezza * verso;
    TMolecolaRec arrivo = Molecola(114, fine, "Attacco tronco");
    Riquadro(arrivo, {-2, -2}, {2, 2});
    d.livello0.push_back(Tubo(14, "Tronco", {fine - 2 * verso, 8 * verso}));
    d.livello0.push_back(std::move(arrivo));
    return d;
}

// --- Sheets ---

Disegno BaseTavola() {
    Disegno d;
    d.titolo = "Tavola senza sfondo";
    d.livello0.push_back(Molecola(-1, {}, "Tavola"));
    return d;
}

// A sample of every entity type, one cell each, with its keyword.
Disegno Campionario() {
    using namespace TipoEntita;
    Disegno d;
    d.titolo = "Campionario";

    TMolecolaRec cornice = Molecola(-1, {}, "Cornice");
    Aggiungi(cornice,
             Entita(Polilinea, {{-210, -150}, {210, -150}, {210, 150}, {-210, 150}, {-210, -150}}));
    Testo(cornice, {0, -135}, "Galleria dei simboli", 12);
    d.livello0.push_back(std::move(cornice));

    int cella = 0;
    auto campione = [&](const std::string& parola, auto&& riempi) {
        const P posizione{-175.0 + 70 * (cella % 6), -95.0 + 55 * (cella / 6)};
        ++cella;
        TMolecolaRec m = Molecola(-1, posizione, parola);
        riempi(m);
        Testo(m, {0, 18}, parola, 4, TestoFont);
        d.livello0.push_back(std::move(m));
    };

    campione("MOVETO LINETO", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(MoveTo, {}, {-15, 10}));
        Aggiungi(m, Entita(LineTo, {}, {0, -10}));
        Aggiungi(m, Entita(LineTo, {}, {15, 10}));
    });
    campione("RETTANGOLO", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Rettangolo, {{-15, -10}, {15, 10}}));
    });
    campione("CERCHIO", [](TMolecolaRec& m) { Cerchio(m, {0, 0}, 10); });
    campione("POLIGONO", [](TMolecolaRec& m) {
        Poligono(m, {{0, -12}, {12, -4}, {8, 10}, {-8, 10}, {-12, -4}});
    });
    campione("PENNA BRUSH", [](TMolecolaRec& m) {
        TEntitaRec penna = Entita(Penna);
        penna.Penna->width = 2;
        penna.Penna->color = platform::clNavy;
        penna.Penna->style = platform::PenStyle::Dash;
        Aggiungi(m, std::move(penna));
        TEntitaRec brush = Entita(Brush);
        brush.Pennello->color = platform::clYellow;
        brush.Pennello->style = platform::BrushStyle::Cross;
        Aggiungi(m, std::move(brush));
        Riquadro(m, {-12, -10}, {12, 10});
    });
    campione("POLILINEA", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Polilinea, {{-15, 10}, {-5, -10}, {5, 10}, {15, -10}}));
    });
    campione("ARCO", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Arco, {{-12, -12}, {12, 12}, {12, 0}, {-12, 0}}));
    });
    campione("CORDA", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Corda, {{-12, -12}, {12, 12}, {12, 0}, {-12, 0}}));
    });
    campione("BEZIER", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Bezier, {{-15, 10}, {-5, -15}, {5, 15}, {15, -10}}));
    });
    campione("CURVA DATI", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(CurvaDati, {{-15, 0}, {0, -10}, {15, 0}}));
    });
    campione("FLOODFILL", [](TMolecolaRec& m) {
        Riquadro(m, {-12, -10}, {12, 10});
        TEntitaRec riempi = Entita(FloodFill, {}, {0, 0});
        riempi.ColoreRiempimento = platform::clAqua;
        riempi.ModoRiempimento = 0;
        Aggiungi(m, std::move(riempi));
    });
    campione("LINEADOPPIA", [](TMolecolaRec& m) {
        TEntitaRec doppia = DoppiaLinea({{-15, 10}, {-15, -5}, {15, -5}});
        doppia.Chiusura = 3;
        Aggiungi(m, std::move(doppia));
    });
    campione("PUNTO", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Punto, {}, {0, 0}));
        Cerchio(m, {0, 0}, 3);
    });
    campione("LINEA", [](TMolecolaRec& m) { Linea(m, {-15, 10}, {15, -10}); });
    campione("LINEATRASPARENTE", [](TMolecolaRec& m) {
        Attacco(m, {-15, 0}, {15, 0});
        Linea(m, {-15, -3}, {-15, 3});
        Linea(m, {15, -3}, {15, 3});
    });
    campione("ELLISSE", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(Ellisse, {{-15, -8}, {15, 8}}));
    });
    campione("LINEATRATTEGGIATA", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(LineaTratteggiata));
        Linea(m, {-15, 0}, {15, 0});
    });
    campione("FONT TESTO", [](TMolecolaRec& m) {
        TEntitaRec font = Entita(Font);
        font.Font->Nome = "Arial";
        font.Font->Altezza = 6;
        font.Font->Colore = platform::clMaroon;
        font.Font->Grassetto = true;
        font.Font->Corsivo = true;
        Aggiungi(m, std::move(font));
        Testo(m, {0, 0}, "Àbc è", 6);
    });
    campione("BSPLINE", [](TMolecolaRec& m) {
        TEntitaRec spline = Entita(BSpline, {{-15, 10}, {-5, -12}, {5, 12}, {15, -10}});
        TC_VETTORIALE::InizializzaParametro(&spline);
        Aggiungi(m, std::move(spline));
    });
    campione("CURVA", [](TMolecolaRec& m) {
        TEntitaRec curva = Entita(Curva, {{-12, -10}, {12, -10}, {12, 10}, {-12, 10}});
        curva.Parametro = 0.5;
        curva.Chiusura = 5;
        Aggiungi(m, std::move(curva));
    });
    campione("ARCO ANGOLI", [](TMolecolaRec& m) {
        Aggiungi(m, Entita(ArcoAngoli, {{12, 0}, {0, 0}, {0, 180}}));
        Aggiungi(m, Entita(ArcoAngoli2, {{6, 0}, {0, 0}, {180, 360}}));
    });
    campione("INSERISCI", [](TMolecolaRec& m) {
        TEntitaRec ins = Entita(Inserisci, {}, {-12, 0});
        ins.Inserzione = std::make_unique<TInserzioneBloccoRec>();
        TC_VETTORIALE::InizializzaInserzione(*ins.Inserzione);
        ins.Inserzione->BloccoIndice = 0;
        ins.Inserzione->NomeBlocco = "VALVOLA";
        ins.Inserzione->Colonne = 3;
        ins.Inserzione->SpaziaturaColonne = 12;
        Aggiungi(m, std::move(ins));
    });

    TMolecolaRec blocco = Molecola(-1, {}, "VALVOLA");
    Poligono(blocco, {{-4, -3}, {-4, 3}, {4, -3}, {4, 3}});
    d.blocchi.push_back(std::move(blocco));
    return d;
}

// --- The archive ---

std::vector<std::uint8_t> Codifica(const Disegno& d) {
    std::vector<std::uint8_t> out(kDimensioneTitolo, 0);
    if (d.titolo.size() >= kDimensioneTitolo) throw std::logic_error("titolo troppo lungo");
    out[0] = static_cast<std::uint8_t>(d.titolo.size());
    std::memcpy(out.data() + 1, d.titolo.data(), d.titolo.size());
    const OpzioniScrittura opzioni;
    for (const TMolecolaRec& m : d.livello0) ScriviMolecola(out, m, opzioni);
    if (!d.blocchi.empty()) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(kTagLivelloBlocchi >> (8 * i)));
        for (const TMolecolaRec& m : d.blocchi) ScriviMolecola(out, m, opzioni);
    }
    out.insert(out.end(), 4, 0);
    return out;
}

void ScriviArchivio(const std::string& percorso, const std::map<int, Disegno>& disegni) {
    std::vector<std::uint8_t> out(TC_VET_BASE::kDimensioneIndice, 0xFF);
    for (const auto& [n, d] : disegni) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        for (int i = 0; i < 4; ++i)
            out[4 * static_cast<std::size_t>(n - 1) + i] =
                static_cast<std::uint8_t>(offset >> (8 * i));
        const std::vector<std::uint8_t> byte = Codifica(d);
        out.insert(out.end(), byte.begin(), byte.end());
    }
    platform::WriteFileAtomic(percorso, out);
}

void Verifica(bool condizione, int n, const std::string& cosa) {
    if (!condizione) throw std::runtime_error("disegno " + std::to_string(n) + ": " + cosa);
}

// Reads every drawing back as the program does; an element symbol binds its circuits and
// measures each pipe.
void Rileggi(const std::string& percorso, const std::map<int, Disegno>& disegni) {
    TC_VETTORIALE v;
    Verifica(v.ApriArchivio(percorso) == 0, 0, "indice illeggibile");
    for (const auto& [n, d] : disegni) {
        v.CaricaDisegno(n);
        Verifica(v.Molecole(0).size() == d.livello0.size(), n, "molecole perse");
        Verifica(v.Molecole(-1).size() == d.blocchi.size(), n, "blocchi persi");
        if (d.circuiti == 0) continue;
        v.ImpostaCircuiti(d.circuiti, 100, 114);
        v.AssociaDerivazioni(d.circuiti, 0);
        Verifica(v.EstensioniLivelli[0].Riferimento != nullptr, n, "manca il riferimento");
        for (int j = 1; j <= d.circuiti; ++j) {
            const TAssociazioneRec& voce = v.Associazioni[0].Voci[j];
            const std::string circuito = "circuito " + std::to_string(j) + ": ";
            Verifica(voce.Tubo && voce.Attacco && voce.Terminale, n, circuito + "non collegato");
            double lunghezza = 0;
            Verifica(v.LunghezzaTubo(voce.Tubo, lunghezza, 0) && lunghezza > 0, n,
                     circuito + "tubo non misurabile");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: talvo_build_galleria <file della galleria>\n";
        return 2;
    }
    const std::string percorso = argv[1];
    try {
        std::map<int, Disegno> disegni;
        disegni[1] = BaseTavola();
        disegni[2] = Campionario();
        disegni[47] = Tronco(false);
        disegni[48] = Generatore(false);
        disegni[50] = Generatore(true);
        disegni[51] = Tronco(true);
        disegni[52] = Collettore(1, true);
        for (int n = 2; n <= 13; ++n) {
            disegni[n <= 7 ? 30 - n : 21 + n] = Collettore(n, true);
            disegni[33 + n] = Collettore(n, false);
        }
        ScriviArchivio(percorso, disegni);
        Rileggi(percorso, disegni);
    } catch (const std::exception& e) {
        platform::RemoveFile(percorso);
        std::cerr << "talvo_build_galleria: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
