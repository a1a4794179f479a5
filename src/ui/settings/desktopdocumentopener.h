#pragma once

#include "settings/documentopener.h"

namespace milfolio {

// The desktop's default viewer for the file's type (xdg-open on Linux desktops).
class DesktopDocumentOpener : public DocumentOpener {
public:
    void open(const QString &path) override;
};

} // namespace milfolio
