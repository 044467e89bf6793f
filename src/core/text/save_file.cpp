#include "core/text/save_file.h"

#include <QSaveFile>

namespace songrove {

std::optional<SaveFailure> saveFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return SaveFailure{SaveFailure::Stage::Create, file.errorString()};
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return SaveFailure{SaveFailure::Stage::Write, reason};
    }
    if (!file.commit())
        return SaveFailure{SaveFailure::Stage::Write, file.errorString()};
    return std::nullopt;
}

} // namespace songrove
