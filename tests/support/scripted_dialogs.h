#pragma once

// The dialogs answered by a script, for tests and benchmarks: every call is recorded, the
// answers come from queues filled beforehand.

#include "ui/common/dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace songrove {

// One call made to a Dialogs object, recorded by ScriptedDialogs for tests.
struct DialogCall {
    enum class Kind { OpenFile, SaveFile, Directory, AnyDirectory, Message };
    Kind kind = Kind::Message;
    QString caption;   // window caption
    QString text;      // message text (Message)
    QString directory; // start folder or file name (file/folder dialogs)
    QString filter;    // name filter (file dialogs)
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    MessageIcon icon = MessageIcon::None;
    QString defaultSuffix = {}; // save dialog: added to a name typed without one
};

// A fake for tests: every call is recorded in calls(); answers come from queues filled
// beforehand. An empty queue answers "cancelled" (empty name) or, for a message box, the
// first of its buttons in the order Ok, Yes, No, Cancel... (the lowest enum value set).
class ScriptedDialogs final : public Dialogs
{
public:
    // Answers for the file and folder dialogs, taken in order (all three kinds share one
    // queue, since a flow asks them one after another); "" means cancelled.
    void queueFile(const QString &answer) { m_files.enqueue(answer); }
    // Answers for message boxes, in order.
    void queueButton(QMessageBox::StandardButton answer) { m_buttons.enqueue(answer); }

    const QList<DialogCall> &calls() const { return m_calls; }
    // Texts of the message boxes shown so far.
    QStringList messages() const;
    void clear()
    {
        m_calls.clear();
        m_files.clear();
        m_buttons.clear();
    }
    int pendingFiles() const { return int(m_files.size()); }
    int pendingButtons() const { return int(m_buttons.size()); }

    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr,
                         const QString &defaultSuffix = QString()) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QString anyDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        const QString &caption,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        MessageIcon icon = MessageIcon::None) override;

private:
    QString nextFile(DialogCall call, QString *selectedFilter);

    QList<DialogCall> m_calls;
    QQueue<QString> m_files;
    QQueue<QMessageBox::StandardButton> m_buttons;
};

namespace detail {

// The button a box answers with when it is closed without one: Cancel or No or the only
// button, as QMessageBox does.
inline QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

} // namespace detail

inline QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const DialogCall &call : m_calls) {
        if (call.kind == DialogCall::Kind::Message)
            out << call.text;
    }
    return out;
}

inline QString ScriptedDialogs::nextFile(DialogCall call, QString *selectedFilter)
{
    m_calls << call;
    const QString answer = m_files.isEmpty() ? QString() : m_files.dequeue();
    if (selectedFilter && !answer.isEmpty())
        *selectedFilter = call.filter.section(QStringLiteral(";;"), 0, 0);
    return answer;
}

inline QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &dir,
                                             const QString &filter, QString *selectedFilter)
{
    return nextFile({DialogCall::Kind::OpenFile, caption, {}, dir, filter}, selectedFilter);
}

inline QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &dir,
                                             const QString &filter, QString *selectedFilter,
                                             const QString &defaultSuffix)
{
    DialogCall call{DialogCall::Kind::SaveFile, caption, {}, dir, filter};
    call.defaultSuffix = defaultSuffix;
    return nextFile(call, selectedFilter);
}

inline QString ScriptedDialogs::existingDirectory(QWidget *, const QString &caption,
                                                  const QString &dir)
{
    return nextFile({DialogCall::Kind::Directory, caption, {}, dir, {}}, nullptr);
}

inline QString ScriptedDialogs::anyDirectory(QWidget *, const QString &caption, const QString &dir)
{
    return nextFile({DialogCall::Kind::AnyDirectory, caption, {}, dir, {}}, nullptr);
}

inline QMessageBox::StandardButton ScriptedDialogs::message(QWidget *, const QString &text,
                                                            const QString &caption,
                                                            QMessageBox::StandardButtons buttons,
                                                            MessageIcon icon)
{
    m_calls << DialogCall{DialogCall::Kind::Message, caption, text, {}, {}, buttons, icon};
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    return detail::firstButton(buttons);
}

} // namespace songrove
