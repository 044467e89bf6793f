#pragma once

#include <QString>

class QWidget;

namespace songrove {

class Dialogs;

// The folder chooser of the copy commands: an existing folder, or one the user types that
// does not exist yet, which it makes once the user agrees (asked again after a "No" or a
// folder it could not make). Empty when the user cancelled.
QString chooseFolder(Dialogs &dialogs, QWidget *parent, const QString &caption,
                     const QString &start);

} // namespace songrove
