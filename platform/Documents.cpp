/*
 * Resolves a document's path, checks that the file exists and hands it to the installed service,
 * telling the user through Messaggi when either step fails. The service is a plain global pointer
 * that is not owned here.
 */
#include "Documents.h"

#include "Files.h"
#include "Messaggi.h"

namespace platform {

namespace {

DocumentService* installed = nullptr;

} // namespace

DocumentService* InstallDocumentService(DocumentService* service) {
    DocumentService* previous = installed;
    installed = service;
    return previous;
}

void OpenDocument(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) {
        Messaggi(MissingDocumentText(resolved), MessageKind::Information);
        return;
    }
    // The null test comes first, so a missing service and a failed Open share one message.
    if (!installed || !installed->Open(resolved))
        Messaggi(NoViewerText(resolved), MessageKind::Warning);
}

std::string MissingDocumentText(std::string_view path) {
    return "Il documento \"" + std::string(path) + "\" non è disponibile.";
}

std::string NoViewerText(std::string_view path) {
    return "Non è stato possibile aprire il documento \"" + std::string(path) +
           "\": nessun programma di visualizzazione disponibile.";
}

// Remembers the replaced service for the destructor to put back, so nested recorders must end in
// reverse order.
RecordingDocuments::RecordingDocuments() : previous_(InstallDocumentService(this)) {}

RecordingDocuments::~RecordingDocuments() {
    InstallDocumentService(previous_);
}

} // namespace platform
