#include "pack_text_step.h"

#include <utility>

namespace {

// The merge id of every pack text step; QUndoStack merges only steps of
// the same id.
constexpr int PackTextStepId = 1;

} // namespace

PackTextStep::PackTextStep(PackText which, QByteArray before, QByteArray after, int run,
                           Store store)
    : EditorStep(MessageLine::StepTyping)
    , m_which(which)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_run(run)
    , m_store(std::move(store))
{
}

int PackTextStep::id() const
{
    return PackTextStepId;
}

bool PackTextStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const PackTextStep *>(other);
    if (next->m_which != m_which || next->m_run != m_run)
        return false;
    m_after = next->m_after;
    // Typed back to where the run began: nothing to undo.
    setObsolete(m_after == m_before);
    return true;
}
