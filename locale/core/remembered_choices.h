#pragma once

#include "drawing_window_look.h"
#include "game_look.h"
#include "user_prompts.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the user chose that the editor keeps, between starts and within one:
// the language, the paint program, the packs of File > Open Recent, the
// window's place, the drawing window's look and the name last chosen in
// each file dialog. Every read
// and write of the settings store for the window and its dialogs goes
// through here. The language and the paint program raise
// SettingsWriteError when they cannot be stored, as the user is to know;
// the other choices are logged and dropped then, never in the way of the
// command or of closing.
class RememberedChoices : public QObject
{
    Q_OBJECT

public:
    explicit RememberedChoices(QObject *parent = nullptr);

    void setLanguageCode(const QString &code);
    // The paint program's path: nothing when none is stored.
    std::optional<QString> paintProgram() const;
    void setPaintProgram(const QString &path);

    // What the file dialog of kind proposes: the full name last chosen in it
    // in this run; before that, the folder last chosen in it at any start
    // while it still exists, with "tzlxxx" in it for Save As ("tzlxxx" alone
    // when there is none).
    QString proposedFile(FileToChoose kind) const;
    // path was chosen in the dialog of kind: it is proposed next, and its
    // folder at a later start.
    void fileChosen(FileToChoose kind, const QString &path);

    // The packs of Open Recent as last read or written, newest first.
    const QStringList &recentPacks() const { return m_recentPacks; }
    // Reads the list again: another copy of the editor may have changed it.
    void rereadRecentPacks();
    // path opened or saved: first in the list.
    void packUsed(const QString &path);
    // path no longer exists: off the list.
    void forgetPack(const QString &path);
    void clearRecentPacks();

    // The window's geometry and its bars' state as Qt saves them, as it
    // last closed; empty when none is stored.
    QByteArray windowGeometry() const;
    QByteArray windowState() const;
    void rememberWindow(const QByteArray &geometry, const QByteArray &state);

    // How the drawing window was last left.
    DrawingWindowLook drawingWindowLook() const;
    void rememberDrawingWindow(const DrawingWindowLook &look);

    // View > As the game shows it and its background.
    GameLook gameLook() const;
    void rememberGameLook(const GameLook &look);

signals:
    // The list of Open Recent differs from what it was.
    void recentPacksChanged(const QStringList &packs);

private:
    // Writes packs and reads the list as stored then, which a failed write
    // left as it was.
    void storeRecentPacks(const QStringList &packs);

    // The full names chosen in this run, by FileToChoose.
    std::array<QString, FileToChooseCount> m_chosen;
    QStringList m_recentPacks;
};
