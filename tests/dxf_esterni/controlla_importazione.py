#!/usr/bin/python3
"""Writes the plans of the import's checks with the ezdxf installed here (the fixture script's
importazione(): walls drawn as open polylines, a room with one stray line, a picture renamed
.dxf), has ezdxf's audit find no error in the two drawings, so that what the import is asked to
take is a sound DXF file, and runs the import's test of those plans on them.

    controlla_importazione.py <drawing_tests executable>
"""
import os
import subprocess
import sys
import tempfile

import ezdxf

# The fixture script is read from the source tree: nothing is written there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures",
                                "dxf"))
from genera_fixture import importazione  # noqa: E402

PROVA = "Importa.PlansOfAnotherProgramArriveWithTheirWallsAndWithoutTheirStrayLine"


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


def main():
    with tempfile.TemporaryDirectory() as cartella:
        importazione(cartella)
        for nome in ("muri_aperti_r12.dxf", "linea_lontana.dxf"):
            verifica = ezdxf.readfile(os.path.join(cartella, nome)).audit()
            if verifica.has_errors:
                fallisci(nome + ": " + "; ".join(e.message for e in verifica.errors))
        esito = subprocess.run([sys.argv[1], "--gtest_filter=" + PROVA], capture_output=True,
                               text=True, env=dict(os.environ, TALVO_DXF_ENTRATA=cartella))
        if esito.returncode != 0 or "[  PASSED  ] 1 test" not in esito.stdout:
            fallisci("l'importazione delle piante scritte da ezdxf " + ezdxf.__version__ +
                     " non è riuscita\n" + esito.stdout + esito.stderr)
    print("ezdxf " + ezdxf.__version__ + ": piante con muri aperti, linea lontana e immagine "
          "importate come atteso")


if __name__ == "__main__":
    main()
