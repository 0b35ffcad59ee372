#pragma once
// Modal message boxes.
//
// Model and windows ask through Messaggi; the installed message service shows the box and
// returns the answer. The program installs the Qt service at start; tests install
// ScriptedMessages, which answers from a queue and reports any box it was not told to expect.
// Texts are UTF-8 and may use "\r" or "\n" as line breaks.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;
    std::string caption; // empty: the service picks one by the kind
    MessageKind kind = MessageKind::Information;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer Show(const Message& message) = 0;
};

// Installs a service (nullptr restores the fallback) and returns the one it replaces.
MessageService* InstallMessageService(MessageService* service);

// Shows a box through the installed service. With no service installed the text goes to
// standard error and the answer is the most cautious one the buttons allow.
MessageAnswer Messaggi(std::string_view text, MessageKind kind = MessageKind::Information,
                       MessageButtons buttons = MessageButtons::Ok, std::string_view caption = {});

// The answer a box gives when it is closed without a choice: Cancel when offered, else No,
// else Ok.
MessageAnswer CautiousAnswer(MessageButtons buttons);

// The Italian caption of a kind, used when a box has none.
std::string DefaultCaption(MessageKind kind);

// A message service for tests: each box must match the next expectation, which gives the
// answer. A box that does not match, or comes when none is expected, is reported through the
// failure handler and answered cautiously; expectations left over are reported on
// destruction. Installs itself while it lives.
class ScriptedMessages : public MessageService {
public:
    using FailureHandler = std::function<void(const std::string&)>;

    explicit ScriptedMessages(FailureHandler onFailure);
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The next box must show exactly this text.
    ScriptedMessages& Expect(std::string text, MessageAnswer answer = MessageAnswer::Ok);
    // The next box must show a text that contains this fragment.
    ScriptedMessages& ExpectContaining(std::string fragment,
                                       MessageAnswer answer = MessageAnswer::Ok);

    MessageAnswer Show(const Message& message) override;

    // Every box shown, expected or not, in order.
    const std::vector<Message>& Shown() const { return shown_; }
    std::size_t Pending() const { return expected_.size(); }

private:
    struct Expectation {
        std::string text;
        bool whole;
        MessageAnswer answer;
    };
    FailureHandler onFailure_;
    std::deque<Expectation> expected_;
    std::vector<Message> shown_;
    MessageService* previous_;
};

} // namespace platform
