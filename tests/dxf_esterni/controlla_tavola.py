#!/usr/bin/python3
"""Exports a sheet as the plan editor does (the round-trip test of the plan tool windows,
which imports a floor plan, places an element and a generator from the symbol gallery on
it and exports the sheet), then opens the
exported file as other programs would: ezdxf's recovering reader and its audit find no error,
and LibreCAD prints it to a page with ink (the checks of controlla_librecad.py).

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


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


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
        msp = doc.modelspace()
        elemento = [l for l in msp.query("LINE")
                    if abs(l.dxf.start.x - 1400) < 1e-6 and abs(l.dxf.start.y - 2300) < 1e-6
                    and abs(l.dxf.end.x - 1100) < 1e-6 and abs(l.dxf.end.y - 2150) < 1e-6]
        if len(elemento) != 1:
            fallisci("la linea dell'elemento da (1400, 2300) a (1100, 2150) manca")
        generatore = [p for p in msp.query("POLYLINE") if p.is_closed]
        if not generatore:
            fallisci("il generatore non ha figure chiuse nel file")
        print(f"ezdxf: {os.path.basename(dxf)} letto e verificato senza errori")
        stampa_con_librecad(dxf, os.path.join(cartella, "pdf"))
    print("LibreCAD: tavola stampata")


if __name__ == "__main__":
    main()
