#include "program/commandline.h"

#include "program/product.h"

namespace milfolio {

namespace {

CommandLine Only(CommandLine::Action action, const QString &error = QString())
{
    CommandLine c;
    c.action = action;
    c.error = error;
    return c;
}

CommandLine Usage(const QString &error)
{
    return Only(CommandLine::UsageError, error);
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    // --help and --version answer whatever else was given, as GNU programs do; only
    // arguments before a "--" count as options.
    for (const QString &a : arguments) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Only(Help);
        if (a == QLatin1String("--version"))
            return Only(Version);
    }

    CommandLine c;
    bool exportGiven = false;
    bool scaleGiven = false;
    QString scaleText;
    bool paperGiven = false;
    QString paperText;
    QStringList positional;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            positional << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // An option that takes a value, as "--name VALUE" or "--name=VALUE".
        const auto value = [&](const QString &name, QString &out) -> int {
            if (a == name) {
                if (i + 1 >= arguments.size())
                    return -1;
                out = arguments.at(++i);
                return 1;
            }
            if (a.startsWith(name + QLatin1Char('='))) {
                out = a.mid(name.size() + 1);
                return 1;
            }
            return 0;
        };
        int found = value(QStringLiteral("--export"), c.output);
        if (found < 0)
            return Usage(QStringLiteral("option '--export' needs an output file"));
        if (found > 0) {
            if (exportGiven)
                return Usage(QStringLiteral("option '--export' given twice"));
            exportGiven = true;
            continue;
        }
        found = value(QStringLiteral("--scale"), scaleText);
        if (found < 0)
            return Usage(QStringLiteral("option '--scale' needs a number"));
        if (found > 0) {
            scaleGiven = true;
            continue;
        }
        found = value(QStringLiteral("--paper"), paperText);
        if (found < 0)
            return Usage(QStringLiteral("option '--paper' needs a paper name"));
        if (found > 0) {
            paperGiven = true;
            continue;
        }
        return Usage(QStringLiteral("unknown option '%1'").arg(a));
    }

    if (positional.size() > 1)
        return Usage(QStringLiteral("only one layout file may be given"));
    if (!positional.isEmpty())
        c.layout = positional.first();

    if (!exportGiven) {
        if (scaleGiven)
            return Usage(QStringLiteral("option '--scale' works only with '--export'"));
        if (paperGiven)
            return Usage(QStringLiteral("option '--paper' works only with '--export'"));
        return c;
    }
    if (c.output.isEmpty())
        return Usage(QStringLiteral("option '--export' needs an output file"));
    if (c.layout.isEmpty())
        return Usage(QStringLiteral("option '--export' needs a layout file to export"));
    if (scaleGiven) {
        bool ok = false;
        const int n = scaleText.toInt(&ok, 10);
        if (!ok || n < kMinScale || n > kMaxScale)
            return Usage(QStringLiteral("scale must be a whole number from %1 to %2, not '%3'")
                             .arg(kMinScale).arg(kMaxScale).arg(scaleText));
        c.scale = n;
    }
    if (paperGiven) {
        QString why;
        c.paper = ParsePaper(paperText, &why);
        if (!c.paper)
            return Usage(why);
    }
    c.action = Export;
    return c;
}

QString CommandLine::helpText(const QString &program)
{
    return QStringLiteral(
               "Usage: %1 [LAYOUT]\n"
               "  or:  %1 --export OUTPUT [--scale N] [--paper NAME] LAYOUT\n"
               "Make a printed index sheet of photographs (up to 24 pictures on one A4 page).\n"
               "\n"
               "With LAYOUT, open that layout file with its pictures, titles and comments.\n"
               "\n"
               "  --export OUTPUT  write the page of LAYOUT to OUTPUT without opening a window;\n"
               "                   OUTPUT ending in .pdf is the printed sheet (A4 at true size),\n"
               "                   .png the page as the window shows it\n"
               "  --scale N        page pixels per millimetre for the export, %2 to %3\n"
               "                   (default %4); a PNG is 210*N x 297*N pixels\n"
               "  --paper NAME     the sheet of a PDF export (default: the layout's, else a4):\n"
               "                   a4, a5, b5 (JIS), letter, legal, a3, L, 2L, KG (4x6),\n"
               "                   hagaki, rokugiri, yotsugiri, or W x H millimetres; the A4\n"
               "                   page keeps its true size, centred on the sheet, and only\n"
               "                   what lies on the paper is printed\n"
               "  -h, --help       display this help and exit\n"
               "      --version    output version information and exit\n"
               "\n"
               "Exit status: 0 if OUTPUT was written, 1 if it was not, 2 for a usage error.\n"
               "Pictures that cannot be found or read are listed on standard error.\n")
        .arg(program)
        .arg(kMinScale)
        .arg(kMaxScale)
        .arg(kDefaultScale);
}

QString CommandLine::versionText()
{
    return QStringLiteral("milfolio (%1) %2\n").arg(ProductNameText, VersionText);
}

} // namespace milfolio
