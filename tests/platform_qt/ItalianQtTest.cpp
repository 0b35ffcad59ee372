// Qt's own texts in Italian: the services the program starts with turn the standard dialogs
// Italian, and the program still starts where the translation file is missing.

#include "platform/Help.h"
#include "platform/qt/ItalianFileDialog.h"
#include "platform/qt/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

using platform::qt::QtServices;

namespace {

QString Testo(const QDialogButtonBox& box, QDialogButtonBox::StandardButton which) {
    return box.button(which) ? box.button(which)->text() : QString();
}

} // namespace

TEST(ItalianQt, TheProgramsServicesMakeQtsStandardDialogsItalian) {
    {
        QtServices services;
        ASSERT_TRUE(services.ItalianQt())
            << "qtbase_it.qm not found in " << services.QtTranslationsDirectory().toStdString()
            << " (package qt6-translations-l10n)";

        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open);
        EXPECT_EQ(Testo(box, QDialogButtonBox::Cancel), "Annulla");
        EXPECT_EQ(Testo(box, QDialogButtonBox::Save), "Salva");
        EXPECT_EQ(Testo(box, QDialogButtonBox::Open), "Apri");

        // Qt's own file dialog, as the save-as and open commands show it here.
        QFileDialog file(nullptr, QStringLiteral("Salva con nome"));
        file.setOption(QFileDialog::DontUseNativeDialog);
        file.setAcceptMode(QFileDialog::AcceptSave);
        auto* cercaIn = file.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        auto* nome = file.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(cercaIn, nullptr);
        ASSERT_NE(nome, nullptr);
        // The labels carry their accelerator's "&".
        EXPECT_TRUE(cercaIn->text().remove('&').startsWith("Cerca in"))
            << cercaIn->text().toStdString();
        EXPECT_TRUE(nome->text().remove('&').startsWith("Nome del file"))
            << nome->text().toStdString();
        auto* bottoni = file.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(bottoni, nullptr);
        EXPECT_EQ(Testo(*bottoni, QDialogButtonBox::Cancel), "Annulla");

        QInputDialog input;
        input.setOption(QInputDialog::NoButtons, false);
        auto* barra = input.findChild<QDialogButtonBox*>();
        if (!barra) {
            input.show(); // the input dialog builds its buttons when it is first shown
            barra = input.findChild<QDialogButtonBox*>();
        }
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(Testo(*barra, QDialogButtonBox::Cancel), "Annulla");
        input.hide();
    }
    // The services gone, Qt speaks its own English again: the translator was theirs.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(Testo(box, QDialogButtonBox::Cancel), "Cancel");
}

TEST(ItalianQt, AMissingTranslationFileLeavesTheServicesWorking) {
    QTemporaryDir vuota;
    ASSERT_TRUE(vuota.isValid());
    QtServices services(vuota.path());
    EXPECT_FALSE(services.ItalianQt());
    // The rest of the services are there as always; the dialogs keep Qt's English.
    EXPECT_EQ(platform::InstallHelpService(&services.Help()), &services.Help());
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(Testo(box, QDialogButtonBox::Cancel), "Cancel");
}

// The file list of the program's file dialogs: the kind and the date of each file in Italian,
// not in the system's locale ("unknown", "18 Dec 2026"); folders keep their own kind.
TEST(ItalianQt, TheFileDialogsListDatesAndKindsInItalian) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QFile lavoro(cartella.filePath(QStringLiteral("Rossi.TVL")));
    ASSERT_TRUE(lavoro.open(QIODevice::WriteOnly));
    lavoro.write("x");
    lavoro.flush();
    const QDateTime quando(QDate(2026, 12, 18), QTime(2, 24));
    ASSERT_TRUE(lavoro.setFileTime(quando, QFileDevice::FileModificationTime));
    lavoro.close();
    QFile senza(cartella.filePath(QStringLiteral("NOTE")));
    ASSERT_TRUE(senza.open(QIODevice::WriteOnly));
    senza.close();

    QFileDialog dlg(nullptr, QStringLiteral("Apri file"), cartella.path());
    platform::qt::ItalianFileDialog(dlg);
    dlg.show();
    auto* vista = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(vista, nullptr);
    // The list fills in the background: both files, once listed.
    QString tipoLavoro, dataLavoro, tipoSenza;
    const auto leggi = [&] {
        const QAbstractItemModel* m = vista->model();
        const QModelIndex radice = vista->rootIndex();
        for (int r = 0; m && r < m->rowCount(radice); ++r) {
            const QString nome = m->index(r, 0, radice).data().toString();
            if (nome == "Rossi.TVL") {
                tipoLavoro = m->index(r, 2, radice).data().toString();
                dataLavoro = m->index(r, 3, radice).data().toString();
            } else if (nome == "NOTE") {
                tipoSenza = m->index(r, 2, radice).data().toString();
            }
        }
        return !tipoLavoro.isEmpty() && !tipoSenza.isEmpty();
    };
    ASSERT_TRUE(QTest::qWaitFor(leggi, 10000)) << "the directory was never listed";
    EXPECT_EQ(tipoLavoro, "File TVL");
    EXPECT_EQ(dataLavoro, "18/12/2026 02:24");
    EXPECT_EQ(tipoSenza, "File");
    // The dialog and its columns are wide enough for their texts; the places list for its
    // "Computer".
    EXPECT_GE(dlg.width(), 820);
    const QFontMetrics fm(vista->font());
    EXPECT_GT(vista->header()->sectionSize(3), fm.horizontalAdvance(dataLavoro));
    EXPECT_GT(vista->header()->sectionSize(2), fm.horizontalAdvance(tipoLavoro));
    auto* luoghi = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_NE(luoghi, nullptr);
    ASSERT_EQ(luoghi->sizes().size(), 2);
    EXPECT_GT(luoghi->sizes()[0], fm.horizontalAdvance(QStringLiteral("Computer")));
    dlg.hide();
}

