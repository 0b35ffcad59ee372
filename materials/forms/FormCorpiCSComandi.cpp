// The archive window: saving, new records, navigation, take-over, leaving, printing and the
// pick.

#include "FormCorpiCS.h"

#include "CalcoloKvDlg.h"
#include "CorniceMateriali.h"

#include "model/AltroMat.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Lavagna.h"
#include "model/Stringhe.h"
#include "platform/Command.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"
#include "platform/qt/DialogRunner.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Help topic that Scegli ties to F1 while the window runs as a picker.
constexpr int kAiutoScelta = 202;

// Builds a table cell without ItemIsEditable, so record values change only through the page.
QTableWidgetItem* CellaRecord(const std::string& testo, Qt::Alignment allineamento) {
    auto* c = new QTableWidgetItem(QString::fromStdString(testo));
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    c->setTextAlignment(allineamento | Qt::AlignVCenter);
    return c;
}

} // namespace

// --- Saving ---

bool TFormCorpiCS::RegistraRecord() {
    // Off while the window is being filled: the answer is still true, so the caller goes on, but
    // nothing is written.
    if (!RegistrazioneAttiva) return true;
    const ArchivioMateriali* a = Dati();
    if (!a) return true;
    // Record numbers start at 1. While a new record is pending, RecordCorrente still holds the
    // previous number, so NumeroNuovo must be used.
    const std::int32_t numero = NuovoInCorso ? NumeroNuovo : RecordCorrente;
    if (numero < 1) return true;

    // A new record starts from zeros and takes every field of the page; a record read from
    // the archive takes only the fields the user changed, so the values it holds beyond what
    // the page shows survive.
    const bool tutto = NuovoInCorso;
    // The bytes are a local copy: a field refused further down leaves the archive and its list as
    // they were.
    platform::Bytes rec = tutto ? platform::Bytes(a->Dimensione) : Immagine(numero);
    if (tutto || Memo1->toPlainText() != memoMostrato_)
        ArchiviMateriali::ScriviDescrizione(Memo1->toPlainText().toStdString(), rec);
    // Slots 0 to 5 are the archive's own fields, 6 is the price and 7 the time; slots of type
    // Nessuno are passed over.
    for (std::size_t i = 0; i < 8; ++i) {
        const CampoArchivio& c = i < 6 ? a->Campi[i] : i == 6 ? a->Prezzo : a->Tempo;
        if (c.Tipo == TipoCampoArchivio::Nessuno) continue;
        QWidget* editore = fld[i];
        std::string testo;
        // A material is stored as the position of its entry in the combo, so the order of the
        // entries is part of the data. With nothing chosen (index below 0) the record keeps the
        // bytes it has.
        if (c.Tipo == TipoCampoArchivio::Materiale) {
            if (cmb1->currentIndex() < 0 || (!tutto && cmb1->currentIndex() == MaterialeMostrato))
                continue;
            editore = cmb1;
            testo = std::to_string(cmb1->currentIndex());
        } else {
            if (!tutto && !CampoCambiato(i)) continue;
            // The third field has two editors: when it is textual its value is in fld3Str, which
            // is then also the control to focus if the value is refused.
            QLineEdit* campo = (i == 2 && c.Tipo == TipoCampoArchivio::Testo) ? fld3Str : fld[i];
            editore = campo;
            testo = campo->text().toStdString();
        }
        // The first refused value ends the save. The record page has to be in front before its
        // field can take the focus.
        if (const auto errore = ArchiviMateriali::ScriviCampo(c, testo, rec)) {
            platform::Messaggi(*errore, platform::MessageKind::Information);
            if (Notebook->currentIndex() != 1) Vistatabella1Click(VistaScheda);
            editore->setFocus();
            return false;
        }
    }

    const std::string codice = ArchiviMateriali::CodiceRecord(*a, numero);
    if (a->Corpi) {
        CorpoCS->Record = RecCorpoCS::FromBytes(rec);
        // The archive is written before the list in memory, so a failed Salva leaves the list
        // without the new values.
        if (!CorpoCS->Salva(codice)) return false;
        if (tutto)
            CorpoCS->Lista.push_back(CorpoCS->Record);
        else
            CorpoCS->Lista.at(static_cast<std::size_t>(numero - 1)) = CorpoCS->Record;
    } else {
        AltroMat->Record = RecAltroMat::FromBytes(rec);
        if (!AltroMat->Salva(codice)) return false;
        if (tutto)
            AltroMat->Lista.push_back(AltroMat->Record);
        else
            AltroMat->Lista.at(static_cast<std::size_t>(numero - 1)) = AltroMat->Record;
    }

    // The table row of the record.
    OvcTable1->blockSignals(true);
    // Two rows stand above the records, so record n sits in row n + 1: with 5 records the table
    // has 7 rows and record 5 is in row 6.
    if (tutto) OvcTable1->setRowCount(NumeroRecord() + 2);
    const int riga = numero + 1;
    OvcTable1->setItem(riga, 0, CellaRecord(codice, Qt::AlignLeft));
    OvcTable1->setItem(riga, 1, CellaRecord(ArchiviMateriali::Descrizione(rec), Qt::AlignLeft));
    OvcTable1->setItem(riga, 2,
                       CellaRecord(ArchiviMateriali::TestoColonna(a->Colonna2, rec),
                                   a->Colonna2.Tipo == TipoCampoArchivio::Materiale
                                       ? Qt::AlignLeft
                                       : Qt::AlignRight));
    OvcTable1->setItem(
        riga, 3, CellaRecord(ArchiviMateriali::TestoColonna(a->Colonna3, rec), Qt::AlignRight));
    OvcTable1->blockSignals(false);

    // The pending state ends only after the write has succeeded; a refused or failed save leaves
    // the new record pending under the same number.
    if (tutto) {
        NuovoInCorso = false;
        RecordCorrente = numero;
        SelezionaRiga();
        btnNuovo->setEnabled(true);
        Nuovorecord1->setEnabled(true);
    }
    // Shows the record again so that later checks for changes compare with what was just written.
    MostraRecord();
    return true;
}

