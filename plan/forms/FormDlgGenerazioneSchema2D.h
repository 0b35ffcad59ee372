#pragma once
// "Generazione schema in pianta": chooses the manifold symbol style of the first plan
// drawings by clicking one of two pictures, spider or rake manifolds with separate elements.

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

class TFormDlgGenerazioneSchema2D : public QDialog {
    Q_OBJECT
public:
    TFormDlgGenerazioneSchema2D(bool collegati, bool ragno, QWidget* parent = nullptr);

    // Selects a picture as a click does: spider (upper) or rake (lower), linked false.
    void Seleziona(bool ragno);

    bool Collegati;
    bool Ragno;

    QFrame* FrameRagno;
    QFrame* FrameRastrello;
    QLabel* ImgRagno;
    QLabel* ImgRastrello;
    QTextEdit* Tutor;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Colora();
};

// The text of an RTF file of the subset the program writes (groups, \par, \tab, \'hh
// escapes, control words skipped); empty when the file cannot be read.
std::string TestoRtf(const std::string& percorso);

// Runs the dialog; true on OK with the chosen flags, false with them unchanged.
bool EseguiGenerazioneSchema2D(bool& collegati, bool& ragno, QWidget* parent = nullptr);