// The size column of the same file list: Italian units and separators, not the system
// locale's "279 bytes" and "7.34 KiB"; folders keep an empty size.
TEST(ItalianQt, TheFileDialogsListSizesInItalian) {
    struct Caso {
        const char* nome;
        qint64 byte;
        const char* mostrato;
    };
    const Caso casi[] = {
        {"vuoto.dxf", 0, "0 byte"},      {"uno.dxf", 1, "1 byte"},
        {"pianta.dxf", 279, "279 byte"}, {"quasi.dxf", 1023, "1.023 byte"},
        {"piano.dxf", 7517, "7,34 KiB"}, {"edificio.dxf", 30532160, "29,12 MiB"},
    };
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    for (const Caso& c : casi) {
        QFile f(cartella.filePath(QString::fromLatin1(c.nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(c.byte));
    }
    ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("TAVOLE")));

    QFileDialog dlg(nullptr, QStringLiteral("Importa DXF"), cartella.path());
    platform::qt::ItalianFileDialog(dlg);
    dlg.show();
    auto* vista = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(vista, nullptr);
    std::map<QString, QString> dimensioni;
    const auto leggi = [&] {
        dimensioni.clear();
        const QAbstractItemModel* m = vista->model();
        const QModelIndex radice = vista->rootIndex();
        for (int r = 0; m && r < m->rowCount(radice); ++r)
            dimensioni[m->index(r, 0, radice).data().toString()] =
                m->index(r, 1, radice).data().toString();
        return dimensioni.size() == std::size(casi) + 1;
    };
    ASSERT_TRUE(QTest::qWaitFor(leggi, 10000)) << "the directory was never listed";
    for (const Caso& c : casi)
        EXPECT_EQ(dimensioni[QString::fromLatin1(c.nome)].toStdString(), c.mostrato) << c.nome;
    EXPECT_EQ(dimensioni[QStringLiteral("TAVOLE")].toStdString(), "");
    // The size column holds the widest of them whole.
    const QFontMetrics fm(vista->font());
    EXPECT_GT(vista->header()->sectionSize(1), fm.horizontalAdvance(QStringLiteral("29,12 MiB")));
    dlg.hide();
}

// A file dialog that Qt opens by itself, as the print dialog does to choose its output file
// (QFileDialog::getSaveFileName): the services set it up as it shows, sizes in Italian.
TEST(ItalianQt, AFileDialogThatQtOpensItselfListsSizesInItalian) {
    QtServices services;
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QFile f(cartella.filePath(QStringLiteral("stampa.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(7517));
    f.close();

    QString dimensione;
    bool impostato = false;
    QTimer guarda;
    QElapsedTimer tempo;
    tempo.start();
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        impostato = dynamic_cast<platform::qt::ItalianFileColumns*>(dlg->proxyModel()) != nullptr;
        const auto* vista = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* m = vista ? vista->model() : nullptr;
        for (int r = 0; m && r < m->rowCount(vista->rootIndex()); ++r)
            if (m->index(r, 0, vista->rootIndex()).data().toString() == "stampa.pdf")
                dimensione = m->index(r, 1, vista->rootIndex()).data().toString();
        if (!dimensione.isEmpty() || tempo.elapsed() > 10000) dlg->reject();
    });
    guarda.start(20);
    QFileDialog::getSaveFileName(nullptr, QStringLiteral("Stampa su file"),
                                 cartella.filePath(QStringLiteral("stampa.pdf")), QString(),
                                 nullptr, QFileDialog::DontConfirmOverwrite);
    guarda.stop();
    EXPECT_TRUE(impostato);
    EXPECT_EQ(dimensione.toStdString(), "7,34 KiB");
}
