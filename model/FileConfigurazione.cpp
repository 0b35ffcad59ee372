/*
 * Loads a configuration file of one exact size and, at start-up, saves one while turning a disk
 * failure into a message. The reading half writes no values: it returns the bytes, or a flag and a
 * text for the caller to act on. Since that text already speaks of the file as recreated, it fits
 * only after the save has succeeded, which is why the writing half takes it as a parameter.
 */
#include "model/FileConfigurazione.h"

#include "model/Avvisi.h"
#include "platform/Files.h"

LetturaConfigurazione LeggiFileConfigurazione(const std::string& percorso, std::size_t dimensione) {
    LetturaConfigurazione esito;
    const std::string nome = "\"" + platform::NativePath(percorso) + "\"";
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::ReadFileIfExists(percorso);
    } catch (const platform::IoError& e) {
        // A file that exists but cannot be read is never overwritten.
        esito.Avviso = "Il file " + nome + " non può essere letto (" + e.reason() +
                       "): il programma usa i valori predefiniti e il file resta com'è.";
        return esito;
    }
    // Only an absent value means missing; a file read as zero bytes goes on to the size check.
    if (!bytes) {
        esito.Riscrivi = true;
        esito.Avviso = "Il file " + nome + " non esiste: è stato creato con i valori predefiniti.";
        return esito;
    }
    if (bytes->size() == dimensione) {
        esito.Dati = std::move(bytes);
        return esito;
    }
    const std::string difetto = "non è valido (" + std::to_string(bytes->size()) +
                                " byte invece di " + std::to_string(dimensione) + ")";
    const std::string copia = percorso + ".bak";
    try {
        // The rename comes before Riscrivi is set: if it fails, the flag stays false and the only
        // copy of the user's data is not overwritten.
        platform::RenameFile(percorso, copia);
    } catch (const platform::IoError& e) {
        esito.Avviso = "Il file " + nome + " " + difetto +
                       " e non è stato possibile conservarne una copia (" + e.reason() +
                       "): il programma usa i valori predefiniti e il file resta com'è.";
        return esito;
    }
    esito.Riscrivi = true;
    esito.Avviso = "Il file " + nome + " " + difetto +
                   ": è stato ricreato con i valori predefiniti. Il file precedente è stato "
                   "conservato come \"" +
                   platform::NativePath(copia) + "\".";
    return esito;
}

bool ScriviConfigurazioneAllAvvio(const std::string& percorso, const std::function<void()>& salva,
                                  const std::string& avvisoRiuscita) {
    try {
        // Only IoError is handled here; any other exception from salva reaches the caller.
        salva();
    } catch (const platform::IoError& e) {
        Avvisa("Il file \"" + platform::NativePath(percorso) + "\" non può essere scritto (" +
               e.reason() + "): il programma usa i valori predefiniti senza salvarli.");
        return false;
    }
    if (!avvisoRiuscita.empty()) Avvisa(avvisoRiuscita);
    return true;
}
