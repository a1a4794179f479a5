#pragma once

#include "pictures/pictureloader.h"

namespace milfolio {

// The size and modification time of file `path` now (unknown when it is not there).
FileStamp ReadFileStamp(const QString &path);

// A loader that notes in each picture it returns the stamp its file had just before the
// decode began, so that the picture can later be told from a file replaced since.
class StampingLoader : public PictureLoader {
public:
    explicit StampingLoader(const PictureLoader &inner)
        : m_inner(inner)
    {
    }
    LoadedPicture load(const QString &path, int targetSide, bool upright = true) const override;
    bool threadSafe() const override { return m_inner.threadSafe(); }

private:
    const PictureLoader &m_inner;
};

} // namespace milfolio
