/*
 * Reads the command line of an index run, refuses combinations that make no sense, and carries the
 * run out. `parse` looks first whether the line asks for an index at all, then reads the options
 * one by one, and checks how they go together only when all are known, so their order rarely
 * matters. An error comes back as text in the result, and RunIndexCommand looks at no such text:
 * the caller has to deal with it first. The run plans the sheets, writes them, and then reports on
 * `err`, returning 0 or 1.
 */
#include "index/indexcommandline.h"

#include "files/systempath.h"
#include "index/indexrun.h"
#include "page/lowresolutionframes.h"
#include "page/pagemodel.h"
#include "program/commandline.h"
#include "printsizes/printsize.h"

#include <QDate>

namespace milfolio {

namespace {

// Starts from a fresh object, so nothing read before the error survives. `applies` is set so that
// the caller can tell a faulty index command from a line that is none.
IndexCommandLine Usage(const QString &error)
{
    IndexCommandLine c;
    c.applies = true;
    c.error = error;
    return c;
}

void Print(std::FILE *stream, const QString &text)
{
    // The text is converted to the system's own encoding. Flushing matters for the progress text,
    // which ends without a newline and could otherwise sit in the buffer.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The line saying how the prints of `plan` turned like their pictures came out on `sheets`
// sheets (the pictures found `unreadable` left out), and how many sheets they would take all
// one way when that is fewer; empty when they all lie one way and that is best.
QString PrintsNote(const IndexPlan &plan, const QStringList &unreadable, int sheets)
{
    // A copy of the plan is reduced to the readable pictures and laid one way, so that its own
    // `sheetCount` can answer what that would take.
    IndexPlan oneWay = plan;
    oneWay.pictures.clear();
    oneWay.sizes.clear();
    int landscape = 0;
    for (qsizetype i = 0; i < plan.pictures.size(); ++i) {
        if (unreadable.contains(plan.pictures.at(i)))
            continue;
        // `sizes` runs parallel to `pictures`, so both are read at the same index and filled
        // together.
        const QSize size = plan.sizes.at(static_cast<size_t>(i));
        oneWay.pictures << plan.pictures.at(i);
        oneWay.sizes.push_back(size);
        // The comparison adds 1 or 0. Square pictures and those of unknown size are not landscape,
        // so the note counts them as portrait.
        landscape += !size.isEmpty() && size.width() > size.height();
    }
    const int count = static_cast<int>(oneWay.pictures.size());
    const PrintPacking best = plan.options.packing();
    oneWay.options.orientation = best.turned ? PrintOrientation::Turned : PrintOrientation::Upright;
    // Keeps at least one print per sheet, even if the packing reports none.
    oneWay.options.perSheet = qMax(1, best.count);
    const int oneWaySheets = oneWay.sheetCount();
    const bool mixed = landscape > 0 && landscape < count;
    // Five landscape pictures with no better one-way result need no line. Three landscape and two
    // portrait do, even when the number of sheets is the same.
    if (!mixed && oneWaySheets >= sheets)
        return QString();
    QString note = QStringLiteral("milfolio: %1 print%2 on %3 sheet%4, each lying as its picture is seen (%5 landscape, %6 portrait)")
                       .arg(count)
                       .arg(count == 1 ? QString() : QStringLiteral("s"))
                       .arg(sheets)
                       .arg(sheets == 1 ? QString() : QStringLiteral("s"))
                       .arg(landscape)
                       .arg(count - landscape);
    // The first argument fills both places marked %1, so the word in the sentence and the option
    // it suggests cannot differ.
    if (oneWaySheets < sheets)
        note += QStringLiteral("; all %1 they would take %2 (--orientation %1)")
                    .arg(best.turned ? QStringLiteral("turned") : QStringLiteral("upright"))
                    .arg(oneWaySheets);
    return note + QLatin1Char('\n');
}

} // namespace

// Returns a result with `applies` false when the line is no index command, one with `error` set
// when it is a faulty one, and otherwise the options ready to run.
IndexCommandLine IndexCommandLine::parse(const QStringList &arguments)
{
    IndexCommandLine c;
    // This first pass only decides whether the line is for this command. It stops at `--`, since
    // what follows are file names: a picture called `--index` after it does not start an index.
    for (const QString &a : arguments) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("--version"))
            return IndexCommandLine(); // answered as for any other command line
        if (a == QLatin1String("--index") || a.startsWith(QLatin1String("--index=")))
            c.applies = true;
    }
    if (!c.applies)
        return c;

