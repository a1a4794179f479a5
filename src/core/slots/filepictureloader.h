#pragma once

#include "slots/pictureloader.h"

#include <QStringList>

namespace milfolio {

// Loads picture files chosen by their extension in any letter case: "jpg"/"jpeg" through
// libjpeg (EXIF orientation read with libexif), "bmp", "ico", "png", "tif"/"tiff" and "webp"
// through Qt's image readers; anything else is refused.
class FilePictureLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &path, int targetSide, bool upright = true) const override;
    // The extensions (lower case, without the period) of the files load() reads; the one
    // list that folder scans and file dialogs go by.
    static const QStringList &readableExtensions();
    // Every load works on its own file, buffers and decoder.
    bool threadSafe() const override { return true; }
};

} // namespace milfolio
