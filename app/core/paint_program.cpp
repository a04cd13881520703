#include "paint_program.h"

#include <QDir>
#include <QProcess>

void RunPaintProgram(const QString &program, const QString &file, const EditorPrompts &prompts)
{
    QProcess paint;
    paint.setProgram(program);
    paint.setArguments({QDir::toNativeSeparators(file)});
    // The program shares our standard channels, so its output never fills a
    // pipe that nobody reads.
    paint.setProcessChannelMode(QProcess::ForwardedChannels);
    paint.setInputChannelMode(QProcess::ForwardedInputChannel);
    paint.start();
    const bool started = paint.waitForStarted(-1);
    if (prompts.paintWaitBegins)
        prompts.paintWaitBegins();
    if (started)
        paint.waitForFinished(-1);
    if (prompts.paintWaitEnds)
        prompts.paintWaitEnds();
}
