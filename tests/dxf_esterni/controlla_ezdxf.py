#!/usr/bin/python3
"""Reads every exported golden DXF file with ezdxf, as another program would: its recovering
reader and its audit find no error, the header gives the version and the code page, the texts
come back with their accented letters, the nine schematic layers come with their colours and
linetype and every entity takes its layer's, and the drawing of the CAD export has its outlined
rectangle as four edges and its polygon as a closed polyline.

    controlla_ezdxf.py <golden folder>
"""
import glob
import os
import sys

import ezdxf
from ezdxf import recover

# What the CAD export (cad_livello0.dxf) holds, in DXF units: the outlined rectangle's
# corners, the polygon's vertices and the texts.
RETTANGOLO = ((10.0, -20.0), (15.0, -22.0))
POLIGONO = [(10.0, -20.0), (11.0, -20.0), (11.5, -20.5), (11.0, -21.0), (10.0, -21.0)]
TESTI = {
    "cad_livello0.dxf": {"Caldaia è", "Senza font", "Superficie 12 m² – soggiorno"},
    "tavola_collettore.dxf": {"1", "Radiatore 1200 W", "T"},
}


# The nine schematic layers with their colours at creation, in the file's order.
LIVELLI_SCHEMA = [
    ("Tal5-TuboAndata", 1),
    ("Tal5-TuboRitorno", 5),
    ("Tal5-RiquadriLegende", 9),
    ("Tal5-TestoTerminali", 2),
    ("Tal5-TestoLegende", 3),
    ("Tal5-Terminali", 3),
    ("Tal5-Collettore", 9),
    ("Tal5-Caldaia", 8),
    ("Tal5-Valvole", 4),
]
# The colour of an opaque legend's ground, the one entity with a colour of its own.
FONDO_LEGENDA = 254
BYLAYER = 256


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


def punto(v):
    return (round(v[0], 6), round(v[1], 6))


def controlla_livelli(doc, nome, colori):
    """The schematic layers as another program reads them: each declared once, in its colour,
    continuous, not frozen or locked; every entity on a declared layer, in its layer's colour
    and linetype but for the grounds of opaque legends."""
    for (livello, _), colore in zip(LIVELLI_SCHEMA, colori):
        if livello not in doc.layers:
            fallisci(f"{nome}: manca il layer {livello}")
        l = doc.layers.get(livello)
        if l.color != colore:
            fallisci(f"{nome}: il layer {livello} ha il colore {l.color}, non {colore}")
        if l.dxf.linetype.upper() != "CONTINUOUS":
            fallisci(f"{nome}: il layer {livello} ha il tipo di linea {l.dxf.linetype}")
        if l.is_frozen() or l.is_locked() or l.is_off():
            fallisci(f"{nome}: il layer {livello} è congelato, bloccato o spento")
    for e in doc.modelspace():
        if e.dxf.layer not in doc.layers:
            fallisci(f"{nome}: {e.dxftype()} sul layer non dichiarato {e.dxf.layer}")
        colore = e.dxf.get("color", BYLAYER)
        fondo = e.dxftype() == "SOLID" and e.dxf.layer == "Tal5-RiquadriLegende"
        if colore != BYLAYER and not (fondo and colore == FONDO_LEGENDA):
            fallisci(f"{nome}: {e.dxftype()} sul layer {e.dxf.layer} ha il colore {colore}")
        if e.dxf.get("linetype", "BYLAYER").upper() != "BYLAYER":
            fallisci(f"{nome}: {e.dxftype()} ha il tipo di linea {e.dxf.linetype}")


def controlla(percorso):
    nome = os.path.basename(percorso)
    doc, recupero = recover.readfile(percorso)
    if recupero.has_errors:
        fallisci(f"{nome}: errori di lettura: " + "; ".join(e.message for e in recupero.errors))
    verifica = doc.audit()
    if verifica.has_errors:
        fallisci(f"{nome}: errori di verifica: " + "; ".join(e.message for e in verifica.errors))
    if doc.dxfversion != "AC1009":
        fallisci(f"{nome}: versione {doc.dxfversion} invece di AC1009")
    pagina = doc.header.get("$DWGCODEPAGE")
    if pagina != "ANSI_1252" or doc.encoding != "cp1252":
        fallisci(f"{nome}: code page {pagina} ({doc.encoding}) invece di ANSI_1252")
    controlla_livelli(doc, nome, [c for _, c in LIVELLI_SCHEMA])
    msp = doc.modelspace()
    testi = {t.dxf.text for t in msp.query("TEXT")}
    if testi != TESTI[nome]:
        fallisci(f"{nome}: testi {sorted(testi)} invece di {sorted(TESTI[nome])}")
    if nome != "cad_livello0.dxf":
        return
    # Every LINE as an undirected edge.
    lati = {frozenset((punto(l.dxf.start), punto(l.dxf.end))) for l in msp.query("LINE")}
    (x1, y1), (x2, y2) = RETTANGOLO
    angoli = [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]
    for i in range(4):
        lato = frozenset((angoli[i], angoli[(i + 1) % 4]))
        if lato not in lati:
            fallisci(f"{nome}: manca il lato {sorted(lato)} del rettangolo")
    chiuse = [p for p in msp.query("POLYLINE") if p.is_closed]
    if len(chiuse) != 1 or [punto(v) for v in chiuse[0].points()] != POLIGONO:
        fallisci(f"{nome}: il poligono non è una polilinea chiusa dei suoi {len(POLIGONO)} vertici")


def main():
    file = sorted(glob.glob(os.path.join(sys.argv[1], "*.dxf")))
    if sorted(os.path.basename(f) for f in file) != sorted(TESTI):
        fallisci("file DXF attesi: " + ", ".join(sorted(TESTI)))
    for percorso in file:
        controlla(percorso)
    print(f"ezdxf: {len(file)} file letti senza errori, con versione, code page, testi e figure")


if __name__ == "__main__":
    main()
