#pragma once

#include "message_line.h"

#include <QUndoCommand>

#include <functional>
#include <utility>

// One step of the pack editor's undo stack, named for the Undo and Redo
// items by a message line.
class EditorStep : public QUndoCommand
{
public:
    explicit EditorStep(MessageLine::Line name)
        : m_name(name)
    {
    }
    MessageLine::Line name() const { return m_name; }

private:
    MessageLine::Line m_name;
};

// A step as two functions of the pack editor: what it does (also when the
// stack takes it first) and what takes it back.
class ActionStep : public EditorStep
{
public:
    using Action = std::function<void()>;
    ActionStep(MessageLine::Line name, Action forward, Action back)
        : EditorStep(name)
        , m_forward(std::move(forward))
        , m_back(std::move(back))
    {
    }
    void redo() override { m_forward(); }
    void undo() override { m_back(); }

private:
    Action m_forward;
    Action m_back;
};
