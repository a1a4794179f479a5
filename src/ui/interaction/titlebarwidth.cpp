#include "interaction/titlebarwidth.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace milfolio {

int TitleBarWidth(const QString &title)
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Three square buttons a side (icon or menu, minimise, maximise, close) about a bar high.
    const int button = metrics.height() + 10;
    return metrics.horizontalAdvance(title) + 2 * 3 * button;
}

void FitWidthToTitle(QWidget &window)
{
    int width = TitleBarWidth(window.windowTitle());
    if (const QScreen *screen = window.screen())
        width = qMin(width, screen->availableGeometry().width());
    QLayout *layout = window.layout();
    if (layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint
        && layout->sizeConstraint() != QLayout::SetNoConstraint) {
        // Such a layout sets the window's limits itself (Qt's input dialog does): an empty item
        // as wide as the title, less the margins, widens what the layout asks for.
        const QMargins margins = layout->contentsMargins();
        layout->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
        return;
    }
    // An explicit minimum replaces the one the layout gives; it never goes below the contents.
    width = qMax(width, window.minimumSizeHint().width());
    if (width > window.minimumWidth())
        window.setMinimumWidth(width);
}

} // namespace milfolio
