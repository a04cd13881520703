#include "entry_name_step.h"

#include <utility>

namespace {

// The merge id of every name step; QUndoStack merges only steps of the same
// id, so a name never merges into a pack text's step.
constexpr int EntryNameStepId = 2;

} // namespace

EntryNameStep::EntryNameStep(int slot, QByteArray before, QByteArray after, int run, Store store)
    : EditorStep(MessageLine::StepRename)
    , m_slot(slot)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_run(run)
    , m_store(std::move(store))
{
}

int EntryNameStep::id() const
{
    return EntryNameStepId;
}

bool EntryNameStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const EntryNameStep *>(other);
    if (next->m_slot != m_slot || next->m_run != m_run)
        return false;
    m_after = next->m_after;
    // Typed back to where the run began: nothing to undo.
    setObsolete(m_after == m_before);
    return true;
}
