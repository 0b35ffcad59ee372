// Qt's own texts in Italian: the services the program starts with turn the standard dialogs
// Italian, and the program still starts where the translation file is missing.

#include "platform/Help.h"
#include "platform/qt/QtServices.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
