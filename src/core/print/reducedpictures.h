#pragma once

#include <QImage>
#include <QSize>

#include <deque>

namespace milfolio {

// The pictures of a print run reduced to the pixels they are printed with, kept for a while
// so that a picture printed in several frames of one size (copies of a photo, sheet after
// sheet) is reduced once and drawn as the same image every time: a PDF then holds it once.
class ReducedPictures {
public:
    // Pixels kept at most; the oldest reductions go first.
    static constexpr qint64 kMaxBytes = 128 * 1024 * 1024;

    // `image` scaled smoothly to `size` pixels: the very image (same cacheKey) returned for
    // the same image and a size within a hundredth (two pixels at the least) of this one
    // before, while it is kept.
    QImage reduced(const QImage &image, QSize size);

private:
    struct Entry {
        qint64 source; // the cacheKey of the image reduced
        QSize size;
        QImage image;
    };
    std::deque<Entry> m_entries; // the newest last
    qint64 m_bytes = 0;
};

} // namespace milfolio
