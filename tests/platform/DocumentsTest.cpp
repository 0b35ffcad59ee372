// Documents opened with the desktop's viewer: only existing files reach the service.

#include "platform/Documents.h"

#include "TempDir.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

void Fail(const std::string& what) {
    ADD_FAILURE() << what;
}

// A viewer that cannot be started.
class NessunVisore : public DocumentService {
public:
    bool Open(const std::string& path) override {
        asked.push_back(path);
        return false;
    }
    std::vector<std::string> asked;
};

} // namespace

TEST(Documents, OnlyAnExistingFileReachesTheViewer) {
    TempDir dir;
    WriteFileAtomic(dir / "nomogrammi.pdf", std::string("%PDF-1.4"));
    ScriptedMessages messaggi(Fail);
    RecordingDocuments documenti;

    messaggi.Expect(MissingDocumentText(dir / "schede tecniche.pdf"));
    OpenDocument(dir / "schede tecniche.pdf");
    EXPECT_TRUE(documenti.Paths().empty());

    OpenDocument(dir / "nomogrammi.pdf");
    EXPECT_EQ(documenti.Paths(), std::vector<std::string>{dir / "nomogrammi.pdf"});
    // A name in another letter case finds the file, as a job copied from another system does.
    OpenDocument(dir / "NOMOGRAMMI.PDF");
    EXPECT_EQ(documenti.Paths().size(), 2u);
    EXPECT_EQ(documenti.Paths().back(), dir / "nomogrammi.pdf");
}

TEST(Documents, AViewerThatDoesNotStartIsSaid) {
    TempDir dir;
    WriteFileAtomic(dir / "a.pdf", std::string("%PDF-1.4"));
    ScriptedMessages messaggi(Fail);
    NessunVisore visore;
    DocumentService* prima = InstallDocumentService(&visore);
    messaggi.Expect(NoViewerText(dir / "a.pdf"));
    OpenDocument(dir / "a.pdf");
    EXPECT_EQ(visore.asked.size(), 1u);
    // With no service at all the user is told as well.
    InstallDocumentService(nullptr);
    messaggi.Expect(NoViewerText(dir / "a.pdf"));
    OpenDocument(dir / "a.pdf");
    InstallDocumentService(prima);
}
