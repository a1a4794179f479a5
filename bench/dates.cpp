// The date order's cost: reading what each picture's file says about its taking before any
// sheet is painted.
//   milfolio_bench_dates stamp IN.jpg OUT.jpg N   copies IN with a camera's EXIF block (taken
//                                                 on day N of December 2026), as cameras
//                                                 write it: dates, exposure, a 32 kB maker note
//   milfolio_bench_dates time FOLDER ROUNDS       reads the dates of the pictures in FOLDER and
//                                                 plans the index in date and in name order;
//                                                 prints the median milliseconds of each
#include "index/indexpictures.h"
#include "index/indexrun.h"

#include "metadatafixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace milfolio;

namespace {

int Stamp(const QString &in, const QString &out, int day)
{
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly))
        return 1;
    QByteArray jpeg = source.readAll();
    metadatafixture::Tags t;
    t.original = QStringLiteral("2026:12:%1 10:%2:00").arg(day % 28 + 1, 2, 10, QLatin1Char('0')).arg(day % 60, 2, 10, QLatin1Char('0')).toLatin1();
    t.digitized = t.original;
    t.originalOffset = "+09:00";
    t.make = "Milfolio";
    t.model = "Milfolio M1";
    t.lens = "50mm F2.8";
    t.exposureNum = 1;
    t.exposureDen = 250;
    t.fNumberNum = 28;
    t.iso = 400;
    t.focalNum = 500;
    QByteArray block = metadatafixture::ExifBlock(t);
    // A maker note's worth of bytes after the tags, which every reader has to get past.
    block += QByteArray(32 * 1024, '\x5a');
    const int length = static_cast<int>(block.size() + 2);
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff));
    jpeg.insert(2, segment + block);
    QFile target(out);
    return target.open(QIODevice::WriteOnly) && target.write(jpeg) == jpeg.size() ? 0 : 1;
}

qint64 Median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int Time(const QString &folder, int rounds)
{
    std::vector<qint64> read, planDate, planName;
    qsizetype dated = 0, count = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const QStringList pictures = CollectPictures({folder}, false);
        const std::vector<PictureMetadata> metadata = ReadAllMetadata(pictures);
        read.push_back(t.elapsed());
        count = pictures.size();
        dated = std::count_if(metadata.begin(), metadata.end(), [](const PictureMetadata &m) { return m.taken.isValid(); });

        IndexOptions options;
        options.order = IndexOrder::Date;
        t.restart();
        PlanIndex({folder}, false, options, true);
        planDate.push_back(t.elapsed());
        options.order = IndexOrder::Name;
        t.restart();
        PlanIndex({folder}, false, options, true);
        planName.push_back(t.elapsed());
    }
    std::printf("pictures %lld (%lld with a date taken)\n", static_cast<long long>(count), static_cast<long long>(dated));
    std::printf("read_dates_ms %lld\n", static_cast<long long>(Median(read)));
    std::printf("plan_date_order_ms %lld\n", static_cast<long long>(Median(planDate)));
    std::printf("plan_name_order_ms %lld\n", static_cast<long long>(Median(planName)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a.at(1) == QLatin1String("stamp"))
        return Stamp(a.at(2), a.at(3), a.at(4).toInt());
    if (a.size() == 4 && a.at(1) == QLatin1String("time"))
        return Time(a.at(2), qMax(1, a.at(3).toInt()));
    std::fprintf(stderr, "usage: %s stamp IN.jpg OUT.jpg N | time FOLDER ROUNDS\n", argv[0]);
    return 2;
}
