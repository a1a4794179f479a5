#pragma once

#include "index/indexoptions.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>

namespace milfolio {

// The pictures of `inputs` in the order given: a file stands for itself (hidden or not), a
// folder for the files directly inside it whose extension the program reads (any letter
// case; with `recursive` also those in the folders below it), in path byte order, hidden
// files and folders left out. Names that are neither are left out and appended to `missing`
// when given.
QStringList CollectPictures(const QStringList &inputs, bool recursive, QStringList *missing = nullptr);

// When the picture at `path` was taken: its EXIF DateTimeOriginal (local time), else an
// invalid date time.
QDateTime ExifTakenTime(const QString &path);

// Sorts `paths` in `order` (see IndexOrder); the sort is stable on equal keys.
void SortPictures(QStringList &paths, IndexOrder order);

// The upright pixel size the headers of the picture file at `path` tell without decoding it,
// read by the picture's own decoder (HEIF through libheif, raw through LibRaw); invalid when
// they cannot be read.
QSize ProbePictureSize(const QString &path, bool upright);

} // namespace milfolio
