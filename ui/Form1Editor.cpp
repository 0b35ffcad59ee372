// The frame's paths into the schematic editor: opening and leaving it, the new job and the
// new plant that start in it, and the batch that builds one plant for each job of the
// sibling program on a hidden editor, steered by the rule file "Copione.txt".

#include "ui/Form1.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "ui/ApriFile.h"
#include "ui/DlgApriFile.h"
#include "ui/FormElabora.h"
#include "ui/FormImpianto.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kNomeCopione = "Copione.txt";

// The sibling jobs of the directory: the names of its ".CRD" files without extension, in
// name order.
std::vector<std::string> Commesse(const std::string& cartella) {
    QDir dir(QString::fromStdString(platform::ResolvePath(cartella.empty() ? "." : cartella)));
    std::vector<std::string> nomi;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (f.endsWith(QStringLiteral(".CRD"), Qt::CaseInsensitive))
            nomi.push_back(f.left(f.size() - 4).toStdString());
    return nomi;
}

// The sibling job's file in DIR_LAVORI_CARDO, whatever the letter case of its name.
bool EsisteCommessa(const std::string& nome) {
    return platform::FileExists(platform::ResolvePath(DriveTvl->DIR_LAVORI_CARDO + nome + ".CRD"));
}

// The lines of a text file in Windows-1252, without their line ends.
std::vector<std::string> Righe(const std::string& percorso) {
    const std::vector<std::uint8_t> b = platform::ReadWholeFile(percorso);
    const std::string testo =
        platform::Utf8From1252(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    std::vector<std::string> righe;
    std::string riga;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c == '\r' || c == '\n') {
            righe.push_back(riga);
            riga.clear();
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
        } else {
            riga += c;
        }
    }
    if (!riga.empty()) righe.push_back(riga);
    return righe;
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The memo dialog of the rule file: the text to edit, true when confirmed.
bool EseguiMemo(QString& testo, QWidget* parent) {
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("OvcMemoDialog1"));
    dlg.setWindowTitle(QStringLiteral("Copione"));
    dlg.setSizeGripEnabled(true);
    auto* memo = new QPlainTextEdit(&dlg);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setPlainText(testo);
    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    // Qt's own texts are English without a translation installed.
    bottoni->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    QObject::connect(bottoni, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bottoni, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* l = new QVBoxLayout(&dlg);
    l->addWidget(memo, 1);
    l->addWidget(bottoni);
    dlg.resize(400, 250);
    if (parent) {
        const QPoint centro = parent->mapToGlobal(parent->rect().center());
        dlg.move(centro - QPoint(200, 125));
    }
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    testo = memo->toPlainText();
    return true;
}

} // namespace

// --- The editor ---

void TForm1::ApriEditorSchema(std::uint8_t modo, const std::string& nomeCommessa,
                              const std::string& /*nomeSchema*/, int numero) {
    ChiudiToolParzialiDerivazione();
    if (EditorSchemaAperto) return;
    PanelToolBar->hide();
    auto* editor = new TFormImpianto;
    editor->Tag = 0;
    try {
        editor->Inizializza(modo, numero, nomeCommessa);
    } catch (...) {
        delete editor;
        throw;
    }
    FormImpianto = editor;
    Modo = ModoEditorSchema;
    EditorSchemaAperto = true;
    editor->Rilascia = [this, editor] {
        if (FormImpianto == editor) FormImpianto = nullptr;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) {
            // Hidden at once, so that the working window comes to the front now.
            sub->hide();
            sub->deleteLater();
        } else {
            editor->deleteLater();
        }
        AggiornaMenu();
    };
    MostraFiglio(editor);
    editor->Impagina();
    AggiornaMenu();
    if (FormElabora) FormElabora->ProgettoModificato = true;
}

void TForm1::ChiudiEditorSchema() {
    if (!EditorSchemaAperto) return;
    if (auto* editor = qobject_cast<TFormImpianto*>(FormImpianto.data()))
        editor->Ritornaedificio1Click();
}

// --- New plant, new job ---

int TForm1::ConEditorNascosto(const std::string& titoloAvvisi, const std::function<int()>& lavoro) {
    auto editor = std::make_unique<TFormImpianto>();
    FormImpianto = editor.get();
    AvvisiCopione.clear();
    const auto fine = [&] {
        FormImpianto = nullptr;
        Modo = ModoElabora;
        EditorSchemaAperto = false;
    };
    int risultato = 0;
    try {
        risultato = lavoro();
    } catch (...) {
        fine();
        throw;
    }
    AvvisiCopione.insert(AvvisiCopione.end(), editor->AvvisiLimiti.begin(),
                         editor->AvvisiLimiti.end());
    fine();
    editor.reset();
    if (!AvvisiCopione.empty()) {
        std::string testo = titoloAvvisi;
        for (const std::string& a : AvvisiCopione) testo += "\r" + a;
        platform::Messaggi(testo, platform::MessageKind::Information, platform::MessageButtons::Ok);
    }
    return risultato;
}

