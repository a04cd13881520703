#pragma once

class TextTable;
struct AddedMenuItems;
namespace Ui {
class TMainForm;
}

// The captions of the main window's controls and what a screen reader says
// of them, in the language of the tables given, in two steps so that the
// window can caption itself between them (the menus, then the program's
// name and the face, then the controls). Each raises as the lookups do,
// and what it set before the line it lacks stays set.

// Every menu item from MenuTexts, but Undo and Redo: they carry the names
// of their steps.
void applyMenuTexts(Ui::TMainForm &ui, const AddedMenuItems &added, const TextTable &menus);

// The labels' and the check box's captions, the face of every control,
// the names and descriptions a screen reader reads and the empty list's
// hint, from LabelTexts; after applyMenuTexts, as the picture boxes'
// descriptions name their popup's items and the hint names Open and Add.
void applyLabelTexts(Ui::TMainForm &ui, const TextTable &labels);
