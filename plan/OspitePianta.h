#pragma once
// What the plan editor window lends to its editing operations: the branch panels, its own drag
// steps (which the undo of a drag replays) and the schema-type choice. The operations change
// the drawing model and the blackboard themselves; the window only shows the result.

#include <cstdint>

class OspitePianta {
public:
    virtual ~OspitePianta() = default;

    // Panels back to normal, then the panel of every branch hooked in the current layer greyed.
    virtual void AggiornaPannelliDerivazioni() = 0;
    // Branch b's panel greyed (hooked) or back to normal.
    virtual void DisattivaPannelloDerivazione(int b) = 0;
    virtual void DeselezionaPannello(int b) = 0;

    // The window's last mouse position, from which a drag step measures its delta.
    virtual void ImpostaUltimaPosizione(int x, int y) = 0;
    // One step of the schema or element drag (tools 1 and 8, Shift+left) and of the select-tool
    // drag, to the pixel position.
    virtual void TrascinaMovimento(bool attivo, int strumento, int x, int y) = 0;
    virtual void TrascinaSelezione(int x, int y) = 0;

    // Asks spider (1) or rake (2) for a manifold of that many branches; false when cancelled.
    virtual bool EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno,
                                  std::int16_t rastrello, std::int16_t& scelta) = 0;
};
