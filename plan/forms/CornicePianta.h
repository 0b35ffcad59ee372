#pragma once
// What the plan editor needs of the frame while it runs as its child window. The frame
// implements it; the editor never includes the frame's header.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class CornicePianta {
public:
    virtual ~CornicePianta() = default;

    // Writes the option texts into the status panels from the first, in one update.
    virtual void ScriviBarraStato(const std::vector<QString>& testi) = 0;
    // The bird's-eye view's mark of the frame.
    virtual bool MarcaVistaAerea() const = 0;
    virtual void ImpostaMarcaVistaAerea(bool aperta) = 0;
    // The editor has left: the frame restores itself (no child in front, simple status bar,
    // "&BaseDati" shown, working window maximised) and the working window shows the current
    // plant's schematic, read again, with its page.
    virtual void Disegno2DChiuso() = 0;
    // The plant chooser in its "aprire" mode: the plant chosen, none when cancelled.
    virtual std::optional<std::uint16_t> ScegliImpianto() = 0;
};
