/*
 * Asks for a folder in a loop that ends when the user cancels, picks an existing folder, or agrees
 * to a new one that can be made.
 */
#include "ui/common/folder_chooser.h"

#include "core/fileops/messages.h"
#include "ui/common/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace songrove {

QString chooseFolder(Dialogs &dialogs, QWidget *parent, const QString &caption,
                     const QString &start)
{
    QString from = start;
    for (;;) {
        const QString chosen = dialogs.anyDirectory(parent, caption, from);
        if (chosen.isEmpty())
            return QString();
        const QFileInfo info(chosen);
        if (info.isDir())
            return chosen;
        const QString folder = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
        // The next round starts in the parent: after a refused /music/new the chooser opens in
        // /music.
        from = info.absolutePath();
        if (info.exists()) {
            dialogs.message(parent, fileopsmsg::notAFolder(folder), caption, QMessageBox::Ok,
                            MessageIcon::Warning);
            continue;
        }
        if (dialogs.message(parent, fileopsmsg::folderMissing(folder), caption,
                            QMessageBox::Yes | QMessageBox::No, MessageIcon::Question)
            != QMessageBox::Yes)
            continue;
        // mkpath() also makes missing parents, and succeeds if the folder has appeared meanwhile,
        // for instance while the question was open.
        if (QDir().mkpath(folder))
            return folder;
        dialogs.message(parent, fileopsmsg::folderNotMade(folder), caption, QMessageBox::Ok,
                        MessageIcon::Warning);
    }
}

} // namespace songrove
