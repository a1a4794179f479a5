#pragma once

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QList>
#include <QSize>
#include <QString>

class QIODevice;

namespace milfolio {

// The colours a HEIF image item names in its 'colr' property: an ICC profile, or the H.273
// code points of an 'nclx' box (-1 when the item names none of either).
struct HeifColour {
    QByteArray icc;
    int primaries = -1;
    int transfer = -1;
    int matrix = -1;
    bool fullRange = true;
    bool hasNclx() const { return primaries >= 0; }
};

// Reads the HEIF container (the boxes of ISO/IEC 14496-12, the items of ISO/IEC 23008-12)
// of a HEIC, HEIF or AVIF file for its primary picture and nothing else. It reads the 'meta'
// box and, when asked, the bytes of the items the primary picture is made of; everything
// the primary does not need (other images, auxiliary images shared among images, derived
// items such as HDR gain maps, groups, unknown boxes, items and properties, references to
// items that do not exist) is passed over. Every size the file states is checked against the
// file's length before it is used, so that a damaged file costs no more than its own bytes.
class HeifContainer {
public:
    // Reads the boxes of the file open in `device` (random access, from offset 0). The device
    // must outlive this reader when item data is asked for.
    explicit HeifContainer(QIODevice *device);

    // Why the primary picture cannot be shown (Japanese, for the user); empty when it can.
    QString error() const { return m_error; }
    bool ok() const { return m_error.isEmpty(); }

    // The primary picture's size as shown (after its clean aperture and rotation), pixels.
    QSize primarySize() const { return displaySize(m_primary); }
    // The largest coded size among the primary picture's coded images and the grid it
    // forms, pixels: what a decoder allocates.
    QSize primaryCodedSize() const { return m_codedSize; }
    // The primary picture's colours; a grid that names none takes its first tile's.
    HeifColour primaryColour() const;
    // Item ids of the primary's thumbnails that are single coded images.
    QList<quint32> thumbnails() const;
    quint32 primaryId() const { return m_primary; }
    // The size of item `id` as shown (after its clean aperture and rotation), pixels.
    QSize displaySize(quint32 id) const;

    // The primary's metadata block of item type `type` ("Exif"), or of a 'mime' item of
    // content type `type` ("application/rdf+xml" for XMP): its bytes, empty when there is
    // none or it is longer than `maxBytes`.
    QByteArray primaryMetadata(const QByteArray &type, qint64 maxBytes) const;

    // A HEIF file of item `id` alone (the primary picture or one of its thumbnails): that
    // image, the images it is derived from and its alpha image, with their properties and
    // coded data read from the device; empty with `error` set when the data cannot be read.
    QByteArray singleImageFile(quint32 id, QString *error) const;

    // Largest 'meta' box read, bytes: phones write some tens of kilobytes.
    static constexpr qint64 kMaxMetaBytes = 16 * 1024 * 1024;
    // Most tiles a grid may have.
    static constexpr int kMaxGridTiles = 16384;
    // Most items, references and properties taken from one file: phones write some dozens.
    static constexpr int kMaxItems = 65536;

private:
    // What the 'meta' box says of one item and of one reference.
    struct Extent {
        quint64 offset = 0;
        quint64 length = 0;
    };
    struct Item {
        QByteArray type;
        QByteArray contentType;
        int constructionMethod = 0;
        bool located = false;
        QList<Extent> extents;
        QList<QPair<int, bool>> properties; // index into the property boxes, essential
    };
    struct Reference {
        QByteArray type;
        quint32 from = 0;
        QList<quint32> to;
    };

    // Its messages, in the words of the HEIF reader (translated in its own context), and the
    // one for a file whose picture cannot be read as it stands, with what is wrong.
    static QString Tr(const char *text);
    static QString Damaged(const QString &detail);

    void readFile();
    bool readMeta(const QByteArray &meta);
    void findPrimaryNeeds();
    bool needs(quint32 id, int depth, QList<quint32> *chain);
    QList<quint32> referenced(const QByteArray &type, quint32 from) const;
    QList<quint32> referencing(const QByteArray &type, quint32 to) const;
    const QByteArray *property(quint32 id, const char *type) const;
    QByteArray itemData(quint32 id, qint64 maxBytes, QString *error) const;
    bool appendItemData(quint32 id, qint64 maxBytes, QByteArray *out, QString *error) const;
    bool dataInFile(const Item &item, quint64 *total) const;
    QList<quint32> alphaImages(quint32 id) const;
    bool isCoded(const QByteArray &type) const { return type == "hvc1" || type == "av01"; }

    QIODevice *m_device = nullptr;
    qint64 m_fileSize = 0;
    QString m_error;
    quint32 m_primary = 0;
    bool m_hasPrimary = false;
    QHash<quint32, Item> m_items;
    QList<Reference> m_references;
    QMultiHash<quint32, int> m_referencesFrom; // item id: indices into m_references
    QList<QByteArray> m_properties; // whole boxes, in 'ipco' order (index 1 is the first)
    QByteArray m_idat;
    QSize m_codedSize;
};

} // namespace milfolio