void TForm1::NuovoImpiantoEditor(std::uint8_t modo, int scelta, const std::string& nomeCommessa,
                                 int numero) {
    if (scelta == 2) {
        ApriEditorSchema(modo, nomeCommessa, {}, numero);
        return;
    }
    if (scelta != 3 || modo != 2) return;
    // The plant from this one sibling job, built as the batch builds each of its plants.
    const bool costruito = ConEditorNascosto("Alcuni ambienti non sono stati collegati:", [&] {
                               return CreaImpiantoDaCommessa(nomeCommessa, {}, numero) ? 1 : 0;
                           }) > 0;
    if (costruito) Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    Aggiorna();
}

void TForm1::NuovoLeggiCARDO1Click() {
    ChiudiToolParzialiDerivazione();
    // The open job is closed only once the sibling job and the schematic are chosen: a cancel
    // on the way ends the command with the job as it was, changes and all.
    RisultatoApriFile scelta;
    if (EseguiApriFile(1, scelta, this) == 1 &&
        NuovoDaCommessa(scelta.Tipo, scelta.NomeCommessa, scelta.Cartella, scelta.NomeLavoro,
                        true)) {
        AzzeraAppunti();
        return;
    }
    AssicuraProgetto();
}

bool TForm1::ChiudiPerNuovoLavoro(std::uint8_t& tipo, const std::string& nomeLavoro,
                                  const std::optional<std::string>& cartella) {
    ChiudiProgettoCorrente();
    if (FormElabora) FormElabora->ProgettoModificato = false;
    if (cartella) DriveTvl->DIR_LAVORI = *cartella;
    if (tipo == TC_Edificio::ModoSenzaNome) return true;
    // The name was free when it was chosen; the unnamed job may just have been saved under it.
    if (tipo == 3 || tipo == 4 || !EsisteLavoro(DriveTvl->DIR_LAVORI, nomeLavoro)) return true;
    if (!SovrascriviLavoro(nomeLavoro)) return false;
    tipo = 3;
    return true;
}

bool TForm1::NuovoDaCommessa(std::uint8_t tipo, const std::string& nomeCommessa,
                             const std::string& cartella, const std::string& nomeLavoro,
                             bool chiudiPrima) {
    DriveTvl->DIR_LAVORI_CARDO = cartella;
    int numero = 1;
    std::string nomeSchema;
    const int scelta = EseguiGalleriaSchemi(2, numero, nomeSchema, this);
    // A job still open stays as it was; one closed before the gallery gives way to the
    // unnamed job.
    if (scelta == 0) {
        if (chiudiPrima) return false;
        Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
        AssicuraProgetto();
        return true;
    }
    if (scelta != 2 && scelta != 3) return !chiudiPrima;
    if (chiudiPrima && !ChiudiPerNuovoLavoro(tipo, nomeLavoro)) {
        AssicuraProgetto();
        return true;
    }
    if (scelta == 2) {
        CreaLavoro(nomeLavoro, tipo, {});
        AggiornaTitolo();
        ApriEditorSchema(2, nomeCommessa, nomeSchema, numero);
        return true;
    }
    const bool costruito = CreaLavoro(nomeLavoro, tipo, [&] {
        AggiornaTitolo();
        return CreaImpiantiDaCopione(numero, nomeCommessa, nomeSchema);
    });
    if (costruito) {
        Aggiorna();
        return true;
    }
    // No plant: the new job is not left behind empty, a job it was to replace stays, and
    // the program goes on as after a cancelled gallery.
    std::string testo = "Non è stato creato nessun impianto: il nuovo lavoro \"" + nomeLavoro +
                        "\" non è stato salvato.";
    if (tipo == 3) testo += "\rIl lavoro che aveva questo nome è rimasto com'era.";
    platform::Messaggi(testo, platform::MessageKind::Information, platform::MessageButtons::Ok);
    Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
    AssicuraProgetto();
    return true;
}

// --- The batch ---

std::string TForm1::FileCopione() {
    return DriveTvl->DIR_UTIL + kNomeCopione;
}

