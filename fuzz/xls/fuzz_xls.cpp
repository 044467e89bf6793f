// The .xls reader (libfreexl, which reads from a file) and the import on arbitrary bytes,
// written to one temporary file per process.
#include "core/office/excel_import.h"
#include "core/office/xls_reader.h"
#include "../workbook_checks.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace songrove;

namespace {

const QString &inputPath()
{
    static const QString path = [] {
        char name[] = "/tmp/fuzz_xls_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = inputPath();
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);

    ReadLimits limits;
    limits.maxCells = 1 << 20;
    const SheetResult sheet = readXls(path, limits);
    fuzzing::checkSheetAndImport(sheet, limits);
    return 0;
}
