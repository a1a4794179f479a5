// Opens arbitrary bytes as a layout file onto a page: the INI layer, the page part and the
// comments, then a redraw and a save back into the same INI. Nothing may crash, hang or
// allocate without bound. Pictures are stubbed: no path from the input is ever opened; the
// one name "fake.jpg" exists and decodes to a tiny picture, every other name is missing.
#include "layoutfile/inifile.h"
#include "geometry/pagefont.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "pictures/pictureloader.h"

#include "artifacts.h"
#include "offscreengui.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

bool IsFake(const QString &path)
{
    return path.endsWith(QLatin1String("fake.jpg"));
}

class StubLoader : public milfolio::PictureLoader {
public:
    milfolio::LoadedPicture load(const QString &path, int, bool) const override
    {
        milfolio::LoadedPicture result;
        if (!IsFake(path)) {
            result.error = QStringLiteral("missing");
            return result;
        }
        result.picture.image = QImage(4, 3, QImage::Format_RGB32);
        result.picture.image.fill(Qt::red);
        result.picture.fullSize = QSize(4, 3);
        return result;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KeepArtifactsInBuild(argc, argv, "layout");
    StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace milfolio;
    if (size < 1)
        return 0;
    // The first byte chooses the screen scale, whether the contents are applied and whether
    // the page is painted (slow, so not every time).
    const int ppm = 2 + (data[0] & 3);
    const bool withContents = data[0] & 4;
    const bool paint = data[0] & 8;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    static const StubLoader loader;
    PageModel model(ppm, loader);
    const LayoutReader reader(IniFile::fromBytes(bytes));
    reader.applyPage(model, withContents, QStringLiteral("/fuzz/now/layout.ini"), IsFake);
    reader.applyComments(model, withContents);
    if (paint)
        model.redraw(ViewItem::None);

    // Used comments stay at the front: the reader stops at the first entry without text.
    bool unused = false;
    for (const Comment &c : model.Comments) {
        if (c.Text.isEmpty())
            unused = true;
        else if (unused)
            __builtin_trap();
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (model.Slots[i].FileName.isEmpty() != model.Pictures[i].isNull())
            __builtin_trap();
    }

    IniFile out = IniFile::fromBytes(bytes);
    LayoutWriter::write(out, model, withContents, QStringLiteral("/fuzz/now/layout.ini"));
    (void)out.toBytes();
    return 0;
}
