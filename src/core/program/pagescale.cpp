#include "program/pagescale.h"

namespace milfolio {

int StartPixelsPerMm(int workAreaHeight, int nonClientHeight, int statusHeight)
{
    const int ppm = (workAreaHeight - nonClientHeight - statusHeight) / 297;
    return ppm < 2 ? 2 : ppm;
}

} // namespace milfolio
