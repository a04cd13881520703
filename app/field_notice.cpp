/*
 * Keeps one label's text and tool tip in step with the field last complained about. The remembered
 * field is only compared by address, never followed.
 */
#include "field_notice.h"

#include "code_point_list.h"
#include "language_texts.h"

#include <QLabel>
#include <QStatusBar>

FieldNotice::FieldNotice(QStatusBar *bar)
    : m_label(new QLabel(bar))
{
    m_label->setObjectName(QStringLiteral("Notice"));
    m_label->setTextFormat(Qt::PlainText);
    // An ignored width keeps a long text out of the bar's size hint; the stretch of 1 below gives
    // the label the free room instead.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_label, 1);
}

void FieldNotice::show(const QWidget *field, const QString &characters, const TextTable &messages)
{
    if (characters.isEmpty()) {
        if (field != m_field)
            clear();
        return;
    }
    m_field = field;
    const QString notice = messageText(messages, MessageLine::UnstorableInField,
                                       {field->accessibleName(), codePointList(characters)});
    m_label->setText(notice);
    // A notice cut off by a narrow window shows whole over it.
    m_label->setToolTip(notice);
}

void FieldNotice::clear()
{
    m_field = nullptr;
    m_label->clear();
    m_label->setToolTip(QString());
}
