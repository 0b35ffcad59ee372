#!/usr/bin/python3
"""Reads every exported golden DXF file with ezdxf, as another program would: its recovering
reader and its audit find no error, the header gives the version and the code page, the texts
come back with their accented letters, and the drawing of the CAD export has its outlined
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


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


def punto(v):
    return (round(v[0], 6), round(v[1], 6))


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
