#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QSizeF>

namespace milfolio {

// A write-only device that passes a PDF written into it on to `target`, with the page boxes
// the PDF writer rounded to whole points ("/MediaBox [0 0 595 842]" for A4) replaced by the
// paper's exact size. Qt writes the page's top edge at the rounded height and places the
// content from there, so the exact box keeps that top edge and moves its bottom edge
// ("/MediaBox [0 0.110236 595.275591 842]"): the content stays where it was on the sheet.
// Each box is rewritten in exactly as many bytes as it had, padded with spaces, so that the
// file's cross-reference offsets stay right; a box that would not fit is left as it was.
class ExactPageBoxDevice : public QIODevice {
public:
    // `paperPt`: the page's exact width and height in points (1/72 inch).
    ExactPageBoxDevice(QIODevice &target, QSizeF paperPt);
    ~ExactPageBoxDevice() override;

    bool isSequential() const override { return true; }
    // Writes what is still held back (the end of the PDF) to the target.
    void close() override;

    // The exact size in points of the sheet of `layout`, turned as the layout is: from the
    // paper's own definition (mm or inches), as QPageSize gives points only whole.
    static QSizeF PaperPoints(const QPageLayout &layout);

    // `pdf` with its rounded page boxes made exact for `paperPt`.
    static QByteArray Corrected(const QByteArray &pdf, QSizeF paperPt);
    // Makes the rounded page boxes of the PDF file at `path` exact for `paperPt`, in place:
    // only the bytes of the boxes change, the file keeps its length. For files this program
    // has just written; false when the file cannot be read and written.
    static bool CorrectFile(const QString &path, QSizeF paperPt);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // Rewrites the boxes in what is held and returns what can be passed on: all of it at the
    // end, else all but a box's possible beginning.
    QByteArray take(bool atEnd);

    QIODevice &m_target;
    QSizeF m_paperPt;
    QByteArray m_held;
};

} // namespace milfolio
