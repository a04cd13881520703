#include "accept_bitmap.h"

bool AcceptBitmap(const BitmapHeader &header, BitmapRules rules, const QString &programDir,
                  const AcceptPrompts &prompts)
{
    const BitmapJudgement judgement = JudgeBitmap(header, rules, programDir);
    if (judgement.refusal) {
        prompts.warn(*judgement.refusal);
        return false;
    }
    switch (judgement.palette) {
    case BitmapJudgement::Palette::NoReference:
        prompts.warn(MessageLine::NoPaletteFile);
        return true;
    case BitmapJudgement::Palette::Differs:
        return prompts.askPalette();
    case BitmapJudgement::Palette::NotCompared:
    case BitmapJudgement::Palette::Same:
        break;
    }
    return true;
}
