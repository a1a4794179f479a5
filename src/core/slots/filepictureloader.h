#pragma once

#include "slots/pictureloader.h"

namespace milfolio {

// Loads picture files chosen by their extension in any letter case: "jpg"/"jpeg" through
// libjpeg, "bmp"/"ico" through Qt's image reader; anything else is refused.
class FilePictureLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &path, int targetSide) const override;
};

} // namespace milfolio
