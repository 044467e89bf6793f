#pragma once

#include <QString>

#include <vector>

// What a use case reports: how it ended and the texts the user is told. The window shows
// each text where its kind says; the command line prints it.
namespace songrove::app {

enum class MessageKind {
    Error,       // a message box with the error icon; the command line's error output
    Warning,     // a message box with the warning icon
    Information, // a message box with the information icon
    Label,       // the main window's warning label under the table (Label1)
    Result,      // the main window's result text at the right (Label3)
    StatusLine,  // a line added to the status bar's text
};

struct Message {
    MessageKind kind = MessageKind::Error;
    QString text;

    bool operator==(const Message &) const = default;
};

enum class Status {
    Done,
    Cancelled, // the user declined a question the use case asked: nothing changed
    Waiting,   // a question is still open; its answer runs the use case again
    Failed,
};

struct Outcome {
    Status status = Status::Done;
    std::vector<Message> messages; // in the order they are shown

    bool ok() const { return status == Status::Done; }
    void say(MessageKind kind, const QString &text) { messages.push_back({kind, text}); }
    void fail(MessageKind kind, const QString &text)
    {
        status = Status::Failed;
        say(kind, text);
    }
    // The first text of a kind; empty when there is none.
    QString text(MessageKind kind) const
    {
        for (const Message &message : messages) {
            if (message.kind == kind)
                return message.text;
        }
        return {};
    }
};

} // namespace songrove::app
