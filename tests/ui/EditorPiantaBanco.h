#pragma once
// What the plan editor's tests share: the symbol gallery in the working tree, the editor
// opened from "Disegno in pianta" on the start job, a combo choice as the user makes it, and
// a text looked up in a layer.

#include "Banco.h"

#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDraw3D2D.h"
#include "ui/SalvaDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

inline void Galleria(Banco& b) {
    for (const char* f : {"Archivi/GalleriaSimboli.brn", "Util/TUTOR B.rtf"})
        b.albero.ScriviBytes(f, platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + f));
}

// "Disegno in pianta" on the start job: named "pianta", the first drawings made, the editor
// opened (not loaded yet).
inline TFormDraw3D2D& ApriEditorPianta(Banco& b) {
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
        d.EditNuovo->setText(QStringLiteral("pianta"));
        d.btnOK->click();
    });
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>(
        [](TFormDlgGenerazioneSchema2D& d) { d.OKBtn->click(); });
    b.E().Vista2D3D1->trigger();
    auto* editor = qobject_cast<TFormDraw3D2D*>(b.F().FormDraw3D2D.data());
    EXPECT_NE(editor, nullptr);
    return *editor;
}

inline void Scegli(QComboBox* combo, int indice) {
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

inline bool TestoInLivello(const TC_VETTORIALE& v, int livello, const std::string& testo) {
    for (const TMolecolaRec& m : v.Molecole(livello))
        for (const TEntitaRec& e : m.Entita)
            if (e.Testo == testo) return true;
    return false;
}
