#pragma once
// Help by context number.
//
// Windows ask for a help topic by its context number, and may name a section of its page; the
// installed help service shows the page help/<context>.html of the utilities directory at
// that section, or says plainly that the topic is missing. Tests install RecordingHelp to see
// which topics were asked for.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HelpService {
public:
    virtual ~HelpService() = default;
    // section: an anchor of the page, or empty for its top.
    virtual void ShowTopic(int context, std::string_view section) = 0;
    void ShowTopic(int context) { ShowTopic(context, {}); }
};

// Installs a service (nullptr restores the fallback) and returns the one it replaces.
HelpService* InstallHelpService(HelpService* service);

// Opens a topic through the installed service, at a section of its page when one is named.
// With none installed, says through Messaggi that help is not available.
void ShowHelp(int context, std::string_view section = {});

// The page of a topic: utilities directory + "help/" + context + ".html".
std::string HelpPagePath(std::string_view utilitiesDirectory, int context);

// The Italian text shown when a topic has no page.
std::string MissingHelpText(int context);

// A help service for tests: records the topics asked for, and the section of each. Installs
// itself while it lives.
class RecordingHelp : public HelpService {
public:
    RecordingHelp();
    ~RecordingHelp() override;
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    using HelpService::ShowTopic;
    void ShowTopic(int context, std::string_view section) override {
        topics_.push_back(context);
        sections_.emplace_back(section);
    }
    const std::vector<int>& Topics() const { return topics_; }
    const std::vector<std::string>& Sections() const { return sections_; }
    void Clear() {
        topics_.clear();
        sections_.clear();
    }

private:
    std::vector<int> topics_;
    std::vector<std::string> sections_;
    HelpService* previous_;
};

} // namespace platform
