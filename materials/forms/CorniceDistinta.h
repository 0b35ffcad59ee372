#pragma once
// What the bill editor needs of the frame while it runs as its child window. The frame
// implements it; the editor never includes the frame's header.

class CorniceDistinta {
public:
    virtual ~CorniceDistinta() = default;

    // The bill editor is leaving: no child window is in front any more, its open flag is
    // cleared and the working window is maximised again.
    virtual void DistintaChiusa() = 0;
    // Whether the program can print a bill.
    virtual bool StampaDistintaDisponibile() const = 0;
    // Runs the print menu on its bill entry, opens the preview when the output went there,
    // and has the working window show its page again.
    virtual void StampaDistinta() = 0;
};
