#pragma once

#include "pictures/pictureloader.h"

#include <QStringList>

namespace milfolio {

// Loads picture files chosen by their extension in any letter case (see PictureFormatOf):
// JPEG through libjpeg (EXIF orientation read with libexif), BMP, ICO, PNG, TIFF and WebP
// through Qt's image readers, HEIF/AVIF through libheif and camera raw through LibRaw;
// anything else is refused.
class FilePictureLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &path, int targetSide, bool upright = true) const override;
    // Every load works on its own file, buffers and decoder.
    bool threadSafe() const override { return true; }
};

} // namespace milfolio
