#pragma once

#include "app/workarea.h"

namespace milfolio {

// A work area of a chosen size, for tests of the page scale and window placement.
class FixedWorkArea : public WorkArea {
public:
    explicit FixedWorkArea(QRect area, int screenWidth = 1280) : m_area(area), m_screenWidth(screenWidth) {}
    QRect availableGeometry() const override { return m_area; }
    int screenWidth() const override { return m_screenWidth; }
    QRect m_area;
    int m_screenWidth;
};

} // namespace milfolio
