#pragma once

#include "pictures/pictureloader.h"

#include <QSize>
#include <QStringList>

#include <memory>

namespace milfolio {

class ColourConverter;

// Loads picture files chosen by their extension in any letter case, or by their first bytes
// when those say the file is of another kind (see PictureFormatOfContent):
// JPEG through libjpeg (EXIF orientation read with libexif), BMP, ICO, PNG, TIFF and WebP
// through Qt's image readers, HEIF/AVIF through libheif and camera raw through LibRaw;
// anything else is refused. Every picture comes out in sRGB: the colour profile a file names
// is applied to the (reduced) decode.
class FilePictureLoader : public PictureLoader {
public:
    FilePictureLoader();
    ~FilePictureLoader() override;
    LoadedPicture load(const QString &path, int targetSide, bool upright = true) const override;
    // Every load works on its own file, buffers and decoder.
    bool threadSafe() const override { return true; }

private:
    std::unique_ptr<ColourConverter> m_colour; // shared by the decode threads
};

// The pixel size of the picture file at `path` as the decoder FilePictureLoader would use
// reads it from the file's headers, without decoding any pixels: upright under `upright` as
// a load would give it. Invalid when the headers cannot be read.
QSize PictureFileSize(const QString &path, bool upright);

} // namespace milfolio
