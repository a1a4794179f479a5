#pragma once

#include "index/indexoptions.h"
#include "metadata/picturemetadata.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>

#include <vector>

namespace milfolio {

// The pictures of `inputs` in the order given: a file stands for itself (hidden or not), a
// folder for the files directly inside it whose extension the program reads (any letter
// case; with `recursive` also those in the folders below it), in path byte order, hidden
// files and folders left out, names that are not UTF-8 included (see PathFromSystem). Names
// that are neither are left out and appended to `missing` when given.
QStringList CollectPictures(const QStringList &inputs, bool recursive, QStringList *missing = nullptr);

// The metadata of each of `paths` (see ReadPictureMetadata), read on all cores; in order.
std::vector<PictureMetadata> ReadAllMetadata(const QStringList &paths);

// The time the date order puts the picture at `path` with `metadata` at: when it was taken,
// else its file's modification time.
QDateTime SortTime(const QString &path, const PictureMetadata &metadata);

// Sorts `paths` in `order` (see IndexOrder), reading their metadata for the date order; the
// sort is stable on equal keys.
void SortPictures(QStringList &paths, IndexOrder order);

// The same with the metadata of `paths` at hand (one per path), sorted along with them.
void SortPictures(QStringList &paths, std::vector<PictureMetadata> &metadata, IndexOrder order);

// The upright pixel size the headers of the picture file at `path` tell without decoding it,
// read by the picture's own decoder (HEIF through libheif, raw through LibRaw); invalid when
// they cannot be read.
QSize ProbePictureSize(const QString &path, bool upright);

} // namespace milfolio
