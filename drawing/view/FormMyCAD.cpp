#include "drawing/view/FormMyCAD.h"

#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormEvoluzioneDXF.h"
#include "drawing/view/VistaVettoriale.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

using platform::qt::ConnectCommand;

const char* const TFormMyCAD::kAiuto =
    "Dopo aver importato il disegno è necessario ADATTARE la sua scala\rcon quella interna del "
    "programma.\r\r- Selezionare una linea muovendo il mouse\r\r- Click sx sulla linea "
    "selezionata (che risulterà tratteggiata)\r\r- Apparirà il dialogo di impostazione del dato "
    "necessario.";
const char* const TFormMyCAD::kNonTarato =
    "Non è stata impostata la scala del disegno importato.\rSelezionare una linea e fare click "
    "dx per aprire\ril dialogo di impostazione del dato necessario.";

TFormMyCAD::TFormMyCAD(std::string dirTemp, std::string dirDxf, QWidget* parent)
    : QDialog(parent), dirTemp_(std::move(dirTemp)), dirDxf_(std::move(dirDxf)) {
    setObjectName(QStringLiteral("FormMyCAD"));
    setWindowTitle(QStringLiteral("CAD"));
    resize(900, 640);

    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    ImportaDXF1 = file->addAction(QStringLiteral("Importa DXF"));
    file->addSeparator();
    Esci1 = file->addAction(QStringLiteral("Esci"));
    QMenu* visualizza = MainMenu->addMenu(QStringLiteral("Visualizza"));
    ZoomPiu1 = visualizza->addAction(QStringLiteral("Zoom+"));
    ZoomMeno1 = visualizza->addAction(QStringLiteral("Zoom-"));
    ZoomCompleto1 = visualizza->addAction(QStringLiteral("Zoom completo"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* lp = new QHBoxLayout(Panel1);
    lp->setContentsMargins(2, 2, 2, 2);
    auto bottone = [&](const char* nome, const char* testo, const char* suggerimento) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(testo));
        b->setToolTip(QString::fromUtf8(suggerimento));
        lp->addWidget(b);
        return b;
    };
    btnZoomIn = bottone("btnZoomIn", "zoom +", "zoom +");
    btnZoomOut = bottone("btnZoomOut", "zoom -", "zoom -");
    ZoomAll = bottone("ZoomAll", "Zoom completo", "Zoom completo");
    btnImport = bottone("btnImport", "Importa DXF", "Importa DXF");
    SelectBtn = bottone("SelectBtn", "Seleziona", "Seleziona");
    BtnPan = bottone("BtnPan", "Pan", "pan (muovi area disegno)");
    btnFinestra = bottone("btnFinestra", "Finestra", "Zoom finestra");
    for (QToolButton* b : {SelectBtn, BtnPan, btnFinestra}) b->setCheckable(true);
    SelectBtn->setChecked(true);
    btnHelp = bottone("btnHelp", "?", "Aiuto");
    lp->addStretch();
    btnConferma = bottone("btnConferma", "Conferma", "Esci dallo schema");
    btnConferma->hide();
    btnEsci = bottone("btnEsci", "Esci", "Esci dallo schema");

    Vista = new VistaVettoriale(PaintVettoriale11, this);
    Vista->setObjectName(QStringLiteral("PaintVettoriale11"));
    Vista->setMouseTracking(true);
    Vista->installEventFilter(this);
    PaintVettoriale11.ImpostaSuperficie(Vista);

    auto* stato = new QStatusBar(this);
    stato->setObjectName(QStringLiteral("StatusBar1"));
    stato->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        StatusBar1[i] = new QLabel(this);
        StatusBar1[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        StatusBar1[i]->setMinimumWidth(160);
        stato->addWidget(StatusBar1[i], i == 2 ? 1 : 0);
    }

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->setMenuBar(MainMenu);
    l->addWidget(Panel1);
    l->addWidget(Vista, 1);
    l->addWidget(stato);

    ConnectCommand(ImportaDXF1, &QAction::triggered, this, [this] { ImportaDXF1Click(); });
    ConnectCommand(btnImport, &QToolButton::clicked, this, [this] { ImportaDXF1Click(); });
    ConnectCommand(Esci1, &QAction::triggered, this, [this] { reject(); });
    ConnectCommand(btnEsci, &QToolButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnConferma, &QToolButton::clicked, this, [this] { btnConfermaClick(); });
    ConnectCommand(ZoomPiu1, &QAction::triggered, this, [this] { ZoomIn(); });
    ConnectCommand(btnZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    ConnectCommand(ZoomMeno1, &QAction::triggered, this, [this] { ZoomOut(); });
    ConnectCommand(btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    ConnectCommand(ZoomCompleto1, &QAction::triggered, this, [this] { ZoomAllClick(); });
    ConnectCommand(ZoomAll, &QToolButton::clicked, this, [this] { ZoomAllClick(); });
    ConnectCommand(SelectBtn, &QToolButton::clicked, this, [this] { SelectBtnClick(kSeleziona); });
    ConnectCommand(BtnPan, &QToolButton::clicked, this, [this] { SelectBtnClick(kPan); });
    ConnectCommand(btnFinestra, &QToolButton::clicked, this, [this] { SelectBtnClick(kFinestra); });
    ConnectCommand(btnHelp, &QToolButton::clicked, this, [] { platform::Messaggi(kAiuto); });

    PaintVettoriale11.Modello().NomeFileTemp = dirTemp_ + "layer.tmp";
}

TFormMyCAD::~TFormMyCAD() {
    ChiudiProgressoDXF();
    PaintVettoriale11.ImpostaSuperficie(nullptr);
}

void TFormMyCAD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!PrimaAttivazione) return;
    PrimaAttivazione = false;
    // Once the window is on the screen.
    QTimer::singleShot(0, this, [this] { platform::RunCommand([this] { ImportaDXF1Click(); }); });
}

