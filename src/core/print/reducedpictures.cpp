#include "print/reducedpictures.h"

namespace milfolio {

QImage ReducedPictures::reduced(const QImage &image, QSize size)
{
    const qint64 key = image.cacheKey();
    // Frames of one size differ by a device pixel where their edges round apart; a reduction
    // within a hundredth of the size asked for prints the same, and keeps the copies one image.
    const auto near = [](int kept, int asked) { return qAbs(kept - asked) <= qMax(2, asked / 100); };
    for (const Entry &e : m_entries) {
        if (e.source == key && near(e.size.width(), size.width()) && near(e.size.height(), size.height()))
            return e.image;
    }
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_entries.push_back(Entry{key, size, scaled});
    m_bytes += scaled.sizeInBytes();
    while (m_bytes > kMaxBytes && m_entries.size() > 1) {
        m_bytes -= m_entries.front().image.sizeInBytes();
        m_entries.pop_front();
    }
    return scaled;
}

} // namespace milfolio
