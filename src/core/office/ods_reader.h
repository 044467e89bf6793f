#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

class ZipArchive;

// OpenDocument spreadsheets (.ods): the first table of content.xml.
SheetResult readOds(ZipArchive &archive, const QString &path, const ReadLimits &limits = {});
SheetResult readOdsFile(const QString &path, const ReadLimits &limits = {});

} // namespace songrove
