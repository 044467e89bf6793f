/*
 * Answers the program's dialog calls with Qt's file dialogs and message boxes, and swallows
 * tooltips while hints are off. Each dialog call waits for the user and returns the result
 * directly, with an empty string for a cancelled file or folder choice. For a default suffix or a
 * folder still to be made, a dialog object is set up by hand instead of using Qt's static
 * functions. The tooltip switch works apart from the dialogs, as an event filter that has to be
 * installed on the application.
 */
#include "ui/common/dialogs.h"

#include "core/help/messages.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

namespace songrove {

namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The folder chooser that also takes a typed folder that does not exist (Qt's own refuses
// it with "Directory not found").
class AnyFolderDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    QString typedNewFolder() const { return m_typed; }

protected:
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // Going to QDialog::accept() directly closes the dialog as accepted without QFileDialog's
        // check that the folder exists. The path is kept in m_typed; an empty m_typed tells
        // anyDirectory() to read selectedFiles() instead.
        if (chosen.size() == 1 && !QFileInfo::exists(chosen.constFirst())) {
            m_typed = QFileInfo(chosen.constFirst()).absoluteFilePath();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QString m_typed;
};

} // namespace

QString QtDialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter, QString *selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter, QString *selectedFilter,
                                const QString &defaultSuffix)
{
    if (defaultSuffix.isEmpty())
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(defaultSuffix);
    const QFileInfo proposed(dir);
    // A proposed path is split unless it is a folder: for /music/new.sgl the dialog opens in
    // /music with new.sgl filled in.
    if (!dir.isEmpty() && proposed.isDir()) {
        dialog.setDirectory(dir);
    } else if (!dir.isEmpty()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Reached only after a choice, so a cancelled dialog leaves the caller's filter as it was.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString QtDialogs::anyDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    AnyFolderDialog dialog(parent, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    // The typed folder is caught in accept() of Qt's own dialog; a native chooser would apply its
    // own rules to the name.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (!dialog.typedNewFolder().isEmpty())
        return dialog.typedNewFolder();
    return dialog.selectedFiles().value(0);
}

QMessageBox::StandardButton QtDialogs::message(QWidget *parent, const QString &text,
                                               const QString &caption,
                                               QMessageBox::StandardButtons buttons,
                                               MessageIcon icon)
{
    QMessageBox box(toQt(icon), caption.isEmpty() ? helpmsg::kProductName : caption, text, buttons,
                    parent);
    const int answer = box.exec();
    return QMessageBox::StandardButton(answer);
}

HintSwitch &HintSwitch::instance()
{
    static HintSwitch hints;
    return hints;
}

void HintSwitch::installOn(QObject *application)
{
    // A null application leaves m_installed false, so a later call can still install the filter;
    // once installed, further calls do nothing.
    if (m_installed || !application)
        return;
    application->installEventFilter(this);
    m_installed = true;
}

bool HintSwitch::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event before the widget can show its tip. m_on is read at each
    // event, so a change acts from the next tooltip on.
    if (!m_on && event->type() == QEvent::ToolTip)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace songrove