void TFormMyCAD::ImportaDXF1Click() {
    QFileDialog dialogo(this, QStringLiteral("Importa DXF"), QString::fromStdString(dirDxf_),
                        QStringLiteral("File DXF (*.dxf)"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    if (platform::qt::RunDialog(dialogo) != QDialog::Accepted) return;
    const QStringList scelti = dialogo.selectedFiles();
    if (scelti.isEmpty()) return;
    ImportaFile(scelti.front().toStdString());
}

bool TFormMyCAD::ImportaFile(const std::string& nomeFile) {
    repaint();
    EsitoLetturaDXF esito;
    {
        ApriProgressoDXF(DimensioneFileDXF(nomeFile), this);
        struct Chiudi {
            ~Chiudi() { ChiudiProgressoDXF(); }
        } chiudi;
        esito = PaintVettoriale11.ImportaDXF(nomeFile, ProgressoFinestraDXF());
    }
    if (esito.Riuscita) {
        NomeDXF = std::filesystem::path(nomeFile).filename().string();
        TC_VETTORIALE& v = PaintVettoriale11.Modello();
        v.LivelloCorrente = 0;
        MolecolaCorrente = v.Molecole(0).empty() ? nullptr : &v.Molecole(0).front();
        v.SalvaTabellaLivelli();
        // A new drawing: whatever was calibrated belongs to the one before.
        Tarato = false;
        UnitaPerMetroX = UnitaPerMetroY = 1.0;
    }
    ZoomAllClick();
    if (!esito.Riuscita) {
        platform::Messaggi(esito.Messaggio, platform::MessageKind::Warning);
        return false;
    }
    platform::Messaggi(kAiuto);
    return true;
}

void TFormMyCAD::btnConfermaClick() {
    if (!Tarato || !(UnitaPerMetroX > 0) || !(UnitaPerMetroY > 0)) {
        platform::Messaggi(kNonTarato);
        return;
    }
    TC_VETTORIALE& v = PaintVettoriale11.Modello();
    v.CalcolaEstensioni(0, 0);
    v.ScalaSalvataggioX = kUnitaPerMetroTavola / UnitaPerMetroX;
    v.ScalaSalvataggioY = kUnitaPerMetroTavola / UnitaPerMetroY;
    v.NormalizzazioneSalvataggio = 1;
    struct Ripristina {
        TC_VETTORIALE& v;
        ~Ripristina() {
            v.ScalaSalvataggioX = v.ScalaSalvataggioY = 1.0;
            v.NormalizzazioneSalvataggio = 0;
        }
    } ripristina{v};
    v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    Tag = 1;
    accept();
}

void TFormMyCAD::ZoomIn() {
    PaintVettoriale11.FRiadatta = false;
    PaintVettoriale11.SetZoom(PaintVettoriale11.Zoom() * 2);
    UltimoX = UltimoY = -1;
}

void TFormMyCAD::ZoomOut() {
    PaintVettoriale11.FRiadatta = false;
    PaintVettoriale11.SetZoom(PaintVettoriale11.Zoom() / 2);
    UltimoX = UltimoY = -1;
}

void TFormMyCAD::ZoomAllClick() {
    PaintVettoriale11.SetScostaX(0);
    PaintVettoriale11.SetScostaY(0);
    PaintVettoriale11.FRiadatta = true;
    PaintVettoriale11.SetZoom(1);
    PaintVettoriale11.Disegna(TPaintVettoriale::kTuttiLivelli);
    UltimoX = UltimoY = -1;
}

void TFormMyCAD::SelectBtnClick(std::uint8_t strumento) {
    Strumento = strumento;
    SelectBtn->setChecked(strumento == kSeleziona);
    BtnPan->setChecked(strumento == kPan);
    btnFinestra->setChecked(strumento == kFinestra);
    if (strumento == kPan) PaintVettoriale11.ImpostaCursore(CursoreVettoriale::ManoPan);
    if (strumento == kFinestra) PaintVettoriale11.ImpostaCursore(CursoreVettoriale::ZoomRettangolo);
}

bool TFormMyCAD::InPan(Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori) const {
    return ((modificatori & Qt::ControlModifier) && (tasti & Qt::LeftButton)) ||
           (tasti & Qt::MiddleButton) || Strumento == kPan;
}

void TFormMyCAD::MouseDown(int x, int y, Qt::MouseButton tasto, Qt::MouseButtons tasti,
                           Qt::KeyboardModifiers modificatori) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (InPan(tasti, modificatori)) {
        p.FPanInCorso = true;
        if (!p.FPanMosso) UltimoX = x, UltimoY = y;
        return;
    }
    if (((modificatori & Qt::ShiftModifier) && (modificatori & Qt::AltModifier) &&
         tasto == Qt::LeftButton) ||
        Strumento == kFinestra) {
        finestraInCorso_ = true;
        p.InizioFinestra(x, y);
        return;
    }
    TC_VETTORIALE& v = p.Modello();
    if (v.MolecolaSelezionata && v.EntitaSelezionata &&
        p.FUltimoPick == TPaintVettoriale1::kEntita &&
        p.FModoPick == TPaintVettoriale1::kModoPickEntita) {
        double u = 0;
        if (EseguiProprietaEntita(v.EntitaSelezionata, u, this)) {
            Tarato = true;
            UnitaPerMetroX = UnitaPerMetroY = u;
            btnConfermaClick();
        }
    }
}

void TFormMyCAD::MouseMove(int x, int y, Qt::MouseButtons tasti,
                           Qt::KeyboardModifiers modificatori) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (InPan(tasti, modificatori)) {
        if (p.FPanInCorso) {
            p.SpostaVista(x - UltimoX, y - UltimoY);
            UltimoX = x, UltimoY = y;
            p.FPanMosso = true;
        }
        return;
    }
    if (!finestraInCorso_ && Strumento != kFinestra) {
        p.FUltimoPick = p.CercaElemento(x, y, 0);
        double mx = 0, my = 0;
        if (p.SchermoAModello(x, y, mx, my)) {
            const auto testo = [](double valore) {
                return QString::fromStdString(FormattaNumero("###########.#", valore)).trimmed();
            };
            StatusBar1[0]->setText(testo(mx) + QStringLiteral(" , ") + testo(my));
        } else {
            StatusBar1[0]->clear();
        }
    } else if (finestraInCorso_) {
        p.AggiornaFinestra(x, y);
    }
}

