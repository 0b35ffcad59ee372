#pragma once
// Documents opened with the desktop's viewer (the maker's PDF data sheets).
//
// Windows ask through OpenDocument; the installed document service starts the viewer without
// waiting for it. A file that does not exist is said plainly and never reaches the service.
// Tests install RecordingDocuments to see which documents were asked for.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DocumentService {
public:
    virtual ~DocumentService() = default;
    // Starts the viewer on an existing file; false when no viewer could be started.
    virtual bool Open(const std::string& path) = 0;
};

// Installs a service (nullptr restores the fallback) and returns the one it replaces.
DocumentService* InstallDocumentService(DocumentService* service);

// Opens the document. A missing file, no service installed, or a viewer that does not start
// is told through Messaggi.
void OpenDocument(std::string_view path);

// The Italian texts of those cases.
std::string MissingDocumentText(std::string_view path);
std::string NoViewerText(std::string_view path);

// A document service for tests: records the paths asked for. Installs itself while it lives.
class RecordingDocuments : public DocumentService {
public:
    RecordingDocuments();
    ~RecordingDocuments() override;
    RecordingDocuments(const RecordingDocuments&) = delete;
    RecordingDocuments& operator=(const RecordingDocuments&) = delete;

    bool Open(const std::string& path) override {
        paths_.push_back(path);
        return true;
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
    DocumentService* previous_;
};

} // namespace platform
