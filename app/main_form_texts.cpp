/*
 * Puts the words of a language's text tables on the main window's menu items, labels and check
 * box, and on what a screen reader reads. Both entry points work from arrays: the menu one pairs
 * each action with its line, the label one takes the place in the array as the offset of the line.
 * Some texts are built from words already set, such as the item names in the picture boxes'
 * descriptions and the menu paths in the empty list's hint, so the menu step has to run before the
 * label step.
 */
#include "main_form_texts.h"

#include "form_look.h"
#include "language_texts.h"
#include "main_form_menus.h"
#include "recent_packs_menu.h"
#include "ui_main_form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <utility>

namespace {

// A label's caption as read aloud: '&' marks an access key and is not
// read, "&&" is one '&'.
QString withoutAccessKeys(const QString &caption)
{
    QString read;
    for (int i = 0; i < caption.size(); ++i) {
        // The ++i steps over the '&', so the character after it is added whatever it is: "&Open"
        // gives "Open" and "A&&B" gives "A&B". An '&' at the very end has nothing after it, and
        // the loop stops before at() would read past the end.
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
            break;
        read += caption.at(i);
    }
    return read;
}

// The names and descriptions a screen reader reads: the labels' captions
// name the controls they stand over.
void nameControlsForScreenReaders(Ui::TMainForm &ui, const TextTable &labels)
{
    // The number is the offset from FirstMainLabel, in the order of the captioned array in
    // applyLabelTexts. Offset 3 is not used here, as it is the check box's, which shows its
    // caption itself.
    const auto caption = [&](int line) {
        return withoutAccessKeys(
            labelText(labels, LabelLine::Line(LabelLine::FirstMainLabel + line)));
    };
    const std::pair<QWidget *, QString> named[] = {
        {ui.TreasureList, caption(0)}, {ui.TreasureImage, caption(1)}, {ui.ImageBase, caption(1)},
        {ui.TreasureMask, caption(2)}, {ui.MaskBase, caption(2)},      {ui.ShortName, caption(4)},
        {ui.TreasureName, caption(5)}, {ui.Comments, caption(6)},      {ui.Copyright, caption(7)},
    };
    for (const auto &[control, name] : named)
        control->setAccessibleName(name);

    // The boxes name the items of their popup as it holds them.
    QStringList items;
    // Read from the live popup, so the items must have their texts by now. Separators have no
    // words and would leave empty places between the commas.
    for (const QAction *item : ui.PopupMenu1->actions()) {
        if (!item->isSeparator())
            items << item->iconText();
    }
    const QString itemList = items.join(QStringLiteral(", "));
    const QString picture = labelText(labels, LabelLine::PictureBoxDescription).arg(itemList);
    const QString mask = labelText(labels, LabelLine::MaskBoxDescription).arg(itemList);
    for (QWidget *box : {ui.TreasureImage, ui.ImageBase})
        box->setAccessibleDescription(picture);
    for (QWidget *box : {ui.TreasureMask, ui.MaskBase})
        box->setAccessibleDescription(mask);
    ui.TreasureList->setAccessibleDescription(
        labelText(labels, LabelLine::TreasureListDescription));
}

// A menu item as the user finds it: "File > Open", in the words the menus
// show (access keys and a trailing "..." left out, as QAction's iconText()
// leaves them out).
QString menuPath(const QMenu *menu, const QAction *item)
{
    return menu->menuAction()->iconText() + QStringLiteral(" > ") + item->iconText();
}

} // namespace

