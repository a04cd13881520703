#pragma once

#include "paint_program_run.h"
#include "user_prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Stands in for the user of the commands: records each box as one line of
// events and answers from a queue. The lines: "warning 3", "warning 15: a |
// b" (a line with its arguments), "warning: text" (a made text),
// "information 21: path", "OK box 74", "question 13", "question 76: path"
// (a line with its arguments), "question: text" (a made text), "question,
// No by default: text" (a question whose Yes throws work away), "palette",
// "save question", "choose open pack: proposed" (", with preview" when the
// dialog would show one), "error: text", and "wait begins", "wait ends" of
// the edit command's wait (paintWait()). Answers are
// "OK", "Cancel", "Yes", "No" for the boxes with two buttons and "Save",
// "Discard", "Cancel" for the save question; a box with none queued is
// closed without a button, which refuses (Cancel, No), and is misplaced as
// "(none)": a test queues an answer for every box it expects. The palette
// question takes its standing answer. File choices take the next of
// chosenFiles (unless a chooser is set); an empty name, or none queued, is a cancelled dialog.
class RecordedPrompts : public UserPrompts
{
public:
    QStringList events;
    // The lines of the warnings, in order.
    QList<int> warnings;
    // How often the palette question came, and its answer every time.
    int paletteQuestions = 0;
    PaletteAnswer palette = PaletteAnswer::Keep;
    // The answers of the next boxes, in order, and those given to a box
    // they do not fit ("Yes" to an OK box, say).
    QStringList answers;
    QStringList misplaced;
    // The names the next file choices give, in order.
    QStringList chosenFiles;
    // Runs while a box that takes an answer is up, as the user would act
    // before pressing it, with the answer about to be given.
    std::function<void(const QString &answer)> whileAsked;
    // When set, makes the file choices instead of chosenFiles (a real
    // dialog, say); they are recorded all the same.
    std::function<QString(FileToChoose kind, const QString &proposed,
                          const FilePreviewMaker &makePreview)>
        chooser;

    // The texts of the events of one kind, in order: kind "error" gives the
    // error display's, "warning" the made texts of warnings.
    QStringList texts(const QString &kind) const
    {
        const QString prefix = kind + QStringLiteral(": ");
        QStringList found;
        for (const QString &event : events) {
            if (event.startsWith(prefix))
                found << event.mid(prefix.size());
        }
        return found;
    }
    QStringList errors() const { return texts(QStringLiteral("error")); }
    // How many questions came: Yes/No, the palette's and the save question.
    int questions() const
    {
        int count = 0;
        for (const QString &event : events) {
            if (event.startsWith(QLatin1String("question")) || event == QLatin1String("palette")
                || event == QLatin1String("save question"))
                ++count;
        }
        return count;
    }

    void warn(MessageLine::Line line, const QStringList &args = {}) override
    {
        warnings.append(line);
        events << withArgs(QStringLiteral("warning %1").arg(int(line)), args);
    }
    void warnText(const QString &text) override { events << QStringLiteral("warning: ") + text; }
    void inform(MessageLine::Line line, const QStringList &args = {}) override
    {
        events << withArgs(QStringLiteral("information %1").arg(int(line)), args);
    }
    bool confirm(MessageLine::Line line) override
    {
        events << QStringLiteral("OK box %1").arg(int(line));
        return take({QStringLiteral("OK"), QStringLiteral("Cancel")}) == QLatin1String("OK");
    }
    bool ask(MessageLine::Line line, const QStringList &args = {}) override
    {
        events << withArgs(QStringLiteral("question %1").arg(int(line)), args);
        return take({QStringLiteral("Yes"), QStringLiteral("No")}) == QLatin1String("Yes");
    }
    bool askText(const QString &text) override
    {
        events << QStringLiteral("question: ") + text;
        return take({QStringLiteral("Yes"), QStringLiteral("No")}) == QLatin1String("Yes");
    }
    bool askToDiscard(const QString &text) override
    {
        events << QStringLiteral("question, No by default: ") + text;
        return take({QStringLiteral("Yes"), QStringLiteral("No")}) == QLatin1String("Yes");
    }
    PaletteAnswer askPalette() override
    {
        events << QStringLiteral("palette");
        ++paletteQuestions;
        return palette;
    }
    SaveAnswer askToSaveChanges() override
    {
        events << QStringLiteral("save question");
        const QString given =
            take({QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")});
        return given == QLatin1String("Save")   ? SaveAnswer::Save
            : given == QLatin1String("Discard") ? SaveAnswer::Discard
                                                : SaveAnswer::Cancel;
    }
    QString chooseFile(FileToChoose kind, const QString &proposed,
                       const FilePreviewMaker &makePreview = {}) override
    {
        events << QStringLiteral("choose %1: %2%3")
                      .arg(kindName(kind), proposed,
                           makePreview ? QStringLiteral(", with preview") : QString());
        if (chooser)
            return chooser(kind, proposed, makePreview);
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    void showError(const QString &text) override { events << QStringLiteral("error: ") + text; }

    // A wait for the paint program that records its beginning and end
    // among the boxes.
    PaintWait paintWait()
    {
        return {[this] { events << QStringLiteral("wait begins"); },
                [this] { events << QStringLiteral("wait ends"); }};
    }

private:
    static QString kindName(FileToChoose kind)
    {
        switch (kind) {
        case FileToChoose::OpenPack:
            return QStringLiteral("open pack");
        case FileToChoose::SavePack:
            return QStringLiteral("save pack");
        case FileToChoose::OpenPicture:
            return QStringLiteral("open picture");
        case FileToChoose::PaintProgram:
            return QStringLiteral("paint program");
        case FileToChoose::SaveImage:
            return QStringLiteral("save image");
        case FileToChoose::OpenSheet:
            return QStringLiteral("open sheet");
        case FileToChoose::SaveSheet:
            return QStringLiteral("save sheet");
        }
        return QString();
    }
    static QString withArgs(const QString &event, const QStringList &args)
    {
        return args.isEmpty() ? event
                              : event + QStringLiteral(": ") + args.join(QStringLiteral(" | "));
    }
    // The next answer; "(none)" when none is queued. An answer is its first
    // word ("OK after blue" answers OK).
    QString take(const QStringList &fitting)
    {
        const QString given = answers.isEmpty() ? QStringLiteral("(none)") : answers.takeFirst();
        const QString word = given.section(QLatin1Char(' '), 0, 0);
        if (!fitting.contains(word))
            misplaced << given;
        if (whileAsked)
            whileAsked(given);
        return word;
    }
};
