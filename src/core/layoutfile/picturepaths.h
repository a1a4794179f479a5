#pragma once

#include <QString>
#include <functional>

namespace milfolio {

// Finding the pictures of a layout again after the layout file has moved together with them.
// Stored paths may come from Windows ("C:\Photos\img\a.jpg") or from this system
// ("/home/u/Photos/img/a.jpg"): both "\" and "/" separate folders when a stored path is split,
// and rebased paths are built with "/". Paths are compared character by character, so a
// double-byte character is never split.

// Whether a file or folder of that path exists.
using PathExists = std::function<bool(const QString &path)>;

// The existence test of the real file system (a folder counts as well as a file).
bool FileSystemPathExists(const QString &path);

// The file-name part of a stored path: the text after its last "\" or "/" (or after the
// colon of a bare drive such as "C:a.jpg").
QString StoredFileName(const QString &path);

// The longest run of whole leading folders of `other` that `path` begins with as well,
// compared without regard to ASCII letter case and with "\" and "/" alike; lower-cased.
QString CommonFolderPrefix(const QString &path, const QString &other);

// Where the picture stored as `picturePath` in a layout saved as `storedLayoutPath` lies now
// that the layout lives at `currentLayoutPath`, assuming it kept its place relative to the
// layout; empty when there is no such place. No test of existence.
QString RebasePicturePath(const QString &storedLayoutPath, const QString &picturePath,
                          const QString &currentLayoutPath);

// The path to load the picture from: `picturePath` if it exists, else its rebased path if that
// exists, else empty. A path whose folder or file names are not there as written but are there
// in their CP932 bytes (a Windows archive unpacked without converting its names) is found in
// that spelling.
QString ResolvePicturePath(const QString &storedLayoutPath, const QString &picturePath,
                           const QString &currentLayoutPath, const PathExists &exists);

} // namespace milfolio
