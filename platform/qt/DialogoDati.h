#pragma once
// The base of the data-entry dialogs, with their three ways of taking the Enter key.
//
// Enter as Tab: Enter (without Alt or Ctrl) on a control that is not a push button moves the
// focus to the next control, or the previous one with Shift, and goes no further. Plain: the
// dialog keys only (Enter presses the default button). Neither: the dialog keys first, and an
// Enter they did not use (no default button to press) moves the focus as above. The two
// setters exclude each other; a dialog starts with Enter as Tab. Multi-line text fields always
// take Enter as a line break.

#include <QDialog>

namespace platform::qt {

class DialogoDati : public QDialog {
    Q_OBJECT
public:
    explicit DialogoDati(QWidget* parent = nullptr);
    ~DialogoDati() override;

    virtual void ImpostaInvioComeTab(bool attivo);
    virtual void ImpostaInvioNormale(bool attivo);
    bool InvioComeTab() const { return invioComeTab_; }
    bool InvioNormale() const { return invioNormale_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool invioComeTab_ = true;
    bool invioNormale_ = false;
};

} // namespace platform::qt
