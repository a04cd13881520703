#include "accept_bitmap.h"

Acceptance AcceptBitmap(const BitmapHeader &header, ImageKind kind, const QString &programDir,
                        UserPrompts &prompts)
{
    const BitmapJudgement judgement = judgeBitmap(header, kind, programDir);
    Acceptance acceptance;
    acceptance.referenceTable = judgement.referenceTable;
    if (judgement.refusal) {
        prompts.warn(*judgement.refusal);
        acceptance.decision = Acceptance::Refused;
        return acceptance;
    }
    acceptance.decision = Acceptance::Accepted;
    switch (judgement.palette) {
    case BitmapJudgement::Palette::NoReference:
        prompts.warn(MessageLine::NoPaletteFile);
        break;
    case BitmapJudgement::Palette::Differs:
        switch (prompts.askPalette()) {
        case PaletteAnswer::Keep:
            break;
        case PaletteAnswer::Convert:
            acceptance.decision = Acceptance::ConvertToReference;
            break;
        case PaletteAnswer::Refuse:
            acceptance.decision = Acceptance::Refused;
            break;
        }
        break;
    case BitmapJudgement::Palette::NotCompared:
    case BitmapJudgement::Palette::Same:
        break;
    }
    return acceptance;
}
