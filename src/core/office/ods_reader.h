#pragma once

#include "core/office/workbook_reader.h"

namespace songrove {

class ZipArchive;

// OpenDocument spreadsheets (.ods): the first table of content.xml.
// The progress counts the bytes of the content part read.
SheetResult readOds(ZipArchive &archive, const QString &path, const ReadLimits &limits = {},
                    const WorkProgress &progress = {});
SheetResult readOdsFile(const QString &path, const ReadLimits &limits = {},
                        const WorkProgress &progress = {});

} // namespace songrove
