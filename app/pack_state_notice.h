#pragma once

#include <QObject>

class PackEditor;
class QLabel;
class QStatusBar;

// The pack's state at the right of the status bar, in a label a screen
// reader reads as it changes: "Modified" while there are changes not saved,
// "Saved" from a save until the next change, nothing after the pack was
// opened or made, or once undoing has come back to what was saved. It
// follows the editor's signals and speaks the language of its tables.
class PackStateNotice : public QObject
{
    Q_OBJECT

public:
    // The editor must outlive the notice.
    PackStateNotice(QStatusBar *bar, const PackEditor &editor);

    // The words again, after the language changed.
    void showState();

private:
    enum class State { None, Modified, Saved };
    void setState(State state);

    const PackEditor &m_editor;
    QLabel *m_label;
    State m_state = State::None;
};
