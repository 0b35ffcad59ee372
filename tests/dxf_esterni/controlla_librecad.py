#!/usr/bin/python3
"""Opens every exported golden DXF file in LibreCAD and prints it to PDF (dxf2pdf, fitted and
centred on the page): LibreCAD must end well and draw a page with ink, around the page's centre
and across a good part of it, where the fitted drawing lies. LibreCAD draws texts as outlines,
so the check looks at pixels (pdftoppm), not at text.

    controlla_librecad.py <golden folder>
"""
import glob
import os
import subprocess
import sys
import tempfile

# Grey levels below this are ink (LibreCAD prints some layer colours as light as yellow).
INCHIOSTRO = 245
# The fitted drawing's ink: its box's centre within this share of the page from the page's
# centre, and its box across at least this share of the page's width or height.
SCOSTAMENTO = 0.15
ESTENSIONE = 0.3


def fallisci(messaggio):
    print("ERRORE: " + messaggio)
    sys.exit(1)


def leggi_pgm(percorso):
    """Width, height and grey bytes of a binary PGM file."""
    with open(percorso, "rb") as f:
        dati = f.read()
    campi = []
    i = 0
    while len(campi) < 4:
        while dati[i:i + 1].isspace():
            i += 1
        if dati[i:i + 1] == b"#":
            while dati[i:i + 1] != b"\n":
                i += 1
            continue
        inizio = i
        while not dati[i:i + 1].isspace():
            i += 1
        campi.append(dati[inizio:i])
    if campi[0] != b"P5" or int(campi[3]) > 255:
        fallisci(percorso + ": non è un PGM a 8 bit")
    larghezza, altezza = int(campi[1]), int(campi[2])
    return larghezza, altezza, dati[i + 1:i + 1 + larghezza * altezza]


def controlla(dxf, cartella):
    nome = os.path.basename(dxf)
    uscita = os.path.join(cartella, os.path.splitext(nome)[0])
    os.makedirs(uscita)
    ambiente = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=cartella)
    esito = subprocess.run(["timeout", "60", "librecad", "dxf2pdf", "-a", "-t", uscita, dxf],
                           capture_output=True, text=True, env=ambiente)
    if esito.returncode != 0:
        fallisci(f"{nome}: LibreCAD è uscito con {esito.returncode}\n{esito.stdout}{esito.stderr}")
    pdf = glob.glob(os.path.join(uscita, "*.pdf"))
    if len(pdf) != 1:
        fallisci(f"{nome}: LibreCAD non ha scritto il PDF\n{esito.stdout}{esito.stderr}")
    subprocess.run(["pdftoppm", "-r", "40", "-gray", "-f", "1", "-l", "1", pdf[0],
                    os.path.join(uscita, "pagina")], check=True)
    pgm = glob.glob(os.path.join(uscita, "pagina*.pgm"))
    larghezza, altezza, grigi = leggi_pgm(pgm[0])
    xs, ys = [], []
    for y in range(altezza):
        riga = grigi[y * larghezza:(y + 1) * larghezza]
        for x, g in enumerate(riga):
            if g < INCHIOSTRO:
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        fallisci(f"{nome}: la pagina di LibreCAD è bianca ({len(xs)} punti d'inchiostro)")
    cx = (min(xs) + max(xs)) / 2 / larghezza
    cy = (min(ys) + max(ys)) / 2 / altezza
    if abs(cx - 0.5) > SCOSTAMENTO or abs(cy - 0.5) > SCOSTAMENTO:
        fallisci(f"{nome}: l'inchiostro non è al centro della pagina ({cx:.2f}, {cy:.2f})")
    lx = (max(xs) - min(xs)) / larghezza
    ly = (max(ys) - min(ys)) / altezza
    if max(lx, ly) < ESTENSIONE:
        fallisci(f"{nome}: il disegno occupa poco della pagina ({lx:.2f} x {ly:.2f})")
    print(f"{nome}: {len(xs)} punti d'inchiostro, centro ({cx:.2f}, {cy:.2f}), "
          f"estensione {lx:.2f} x {ly:.2f}")


def main():
    file = sorted(glob.glob(os.path.join(sys.argv[1], "*.dxf")))
    if not file:
        fallisci("nessun file DXF in " + sys.argv[1])
    with tempfile.TemporaryDirectory() as cartella:
        for dxf in file:
            controlla(dxf, cartella)
    print(f"LibreCAD: {len(file)} file stampati")


if __name__ == "__main__":
    main()
