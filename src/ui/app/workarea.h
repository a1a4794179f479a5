#pragma once

#include <QRect>

namespace milfolio {

// The desktop's work area (the screen without task bars) and the full screen width,
// behind an interface so that tests can set them.
class WorkArea {
public:
    virtual ~WorkArea() = default;
    virtual QRect availableGeometry() const = 0;
    virtual int screenWidth() const = 0;
};

// The primary screen's values.
class ScreenWorkArea : public WorkArea {
public:
    QRect availableGeometry() const override;
    int screenWidth() const override;
};

} // namespace milfolio
