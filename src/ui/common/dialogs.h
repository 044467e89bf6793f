#pragma once

// The program's file and message dialogs behind one small interface, so that windows ask
// through it and tests answer in their place (ScriptedDialogs).

#include <QMessageBox>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

class QWidget;

namespace songrove {

// What a message box looks like.
enum class MessageIcon { None, Information, Warning, Critical, Question };

// One call made to a Dialogs object, recorded by ScriptedDialogs for tests.
struct DialogCall {
    enum class Kind { OpenFile, SaveFile, Directory, Message };
    Kind kind = Kind::Message;
    QString caption;     // window caption
    QString text;        // message text (Message)
    QString directory;   // start folder or file name (file/folder dialogs)
    QString filter;      // name filter (file dialogs)
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    MessageIcon icon = MessageIcon::None;
    QString defaultSuffix = {}; // save dialog: added to a name typed without one
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A file to open; empty when the user cancelled. `filter` is a QFileDialog filter
    // ("List files (*.sgl);;All files (*)"); `selectedFilter` (optional) receives the
    // filter the user chose.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter, QString *selectedFilter = nullptr) = 0;
    // A file name to save to; empty when cancelled. `dir` may hold a proposed file name.
    // With a `defaultSuffix`, a name typed without an extension gets it before the dialog
    // asks whether to replace an existing file.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter, QString *selectedFilter = nullptr,
                                 const QString &defaultSuffix = QString()) = 0;
    // An existing folder; empty when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption,
                                      const QString &dir) = 0;
    // A modal message box; returns the button chosen (QMessageBox::NoButton... when the
    // box was closed without a button, the escape button).
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                                const QString &caption,
                                                QMessageBox::StandardButtons buttons
                                                = QMessageBox::Ok,
                                                MessageIcon icon = MessageIcon::None) = 0;

    // Shorthand for an information box with one OK button.
    void inform(QWidget *parent, const QString &text, const QString &caption = QString())
    {
        message(parent, text, caption, QMessageBox::Ok, MessageIcon::Information);
    }
};

// The real dialogs: QFileDialog and QMessageBox.
class QtDialogs final : public Dialogs
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr,
                         const QString &defaultSuffix = QString()) override;
    QString existingDirectory(QWidget *parent, const QString &caption,
                              const QString &dir) override;
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        const QString &caption,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        MessageIcon icon = MessageIcon::None) override;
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
    void clear() { m_calls.clear(); m_files.clear(); m_buttons.clear(); }
    int pendingFiles() const { return int(m_files.size()); }
    int pendingButtons() const { return int(m_buttons.size()); }

    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter = nullptr,
                         const QString &defaultSuffix = QString()) override;
    QString existingDirectory(QWidget *parent, const QString &caption,
                              const QString &dir) override;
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

// The "Hints" switch: while off, every tooltip of the program is swallowed. Installed once
// on the application (installOn); windows read and set it through instance().
class HintSwitch final : public QObject
{
    Q_OBJECT
public:
    static HintSwitch &instance();
    void installOn(QObject *application);
    bool hintsOn() const { return m_on; }
    void setHintsOn(bool on) { m_on = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HintSwitch() = default;
    bool m_on = true;
    bool m_installed = false;
};

} // namespace songrove
