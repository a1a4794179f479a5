#pragma once

#include "pictures/picture.h"

#include <QString>

namespace milfolio {

// The result of decoding one picture file: a picture, or a message for the user.
struct LoadedPicture {
    Picture picture;
    QString error;
    // The ICC profile of the colours the decoded pixels are in, as the file tells them;
    // empty for sRGB (or when the file says nothing). The loader turns them into sRGB.
    QByteArray colourProfile;
    // How the decoded pixels hold their colours: RGB; grey, repeated in each channel (already
    // showable, but converted through a grey profile); or the four CMYK bytes as stored in
    // the file (inverted: Adobe's, 255 for no ink), which only the colour conversion turns
    // into RGB.
    enum class Samples { Rgb, Grey, Cmyk, CmykInverted };
    Samples samples = Samples::Rgb;
    bool ok() const { return error.isEmpty() && !picture.isNull(); }
};

// Decodes picture files for the page. `targetSide` is the longest side in pixels that the
// page can show of the picture (0: full size); a loader may return a smaller decode than the
// file holds as long as it covers that side. With `upright` the picture comes out turned
// by the orientation tag the camera stored (the page's exif option), and its full size is
// the upright one; without it, as stored in the file.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual LoadedPicture load(const QString &path, int targetSide, bool upright = true) const = 0;
    // Whether load() may run on several threads at once; only then are pictures decoded in
    // parallel (see DecodeInOrder).
    virtual bool threadSafe() const { return false; }
};

} // namespace milfolio
