#pragma once

#include <QString>

namespace milfolio {

// Opens a document with the desktop's viewer for it, so that tests can see what would open.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Starts the viewer for the file at `path` and returns at once; the outcome is not reported.
    virtual void open(const QString &path) = 0;
};

} // namespace milfolio
