#!/usr/bin/python3
"""Exports a sheet as the plan editor does (the round-trip test of the plan tool windows,
which imports a floor plan, places an element, a generator from the symbol gallery and
opaque legends on it and exports the sheet), then opens the
exported file as other programs would: ezdxf's recovering reader and its audit find no error,
the schematic layers come in the colours of the settings with the active element's layer as
"talvo5" in colour 9, every entity in its layer's colour and linetype, and LibreCAD prints it to
a page with ink (the checks of controlla_librecad.py). The opaque
legends read as the plan editor shows them: a light ground drawn before the legend's texts,
and no box printed black over them.

    controlla_tavola.py <plan_forms_tests executable>
"""
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import recover

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from controlla_librecad import controlla as stampa_con_librecad  # noqa: E402
from controlla_librecad import leggi_pgm  # noqa: E402
from controlla_ezdxf import controlla_livelli  # noqa: E402

# The ground of an opaque legend, and the grey below which a pixel counts as black.
FONDO_LEGENDA = 254
NERO = 80
# The colours the export gives the nine schematic layers in the test: those of the settings
# without a settings file, with the legend frames and texts as the shipped settings give them.
COLORI_SCHEMA = [1, 5, 255, 2, 250, 6, 9, 8, 4]
# A square of this side all black is a filled box (texts and lines are thinner at 40 dpi).
LATO_RIQUADRO = 6


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


def controlla_legende(msp):
    """Every legend ground is light grey and comes before the texts it lies under."""
    entita = list(msp)
    fondi = [(i, e) for i, e in enumerate(entita)
             if e.dxftype() == "SOLID" and e.dxf.layer == "Tal5-RiquadriLegende"]
    if len(fondi) < 2:
        fallisci(f"le legende opache non hanno il loro fondo ({len(fondi)} SOLID)")
    for i, fondo in fondi:
        if fondo.dxf.get("color") != FONDO_LEGENDA:
            fallisci(f"il fondo di una legenda ha il colore {fondo.dxf.get('color')}, "
                     f"non {FONDO_LEGENDA}")
        vertici = [fondo.dxf.vtx0, fondo.dxf.vtx1, fondo.dxf.vtx2, fondo.dxf.vtx3]
        xs = [v.x for v in vertici]
        ys = [v.y for v in vertici]
        for j, t in enumerate(entita):
            if t.dxftype() != "TEXT":
                continue
            p = t.dxf.insert
            if min(xs) < p.x < max(xs) and min(ys) < p.y < max(ys) and j < i:
                fallisci(f"il testo {t.dxf.text!r} viene prima del fondo della sua legenda")
    print(f"ezdxf: {len(fondi)} fondi di legenda chiari sotto i loro testi")


def controlla_senza_riquadri_neri(cartella):
    """No square of black pixels on LibreCAD's page: no legend printed as a black box."""
    pgm = [f for f in os.listdir(cartella) if f.startswith("pagina") and f.endswith(".pgm")]
    if not pgm:
        fallisci("la pagina di LibreCAD manca")
    larghezza, altezza, grigi = leggi_pgm(os.path.join(cartella, pgm[0]))
    # Runs of black pixels along each row, then the same columns down LATO_RIQUADRO rows.
    nero = [[grigi[y * larghezza + x] < NERO for x in range(larghezza)] for y in range(altezza)]
    for y in range(altezza - LATO_RIQUADRO + 1):
        for x in range(larghezza - LATO_RIQUADRO + 1):
            if all(nero[y + dy][x + dx] for dy in range(LATO_RIQUADRO)
                   for dx in range(LATO_RIQUADRO)):
                fallisci(f"LibreCAD stampa un riquadro nero a ({x}, {y}): una legenda ne è "
                         "coperta")
    print("LibreCAD: nessun riquadro nero sulle legende")


def main():
    with tempfile.TemporaryDirectory() as cartella:
        uscita = os.path.join(cartella, "tavole")
        ambiente = dict(os.environ, QT_QPA_PLATFORM="offscreen", TALVO_DXF_USCITA=uscita)
        esito = subprocess.run(
            [sys.argv[1], "--gtest_filter=TavolaDXF.TheExportedElementLiesOnTheFloorPlansPoints"],
            capture_output=True, text=True, env=ambiente)
        if esito.returncode != 0:
            fallisci("l'esportazione della tavola non è riuscita\n" + esito.stdout + esito.stderr)
        dxf = os.path.join(uscita, "CASA-T01.dxf")
        if not os.path.exists(dxf):
            fallisci("il file esportato manca: " + dxf)
        doc, recupero = recover.readfile(dxf)
        if recupero.has_errors:
            fallisci("errori di lettura: " + "; ".join(e.message for e in recupero.errors))
        verifica = doc.audit()
        if verifica.has_errors:
            fallisci("errori di verifica: " + "; ".join(e.message for e in verifica.errors))
        controlla_livelli(doc, os.path.basename(dxf), COLORI_SCHEMA)
        attivo = doc.layers.get("talvo5") if "talvo5" in doc.layers else None
        if attivo is None or attivo.color != 9:
            fallisci("il layer dell'elemento attivo non è \"talvo5\" nel colore 9")
        msp = doc.modelspace()
        elemento = [l for l in msp.query("LINE")
                    if abs(l.dxf.start.x - 1400) < 1e-6 and abs(l.dxf.start.y - 2300) < 1e-6
                    and abs(l.dxf.end.x - 1100) < 1e-6 and abs(l.dxf.end.y - 2150) < 1e-6]
        if len(elemento) != 1:
            fallisci("la linea dell'elemento da (1400, 2300) a (1100, 2150) manca")
        generatore = [p for p in msp.query("POLYLINE") if p.is_closed]
        if not generatore:
            fallisci("il generatore non ha figure chiuse nel file")
        controlla_legende(msp)
        print(f"ezdxf: {os.path.basename(dxf)} letto e verificato senza errori")
        stampa_con_librecad(dxf, os.path.join(cartella, "pdf"))
        controlla_senza_riquadri_neri(os.path.join(cartella, "pdf", "CASA-T01"))
    print("LibreCAD: tavola stampata")


if __name__ == "__main__":
    main()
