/*
 * Turns the silent verdict of judgeBitmap into warnings, a possible palette question and one final
 * decision. A refusal ends the work at once; otherwise the bitmap counts as accepted unless the
 * answer about its palette changes that.
 */
#include "accept_bitmap.h"

#include <QDir>

namespace {

// Tells the refusal of the rule `refusal` in the words that name the file
// and what the rule found there.
void warnRefusal(UserPrompts &prompts, MessageLine::Line refusal, const BitmapHeader &header,
                 const QString &file)
{
    const QString named = QDir::toNativeSeparators(file);
    // The judgement names the rule that failed; the line shown is its counterpart with room for
    // the file's name and the values found. A top-down bitmap 32 high is thus reported with height
    // -32.
    switch (refusal) {
    case MessageLine::WrongSize:
        prompts.warn(MessageLine::WrongSizeFound,
                     {named, QString::number(header.Width), QString::number(header.Height)});
        return;
    case MessageLine::PictureDepth:
        prompts.warn(MessageLine::PictureDepthFound, {named, QString::number(header.BitsPerPixel)});
        return;
    case MessageLine::MaskDepth:
        prompts.warn(MessageLine::MaskDepthFound, {named, QString::number(header.BitsPerPixel)});
        return;
    case MessageLine::OldHeader:
        prompts.warn(MessageLine::OldHeaderFound, {named});
        return;
    case MessageLine::Compressed:
        prompts.warn(MessageLine::CompressedFound, {named});
        return;
    // A refusal without such a counterpart is shown as it stands, with no arguments.
    default:
        prompts.warn(refusal);
        return;
    }
}

} // namespace

Acceptance AcceptBitmap(const BitmapHeader &header, const QString &file, ImageKind kind,
                        const QString &programDir, UserPrompts &prompts)
{
    // The judging is finished before any prompt appears, so what follows works only on its result.
    const BitmapJudgement judgement = judgeBitmap(header, kind, programDir);
    Acceptance acceptance;
    // Handed over whatever the decision, so that a conversion uses the very table the picture was
    // compared with. It is empty when no comparison took place.
    acceptance.referenceTable = judgement.referenceTable;
    if (judgement.refusal) {
        warnRefusal(prompts, *judgement.refusal, header, file);
        acceptance.decision = Acceptance::Refused;
        return acceptance;
    }
    // The starting point for the cases below: a missing reference, an equal or uncompared table
    // and the answer Keep all leave it unchanged.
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
