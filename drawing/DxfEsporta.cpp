#include "DxfEsporta.h"

#include "Curve.h"
#include "DoppiaLinea.h"

#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr std::string_view kPicturaReale = "##########.######";
constexpr std::string_view kPicturaLarghezza = "##.#";

// The schematic layers by their number in the model's table.
namespace Schema {
constexpr int TuboAndata = 1;
constexpr int TuboRitorno = 2;
constexpr int RiquadriLegende = 3;
constexpr int TestoTerminali = 4;
constexpr int TestoLegende = 5;
constexpr int Terminali = 6;
constexpr int Collettore = 7;
constexpr int Caldaia = 8;
constexpr int Valvole = 9;
} // namespace Schema

class Scrittore {
public:
    Scrittore(TC_VETTORIALE& modello, const OpzioniEsportaDXF& opzioni)
        : m_(modello), o_(opzioni), D_(opzioni.Divisore) {}

    std::string Scrivi() {
        int primo = 0;
        int ultimo = m_.UltimoLivelloUsato();
        if (o_.Selezione == kDxfLivelliElementi) {
            primo = 1;
        } else if (o_.Selezione != kDxfTuttiLivelli) {
            primo = ultimo = o_.Selezione;
        }
        // Layers outside -1..100 hold nothing and have no table entry.
        if (primo < TC_VETTORIALE::kPrimoLivello) primo = TC_VETTORIALE::kPrimoLivello;
        if (ultimo > TC_VETTORIALE::kUltimoLivello) ultimo = TC_VETTORIALE::kUltimoLivello;

        // The version and the code page, so that other programs read the texts as 1252.
        Coppia(0, "SECTION");
        Coppia(2, "HEADER");
        Coppia(9, "$ACADVER");
        Coppia(1, "AC1009");
        Coppia(9, "$DWGCODEPAGE");
        Coppia(3, "ANSI_1252");
        Coppia(0, "ENDSEC");
        Coppia(0, "SECTION");
        Coppia(2, "TABLES");
        Coppia(0, "TABLE");
        Coppia(2, "LTYPE");
        Coppia(70, "1");
        Coppia(0, "LTYPE");
        Coppia(2, "CONTINUOUS");
        Coppia(70, "0");
        Coppia(3, "Linea continua");
        Coppia(72, "65");
        Coppia(73, "0");
        Coppia(40, "0");
        Riga("0");
        Riga("ENDTAB");
        Coppia(0, "TABLE");
        Coppia(2, "LAYER");
        Coppia(70, "1");
        for (int l = primo; l <= ultimo; ++l) VoceLivello(m_.TabellaLivelli[l]);
        // The schematic layers take the entities of plant symbols whatever the selection, so
        // they are always declared.
        for (int n = 1; n <= 9; ++n) VoceLivello(m_.LivelliSchema[n]);
        Coppia(0, "ENDTAB");
        Coppia(0, "ENDSEC");
        Coppia(0, "SECTION");
        Coppia(2, "ENTITIES");
        for (int l = primo; l <= ultimo; ++l) Livello(l);
        Coppia(0, "ENDSEC");
        Coppia(0, "EOF");
        return std::move(out_);
    }

private:
    // --- Lines ---

    void Riga(std::string_view testo) {
        out_ += testo;
        out_ += "\r\n";
    }
    void Codice(int codice) {
        out_ += "  ";
        out_ += std::to_string(codice);
        out_ += "\r\n";
    }
    // A text value: Windows-1252, a line break inside it turned into a blank so that it
    // cannot end the line.
    void Testo(std::string_view utf8) {
        std::string byte = platform::Utf8To1252(utf8);
        for (char& c : byte)
            if (c == '\r' || c == '\n') c = ' ';
        Riga(byte);
    }
    void Coppia(int codice, std::string_view testo) {
        Codice(codice);
        Testo(testo);
    }
    void Intero(int codice, std::int32_t valore) {
        Codice(codice);
        Riga(std::to_string(valore));
    }
    void Reale(int codice, double valore, std::string_view pictura = kPicturaReale) {
        if (!std::isfinite(valore))
            throw ErroreEsportazioneDXF(
                "Esportazione DXF non riuscita: un valore del livello \"" + *livello_ +
                "\" non è un numero finito (controllare la scala di esportazione).");
        Codice(codice);
        std::string testo = FormattaNumero(pictura, valore);
        if (testo.find('*') != std::string::npos) {
            // Too large for the picture: written in full with the picture's decimals.
            const std::size_t punto = pictura.find('.');
            const int decimali =
                punto == std::string_view::npos ? 0 : static_cast<int>(pictura.size() - punto - 1);
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.*f", decimali, valore);
            testo = buffer;
        }
        Riga(testo);
    }
    void Punto(int codice, double x, double y) {
        Reale(codice, x);
        Reale(codice + 10, y);
    }
    void Inizio(std::string_view entita, const std::string& livello) {
        Coppia(0, entita);
        Coppia(8, livello);
    }

