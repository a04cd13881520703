#include "main_form_menus.h"

#include "game_look.h"
#include "language_texts.h"
#include "pack_editor.h"
#include "recent_packs_menu.h"
#include "ui_main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <optional>

namespace {

// The keys of first, then those of second it lacks, each once.
QList<QKeySequence> joinedKeys(const QList<QKeySequence> &first, const QList<QKeySequence> &second)
{
    QList<QKeySequence> keys;
    for (const QKeySequence &key : first + second) {
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

QAction *namedAction(QMainWindow &window, const char *name)
{
    auto *action = new QAction(&window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

AddedMenuItems setUpMenus(QMainWindow &window, Ui::TMainForm &ui, RememberedChoices &remembered)
{
    // Save takes the platform's key. Exit keeps Ctrl+X and Save As Ctrl+A,
    // which users of the editor know, but a text field keeps those for Cut
    // and Select All: the menu items show (as their first key) keys that
    // work everywhere, Ctrl+Q with the platform's Quit keys (some platforms
    // have none) and Ctrl+Shift+S with the platform's Save As key.
    ui.OverwriteTFile->setShortcuts(QKeySequence::Save);
    ui.Exit->setShortcuts(
        joinedKeys({QKeySequence(Qt::CTRL | Qt::Key_Q)},
                   QKeySequence::keyBindings(QKeySequence::Quit) + ui.Exit->shortcuts()));
    ui.SaveTFile->setShortcuts(
        joinedKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                   QKeySequence::keyBindings(QKeySequence::SaveAs) + ui.SaveTFile->shortcuts()));

    AddedMenuItems added;
    added.newPack = namedAction(window, "NewPack");
    added.newPack->setShortcuts(QKeySequence::New);
    ui.File1->insertAction(ui.OpenTFile, added.newPack);
    // Qt's own box on the Qt version in use.
    added.aboutQt = namedAction(window, "AboutQt");
    added.aboutQt->setMenuRole(QAction::AboutQtRole);
    ui.Help->addAction(added.aboutQt);
    added.manual = namedAction(window, "Manual");
    added.manual->setShortcuts(QKeySequence::HelpContents);
    ui.Help->insertAction(ui.About, added.manual);
    auto *recentMenu = new QMenu(&window);
    recentMenu->setObjectName(QStringLiteral("OpenRecent"));
    ui.File1->insertMenu(ui.OverwriteTFile, recentMenu);
    added.recentPacks = new RecentPacksMenu(recentMenu, remembered);

    // Undo and Redo take the platform's keys, Redo Ctrl+Y too where the
    // platform has only Ctrl+Shift+Z; Add, Duplicate and Move have theirs in
    // the layout. The Delete key belongs to the treasure list, so that it
    // still deletes characters in the fields.
    ui.UndoStep->setShortcuts(QKeySequence::Undo);
    ui.RedoStep->setShortcuts(joinedKeys(QKeySequence::keyBindings(QKeySequence::Redo),
                                         {QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    // Cut, Copy, Paste and Select All after Redo, with the platform's keys.
    struct TextItem
    {
        QAction **item;
        QKeySequence::StandardKey keys;
        const char *name;
    };
    const TextItem textItems[] = {
        {&added.cutText, QKeySequence::Cut, "CutText"},
        {&added.copyText, QKeySequence::Copy, "CopyText"},
        {&added.pasteText, QKeySequence::Paste, "PasteText"},
        {&added.selectAllText, QKeySequence::SelectAll, "SelectAllText"},
    };
    QAction *const firstTreasureItem = ui.AddTreasure;
    for (const TextItem &text : textItems) {
        *text.item = namedAction(window, text.name);
        (*text.item)->setShortcuts(text.keys);
        ui.EditMenu->insertAction(firstTreasureItem, *text.item);
    }
    ui.EditMenu->insertSeparator(firstTreasureItem);
    auto *deleteKey = new QAction(ui.TreasureList);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(deleteKey, &QAction::triggered, ui.DeleteTreasure, &QAction::trigger);
    ui.TreasureList->addAction(deleteKey);

    // The art: the box's image and the game's look from the popup, the
    // sheets from the File menu.
    added.exportPng = namedAction(window, "ExportPng");
    added.exportGameImage = namedAction(window, "ExportGameImage");
    ui.PopupMenu1->addSeparator();
    ui.PopupMenu1->addAction(added.exportPng);
    ui.PopupMenu1->addAction(added.exportGameImage);
    added.exportSheet = namedAction(window, "ExportSheet");
    added.importSheet = namedAction(window, "ImportSheet");
    ui.File1->insertSeparator(ui.Exit);
    ui.File1->insertAction(ui.Exit, added.exportSheet);
    ui.File1->insertAction(ui.Exit, added.importSheet);
    ui.File1->insertSeparator(ui.Exit);

    // View, where desktop programs have it: after Edit.
    added.viewMenu = new QMenu(&window);
    added.viewMenu->setObjectName(QStringLiteral("ViewMenu"));
    window.menuBar()->insertMenu(ui.Config->menuAction(), added.viewMenu);
    added.showAsGame = namedAction(window, "ShowAsGame");
    added.showAsGame->setCheckable(true);
    added.viewMenu->addAction(added.showAsGame);
    added.backgroundMenu = new QMenu(added.viewMenu);
    added.backgroundMenu->setObjectName(QStringLiteral("BackgroundMenu"));
    added.viewMenu->addMenu(added.backgroundMenu);
    auto *backgrounds = new QActionGroup(added.backgroundMenu);
    added.checkerboard = namedAction(window, "Checkerboard");
    added.colourBackground = namedAction(window, "ColourBackground");
    for (QAction *background : {added.checkerboard, added.colourBackground}) {
        background->setCheckable(true);
        backgrounds->addAction(background);
        added.backgroundMenu->addAction(background);
    }
    return added;
}

void showEditMenuState(Ui::TMainForm &ui, const PackEditor &editor)
{
    const LanguageTables &language = editor.language();
    const auto named = [&](QAction *action, MenuLine::Line line,
                           std::optional<MessageLine::Line> step) {
        QString text = menuText(language.menuTexts(), line);
        if (step) {
            // After the item's word, before a mnemonic written behind it
            // ("元に戻す(&U)").
            static const QRegularExpression trailingMnemonic(QStringLiteral("\\(&.\\)$"));
            const QRegularExpressionMatch mnemonic = trailingMnemonic.match(text);
            const int at = mnemonic.hasMatch() ? int(mnemonic.capturedStart()) : int(text.size());
            text.insert(at, QLatin1Char(' ') + messageText(language.messageTexts(), *step));
        }
        action->setText(text);
        action->setEnabled(step.has_value());
    };
    named(ui.UndoStep, MenuLine::Undo, editor.undoStepName());
    named(ui.RedoStep, MenuLine::Redo, editor.redoStepName());

    const int slot = editor.currentIndex();
    const bool hasEntry = editor.currentEntry() != nullptr;
    const bool full = editor.document().isFull();
    ui.AddTreasure->setEnabled(!full);
    ui.DuplicateTreasure->setEnabled(hasEntry && !full);
    ui.DeleteTreasure->setEnabled(hasEntry);
    ui.MoveTreasureUp->setEnabled(hasEntry && slot > 0);
    ui.MoveTreasureDown->setEnabled(hasEntry && slot + 1 < editor.entryCount());
}

void showPicturePopupState(Ui::TMainForm &ui, const AddedMenuItems &added, const PackEditor &editor)
{
    const bool hasEntries = editor.entryCount() > 0;
    added.exportPng->setEnabled(hasEntries);
    added.exportGameImage->setEnabled(hasEntries);
    ui.DrawImage->setEnabled(hasEntries);
    ui.EditImage->setEnabled(hasEntries);
    ui.OpenBMP->setEnabled(hasEntries);
    ui.CreateMask->setEnabled(hasEntries && editor.imageTag() != ImageKind::Mask);
    const QWidget *box = editor.imageTag() == ImageKind::Mask ? ui.TreasureMask : ui.TreasureImage;
    ui.PopupMenu1->setAccessibleName(box->accessibleName());
}

void showGameLookState(const AddedMenuItems &added, const GameLook &look)
{
    added.showAsGame->setChecked(look.shown);
    added.checkerboard->setChecked(!look.colour);
    added.colourBackground->setChecked(look.colour.has_value());
}
