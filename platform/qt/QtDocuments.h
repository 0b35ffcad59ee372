#pragma once
// The document service on the desktop: the system's viewer for the file's type, started
// without waiting.

#include "platform/Documents.h"

namespace platform::qt {

class QtDocuments : public DocumentService {
public:
    bool Open(const std::string& path) override;
};

} // namespace platform::qt
