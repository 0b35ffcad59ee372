#pragma once
// Help by context number.
//
// Windows ask for a help topic by its context number; the installed help service shows the
// page help/<context>.html of the utilities directory, or says plainly that the topic is
// missing. Tests install RecordingHelp to see which topics were asked for.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void ShowTopic(int context) = 0;
};

// Installs a service (nullptr restores the fallback) and returns the one it replaces.
HelpService* InstallHelpService(HelpService* service);

// Opens a topic through the installed service. With none installed, says through Messaggi
// that help is not available.
void ShowHelp(int context);

// The page of a topic: utilities directory + "help/" + context + ".html".
std::string HelpPagePath(std::string_view utilitiesDirectory, int context);

// The Italian text shown when a topic has no page.
std::string MissingHelpText(int context);

// A help service for tests: records the topics asked for. Installs itself while it lives.
class RecordingHelp : public HelpService {
public:
    RecordingHelp();
    ~RecordingHelp() override;
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    void ShowTopic(int context) override { topics_.push_back(context); }
    const std::vector<int>& Topics() const { return topics_; }

private:
    std::vector<int> topics_;
    HelpService* previous_;
};

} // namespace platform
