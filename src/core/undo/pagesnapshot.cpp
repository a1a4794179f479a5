#include "undo/pagesnapshot.h"

#include "page/pagemodel.h"
#include "settings/screenscale.h"

namespace milfolio {

PageSnapshot TakeSnapshot(const PageModel &model)
{
    return PageSnapshot{static_cast<const PageContent &>(model), model.pixelsPerMm()};
}

void RestoreSnapshot(PageModel &model, const PageSnapshot &snapshot)
{
    const int now = model.pixelsPerMm();
    static_cast<PageContent &>(model) = snapshot.content;
    if (snapshot.pixelsPerMm != now) {
        // The screen scale is no part of the page: the page keeps the scale it is shown at.
        model.setPixelsPerMm(snapshot.pixelsPerMm);
        ChangePageScale(model, now - snapshot.pixelsPerMm);
    }
}

} // namespace milfolio