    // --- Tables ---

    void VoceLivello(const TLivelloRec& livello) {
        Coppia(0, "LAYER");
        Coppia(2, livello.Nome);
        Intero(70, livello.Flag);
        Intero(62, livello.Colore);
        Coppia(6, livello.TipoLinea);
    }

    // --- Coordinates ---

    double X(double ex) const { return ex / D_ + x0_; }
    double Y(double ey) const { return -(ey / D_) - y0_; }

    const std::string& Schematico(int n) const { return m_.LivelliSchema[n].Nome; }

    // --- Entities ---

    void Livello(int l) {
        livello_ = &m_.TabellaLivelli[l].Nome;
        const TMolecolaRec* riferimento = nullptr;
        if (l != TC_VETTORIALE::kLivelloBlocchi) {
            m_.AssociaDerivazioni(m_.EstensioniLivelli[l].NumeroCircuiti, l);
            riferimento = m_.EstensioniLivelli[l].Riferimento;
        }
        for (const TMolecolaRec& molecola : m_.Molecole(l)) {
            if (molecola.Colore < 0 || TC_VETTORIALE::LegendaVuota(molecola)) continue;
            x0_ = molecola.X / D_ + o_.ScostamentoX;
            y0_ = molecola.Y / D_ + o_.ScostamentoY;
            const TEntitaRec* precedente = nullptr;
            for (const TEntitaRec& entita : molecola.Entita) {
                if (Scritta(entita)) Entita(l, molecola, entita, precedente, riferimento);
                precedente = &entita;
            }
        }
    }

    // Whether the entity is written: the reference marks of legends may be left out.
    bool Scritta(const TEntitaRec& e) const {
        if (!o_.MarcheLegenda1001 && (e.Tag == 2001 || e.Tag == 984)) return false;
        if (!o_.MarcheLegenda1000 && (e.Tag == 2000 || e.Tag == 985)) return false;
        return true;
    }

    void Entita(int l, const TMolecolaRec& m, const TEntitaRec& e, const TEntitaRec* precedente,
                const TMolecolaRec* riferimento) {
        const std::string& proprio = *livello_;
        const std::uint8_t ruolo = m.Ruolo;
        const std::string& valvole =
            ruolo == RuoloMolecola::EtichettaCircuito ? Schematico(Schema::Valvole) : proprio;
        switch (e.Tipo) {
        case TipoEntita::LineTo:
            if (precedente && (precedente->Tipo == TipoEntita::MoveTo ||
                               precedente->Tipo == TipoEntita::LineTo)) {
                Inizio("LINE",
                       ruolo == RuoloMolecola::Terminale ? Schematico(Schema::Terminali) : valvole);
                Punto(10, X(precedente->X), Y(precedente->Y));
                Punto(11, X(e.X), Y(e.Y));
            }
            break;
        case TipoEntita::Linea:
            if (e.Vertici.size() >= 2) {
                const TVerticeRec& a = e.Vertici.front();
                const TVerticeRec& b = *std::next(e.Vertici.begin());
                Inizio("LINE", valvole);
                Punto(10, X(a.X), Y(a.Y));
                Punto(11, X(b.X), Y(b.Y));
            }
            break;
        case TipoEntita::Rettangolo:
            if (e.Vertici.size() >= 2) Rettangolo(m, e, valvole);
            break;
        case TipoEntita::Cerchio:
            if (e.Vertici.size() >= 2) {
                const TVerticeRec& raggio = e.Vertici.front();
                const TVerticeRec& centro = *std::next(e.Vertici.begin());
                Inizio("CIRCLE", valvole);
                Punto(10, X(centro.X), Y(centro.Y));
                Reale(40, raggio.X / D_);
            }
            break;
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea:
            Poligono(m, e);
            break;
        case TipoEntita::TestoFont:
        case TipoEntita::Testo:
            TestoEntita(m, e);
            break;
        case TipoEntita::LineaDoppia:
            // Its outline is built from the layer's reference molecule; without one it cannot
            // be placed and is left out.
            if (riferimento) LineaDoppia(l, m, e, *riferimento);
            break;
        default:
            break;
        }
    }

