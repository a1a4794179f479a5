#pragma once

#include <QRect>

class QWidget;

namespace milfolio {

// The desktop's work area (the screen without task bars), the full screen width and the
// height of the window frame around a window, behind an interface so that tests can set them.
class WorkArea {
public:
    virtual ~WorkArea() = default;
    virtual QRect availableGeometry() const = 0;
    virtual int screenWidth() const = 0;
    // The height that the desktop's frame (title bar and borders) adds to `window`, as the
    // platform reports it once the window is shown; -1 before that.
    virtual int frameHeight(const QWidget &window) const;
    // An estimate of that height for a window not shown yet: the title bar and borders that
    // the window's style draws for its title font.
    virtual int estimatedFrameHeight(const QWidget &window) const;
};

// The primary screen's values.
class ScreenWorkArea : public WorkArea {
public:
    QRect availableGeometry() const override;
    int screenWidth() const override;
};

} // namespace milfolio
