#pragma once

#include "index/indexplan.h"
#include "print/sheetexport.h"

#include <QString>

namespace milfolio {

// The file beside `output` for sheet `sheet` (from 1): NAME-01.EXT, NAME-02.EXT, ...
// (NAME is `output` without its extension).
QString SheetFileName(const QString &output, int sheet, int sheets, const QString &extension);

// `plan` without the earlier sheets of this output found in its folders; fails when a file the
// run would write is one of its pictures, is no regular file, or is anything but a sheet the
// index wrote (`output` itself excepted when `outputConfirmed`). Files are compared by what a
// write through the name would replace (a link's target), not by name.
QString LeaveOutOutputs(IndexPlan &plan, const QString &output, ExportFormat format, bool layouts,
                        bool outputConfirmed);

} // namespace milfolio
