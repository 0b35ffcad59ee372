#pragma once
// The CAD window's script editor: a plain text editor with an optional line-number margin,
// loading and saving script files (Windows-1252) and selecting a whole line.

#include <QPlainTextEdit>

#include <string>

class EditorCopione : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditorCopione(QWidget* parent = nullptr);

    // Shows or hides the line-number margin.
    void ImpostaNumeriRiga(bool attivi);
    bool NumeriRiga() const { return numeriRiga_; }
    // Reads the file (Windows-1252) into the editor; a missing file empties it. The undo history
    // and the modified flag start again.
    void Carica(const std::string& nomeFile);
    // Writes the text as Windows-1252 with CR LF line ends; raises platform::IoError.
    void Salva(const std::string& nomeFile) const;
    // Selects the 1-based line (its first 200 columns) and scrolls it into view.
    void SelezionaRiga(int riga);

    int LarghezzaMargine() const;
    void DisegnaMargine(QPaintEvent* evento);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AggiornaMargine();
    QWidget* margine_;
    bool numeriRiga_ = true;
};
