/*
 * Turns the editor's signals into one of three states and shows the words for it in a label on the
 * status bar. The state is kept apart from the words, so that showState can write them again from
 * the current tables without any signal.
 */
#include "pack_state_notice.h"

#include "language_texts.h"
#include "pack_editor.h"

#include <QLabel>
#include <QStatusBar>

// The label is the status bar's child, not the notice's.
PackStateNotice::PackStateNotice(QStatusBar *bar, const PackEditor &editor)
    : m_editor(editor)
    , m_label(new QLabel(bar))
{
    m_label->setObjectName(QStringLiteral("PackState"));
    m_label->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(m_label);
    connect(&editor, &PackEditor::modifiedChanged, this,
            [this](bool modified) { setState(modified ? State::Modified : State::None); });
    // After modifiedChanged(false), when there were changes.
    connect(&editor, &PackEditor::saved, this, [this] { setState(State::Saved); });
    connect(&editor, &PackEditor::documentReplaced, this, [this] { setState(State::None); });
}

void PackStateNotice::setState(State state)
{
    m_state = state;
    showState();
}

void PackStateNotice::showState()
{
    // Looked up at each call and not kept, so a change of language is seen the next time the words
    // are shown.
    const TextTable &messages = m_editor.language().messageTexts();
    switch (m_state) {
    case State::None:
        m_label->clear();
        break;
    case State::Modified:
        m_label->setText(messageText(messages, MessageLine::PackModified));
        break;
    case State::Saved:
        m_label->setText(messageText(messages, MessageLine::PackSaved));
        break;
    }
}
