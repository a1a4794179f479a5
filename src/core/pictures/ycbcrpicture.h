#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace milfolio {

// A decoded picture in planar YCbCr as video codecs hand it over (read-only views).
struct YCbCrPicture {
    QSize size;                        // of the luma plane, in pixels
    const uint8_t *planes[3] = {};     // Y, Cb, Cr
    int strides[3] = {};               // bytes per row of each plane
    int chromaShiftX = 1;              // chroma planes are size >> shift across ...
    int chromaShiftY = 1;              // ... and down (4:2:0: 1, 1; 4:4:4: 0, 0)
    int bitDepth = 8;                  // samples above 8 bits take two bytes, little end first
    double kr = 0.299;                 // luma weights of red and blue (BT.601 here)
    double kb = 0.114;
    bool fullRange = true;             // false: luma 16-235, chroma 16-240 (at 8 bits)
    bool identityMatrix = false;       // true: the planes hold G, B, R (matrix 0)
};

// Luma weights (kr, kb) for an ITU-T H.273 matrix_coefficients value; false for matrices
// that are not a plain weighting (identity, YCgCo, constant luminance, derived ones).
// Unspecified and reserved values give BT.601's weights, as libheif assumes.
bool LumaWeights(int matrixCoefficients, double *kr, double *kb);

// `picture` as an RGB32 image of `size` pixels (at most the picture's own size), each pixel
// the mean of the part of the picture it covers; the planes are averaged as they are read,
// so a large picture shrinks in one pass without ever being held in RGB at full size.
// Null when out of memory.
QImage RgbFromYCbCr(const YCbCrPicture &picture, QSize size);

} // namespace milfolio
