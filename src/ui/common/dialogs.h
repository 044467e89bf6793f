#pragma once

// The program's file and message dialogs behind one small interface, so that windows ask
// through it and tests answer in their place (tests/support/scripted_dialogs.h).

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace songrove {

// What a message box looks like.
enum class MessageIcon { None, Information, Warning, Critical, Question };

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
    // A folder that exists, or the path of one the user typed that does not exist yet;
    // empty when cancelled. (chooseFolder() asks before it makes a typed one.)
    virtual QString anyDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;
    // A modal message box; returns the button chosen (QMessageBox::NoButton... when the
    // box was closed without a button, the escape button).
    virtual QMessageBox::StandardButton message(
        QWidget *parent, const QString &text, const QString &caption,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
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
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QString anyDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        const QString &caption,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        MessageIcon icon = MessageIcon::None) override;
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
