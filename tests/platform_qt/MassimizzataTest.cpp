// A window kept maximized through the mapping that follows a change of its flags, while the
// user's own restore afterwards stays as the user left it.

#include "platform/qt/Massimizzata.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using platform::qt::MassimizzaAllaRiesposizione;

namespace {

// A frameless window on screen, as the frame is during the splash.
std::unique_ptr<QWidget> FinestraSenzaBordi() {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->setGeometry(40, 40, 400, 300);
    w->show();
    QApplication::processEvents();
    return w;
}

} // namespace

TEST(Massimizzata, AMappingThatLostTheMaximizedStateIsMaximizedAgainOnce) {
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    const int altezza = QGuiApplication::primaryScreen()->availableGeometry().height();
    struct Caso {
        const char* nome;
        bool dopoMassimizzata; // how the window comes back after the flags change
    };
    for (const Caso c : {Caso{"the window manager dropped the state", false},
                         Caso{"the state held", true}}) {
        SCOPED_TRACE(c.nome);
        auto w = FinestraSenzaBordi();
        MassimizzaAllaRiesposizione(*w);
        w->setWindowFlags(Qt::Window);
        if (c.dopoMassimizzata) {
            w->showMaximized();
        } else {
            w->setGeometry(40, 40, 400, 300);
            w->show();
        }
        QApplication::processEvents();
        EXPECT_TRUE(w->isMaximized());
        EXPECT_GE(w->frameGeometry().height(), altezza - 8);

        // The guard is spent: a restore by the user and a new mapping stay restored.
        w->showNormal();
        w->setGeometry(40, 40, 400, 300);
        w->hide();
        w->show();
        QApplication::processEvents();
        EXPECT_FALSE(w->isMaximized());
        EXPECT_EQ(w->geometry().size(), QSize(400, 300));
    }
}

TEST(Massimizzata, AMinimizedWindowIsLeftMinimized) {
    auto w = FinestraSenzaBordi();
    MassimizzaAllaRiesposizione(*w);
    w->setWindowFlags(Qt::Window);
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(w->isMinimized());
    EXPECT_FALSE(w->isMaximized());
}
