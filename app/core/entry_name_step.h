#pragma once

#include "editor_step.h"

#include <QByteArray>

#include <functional>

// Typing into a treasure's name: the renames of one entry that follow each
// other in one run of typing (the same run number) merge into a single
// step, as the typing of a pack text does. A run that brings back the bytes
// it began with leaves no step behind.
class EntryNameStep : public EditorStep
{
public:
    // Stores bytes as the name of the entry at slot.
    using Store = std::function<void(int slot, const QByteArray &bytes)>;

    EntryNameStep(int slot, QByteArray before, QByteArray after, int run, Store store);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { m_store(m_slot, m_after); }
    void undo() override { m_store(m_slot, m_before); }

private:
    int m_slot;
    QByteArray m_before;
    QByteArray m_after;
    int m_run;
    Store m_store;
};
