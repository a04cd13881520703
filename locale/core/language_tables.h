#pragma once

#include "language_ways.h"
#include "message_line.h"
#include "text_table.h"

#include <QString>

// The texts of one language: the menu, label and message tables read from
// <programDir>/ltexts/hk{menuitems,labels,messages}.<langCode>, looked up
// with language_texts.h. A language file made before a line existed lacks
// it; where the program then goes on as it did before the line, ways() says
// so.
class LanguageTables
{
public:
    LanguageTables(const QString &programDir, const QString &langCode);

    const QString &programDir() const { return m_programDir; }
    const QString &langCode() const { return m_langCode; }
    // Takes effect at the next load().
    void setLangCode(const QString &code) { m_langCode = code; }

    // Loads the three tables of langCode, menus first; a file that cannot be
    // read raises FileOpenError (the tables loaded before it stay loaded).
    // The ways follow the tables as loaded.
    void load();

    const TextTable &menuTexts() const { return m_menuTexts; }
    const TextTable &labelTexts() const { return m_labelTexts; }
    const TextTable &messageTexts() const { return m_messageTexts; }

    const LanguageWays &ways() const { return m_ways; }

private:
    QString m_programDir;
    QString m_langCode;
    TextTable m_menuTexts;
    TextTable m_labelTexts;
    TextTable m_messageTexts;
    LanguageWays m_ways;
};
