#pragma once
// The drawing-script language: its command and name tables, the interpreter that runs a script
// line by line into a molecule, and the writer of molecules as scripts.
//
// A script is a text of lines: a command line names a command ("LINEA", or its short form
// "LN"), the lines after it are its arguments, either points ("x y") or attributes
// ("-key=value"). Names and keys ignore case. The interpreter appends to the current molecule
// that its host gives it; it keeps no pointer into a model of its own.

#include "Vettoriale.h"

#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One entry of the command table.
struct VoceComando {
    std::string_view Nome;   // up to 25 characters
    std::string_view Breve;  // up to 2 characters
    std::int16_t Tipo = 0;   // the entity type the command makes
    std::uint8_t Classe = 0; // how its argument lines are read
};

class InterpreteCopione {
public:
    static constexpr int kErrore = -1;

    static const std::array<VoceComando, 23> Comandi;
    struct VoceColore {
        std::string_view Nome;
        std::int32_t Indice; // palette index
    };
    static const std::array<VoceColore, 17> Colori;
    static const std::array<std::string_view, 16> ModiPenna;
    static const std::array<std::string_view, 7> StiliPenna;
    static const std::array<std::string_view, 8> StiliBrush;
    static const std::array<std::string_view, 4> StiliFont;
    static const std::array<std::string_view, 7> Chiusure;

    InterpreteCopione() { AzzeraComando(); }

    // --- Interpreter ---

    // Whether the line, trimmed of blanks and upper-cased, is a command's name or short form;
    // the first entry in table order that matches.
    static bool CercaComando(std::string_view riga, VoceComando& voce);
    // Executes one line: 0 on success, non-zero on error (-1, or the position where a number
    // could not be read).
    int EseguiRiga(std::string_view riga);
    // No command active; the points unread and the drawing state at its defaults. An arc or
    // chord still waiting for its points is dropped.
    void AzzeraComando();
    // Ends the active command: an arc or chord waiting aside joins the molecule when it has its
    // four points and is an error (-1) otherwise. Then AzzeraComando.
    int FineComando();
    bool ComandoAttivo() const { return attivo_; }

    // Where entities go, set by the host; nullptr makes every line that adds one an error.
    TMolecolaRec* MolecolaCorrente = nullptr;
    // The entity that argument lines fill.
    TEntitaRec* EntitaCorrente = nullptr;

    // --- Attribute readers: 0 and the value when the line is that attribute ---

    static int LeggiPunto(std::string_view riga, double& x, double& y);
    static int LeggiNumero(std::string_view riga, std::string_view chiave, double& valore);
    static int LeggiColore(std::string_view riga, platform::Color& colore);
    static int LeggiColoreChiave(std::string_view riga, std::string_view chiave,
                                 platform::Color& colore);
    static int LeggiModoPenna(std::string_view riga, platform::PenMode& modo);
    static int LeggiStilePenna(std::string_view riga, platform::PenStyle& stile);
    static int LeggiStileBrush(std::string_view riga, platform::BrushStyle& stile);
    static int LeggiTitolo(std::string_view riga, std::string& titolo);
    static int LeggiNomeFont(std::string_view riga, std::string& nome);
    static int LeggiStileFont(std::string_view riga, std::string& stile);
    static int LeggiChiusura(std::string_view riga, std::uint8_t& chiusura);
    // The styles named in the text (searched ignoring case).
    static void ImpostaStileFont(FontEntita& font, std::string_view testo);

    // --- Entity builders ---

    // A new entity (tag -1, point 0, 0) at the end of the molecule; nullptr for one that the
    // model refuses.
    static TEntitaRec* NuovaEntita(TMolecolaRec& molecola, std::int16_t tipo);
    static TVerticeRec& AggiungiVertice(TEntitaRec& entita, double x, double y);
    int AggiungiPunto(std::int16_t tipo, double x, double y);
    int AggiungiSegmento(TMolecolaRec* molecola, double x1, double y1, std::int16_t tipo, double x2,
                         double y2);
    int AggiungiCerchio(TMolecolaRec* molecola, double cx, double cy, double raggio);
    int NuovoInserimento();

    // --- Writers ---

    static std::string_view NomeComando(std::int16_t tipo);
    static std::string_view NomeColore(platform::Color colore);
    static std::string NomeStileFont(const FontEntita& font);
    static std::string_view NomeModoPenna(platform::PenMode modo);
    static std::string_view NomeStilePenna(platform::PenStyle stile);
    static std::string_view NomeStileBrush(platform::BrushStyle stile);
    static std::string_view NomeChiusura(std::uint8_t chiusura);
    // A real with three decimals at every magnitude, trailing zeros dropped.
    static std::string TestoReale(double x);
    // A number by a picture mask; a number the mask cannot hold is written plainly instead, so
    // that it reads back.
    static std::string TestoFormattato(std::string_view maschera, double x);
    static void ScriviPunto(std::string& out, double x, double y);
    static void ScriviAttributo(std::string& out, std::string_view chiave, std::string_view valore);
    // The command line and argument lines of the entity, and of every entity of the molecule.
    static void ScriviEntita(std::string& out, const TEntitaRec& entita);
    static void ScriviMolecola(std::string& out, const TMolecolaRec& molecola);

    // --- State (read by the host and the tests) ---

    VoceComando Comando;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool PrimoLetto = false, SecondoLetto = false;
    double CentroX = 0, CentroY = 0, Raggio = 0;
    bool CentroLetto = false, RaggioLetto = false;
    std::int32_t Spessore = 1;
    platform::Color Colore = 0;
    std::uint8_t ModoPenna = 4;
    std::uint8_t StilePenna = 0;
    std::uint8_t StileBrush = 0;
    std::int32_t BloccoIndice = -1;
    double InserimentoX = 0, InserimentoY = 0;
    bool PosizioneLetta = false, BloccoLetto = false;

private:
    int Argomento(std::string_view riga);
    int ArgomentoTesto(std::string_view riga, TEntitaRec& e, bool conPunto);
    int ArgomentoVertici(std::string_view riga, TEntitaRec& e);
    int ArgomentoInserimento(std::string_view riga);
    int ArgomentoRiempimento(std::string_view riga, TEntitaRec& e);

    bool attivo_ = false;
    // An arc or chord is built here and joins the molecule when its command ends.
    std::optional<TEntitaRec> inSospeso_;
};
