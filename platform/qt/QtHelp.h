#pragma once
// The help service on a help window: shows help/<context>.html of the utilities directory
// in a QTextBrowser, at the section asked for, or says through Messaggi that the topic has no
// page. Escape closes the window.

#include "platform/Help.h"

#include <QRect>

#include <memory>
#include <string>

class QTextBrowser;
class QWidget;

namespace platform::qt {

class QtHelp : public HelpService {
public:
    explicit QtHelp(std::string utilitiesDirectory = {});
    ~QtHelp() override;

    void SetUtilitiesDirectory(std::string utilitiesDirectory);
    using HelpService::ShowTopic;
    void ShowTopic(int context, std::string_view section) override;

    // The help window, created by the first page shown (nullptr before).
    QWidget* Window() const { return window_.get(); }
    QTextBrowser* Browser() const { return browser_; }

    // Where the help window opens for a window at owner (frame geometry) on a screen's free
    // area: inside a large window (the frame) below its bars; beside a dialog of any size or a
    // small window, narrowed to the room there so that it leaves their face in view; always
    // whole on screen.
    static QRect PlaceBeside(const QRect& owner, const QRect& screen, bool dialog);

private:
    std::string utilitiesDirectory_;
    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace platform::qt