void applyMenuTexts(Ui::TMainForm &ui, const AddedMenuItems &added, const TextTable &menus)
{
    // A submenu's caption is the text of its menuAction(), so menus and plain items go through the
    // same loop. An item that is not in this array gets no text from it.
    const std::pair<QAction *, MenuLine::Line> items[] = {
        {ui.File1->menuAction(), MenuLine::FileMenu},
        {ui.OpenTFile, MenuLine::Open},
        {ui.SaveTFile, MenuLine::SaveAs},
        {ui.Exit, MenuLine::Exit},
        {ui.Config->menuAction(), MenuLine::ConfigMenu},
        {ui.ImageEditor, MenuLine::ImageEditor},
        {ui.LanguageSet, MenuLine::LanguageSet},
        {ui.Help->menuAction(), MenuLine::HelpMenu},
        {ui.About, MenuLine::About},
        {ui.EditImage, MenuLine::EditImage},
        {ui.OpenBMP, MenuLine::LoadBitmap},
        {ui.CreateMask, MenuLine::MakeMask},
        {ui.AddTreasure, MenuLine::AddTreasure},
        {ui.DeleteTreasure, MenuLine::DeleteTreasure},
        {ui.OverwriteTFile, MenuLine::Save},
        {added.newPack, MenuLine::NewPack},
        {added.aboutQt, MenuLine::AboutQt},
        {added.manual, MenuLine::Manual},
        {ui.DrawImage, MenuLine::Draw},
        {added.cutText, MenuLine::CutText},
        {added.copyText, MenuLine::CopyText},
        {added.pasteText, MenuLine::PasteText},
        {added.selectAllText, MenuLine::SelectAllText},
        {ui.EditMenu->menuAction(), MenuLine::EditMenu},
        {ui.DuplicateTreasure, MenuLine::Duplicate},
        {ui.MoveTreasureUp, MenuLine::MoveUp},
        {ui.MoveTreasureDown, MenuLine::MoveDown},
        {added.exportPng, MenuLine::ExportPng},
        {added.exportGameImage, MenuLine::ExportGameImage},
        {added.exportSheet, MenuLine::ExportSheet},
        {added.importSheet, MenuLine::ImportSheet},
        {added.viewMenu->menuAction(), MenuLine::ViewMenu},
        {added.showAsGame, MenuLine::ShowAsGame},
        {added.backgroundMenu->menuAction(), MenuLine::BackgroundMenu},
        {added.checkerboard, MenuLine::CheckerboardBackground},
        {added.colourBackground, MenuLine::ColourBackground},
    };
    for (const auto &[item, line] : items)
        item->setText(menuText(menus, line));
    // The recent packs' menu keeps its title and its Clear item to itself, so they are set through
    // it and not through the array.
    added.recentPacks->setTitle(menuText(menus, MenuLine::OpenRecent));
    added.recentPacks->setClearText(menuText(menus, MenuLine::ClearRecent));
}

void applyLabelTexts(Ui::TMainForm &ui, const TextTable &labels)
{
    const QByteArray face = faceName(labels);
    // The order is that of the label lines from FirstMainLabel on: place 0 takes the first line,
    // place 3 (TSCheck) the fourth. Moving an entry gives the controls each other's captions and
    // breaks the offsets used in nameControlsForScreenReaders.
    QWidget *const captioned[] = {
        ui.TListLabel, ui.ImageLabel,  ui.MaskLabel, ui.TSCheck,
        ui.NameLabel,  ui.DetailLabel, ui.ComLabel,  ui.CopyLabel,
    };
    for (int i = 0; i < int(std::size(captioned)); ++i) {
        const QString caption = labelText(labels, LabelLine::Line(LabelLine::FirstMainLabel + i));
        // What is not a QLabel is taken to be the check box, which is captioned by name: another
        // such control in the array would write its caption onto TSCheck.
        if (auto *label = qobject_cast<QLabel *>(captioned[i]))
            label->setText(labelCaption(caption));
        else
            ui.TSCheck->setText(caption);
        setFaceName(captioned[i], face);
    }
    // The text fields have no caption of their own here and take the face alone.
    for (QWidget *field :
         {static_cast<QWidget *>(ui.ShortName), static_cast<QWidget *>(ui.TreasureName),
          static_cast<QWidget *>(ui.Comments), static_cast<QWidget *>(ui.Copyright)})
        setFaceName(field, face);
    nameControlsForScreenReaders(ui, labels);
    // Both paths go into one arg() call, which fills %1 with the path of Open and %2 with that of
    // Add in one pass, so a '%' sign in the first path is not taken for a place to fill.
    ui.TreasureList->setEmptyHint(
        labelText(labels, LabelLine::EmptyListHint)
            .arg(menuPath(ui.File1, ui.OpenTFile), menuPath(ui.EditMenu, ui.AddTreasure)));
}
