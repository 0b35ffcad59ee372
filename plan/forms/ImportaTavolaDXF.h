#pragma once
// "Importa TAVOLA DXF": a DXF floor plan imported and calibrated in the CAD window becomes a
// sheet's background.

class QWidget;
class TavoleCAD;
class TC_VETTORIALE;

// Writes layer 0 of the editor's model to the temporary drawing file, opens the CAD window
// for the sheet (its caption shows sheet - 1) and, when the window is confirmed, puts the
// calibrated drawing into layer 0, stores it as the sheet's background and keeps the returned
// scale, origin (min x, max y) and DXF file name in the sheet entry. False when cancelled:
// the background stays. The editor then zooms to the whole drawing and shows the DXF name;
// the import does not set its modified flag, the background being stored at once.
bool ImportaTavolaDXF(TavoleCAD& tavole, TC_VETTORIALE& modello, int tavola,
                      QWidget* parent = nullptr);
