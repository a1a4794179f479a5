#include "pictures/ycbcrpicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace milfolio {

namespace {

// One sample as stored: a byte, or two bytes (little end first) above 8 bits; the caller
// brings the sums to 8-bit scale once per target pixel.
template <bool Wide>
inline float Sample(const uint8_t *row, int x)
{
    if constexpr (Wide)
        return static_cast<float>(row[2 * x] | (row[2 * x + 1] << 8));
    else
        return row[x];
}

inline QRgb ToRgb(float y, float cb, float cr, const YCbCrPicture &p)
{
    float r;
    float g;
    float b;
    if (p.identityMatrix) {
        g = y;
        b = cb;
        r = cr;
    } else {
        cb -= 128.0f;
        cr -= 128.0f;
        if (!p.fullRange) {
            y = (y - 16.0f) * (255.0f / 219.0f);
            cb *= 255.0f / 224.0f;
            cr *= 255.0f / 224.0f;
        }
        const float kr = static_cast<float>(p.kr);
        const float kb = static_cast<float>(p.kb);
        const float kg = 1.0f - kr - kb;
        r = y + (2.0f - 2.0f * kr) * cr;
        b = y + (2.0f - 2.0f * kb) * cb;
        g = y - (kb * (2.0f - 2.0f * kb) / kg) * cb - (kr * (2.0f - 2.0f * kr) / kg) * cr;
    }
    auto channel = [](float v) { return static_cast<int>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return qRgb(channel(r), channel(g), channel(b));
}

} // namespace

bool LumaWeights(int matrixCoefficients, double *kr, double *kb)
{
    switch (matrixCoefficients) {
    case 1: *kr = 0.2126; *kb = 0.0722; return true;             // BT.709
    case 4: *kr = 0.30; *kb = 0.11; return true;                 // FCC
    case 2: case 3: case 5: case 6: *kr = 0.299; *kb = 0.114; return true;  // BT.601
    case 7: *kr = 0.212; *kb = 0.087; return true;               // SMPTE 240M
    case 9: *kr = 0.2627; *kb = 0.0593; return true;             // BT.2020 non-constant
    default: return false;
    }
}

namespace {

// Where each source pixel of a line of `from` pixels falls on a line of `to` pixels
// (to <= from): the target pixel it starts in, and the share of it that lies there (the
// rest lies in the next one; a source pixel never spans more than two).
struct Spread {
    std::vector<int> first;
    std::vector<float> share;
};

Spread SpreadOf(int from, int to)
{
    Spread s;
    s.first.resize(static_cast<size_t>(from));
    s.share.resize(static_cast<size_t>(from));
    const double f = static_cast<double>(from) / to;
    for (int x = 0; x < from; ++x) {
        const int t = std::min(to - 1, static_cast<int>(x / f));
        const double boundary = (t + 1) * f;
        s.first[size_t(x)] = t;
        s.share[size_t(x)] = static_cast<float>(std::clamp(boundary - x, 0.0, 1.0));
    }
    return s;
}

// Adds row `y` of the planes to `line` (Y, Cb, Cr per target column), each source pixel
// shared between the target columns it falls in.
template <bool Wide>
void AddRow(const YCbCrPicture &p, int y, const Spread &across, float *line)
{
    const uint8_t *rowY = p.planes[0] + size_t(y) * p.strides[0];
    const uint8_t *rowCb = p.planes[1] + size_t(y >> p.chromaShiftY) * p.strides[1];
    const uint8_t *rowCr = p.planes[2] + size_t(y >> p.chromaShiftY) * p.strides[2];
    const int w = p.size.width();
    for (int x = 0; x < w; ++x) {
        const int cx = x >> p.chromaShiftX;
        const float vy = Sample<Wide>(rowY, x);
        const float vcb = Sample<Wide>(rowCb, cx);
        const float vcr = Sample<Wide>(rowCr, cx);
        const size_t t = 3 * size_t(across.first[size_t(x)]);
        const float a = across.share[size_t(x)];
        line[t] += a * vy;
        line[t + 1] += a * vcb;
        line[t + 2] += a * vcr;
        if (a < 1.0f) {
            line[t + 3] += (1.0f - a) * vy;
            line[t + 4] += (1.0f - a) * vcb;
            line[t + 5] += (1.0f - a) * vcr;
        }
    }
}

} // namespace

QImage RgbFromYCbCr(const YCbCrPicture &p, QSize size)
{
    const int w = p.size.width();
    const int h = p.size.height();
    if (w <= 0 || h <= 0 || size.isEmpty())
        return {};
    size = size.boundedTo(p.size);
    const int tw = size.width();
    const int th = size.height();
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;

    const Spread across = SpreadOf(w, tw);
    const Spread down = SpreadOf(h, th);
    const bool wide = p.bitDepth > 8;
    const float depthScale = wide ? static_cast<float>(1 << (p.bitDepth - 8)) : 1.0f;
    const float area = static_cast<float>((static_cast<double>(w) / tw) * (static_cast<double>(h) / th)) * depthScale;

    // Sums of Y, Cb, Cr per target pixel for the target row being filled and the next one
    // (one extra column takes the shares that fall past the last).
    const size_t rowLength = 3 * (static_cast<size_t>(tw) + 1);
    std::vector<float> line(rowLength), current(rowLength), next(rowLength);
    int currentRow = 0;
    // Writes the target rows before `row` out and moves on to it.
    auto finishRowsBefore = [&](int row) {
        for (; currentRow < row; ++currentRow) {
            auto *o = reinterpret_cast<QRgb *>(out.scanLine(currentRow));
            for (int x = 0; x < tw; ++x)
                o[x] = ToRgb(current[3 * size_t(x)] / area, current[3 * size_t(x) + 1] / area,
                             current[3 * size_t(x) + 2] / area, p);
            current.swap(next);
            std::fill(next.begin(), next.end(), 0.0f);
        }
    };
    for (int y = 0; y < h; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        if (wide)
            AddRow<true>(p, y, across, line.data());
        else
            AddRow<false>(p, y, across, line.data());
        finishRowsBefore(down.first[size_t(y)]);
        const float b = down.share[size_t(y)];
        for (size_t i = 0; i < rowLength; ++i) {
            current[i] += b * line[i];
            next[i] += (1.0f - b) * line[i];
        }
    }
    finishRowsBefore(th);
    return out;
}

} // namespace milfolio
