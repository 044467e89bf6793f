#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace songrove {

struct SaveFailure {
    enum class Stage {
        Create, // the file (its temporary beside the target) could not be created
        Write,  // writing or renaming into place failed
    } stage;
    QString reason; // the system's words
};

// Writes the bytes to path through a temporary file renamed into place, so that a failure
// leaves an existing file as it was. Unbuffered, so that a short write (a full disc) shows
// in the written count: through its buffer, QSaveFile can lose the end of a small file and
// still commit the rest.
std::optional<SaveFailure> saveFileAtomically(const QString &path, QByteArrayView bytes);

} // namespace songrove
