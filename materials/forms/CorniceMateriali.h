#pragma once
// What the archive and catalogue windows need of the frame when they run as its child
// windows. The frame implements it; the windows never include the frame's header.

class CorniceMateriali {
public:
    virtual ~CorniceMateriali() = default;

    // The archive window is leaving: no child window is in front any more, its open flag is
    // cleared and the working window is maximised again.
    virtual void ArchivioChiuso() = 0;
    // The same for the catalogue window, which also shows the frame's catalogue item again.
    virtual void CatalogoChiuso() = 0;

    // Whether the program has its print menu.
    virtual bool StampaDisponibile() const = 0;
    // Runs the print menu with the given entry selected and opens the preview when the
    // output went there; then the working window shows its page again.
    virtual void StampaMateriali(int voce) = 0;
};
