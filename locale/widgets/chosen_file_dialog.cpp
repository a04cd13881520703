#include "chosen_file_dialog.h"

#include "language_texts.h"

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
        setup.filters = {filter(LabelLine::BitmapsFilter, "*.bmp"), allFiles};
        setup.defaultSuffix = QStringLiteral("bmp");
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
