#pragma once
// The print preview "Anteprima di stampa": the pages of the page file, paged and zoomed, and
// printed whole or one page on the application's printer. A child window of the frame, which
// learns through Esci that the user left it and shows File1 and Visualizza1 in its menu bar.

#include "platform/ReportDocument.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

class TFormAnteprima : public QWidget {
    Q_OBJECT
public:
    // On the page file at the given path; nothing is read yet.
    explicit TFormAnteprima(std::string filePagine, QWidget* parent = nullptr);
    ~TFormAnteprima() override;

    // Reads the page file, zooms to the page width and fills the page list. An unreadable
    // file raises platform::IoError and leaves the preview not started.
    void AvviaAnteprima();
    bool Avviata() const { return avviata_; }

    int NumeroPagine() const { return static_cast<int>(documento_.pages.size()); }
    // 1-based; the page shown.
    int PaginaCorrente() const { return pagina_; }
    void MostraPagina(int n);
    double Zoom() const { return zoom_; }
    void ImpostaZoom(double zoom);
    // The zoom at which the page fills the width, or the whole page fits.
    double ZoomLarghezza() const;
    double ZoomPagina() const;
    // Pages da..a on the printer; false when it refused them.
    bool StampaPagine(int da, int a);
    // Leaves the preview: Esci runs, then the window releases itself.
    void EsciClick();
    // Fit to the width again, as after a resize of the frame.
    void Adatta();
    // Repaints since the window was made; tests read it.
    int Ridisegni() const { return ridisegni_; }

    // Told when the user leaves.
    std::function<void()> Esci;

    QMenu* File1;
    QMenu* Visualizza1;
    QToolButton* SpeedButton1;
    QToolButton* btnStampa;
    QToolButton* SBZoomPageWidth;
    QToolButton* SBZoomPage;
    QToolButton* btnZommIn;
    QToolButton* btnZommOut;
    QToolButton* BtnHomeSchema;
    QToolButton* BtnPrecAmb;
    QToolButton* BtnSuccAmb;
    QToolButton* BtnFineSchema;
    QComboBox* cmbPagine;
    QLabel* lblDi;
    QScrollArea* ScrollBox;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    class Foglio;
    void Ridisegna();
    // The room the scroll box gives the page, scroll bars not counted.
    QSize Spazio() const;

    std::string filePagine_;
    platform::ReportDocument documento_;
    Foglio* foglio_;
    bool avviata_ = false;
    int pagina_ = 1;
    double zoom_ = 1.0;
    int ridisegni_ = 0;
};