void TFormMyCAD::MouseUp(int x, int y) {
    TPaintVettoriale1& p = PaintVettoriale11;
    if (finestraInCorso_) {
        finestraInCorso_ = false;
        p.FRiadatta = true;
        p.FineZoomFinestra(x, y);
    } else if (p.FPanMosso) {
        UltimoX = UltimoY = -1;
    }
    p.FPanInCorso = false;
    p.FPanMosso = false;
    p.FTrascinaVertice = false;
}

bool TFormMyCAD::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == Vista) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            platform::RunCommand(
                [&] { MouseDown(q.x(), q.y(), e->button(), e->buttons(), e->modifiers()); });
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            platform::RunCommand([&] { MouseMove(q.x(), q.y(), e->buttons(), e->modifiers()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(evento);
            const QPoint q = e->position().toPoint();
            platform::RunCommand([&] { MouseUp(q.x(), q.y()); });
            return true;
        }
        case QEvent::Resize:
            UltimoX = UltimoY = -1;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

EsitoImportazioneTavola ImportaDisegnoDXFTavola(const std::string& fileCopione, int tavola,
                                                std::size_t lunghezzaMassima, QWidget* parent) {
    const std::string dirTemp = DriveTvl ? DriveTvl->DIR_TEMP : std::string();
    const std::string dirDxf = DriveTvl ? DriveTvl->DIR_DXF : std::string();
    TFormMyCAD form(dirTemp, dirDxf, parent);
    form.Tag = 0;
    form.FileCopione = fileCopione;
    form.StatusBar1[1]->clear();
    TPaintVettoriale1& p = form.PaintVettoriale11;
    TC_VETTORIALE& v = p.Modello();
    v.RicaricaDisegnoTemp(0);
    p.SetMioMetaCaricato(true);
    p.FDisegnoAttivo = true;
    p.FRiadatta = true;
    form.setWindowTitle(QStringLiteral("Importazione disegno DXF per la TAVOLA ") +
                        QString::fromStdString(FormattaNumero("@#", tavola)));
    form.MolecolaCorrente =
        v.Molecole(v.LivelloCorrente).empty() ? nullptr : &v.Molecole(v.LivelloCorrente).front();
    v.SalvaTabellaLivelli();
    v.LivelloCorrente = 0;
    form.StatusBar1[2]->setText(
        QString::fromStdString(std::filesystem::path(v.NomeArchivio).replace_extension().string()));

    EsitoImportazioneTavola esito;
    platform::qt::RunDialog(form);
    if (form.Tag == 1) {
        esito.Confermato = true;
        esito.NomeDXF = form.NomeDXF.substr(0, lunghezzaMassima);
        esito.Scala = TFormMyCAD::kUnitaPerMetroTavola / form.UnitaPerMetroX;
        esito.MinX = v.Estensioni.MinX;
        esito.MaxY = v.Estensioni.MaxY;
    }
    p.Vuoto1();
    return esito;
}
