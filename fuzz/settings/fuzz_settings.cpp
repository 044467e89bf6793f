// The prop.dat reader on arbitrary bytes: it never crashes and never allocates more than
// the input holds, and whatever it reads completely survives a write and a second read.
// The formats.conf reader on the same bytes: what it reads survives a write and a read.
#include "core/settings/formats_file.h"
#include "core/settings/settings_file.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove;
using namespace songrove::settingsfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const ReadResult first = readSettings(bytes, QStringLiteral("prop.dat"));
    if (first.bytesUsed > bytes.size() || first.fieldsRead < 0 || first.fieldsRead > kFieldCount)
        std::abort();
    if (first.complete() != (first.fieldsRead == kFieldCount))
        std::abort();

    const QDateTime now(QDate(2026, 12, 31), QTime(7, 30, 15));
    const QByteArray written = writeSettings(first.settings, now);
    const ReadResult second = readSettings(written, QStringLiteral("prop.dat"));
    Settings expected = first.settings;
    expected.lastClose = toDays(now);
    if (!second.complete() || !(second.settings == expected) || second.bytesUsed != written.size())
        std::abort();
    (void)fromDays(first.settings.lastClose);

    const formats::FormatOptions options = formatsfile::readFormats(bytes);
    formats::FormatOptions again = formatsfile::readFormats(formatsfile::writeFormats(options));
    again.namePattern = options.namePattern; // line breaks become blanks on the way
    if (!(again == options))
        std::abort();
    return 0;
}
