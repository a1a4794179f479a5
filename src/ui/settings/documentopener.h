#pragma once

#include <QString>

#include <functional>

namespace milfolio {

// Opens a document with the desktop's viewer for it, so that tests can see what would open.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Starts the viewer for the file at `path` and returns at once; when the desktop turns
    // out to have no way of showing it, the failure handler hears the path (later).
    virtual void open(const QString &path) = 0;

    void setFailureHandler(std::function<void(const QString &path)> handler) { m_failed = std::move(handler); }

protected:
    void failed(const QString &path) const
    {
        if (m_failed)
            m_failed(path);
    }

private:
    std::function<void(const QString &path)> m_failed;
};

} // namespace milfolio
