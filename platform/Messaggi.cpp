/*
 * Passes message boxes to one shared service pointer and returns the answer; without a service it
 * writes to standard error and answers for the user. ScriptedMessages puts itself behind that
 * pointer for its lifetime and answers boxes from a queue of expectations in the order they were
 * added. Its failures go to the handler, and Show then still returns an answer the box offers, so
 * the calling code can carry on.
 */
#include "Messaggi.h"

#include <iostream>

namespace platform {

namespace {

MessageService* installed = nullptr;

bool Offers(MessageButtons buttons, MessageAnswer answer) {
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        // This set has every answer except Ok, so excluding that one is enough.
        return answer != MessageAnswer::Ok;
    }
    return false;
}

const char* AnswerName(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return "Ok";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "?";
}

} // namespace

MessageService* InstallMessageService(MessageService* service) {
    MessageService* previous = installed;
    installed = service;
    return previous;
}

MessageAnswer CautiousAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

std::string DefaultCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return "Informazione";
    case MessageKind::Warning:
        return "Attenzione";
    case MessageKind::Error:
        return "Errore";
    case MessageKind::Question:
        return "Conferma";
    }
    return {};
}

MessageAnswer Messaggi(std::string_view text, MessageKind kind, MessageButtons buttons,
                       std::string_view caption) {
    Message message{std::string(text), std::string(caption), kind, buttons};
    if (installed) return installed->Show(message);
    std::cerr << (caption.empty() ? DefaultCaption(kind) : message.caption) << ": " << text << '\n';
    return CautiousAnswer(buttons);
}

// previous_ is the last member declared, so the object becomes the installed service only after
// its handler and queues are built.
ScriptedMessages::ScriptedMessages(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)), previous_(InstallMessageService(this)) {}

ScriptedMessages::~ScriptedMessages() {
    // Restored before the leftovers are reported, so a box raised by the handler goes to the
    // former service and not to this dying object. The handler must not throw here, as an
    // exception leaving a destructor ends the program.
    InstallMessageService(previous_);
    for (const Expectation& e : expected_)
        onFailure_("message box expected but never shown: \"" + e.text + "\"");
}

ScriptedMessages& ScriptedMessages::Expect(std::string text, MessageAnswer answer) {
    expected_.push_back({std::move(text), true, answer});
    return *this;
}

ScriptedMessages& ScriptedMessages::ExpectContaining(std::string fragment, MessageAnswer answer) {
    expected_.push_back({std::move(fragment), false, answer});
    return *this;
}

MessageAnswer ScriptedMessages::Show(const Message& message) {
    shown_.push_back(message);
    if (expected_.empty()) {
        onFailure_("unexpected message box: \"" + message.text + "\"");
        return CautiousAnswer(message.buttons);
    }
    // A copy, because the entry is popped below while its text and answer are still needed.
    const Expectation e = expected_.front();
    const bool matches =
        e.whole ? message.text == e.text : message.text.find(e.text) != std::string::npos;
    // A box that does not match leaves the expectation in the queue. With A expected, a stray X is
    // reported and a following A still matches.
    if (!matches) {
        onFailure_("message box \"" + message.text + "\" shown where \"" + e.text +
                   "\" was expected");
        return CautiousAnswer(message.buttons);
    }
    // Removed before the button check, so a matching box uses up its expectation even when the
    // scripted answer is not among its buttons.
    expected_.pop_front();
    if (!Offers(message.buttons, e.answer)) {
        onFailure_("message box \"" + message.text + "\" has no button for the answer " +
                   AnswerName(e.answer));
        return CautiousAnswer(message.buttons);
    }
    return e.answer;
}

} // namespace platform
