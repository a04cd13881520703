#include "chosen_file_dialog.h"

FileDialogSetup fileDialogSetup(FileToChoose kind)
{
    FileDialogSetup setup;
    switch (kind) {
    case FileToChoose::SavePack:
        setup.mode = FileDialogSetup::Mode::Save;
        [[fallthrough]];
    case FileToChoose::OpenPack:
        setup.pattern = QStringLiteral("tzl*.pac");
        setup.defaultSuffix = QStringLiteral("pac");
        break;
    case FileToChoose::OpenPicture:
        setup.pattern = QStringLiteral("*.bmp");
        setup.defaultSuffix = QStringLiteral("bmp");
        break;
    case FileToChoose::PaintProgram:
        break;
    }
    return setup;
}
