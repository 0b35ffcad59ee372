#pragma once
// The wait window that the printer of drawings shows while a drawing is printed. The printer
// creates it and hands it to the drawing model, which frees it with itself.

class FinestraAttesa {
public:
    virtual ~FinestraAttesa() = default;
};
