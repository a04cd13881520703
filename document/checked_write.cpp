/*
 * Writes a byte view to a device in a loop, each pass resuming behind what the last one accepted,
 * until all is written or a write fails.
 */
#include "checked_write.h"

FileResult<void> writeEveryByte(QFileDevice &file, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // After a short write the next call reports the reason.
        const qint64 r = file.write(bytes.data() + written, bytes.size() - written);
        // Zero counts as failure too, since retrying without progress might never end.
        if (r <= 0) {
            FileProblem problem{FileProblem::Kind::CannotOpen, file.fileName(), file.errorString()};
            problem.reason = FileProblem::Reason::CannotWrite;
            problem.systemReason = file.errorString();
            return problem;
        }
        written += qsizetype(r);
    }
    return {};
}
