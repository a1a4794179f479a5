#pragma once

#include "app/workarea.h"

#include <QWidget>

namespace milfolio {

// A work area of a chosen size, for tests of the page scale and window placement. The window
// frame is estimated at `m_frameEstimate` before the first show and reported as
// `m_frameHeight` after it (-1: the platform reports nothing).
class FixedWorkArea : public WorkArea {
public:
    explicit FixedWorkArea(QRect area, int screenWidth = 1280) : m_area(area), m_screenWidth(screenWidth) {}
    QRect availableGeometry() const override { return m_area; }
    int screenWidth() const override { return m_screenWidth; }
    int frameHeight(const QWidget &window) const override { return window.isVisible() ? m_frameHeight : -1; }
    int estimatedFrameHeight(const QWidget &) const override { return m_frameEstimate; }
    QRect m_area;
    int m_screenWidth;
    int m_frameEstimate = 0;
    int m_frameHeight = -1;
};

} // namespace milfolio