std::string TForm1::TestoCopione(const std::vector<std::string>& commesse) {
    std::string t = "[Files]\r\n" + std::to_string(commesse.size()) + "\r\n";
    for (const std::string& c : commesse) t += c + "\r\n";
    t += "\r\n"
         "[Assegnamenti]\r\n"
         "CoPianoZona,NomeZona,NomeAmb,Pot,CS,Val\r\n"
         "\"\",\"\",\"SOGGIORNO\",\"0\",\"E04\",\"1\"\r\n"
         "\"\",\"\",\"W.C.\",    \"0\",\"E03\",\"3\"\r\n"
         "\r\n"
         "[Sdoppia]\r\n"
         "CoPianoZona,NomeZona,NomeAmb,Pot,Percentuale\r\n"
         "\"\",\"\",\"CAMERA\",\"0\",\"30\"\r\n";
    return t;
}

bool TForm1::CreaImpiantiDaCopione(int numero, const std::string& /*nomeCommessa*/,
                                   const std::string& nomeSchema) {
    // What the batch could not do is told once, at the end.
    return ConEditorNascosto("Creazione automatica degli impianti:",
                             [&] { return EseguiCopione(numero, nomeSchema); }) > 0;
}

int TForm1::EseguiCopione(int numero, const std::string& nomeSchema) {
    const std::string file = FileCopione();
    const std::vector<std::string> commesse = Commesse(DriveTvl->DIR_LAVORI_CARDO);
    const std::string scritto = TestoCopione(commesse);
    platform::WriteFileAtomic(file, platform::Utf8To1252(scritto));
    QString testo = QString::fromStdString(scritto);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (testo.endsWith(QLatin1Char('\n'))) testo.chop(1);
    if (EseguiMemo(testo, this)) {
        std::string righe = testo.toStdString();
        std::string crlf;
        for (const char c : righe) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        platform::WriteFileAtomic(file, platform::Utf8To1252(crlf + "\r\n"));
    }
    Edificio->LeggiCopione();

    // "[Files]": the count, then the names up to the first empty line or section header.
    const std::vector<std::string> righe = Righe(file);
    long n = 0;
    if (righe.size() >= 2) {
        const std::string c = Trim(righe[1]);
        std::size_t cifre = 0;
        while (cifre < c.size() && std::isdigit(static_cast<unsigned char>(c[cifre]))) ++cifre;
        n = cifre ? std::stol(c.substr(0, std::min<std::size_t>(cifre, 6))) : 0;
    }
    auto* editor = qobject_cast<TFormImpianto*>(FormImpianto.data());
    int costruiti = 0;
    for (long i = 1; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) + 1;
        if (k >= righe.size()) break;
        const std::string nome = Trim(righe[k]);
        if (nome.empty() || nome.front() == '[') break;
        PanelBottom->ImpostaTesto(
            QStringLiteral(" Lavoro %1 di %2: %3").arg(i).arg(n).arg(QString::fromStdString(nome)));
        PanelBottom->repaint();
        // The name becomes a path: it must be a plain job name, and its job must be there.
        if (!NomeLavoroValido(nome)) {
            AvvisiCopione.push_back(nome + ": nome di lavoro non valido, saltato");
            continue;
        }
        if (!EsisteCommessa(nome)) {
            AvvisiCopione.push_back(nome + ": " + nome + ".CRD non trovato, saltato");
            continue;
        }
        if (CreaImpiantoDaCommessa(nome, nomeSchema, numero)) {
            // The plant just built is stored with its description.
            Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
            ++costruiti;
        } else if (editor && !editor->AmbientiLetti) {
            AvvisiCopione.push_back(nome + ": lavoro non leggibile, saltato");
        }
    }
    return costruiti;
}

bool TForm1::CreaImpiantoDaCommessa(const std::string& nomeCommessa,
                                    const std::string& /*nomeSchema*/, int numero) {
    auto* editor = qobject_cast<TFormImpianto*>(FormImpianto.data());
    if (!editor) return false;
    editor->Tag = 0;
    editor->ModoAmbienti = 0;
    Modo = ModoEditorSchema;
    EditorSchemaAperto = true;
    editor->Copione = 1;
    editor->MantieniLink = false;
    editor->Inizializza(2, numero, nomeCommessa);
    if (!editor->AmbientiLetti) {
        editor->SvuotaTutto();
        Modo = ModoElabora;
        EditorSchemaAperto = false;
        return false;
    }
    const std::uint16_t prima = Edificio->DatiEdificio.ContaImpianti;
    editor->btnAgganciaTuttoClick();
    editor->btnGeneraSchemaClick();
    editor->SvuotaTutto();
    const bool costruito = Edificio->DatiEdificio.ContaImpianti > prima;
    if (costruito) Impianto->DatiImpianto.DescrizioneImpianto = nomeCommessa;
    return costruito;
}
