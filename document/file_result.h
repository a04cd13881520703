#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What went wrong with a file, or with bytes taken from one: the file as
// given and the problem, kept apart so that a caller can show either.
struct FileProblem
{
    // Why the file could not be used, for callers that answer each
    // differently (a pack shows its own message line for each).
    enum class Kind {
        CannotOpen, // missing, not a regular file, unreadable or unwritable
        TooLarge,   // above a size limit
        NoMemory,   // a buffer for it cannot be had
        Damaged,    // its bytes are not what they should be
    };
    // What is wrong, in words of no language: the editor shows each in the
    // language in use, where `problem` is the English detail the
    // command-line tool prints.
    enum class Reason {
        Unspecified,
        CannotOpen,     // missing or unreadable
        NotRegularFile, // a folder, pipe or device
        CannotRead,     // opened, but a read failed
        CannotWrite,    // cannot be created, written or replaced
        TooLarge,       // above a limit; value: the limit in bytes
        NoMemory,
        NotBitmap,     // no "BM" at the start
        BitmapCut,     // the bytes end before the bitmap does
        BitmapFormat,  // a header size, depth or compression the codec does not read
        BitmapSize,    // a width or height of no use
        BitmapDamaged, // masks, offsets or compressed data that do not fit
        PackTooShort,  // shorter than a pack's fixed part
        PackTooManyEntries,
        PackCut,      // the records or the bitmaps end before the pack does
        PackPicture,  // value: the entry whose picture is not a readable bitmap
        PackMask,     // value: the entry whose mask is not a readable bitmap
        PackTooLarge, // value: the limit of a pack in bytes
        // An image read as art (a picture, a mask or a whole sheet).
        ImageUnreadable,  // value: the image reader's words
        ImageSize,        // value: the size found, "33x32"
        ImageNotEnlarged, // a square multiple of 32 whose blocks are not each one colour; value
                          // "64x64"
        SheetSize,        // value: the size found, "500x64"
    };
    Kind kind = Kind::CannotOpen;
    QString path;    // empty for bytes held in memory
    QString problem; // "cannot open: not a regular file", "no \"BM\" signature", ...
    // How message() joins the two: %1 the path, %2 the problem.
    QString form = QStringLiteral("%1: %2");
    Reason reason = Reason::Unspecified;
    QString value{}; // the number the reason names, when it names one
    // The system's own words for why, where it refused an open, a read or
    // a write ("Permission denied", "No space left on device", "Read-only
    // file system"); empty where the problem is none the system reported.
    QString systemReason{};

    // The line the user is shown; the problem alone when there is no path.
    QString message() const { return path.isEmpty() ? problem : form.arg(path, problem); }
};

// The value of an operation on a file, or the one problem that stopped it.
// Only the one it holds is built: a pack's reader gets hundreds of bitmaps
// this way, none of which needs a problem made and freed beside it.
template<class T>
class [[nodiscard]] FileResult
{
public:
    FileResult(T value)
        : m_held(std::in_place_index<0>, std::move(value))
    {
    }
    FileResult(FileProblem problem)
        : m_held(std::in_place_index<1>, std::move(problem))
    {
    }

    bool ok() const { return m_held.index() == 0; }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    T &operator*() & { return *std::get_if<0>(&m_held); }
    const T &operator*() const & { return *std::get_if<0>(&m_held); }
    T &&operator*() && { return std::move(*std::get_if<0>(&m_held)); }
    T *operator->() { return std::get_if<0>(&m_held); }
    const T *operator->() const { return std::get_if<0>(&m_held); }
    // The problem; meaningful only when !ok() (an empty one otherwise).
    const FileProblem &problem() const
    {
        if (const FileProblem *problem = std::get_if<1>(&m_held))
            return *problem;
        static const FileProblem none;
        return none;
    }
    // The value alone, for a caller with no use for the problem.
    std::optional<T> toOptional() &&
    {
        if (!ok())
            return std::nullopt;
        return std::move(*std::get_if<0>(&m_held));
    }

private:
    std::variant<T, FileProblem> m_held;
};

// The same for an operation that gives nothing back when it succeeds.
template<>
class [[nodiscard]] FileResult<void>
{
public:
    FileResult() = default;
    FileResult(FileProblem problem)
        : m_failed(true)
        , m_problem(std::move(problem))
    {
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const FileProblem &problem() const { return m_problem; }

private:
    bool m_failed = false;
    FileProblem m_problem;
};
