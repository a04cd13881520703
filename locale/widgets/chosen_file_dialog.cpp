#include "chosen_file_dialog.h"

#include "language_texts.h"

#include <QImageReader>
#include <QStringList>

namespace {

// Every image format Qt reads here, as wildcards ("*.bmp *.gif *.png"),
// bitmaps always among them.
QString readableImagePatterns()
{
    QStringList patterns{QStringLiteral("*.bmp")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    patterns.sort();
    return patterns.join(QLatin1Char(' '));
}

} // namespace

FileDialogSetup fileDialogSetup(FileToChoose kind, const TextTable &labels)
{
    const auto filter = [&labels](LabelLine::Line description, const char *patterns) {
        return FileFilter{labelText(labels, description), QLatin1String(patterns)};
    };
    const FileFilter allFiles = filter(LabelLine::AllFilesFilter, "*");
    FileDialogSetup setup;
    switch (kind) {
    case FileToChoose::SavePack:
        setup.mode = FileDialogSetup::Mode::Save;
        [[fallthrough]];
    case FileToChoose::OpenPack:
        // Save As adds the suffix to a bare name, whatever it begins with:
        // Open first lists every pack, so that it shows what Save As wrote.
        setup.filters = {filter(LabelLine::AllPacksFilter, "*.pac"),
                         filter(LabelLine::TreasurePacksFilter, "tzl*.pac"), allFiles};
        setup.defaultSuffix = QStringLiteral("pac");
        break;
    case FileToChoose::OpenPicture:
        // Any image Qt reads comes in, mapped to the reference palette.
        setup.filters = {
            FileFilter{labelText(labels, LabelLine::ImagesFilter), readableImagePatterns()},
            filter(LabelLine::BitmapsFilter, "*.bmp"), allFiles};
        setup.defaultSuffix = QStringLiteral("bmp");
        break;
    case FileToChoose::OpenSheet:
        setup.filters = {
            filter(LabelLine::PngFilter, "*.png"),
            FileFilter{labelText(labels, LabelLine::ImagesFilter), readableImagePatterns()},
            allFiles};
        setup.defaultSuffix = QStringLiteral("png");
        break;
    case FileToChoose::SaveImage:
    case FileToChoose::SaveSheet:
        setup.mode = FileDialogSetup::Mode::Save;
        setup.filters = {filter(LabelLine::PngFilter, "*.png"), allFiles};
        setup.defaultSuffix = QStringLiteral("png");
        break;
    case FileToChoose::PaintProgram: {
        FileFilter programs = filter(LabelLine::ProgramsFilter, "*");
        programs.programsOnly = true;
        setup.filters = {programs, allFiles};
        break;
    }
    }
    return setup;
}