    bool indexGiven = false;
    bool orientationGiven = false;
    bool paperGiven = false;
    bool bleedGiven = false;
    QStringList arrangementOnly; // options of the preset arrangement given
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // A single `-` counts as an input, and so does every word after `--`, even one that starts
        // with a dash.
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            c.inputs << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString value;
        // An option that takes a value: 1 found, 0 not this option, -1 value missing.
        const auto take = [&](const char *name) -> int {
            const QString n = QLatin1String(name);
            if (a == n) {
                if (i + 1 >= arguments.size())
                    return -1;
                // Moves the outer loop on as well, so the value is not read again as an input or
                // an option. It is taken even if it starts with a dash.
                value = arguments.at(++i);
                return 1;
            }
            // The equals sign is part of the comparison, so `--sizes=L` is not mistaken for
            // `--size`. With `--header=` the value is found but empty, which differs from a
            // missing one.
            if (a.startsWith(n + QLatin1Char('='))) {
                value = a.mid(n.size() + 1);
                return 1;
            }
            return 0;
        };
        const auto missing = [&](const char *name) {
            return Usage(QStringLiteral("option '%1' needs a value").arg(QLatin1String(name)));
        };
        int found;
        // Options of the preset arrangement, which exact-size prints have no use for.
        for (const char *name : {"--per-page", "--titles", "--header", "--border"}) {
            // Only noted here, because `--size` may still follow; the conflict is judged after the
            // loop. Each name is kept once so that the message does not repeat it.
            const QString n = QLatin1String(name);
            if ((a == n || a.startsWith(n + QLatin1Char('='))) && !arrangementOnly.contains(n))
                arrangementOnly << n;
        }
        // In this chain `take` changes `value` and `i` only when the name matches, so the failed
        // attempts before the right branch leave no trace.
        if ((found = take("--index")) != 0) {
            if (found < 0 || value.isEmpty())
                return Usage(QStringLiteral("option '--index' needs an output file"));
            if (indexGiven)
                return Usage(QStringLiteral("option '--index' given twice"));
            indexGiven = true;
            c.output = value;
        } else if ((found = take("--per-page")) != 0) {
            if (found < 0)
                return missing("--per-page");
            bool ok = false;
            const int n = value.toInt(&ok, 10);
            if (!ok || n < 1 || n > kSlotCount)
                return Usage(QStringLiteral("pictures per page must be a whole number from 1 to %1, not '%2'")
                                 .arg(kSlotCount).arg(value));
            c.options.perSheet = n;
        } else if ((found = take("--sort")) != 0) {
            if (found < 0)
                return missing("--sort");
            if (value == QLatin1String("name"))
                c.options.order = IndexOrder::Name;
            else if (value == QLatin1String("date"))
                c.options.order = IndexOrder::Date;
            else
                return Usage(QStringLiteral("sort order must be name or date, not '%1'").arg(value));
        } else if ((found = take("--titles")) != 0) {
            if (found < 0)
                return missing("--titles");
            if (value == QLatin1String("name"))
                c.options.titles = IndexTitles::Name;
            else if (value == QLatin1String("stem"))
                c.options.titles = IndexTitles::Stem;
            else if (value == QLatin1String("none"))
                c.options.titles = IndexTitles::None;
            else if (value.contains(QLatin1Char('{'))) {
                c.options.titles = IndexTitles::Template;
                // Text, not a name: bytes that are not UTF-8 (which arguments keep, see
                // PathFromSystem) are printed as CP932 or escaped, never as lone surrogates.
                c.options.titleTemplate = ShownPath(value);
            } else
                return Usage(QStringLiteral("titles must be name, stem, none or a template with {placeholders}, not '%1'")
                                 .arg(value));
        } else if ((found = take("--header")) != 0) {
            if (found < 0)
                return missing("--header");
            c.options.header = ShownPath(value);
            // An empty header is a valid wish for none, so a flag is needed to tell it from a
            // header that was not given.
            c.headerGiven = true;
        } else if ((found = take("--scale")) != 0) {
            bool ok = false;
            const int n = value.toInt(&ok, 10);
            // A missing value leaves `value` empty and is reported by the same message as a bad
            // number.
            if (found < 0 || !ok || n < CommandLine::kMinScale || n > CommandLine::kMaxScale)
                return Usage(QStringLiteral("scale must be a whole number from %1 to %2, not '%3'")
                                 .arg(CommandLine::kMinScale)
                                 .arg(CommandLine::kMaxScale)
                                 .arg(value));
            c.scale = n;
        } else if ((found = take("--paper")) != 0) {
            if (found < 0)
                return missing("--paper");
            QString why;
            const std::optional<Paper> paper = ParsePaper(value, &why);
            if (!paper)
                return Usage(why);
            c.options.paper = *paper;
            // Remembered because a borderless print without `--paper` picks its own sheet, while a
            // given paper has to match the print.
            paperGiven = true;
        } else if ((found = take("--size")) != 0) {
            if (found < 0)
                return missing("--size");
            // One size for the whole run: its sheets are packed, ordered and copied for one
            // size, and folders and --sort leave no picture a size of its own.
            if (c.options.prints)
                return Usage(QStringLiteral("option '--size' given twice: an index takes one print size (for mixed sizes "
                                            "on one sheet, set each frame's size in the window, pack the frames and "
                                            "--export the saved layout)"));
            QString why;
            const std::optional<PrintSize> size = ParsePrintSize(value, &why);
            if (!size)
                return Usage(why);
            // Whether `prints` holds a size decides from here on between exact-size prints and the
            // preset arrangement.
            c.options.prints = size;
        } else if ((found = take("--copies")) != 0) {
            bool ok = false;
            const int n = value.toInt(&ok, 10);
            // The word is tried before the number. If the option is repeated the last one wins: a
            // number after `fill` clears the flag, and `fill` after a number sets it.
            if (found >= 0 && value == QLatin1String("fill")) {
                c.options.copiesFill = true;
            } else if (found < 0 || !ok || n < 1 || n > 999) {
                return Usage(QStringLiteral("copies must be a whole number from 1 to 999 or 'fill', not '%1'").arg(value));
            } else {
                c.options.copies = n;
                c.options.copiesFill = false;
            }
        } else if ((found = take("--orientation")) != 0) {
            if (found < 0)
                return missing("--orientation");
            if (value == QLatin1String("auto"))
                c.options.orientation = PrintOrientation::Auto;
            else if (value == QLatin1String("upright"))
                c.options.orientation = PrintOrientation::Upright;
            else if (value == QLatin1String("turned"))
                c.options.orientation = PrintOrientation::Turned;
            else
                return Usage(QStringLiteral("orientation must be auto, upright or turned, not '%1'").arg(value));
            // Needed since asking for `auto` outright may leave the same value as not asking, yet
            // it also requires `--size`.
            orientationGiven = true;
        } else if (a == QLatin1String("--borderless")) {
            // Options without a value are compared whole, so `--cut-marks=yes` ends up as an
            // unknown option.
            c.options.borderless = true;
        } else if ((found = take("--bleed")) != 0) {
            bool ok = false;
            const double mm = value.toDouble(&ok);
            if (found < 0 || !ok || mm < 0 || mm > kMaxBleedMm)
                return Usage(QStringLiteral("the bleed must be 0 to %1 mm, not '%2'").arg(kMaxBleedMm).arg(value));
            c.options.bleedMm = mm;
            // Records that the option was there whatever its value, so even `--bleed 0` is refused
            // without `--borderless`.
            bleedGiven = true;
        } else if (a == QLatin1String("--cut-marks")) {
            c.options.cutMarks = true;
        } else if (a == QLatin1String("--border")) {
            c.options.border = true;
        } else if (a == QLatin1String("--recursive")) {
            c.recursive = true;
        } else if (a == QLatin1String("--layouts")) {
            c.layouts = true;
        } else {
            return Usage(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    const QString suffix = c.output.section(QLatin1Char('.'), -1).toLower();
    // Without a dot `section` returns the whole text, so an output named just `pdf` would pass for
    // a suffix; the first test rules that out. Lower case lets `sheet.PDF` through.
    if (!c.output.contains(QLatin1Char('.')) || (suffix != QLatin1String("pdf") && suffix != QLatin1String("png")))
        return Usage(QStringLiteral("the index output must end in .pdf or .png, not '%1'").arg(c.output));
    if (c.inputs.isEmpty())
        return Usage(QStringLiteral("option '--index' needs pictures or folders"));
    // From here on the options are checked against each other. `--copies 1` passes without a size,
    // as it asks for nothing beyond one of each.
    if ((c.options.copies != 1 || c.options.copiesFill || c.options.cutMarks || orientationGiven) && !c.options.prints)
        return Usage(QStringLiteral("options '--copies', '--cut-marks' and '--orientation' need '--size'"));
    if (c.options.prints && !arrangementOnly.isEmpty()) {
        // Prints have no titles, no header and no borders, and as many to a sheet as fit:
        // rather than drop what was asked for in silence, the command is refused.
        QStringList quoted;
        for (const QString &name : std::as_const(arrangementOnly))
            quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
        return Usage(QStringLiteral("option%1 %2 cannot go with '--size': exact-size prints have no titles, header, "
                                    "borders or preset number per page")
                         .arg(quoted.size() > 1 ? QStringLiteral("s") : QString(), quoted.join(QStringLiteral(", "))));
    }
    // Only one option is named even if both were given, `--borderless` before `--bleed`.
    if ((c.options.borderless || bleedGiven) && !c.options.prints)
        return Usage(QStringLiteral("option '%1' needs '--size'")
                         .arg(c.options.borderless ? QStringLiteral("--borderless") : QStringLiteral("--bleed")));
    if (bleedGiven && !c.options.borderless)
        return Usage(QStringLiteral("option '--bleed' needs '--borderless'"));
    if (c.options.borderless) {
        if (c.options.cutMarks)
            return Usage(QStringLiteral("option '--cut-marks' cannot go with '--borderless': a borderless print is "
                                        "not cut out"));
        // The print fills its sheet: without --paper the sheet is the print's size.
        const PrintSize &size = *c.options.prints;
        // The print's size is read as a paper, so that it can be compared with the given one as
        // the same type. `prints` holds a value here, because a borderless command without a size
        // was refused above.
        const std::optional<Paper> own = ParsePaper(QStringLiteral("%1x%2").arg(size.widthMm).arg(size.heightMm));
        if (!paperGiven) {
            if (!own)
                return Usage(QStringLiteral("a borderless %1 x %2 mm print needs a paper of its size: there is none")
                                 .arg(size.widthMm)
                                 .arg(size.heightMm));
            c.options.paper = *own;
        } else if (!own || !(*own == c.options.paper)) {
            return Usage(QStringLiteral("a borderless print fills its paper: '--size' %1 x %2 mm is not the size of "
                                        "'--paper' %3")
                             .arg(size.widthMm)
                             .arg(size.heightMm)
                             .arg(c.options.paper.keyword));
        }
        // The packing depends on the paper, so this has to come after the paper is settled. It
        // also comes before the general check below, whose message about margins would not suit a
        // borderless print.
        if (c.options.packing().fits == 0)
            return Usage(QStringLiteral("a borderless %1 sheet is larger than A4: borderless prints go up to A4")
                             .arg(c.options.paper.keyword));
    }
    if (c.options.prints) {
        // The arguments are filled by number, not by their place in the text: the margin is the
        // third and the paper the fourth, although the paper appears first in the sentence.
        if (c.options.packing().fits == 0)
            return Usage(QStringLiteral("a %1 x %2 mm print does not fit on %4 inside the %3 mm margins")
                             .arg(c.options.prints->widthMm)
                             .arg(c.options.prints->heightMm)
                             .arg(kPrintMarginMm)
                             .arg(c.options.paper.isA4() ? QStringLiteral("A4") : c.options.paper.keyword));
    }
    return c;
}

QString IndexCommandLine::helpText(const QString &program)
{
    // The limits are written out in this text, while `parse` takes them from constants such as
    // kSlotCount, kPrintMarginMm and kMaxBleedMm. Changing one of those means changing the words
    // here too. `arg` replaces the only %1, the program's name.
    return QStringLiteral(
               "\n"
               "Index sheets:  %1 --index OUTPUT [OPTION]... PICTURE_OR_FOLDER...\n"
               "puts all the pictures given, and those in the folders given, in the preset\n"
               "arrangement on as many pages as they need, without opening a window.\n"
               "  --index OUTPUT   OUTPUT ending in .pdf: one PDF with an A4 page per sheet,\n"
               "                   as printed; .png: one PNG per sheet, NAME-01.png, ...\n"
               "  --per-page N     pictures per sheet, 1 to 24 (default 24); on a paper\n"
               "                   smaller than A4 the grid, titles and header are smaller\n"
               "  --sort name|date order by file name (default) or by the time taken\n"
               "                   (the picture's metadata in every format, else the\n"
               "                   file's modification time)\n"
               "  --titles name|stem|none|TEMPLATE  titles under the pictures: the file\n"
               "                   name (default), without its extension, none, or TEMPLATE\n"
               "                   with {name} {stem} {date} {time} {camera} {lens}\n"
               "                   {exposure} {aperture} {iso} {focal} {size} filled in\n"
               "                   from each picture, e.g. '{date} {time}  {exposure}';\n"
               "                   an unknown value is left out with its spaces\n"
               "  --border         draw a border round each picture\n"
               "  --header TEXT    the line at the top of each sheet; {folder}, {page},\n"
               "                   {pages}, {date} (today) and {dates} (the days the\n"
               "                   sheet's pictures were taken) are filled in; '' for none\n"
               "                   (default '{folder} {page} / {pages}', in Japanese with\n"
               "                   a full-width space)\n"
               "  --recursive      take the pictures of the folders below as well\n"
               "  --layouts        also write a layout file per sheet, NAME-01.ini, ...\n"
               "  --scale N        page pixels per millimetre of the PNG sheets\n"
               "  --paper NAME     the sheet of the PDF pages: a4 (default), a5, b5, letter,\n"
               "                   legal, a3, L, 2L, KG (4x6), hagaki, rokugiri, yotsugiri\n"
               "                   or W x H mm; the A4 page keeps its true size, centred\n"
               "  --size NAME|WxH  exact-size prints instead: L, 2L, KG, hagaki, rokugiri,\n"
               "                   or W x H millimetres (ID photos: 24x30, 30x40, 35x45,\n"
               "                   40x50, 50x50); as many as fit on A4 inside 5 mm (at most\n"
               "                   24), each picture cropped to fill; one size for the\n"
               "                   whole run (given once)\n"
               "  --orientation auto|upright|turned  with --size: each print lying as its\n"
               "                   picture is seen (default; a line on standard error says\n"
               "                   when prints all one way would take fewer sheets), or all\n"
               "                   upright, or all turned a quarter\n"
               "  --copies N|fill  with --size: each picture N times, or a sheet full of each\n"
               "  --cut-marks      with --size: cut marks at the corners of every print\n"
               "  --borderless     with --size: one print per sheet filling the paper (the\n"
               "                   print's own size, or --paper of that size), running past\n"
               "                   every edge by the bleed; the PDF page is the paper\n"
               "  --bleed MM       with --borderless: how far past each edge, 0 to 5\n"
               "                   (default 2; drivers enlarge borderless pages slightly)\n"
               "Unreadable pictures are left out and listed on standard error; exit status 0\n"
               "if OUTPUT was written, 1 if not, 2 for a usage error.\n")
        .arg(program);
}

// Expects a command that `parse` returned without an error. Progress and messages all go to `err`,
// and the result is the exit status: 0 once the output is written, even if some pictures were left
// out, and 1 if it was not.
int RunIndexCommand(const IndexCommandLine &command, const PictureLoader &loader, std::FILE *err, bool progressOnErr)
{
    // The sheets take the font, line spacing and orientation a fresh page has.
    PageModel fresh(command.scale, loader);
    SheetStyle style;
    style.font = fresh.Font;
    style.fontsizeAtFontset = fresh.FontsizeAtFontset;
    style.widthAtFontset = fresh.WidthAtFontset;
    style.lineSpacingMm = fresh.LineSpacingMm;
    style.upright = fresh.Options.upright;

    IndexOptions options = command.options;
    // The default is filled in here and not in `parse`, so that it comes out in the language in
    // use at the time of the run. A header given as empty stays empty.
    if (!command.headerGiven)
        options.header = DefaultIndexHeader(); // parsed before any translation was installed
    const IndexPlan plan = PlanIndex(command.inputs, command.recursive, options, style.upright);
    bool shown = false;
    const IndexProgress progress = [&](int sheet, int sheets) {
        if (progressOnErr) {
            // The carriage return brings the next count back over this one, so the progress stays
            // on a single line.
            Print(err, QStringLiteral("\rmilfolio: sheet %1 / %2").arg(sheet).arg(sheets));
            shown = true;
        }
        return true;
    };
    const IndexOutcome outcome =
        WriteIndex(command.output, plan, style, command.scale, command.layouts, loader, QDate::currentDate(), progress);
    // Ends the progress line, so that the first message does not run on behind the count. Nothing
    // is printed if no progress was shown.
    if (shown)
        Print(err, QStringLiteral("\n"));
    // Left-out pictures are listed before the outcome is looked at, so they are named even when
    // the run failed and may help explain why.
    for (const QString &name : outcome.unreadable) {
        // A file that is there but cannot be decoded says why, in its decoder's words.
        const QString reason = outcome.reasons.value(name);
        if (reason.isEmpty())
            Print(err, QStringLiteral("milfolio: picture not found or not readable: %1\n").arg(ShownPath(name)));
        else
            Print(err, QStringLiteral("milfolio: cannot read picture %1: %2\n").arg(ShownPath(name), reason));
    }
    // Only `auto` can mix the two ways on its own; with the others the user chose. This has to
    // wait until the sheets are written, because the unreadable pictures are known only then. An
    // empty note prints nothing.
    if (outcome.written && plan.options.prints && plan.options.orientation == PrintOrientation::Auto)
        Print(err, PrintsNote(plan, outcome.unreadable, outcome.sheets));
    if (!outcome.written) {
        Print(err, QStringLiteral("milfolio: %1\n").arg(outcome.error));
        return 1;
    }
    // Reached only after success: these are warnings about pictures that did get printed, and they
    // leave the exit status at 0.
    for (const LowResolutionPicture &low : outcome.lowResolution)
        Print(err, QStringLiteral("milfolio: %1\n").arg(LowResolutionLine(low.path, low.ppi)));
    return 0;
}

} // namespace milfolio
