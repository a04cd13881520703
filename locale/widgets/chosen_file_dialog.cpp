#include "chosen_file_dialog.h"

FileDialogSpec fileDialogSpec(FileToChoose kind)
{
    FileDialogSpec spec;
    switch (kind) {
    case FileToChoose::SavePack:
        spec.mode = FileDialogSpec::Mode::Save;
        [[fallthrough]];
    case FileToChoose::OpenPack:
        spec.pattern = QStringLiteral("tzl*.pac");
        spec.defaultSuffix = QStringLiteral("pac");
        break;
    case FileToChoose::OpenPicture:
        spec.pattern = QStringLiteral("*.bmp");
        spec.defaultSuffix = QStringLiteral("bmp");
        break;
    case FileToChoose::PaintProgram:
        break;
    }
    return spec;
}