// True means the caller may go on, whether the page was unchanged, written or dropped. Call it
// before changing RecordCorrente or Archivio, because RegistraRecord uses both to find where the
// page belongs.
bool TFormCorpiCS::SalvaSeModificato(bool chiedi) {
    if (!PaginaModificata()) return true;
    if (chiedi &&
        platform::Messaggi("Vuoi salvare le modifiche?", platform::MessageKind::Information,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
        // The changes are dropped; a new record that was never written is no record.
        if (NuovoInCorso) {
            NuovoInCorso = false;
            btnNuovo->setEnabled(true);
            Nuovorecord1->setEnabled(true);
        }
        MostraRecord();
        return true;
    }
    return RegistraRecord();
}

// Writes even when nothing changed, unlike SalvaSeModificato. With neither a pending nor a current
// record there is nothing to write.
void TFormCorpiCS::btnSalvaClick() {
    if (!NuovoInCorso && RecordCorrente < 1) return;
    RegistraRecord();
}

void TFormCorpiCS::btnNuovoClick() {
    if (!Dati() || NuovoInCorso) return;
    // The page is about to stand for the new record, so changes to the one shown must be stored
    // first.
    if (!SalvaSeModificato(false)) return;
    // The new number follows the last one, as 13 after 12 records. Nothing joins the list here:
    // RegistraRecord appends the record when it is first saved.
    const std::int32_t numero = NumeroRecord() + 1;
    // Checked before any state changes, so a full archive leaves the page as it was.
    if (numero > ArchiviMateriali::MassimoRecord) {
        platform::Messaggi("L'archivio è pieno: contiene già " +
                               std::to_string(ArchiviMateriali::MassimoRecord) +
                               " record, il numero massimo che i codici consentono.",
                           platform::MessageKind::Information);
        return;
    }
    if (Notebook->currentIndex() != 1) {
        Notebook->setCurrentIndex(1);
        btnScheda->setChecked(true);
        btnTabella->setChecked(false);
        PreparaScheda();
    }
    NumeroNuovo = numero;
    NuovoInCorso = true;
    MostraCodice();
    btnNuovo->setEnabled(false);
    Nuovorecord1->setEnabled(false);
    btnSalva->setEnabled(true);
    Salva1->setEnabled(true);
}

// --- Views and navigation ---

void TFormCorpiCS::CommutaArchivio(int codice) {
    // Set even when the archive stays the same, so that a second click on its button leaves it
    // down.
    PremiBottoneArchivio(codice);
    if (codice == Archivio) return;
    // Must run while Archivio still names the old archive, since Dati() looks it up through that
    // code.
    if (!SalvaSeModificato(false)) {
        // The page keeps its archive: its button stays down.
        PremiBottoneArchivio(Archivio);
        return;
    }
    Archivio = static_cast<std::int16_t>(codice);
    try {
        PreparaTabella();
    } catch (...) {
        // The archive could not be read: the window shows no archive rather than rows of
        // another one.
        Archivio = 0;
        PremiBottoneArchivio(0);
        PreparaTabella();
        PreparaScheda();
        throw;
    }
    PreparaScheda();
}

void TFormCorpiCS::PremiBottoneArchivio(int codice) {
    for (std::size_t i = 0; i < btnArchivi.size(); ++i) {
        // Exclusive buttons cannot all be up: the group lets go while they are set.
        btnArchivi[i]->setAutoExclusive(false);
        // Button i stands for code i + Primo, so the order of btnArchivi must follow the archive
        // codes.
        btnArchivi[i]->setChecked(static_cast<int>(i) + ArchiviMateriali::Primo == codice);
        btnArchivi[i]->setAutoExclusive(true);
    }
}

// With RegistrazioneAttiva off, the save inside CommutaArchivio writes nothing while the page has
// no content of its own yet.
void TFormCorpiCS::btnArchivioClick(int codice) {
    RegistrazioneAttiva = false;
    CommutaArchivio(codice);
    RegistrazioneAttiva = true;
}

// Changes the page and brings the two view buttons into line. Going back to the table saves first,
// and a refused value keeps the record page in front.
void TFormCorpiCS::Vistatabella1Click(int vista) {
    const int pagina = vista == VistaTabella ? 0 : 1;
    if (Notebook->currentIndex() == pagina) return;
    if (pagina == 0 && !SalvaSeModificato(false)) return;
    Notebook->setCurrentIndex(pagina);
    btnTabella->setChecked(pagina == 0);
    btnScheda->setChecked(pagina == 1);
    if (pagina == 1)
        PreparaScheda();
    else
        SelezionaRiga();
}

// Entry for the view buttons, which may already have toggled by the time it runs: when the page
// does not change, both are set again to match the page in front.
void TFormCorpiCS::CommutaVisione(int vista) {
    const int pagina = vista == VistaTabella ? 0 : 1;
    if (Notebook->currentIndex() == pagina) {
        btnTabella->setChecked(pagina == 0);
        btnScheda->setChecked(pagina == 1);
        return;
    }
    // Saved here so that a refusal can restore the buttons. After a successful write, the same
    // check in Vistatabella1Click finds nothing left to save.
    if (pagina == 0 && !SalvaSeModificato(false)) {
        btnTabella->setChecked(false);
        btnScheda->setChecked(true);
        return;
    }
    btnSalva->setEnabled(pagina == 1);
    Salva1->setEnabled(pagina == 1);
    Vistatabella1Click(vista);
}

// Expects a number from 1 to NumeroRecord() and a page already saved, because MostraRecord
// overwrites its fields.
void TFormCorpiCS::Vai(std::int32_t numero) {
    RecordCorrente = numero;
    MostraRecord();
    SelezionaRiga();
}

void TFormCorpiCS::BtnHomeClick() {
    if (NumeroRecord() == 0 || !SalvaSeModificato(false)) return;
    Vai(1);
}

void TFormCorpiCS::BtnPrecClick() {
    if (NumeroRecord() == 0 || !SalvaSeModificato(false)) return;
    // Tested after the save, which may have moved RecordCorrente: with 12 records and number 13
    // pending, the save makes 13 current and this command then shows 12.
    if (RecordCorrente <= 1) return;
    Vai(RecordCorrente - 1);
}

void TFormCorpiCS::BtnSuccClick() {
    if (NumeroRecord() == 0 || !SalvaSeModificato(false)) return;
    // A new record just saved is the last one, so the window stays on it.
    if (RecordCorrente >= NumeroRecord()) return;
    Vai(RecordCorrente + 1);
}

void TFormCorpiCS::BtnFineClick() {
    if (NumeroRecord() == 0 || !SalvaSeModificato(false)) return;
    // The count is read after the save, so a record just added is included.
    Vai(NumeroRecord());
}

// --- Take-over, leaving, printing, Kv ---

void TFormCorpiCS::Riporta1Click() {
    // Only a pick takes an item over.
    if (cornice_ || !SalvaSeModificato(false)) return;
    const ArchivioMateriali* a = Dati();
    if (!a || RecordCorrente < 1 || RecordCorrente > NumeroRecord()) return;
    const std::string codice = ArchiviMateriali::CodiceRiporto(*a, RecordCorrente);
    // A requested code below the first archive means a bill row; the other codes leave a chosen
    // item instead.
    if (ArchivioRichiesto < ArchiviMateriali::Primo) {
        std::string descrizione;
        // DescrizioneEstesa also returns time and price, which are not used here.
        if (!a->Corpi) {
            double tempo = 0, prezzo = 0;
            AltroMat->DescrizioneEstesa(codice, descrizione, tempo, prezzo,
                                        static_cast<int>(RecRigaDistinta::CapacitaDescrizione));
        }
        // The row already on the blackboard goes in as a starting point and is replaced by the
        // result.
        const RecRigaDistinta riga = ArchiviMateriali::RigaRiporto(
            *a, RecordCorrente, Immagine(RecordCorrente), descrizione,
            RecRigaDistinta::FromBytes(LavagnaMateriali->RigaTrasferita));
        LavagnaMateriali->RigaTrasferita = riga.ToBytes();
    } else if (a->Corpi) {
        LavagnaMateriali->CorpoScelto = 1;
        LavagnaMateriali->CodiceCorpoScelto = StrSinistra(codice, 4);
    } else if (Archivio == 105) {
        LavagnaMateriali->CaldaiaScelta = 1;
        LavagnaMateriali->CodiceCaldaiaScelta = StrSinistra(codice, 5);
    } else if (Archivio == 106) {
        // The first entry of the combo gives 1, any other gives 0.
        LavagnaMateriali->PompaScelta = cmbPompa->currentIndex() == 0 ? 1 : 0;
        LavagnaMateriali->CodicePompaScelta = StrSinistra(codice, 5);
    }
    // Scegli returns true only for this value, so it is set before the dialog ends.
    Tag = 1;
    done(QDialog::Accepted);
}

// Answering No still leaves the window; only a save that does not succeed keeps it open.
void TFormCorpiCS::Ritornaedificio1Click() {
    if (!SalvaSeModificato(true)) return;
    Chiudi();
}

// In a pick Tag keeps its value, so Scegli reports that nothing was taken. A child window tells
// the frame first and is deleted later, since this code still runs inside it.
void TFormCorpiCS::Chiudi() {
    if (!cornice_) {
        done(QDialog::Rejected);
        return;
    }
    cornice_->ArchivioChiuso();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

void TFormCorpiCS::reject() {
    // Escape leaves a picker as its cancel button does; a child window stays open.
    if (!cornice_) platform::RunCommand([this] { Ritornaedificio1Click(); });
}

void TFormCorpiCS::Stampa1Click() {
    if (!cornice_ || !cornice_->StampaDisponibile()) return;
    // Put back after the print menu, so that printing does not change the current system.
    const std::uint16_t impianto = ImpiantoCorrente;
    // The print menu opens on its second entry, the archives of emitters and materials.
    cornice_->StampaMateriali(1);
    ImpiantoCorrente = impianto;
}

void TFormCorpiCS::btnKvClick() {
    if (Archivio != 102 || RecordCorrente < 1) return;
    // Text that is not a number starts the calculation from 0.
    double kv = platform::ParseReal(fld[3]->text().trimmed().toStdString()).value_or(0.0);
    if (!EseguiCalcoloKv(kv, this)) return;
    // The result only fills the field; it reaches the archive with the next save.
    fld[3]->setText(
        QString::fromStdString(TrimSpazi(FormattaNumero(Dati()->Campi[3].Maschera, kv))));
}

// --- Pick ---

bool TFormCorpiCS::Scegli(std::int16_t codice, const std::string& codiceIniziale) {
    Tag = TagScelta;
    // Holds while the window is set up and is released just before PreparaTabella.
    // RegistrazioneAttiva stays off until the page is filled.
    TabellaSospesa = true;
    ArchivioRichiesto = codice;
    Stampa1->setVisible(false);
    Riporta1->setVisible(true);
    btnRiporta->show();
    btnAnnulla->show();
    auto* aiuto = new QAction(this);
    aiuto->setShortcut(Qt::Key_F1);
    addAction(aiuto);
    connect(aiuto, &QAction::triggered, this, [] { platform::ShowHelp(kAiutoScelta); });

    std::int16_t iniziale = 0;
    // Hides the buttons of an inclusive range of archive codes; code 100 is button 0.
    auto nascondi = [this](int da, int a) {
        for (int c = da; c <= a; ++c) btnArchivi[static_cast<std::size_t>(c - 100)]->hide();
    };
    // Leaves visible just the archives the caller can accept: 100 to 102 for code 100, 100 and 101
    // for code 101. Boilers and pumps have a single archive, so no button is needed.
    switch (codice) {
    case ArchiviMateriali::Qualsiasi:
        iniziale = 100;
        break;
    case 100:
        nascondi(103, 108);
        iniziale = 100;
        break;
    case 101:
        nascondi(102, 108);
        iniziale = 101;
        break;
    case 105:
    case 106:
        nascondi(100, 108);
        iniziale = codice;
        if (codice == 106) {
            cmbPompa->show();
            cmbPompa->setCurrentIndex(0);
        }
        break;
    default:
        nascondi(100, 108);
        break;
    }
    // A starting code names both archive and record: "V012" in a pick with code 100 opens archive
    // 102 at record 12. In a pick with code 101 the V is ignored, because archive 102 is not
    // offered.
    const bool emettitori = codice == 100 || codice == 101;
    if (emettitori && !codiceIniziale.empty()) {
        const char lettera =
            static_cast<char>(MaiuscoloCarattere(static_cast<unsigned char>(codiceIniziale[0])));
        if (lettera == 'E') iniziale = 100;
        if (lettera == 'P') iniziale = 101;
        if (lettera == 'V' && codice == 100) iniziale = 102;
    }
    Archivio = iniziale;
    PremiBottoneArchivio(Archivio);

    TabellaSospesa = false;
    PreparaTabella();
    if (emettitori) {
        const std::string cifre = StrCopia(codiceIniziale, 2, 3);
        bool ok = !cifre.empty();
        int n = 0;
        for (char c : cifre) {
            if (c < '0' || c > '9') ok = false;
            n = n * 10 + (c - '0');
        }
        // A number that is zero, malformed or past the last record is ignored, and the pick opens
        // on the table.
        if (ok && n != 0 && n <= NumeroRecord()) {
            RecordCorrente = n;
            SelezionaRiga();
            Notebook->setCurrentIndex(1);
            btnScheda->setChecked(true);
            btnTabella->setChecked(false);
            btnSalva->setEnabled(true);
            Salva1->setEnabled(true);
        }
    }
    PreparaScheda();
    RegistrazioneAttiva = true;
    resize(860, 520);
    platform::qt::RunDialog(*this);
    return Tag == 1;
}

bool ScegliDaArchivio(std::int16_t codice, const std::string& codiceIniziale, QWidget* parent) {
    TFormCorpiCS form(nullptr, parent);
    return form.Scegli(codice, codiceIniziale);
}
