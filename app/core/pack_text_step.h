#pragma once

#include "editor_step.h"
#include "pack_text.h"

#include <QByteArray>

#include <functional>

// Typing into a pack text: the edits of one text that follow each other in
// one run of typing (the same run number) merge into a single step. A run
// that brings back the bytes it began with leaves no step behind.
class PackTextStep : public EditorStep
{
public:
    // Stores bytes as the text `which` of the document.
    using Store = std::function<void(PackText which, const QByteArray &bytes)>;

    PackTextStep(PackText which, QByteArray before, QByteArray after, int run, Store store);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { m_store(m_which, m_after); }
    void undo() override { m_store(m_which, m_before); }

private:
    PackText m_which;
    QByteArray m_before;
    QByteArray m_after;
    int m_run;
    Store m_store;
};
