#pragma once
// The splash window: shown over the frame while the program starts, then as the about box
// ("&Informazioni") and as the farewell window at shut-down. Its Timer1 closes it (the frame
// sets the interval); Timer2 cycles the three credits texts every second.

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace platform {
class Timer;
}

class TFormFlashEs : public QDialog {
    Q_OBJECT
public:
    explicit TFormFlashEs(QWidget* parent = nullptr);
    ~TFormFlashEs() override;

    // Credits text n (1..3).
    static QString TestoCrediti(int n);

    // Number of the credits text that Timer2 shows next.
    std::uint8_t IndiceCrediti = 2;

    QLabel* lbLinea;    // the product line
    QLabel* lbProdotto; // "TALVO 5"
    QLabel* lbAutori;   // the credits
    QLabel* LbVer;      // the version
    QPushButton* btnOk; // closes the window when it is shown modally

    platform::Timer& Timer1() { return *timer1_; }
    platform::Timer& Timer2() { return *timer2_; }

    // From a stay-on-top window to an ordinary one, keeping it shown when it was.
    void RendiNormale();
    // Centres the window on its screen.
    void Centra();

    // A click on the panel, the picture, the two styled labels or the credits.
    void EsLabel1Click();

    // Closing stops both timers, however the window closes.
    void done(int risultato) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void Timer2Timer();
    void FermaTimer();

    std::unique_ptr<platform::Timer> timer1_;
    std::unique_ptr<platform::Timer> timer2_;
};