    // A filled rectangle is a SOLID; an outlined one, and a legend frame, four LINEs (a LINE
    // has only two points). The first side goes on the given layer, the other three of a
    // legend frame on the legend frames' layer.
    void Rettangolo(const TMolecolaRec& m, const TEntitaRec& e, const std::string& livello) {
        const TVerticeRec& a = e.Vertici.front();
        const TVerticeRec& b = *std::next(e.Vertici.begin());
        const double x1 = X(a.X), y1 = Y(a.Y), x2 = X(b.X), y2 = Y(b.Y);
        const bool legenda = m.Ruolo == RuoloMolecola::Legenda;
        if (legenda && o_.LegendePiene)
            FondoLegenda({PuntoReale{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
        if (o_.FigurePiene && !legenda) {
            Inizio("SOLID", livello);
            Punto(10, x1, y1);
            Punto(11, x2, y1);
            Punto(12, x1, y2);
            Punto(13, x2, y2);
            return;
        }
        const std::string& lati = legenda ? Schematico(Schema::RiquadriLegende) : livello;
        Segmento(livello, x1, y1, x2, y1);
        Segmento(lati, x2, y1, x2, y2);
        Segmento(lati, x2, y2, x1, y2);
        Segmento(lati, x1, y2, x1, y1);
    }

    // The light ground of an opaque legend, under its frame and texts (written after it):
    // a SOLID of the four corners in the order 1, 2, 4, 3, in a colour of its own.
    void FondoLegenda(const std::array<PuntoReale, 4>& angoli) {
        Inizio("SOLID", Schematico(Schema::RiquadriLegende));
        Intero(62, kColoreFondoLegendaDXF);
        const int ordine[4] = {0, 1, 3, 2};
        for (int k = 0; k < 4; ++k) {
            const PuntoReale& p = angoli[static_cast<std::size_t>(ordine[k])];
            Punto(10 + k, p.x, p.y);
        }
    }

    void Segmento(const std::string& livello, double xa, double ya, double xb, double yb) {
        Inizio("LINE", livello);
        Punto(10, xa, ya);
        Punto(11, xb, yb);
    }

    void Poligono(const TMolecolaRec& m, const TEntitaRec& e) {
        const std::uint8_t ruolo = m.Ruolo;
        bool pienoRuolo = false;
        const std::string* livello = livello_;
        switch (ruolo) {
        case RuoloMolecola::Collettore:
            pienoRuolo = o_.CollettoriPieni;
            livello = &Schematico(Schema::Collettore);
            break;
        case RuoloMolecola::Terminale:
            pienoRuolo = o_.TerminaliPieni;
            livello = &Schematico(Schema::Terminali);
            break;
        case RuoloMolecola::SecondoRiferimento:
            pienoRuolo = o_.CaldaiePiene;
            livello = &Schematico(Schema::Caldaia);
            break;
        case RuoloMolecola::EtichettaCircuito:
            pienoRuolo = o_.ValvolePiene;
            livello = &Schematico(Schema::Valvole);
            break;
        case RuoloMolecola::Legenda:
            pienoRuolo = o_.LegendePiene;
            livello = &Schematico(Schema::RiquadriLegende);
            break;
        default:
            break;
        }
        const std::size_t n = e.Vertici.size();
        const bool figura = o_.FigurePiene && ruolo != RuoloMolecola::Semplice &&
                            ruolo != RuoloMolecola::Legenda && n == 4;
        // An opaque legend's frame is its light ground, then its outline: filled in the
        // frames' colour (white by default) other programs would print it as a black box over
        // the texts.
        if (pienoRuolo && ruolo == RuoloMolecola::Legenda) {
            if (n >= 4) {
                std::array<PuntoReale, 4> angoli;
                auto v = e.Vertici.begin();
                for (PuntoReale& p : angoli) {
                    p = {X(v->X), Y(v->Y)};
                    ++v;
                }
                FondoLegenda(angoli);
            }
            pienoRuolo = false;
        }
        // A filled figure takes four corners; one with fewer is written as a polyline.
        if ((figura || pienoRuolo) && n >= 4) {
            std::vector<const TVerticeRec*> v;
            for (const TVerticeRec& vertice : e.Vertici) {
                v.push_back(&vertice);
                if (v.size() == 4) break;
            }
            // SOLID takes the corners in the order 1, 2, 4, 3, TRACE 1, 4, 2, 3.
            const bool traccia = ruolo == RuoloMolecola::EtichettaCircuito;
            const int ordine[2][4] = {{0, 1, 3, 2}, {0, 3, 1, 2}};
            Inizio(traccia ? "TRACE" : "SOLID", *livello);
            for (int k = 0; k < 4; ++k) {
                const TVerticeRec& p = *v[static_cast<std::size_t>(ordine[traccia][k])];
                Punto(10 + k, X(p.X), Y(p.Y));
            }
            return;
        }
        // A polygon is a closed polyline: its last side is implied, not a repeated vertex.
        Inizio("POLYLINE", *livello);
        Coppia(66, "1");
        Coppia(70, e.Tipo == TipoEntita::Poligono ? "1" : "0");
        for (const TVerticeRec& p : e.Vertici) Vertice(*livello, X(p.X), Y(p.Y));
        Coppia(0, "SEQEND");
    }

    void Vertice(const std::string& livello, double x, double y) {
        Inizio("VERTEX", livello);
        Punto(10, x, y);
        Coppia(42, "0");
    }

    void TestoEntita(const TMolecolaRec& m, const TEntitaRec& e) {
        const double h = e.Font ? e.Font->Altezza * o_.FattoreAltezzaTesto / D_ : 0.0;
        const double x = X(e.X), y = Y(e.Y);
        Inizio("TEXT", Schematico(m.Ruolo == RuoloMolecola::Legenda ? Schema::TestoLegende
                                                                    : Schema::TestoTerminali));
        Punto(10, x, y);
        Reale(40, e.Font ? h : 10.0);
        Reale(41, o_.FattoreLarghezzaTesto, kPicturaLarghezza);
        Coppia(1, e.Testo);
        Coppia(72, "1");
        Reale(11, x);
        Reale(21, y - h / 2);
    }

    // The two outlines of a pipe, supply then return, each a polyline.
    void LineaDoppia(int l, const TMolecolaRec& m, const TEntitaRec& e,
                     const TMolecolaRec& riferimento) {
        const TEntitaRec* attacco = m_.CercaAssociazione(m.Numero, l);
        CalcolaDoppiaLinea(m_.VerticiTrascinati, e, attacco, m.X - riferimento.X,
                           m.Y - riferimento.Y, m_.ListaContorno, o_.DistanzaLineaDoppia, false);
        for (int passata = 1; passata <= 2; ++passata) {
            const std::string& livello =
                Schematico(passata == 1 ? Schema::TuboAndata : Schema::TuboRitorno);
            Inizio("POLYLINE", livello);
            Coppia(66, "1");
            Coppia(70, "0");
            // The outline's y already grows upwards.
            punti_.clear();
            for (const TContornoRec& r : m_.ListaContorno) {
                const PuntoReale& p = passata == 1 ? r.PuntoContorno1() : r.PuntoContorno2();
                punti_.push_back({p.x / D_ + x0_, p.y / D_ - y0_});
            }
            if (m_.CurveArrotondate) Arrotonda();
            for (const PuntoReale& p : punti_) Vertice(livello, p.x, p.y);
            Coppia(0, "SEQEND");
        }
    }

    // Rounded bends: at every interior point P(k), the midpoint of P(k-1) and P(k), then the
    // Bezier curve from that midpoint through P(k), P(k) to the midpoint of P(k) and P(k+1).
    void Arrotonda() {
        const std::size_t n = punti_.size();
        if (n < 3) return;
        curva_.clear();
        curva_.push_back(punti_.front());
        const auto medio = [](const PuntoReale& a, const PuntoReale& b) {
            return PuntoReale{(a.x + b.x) / 2, (a.y + b.y) / 2};
        };
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const PuntoReale controllo[4] = {medio(punti_[k - 1], punti_[k]), punti_[k], punti_[k],
                                             medio(punti_[k], punti_[k + 1])};
            curva_.push_back(controllo[0]);
            for (const PuntoReale& p : CalcolaPuntiBezierReali(controllo)) curva_.push_back(p);
        }
        curva_.push_back(punti_.back());
        punti_.swap(curva_);
    }

    TC_VETTORIALE& m_;
    const OpzioniEsportaDXF& o_;
    const double D_;
    std::string out_;
    const std::string kNessuno;
    const std::string* livello_ = &kNessuno; // name of the layer being written
    double x0_ = 0;
    double y0_ = 0;
    std::vector<PuntoReale> punti_;
    std::vector<PuntoReale> curva_;
};

} // namespace

std::string TestoDXF(TC_VETTORIALE& modello, const OpzioniEsportaDXF& opzioni) {
    return Scrittore(modello, opzioni).Scrivi();
}

void EsportaDXF(TC_VETTORIALE& modello, std::string_view nomeFile,
                const OpzioniEsportaDXF& opzioni) {
    const std::string testo = TestoDXF(modello, opzioni);
    platform::WriteFileAtomic(nomeFile, testo);
}
