// TEMPORARY: replaced by the image commands; only lets the window link meanwhile.
#include "app/main_form.h"
#include <stdexcept>
void TMainForm::TreasureImageMouseDown(int tag) { ImageTag = tag; }
void TMainForm::PopupMenu1Popup() {}
void TMainForm::EditImageClick() { throw std::runtime_error("TEMPORARY: Edit not built yet"); }
void TMainForm::OpenBMPClick() { throw std::runtime_error("TEMPORARY: Load not built yet"); }
void TMainForm::CreateMaskClick() { throw std::runtime_error("TEMPORARY: Make mask not built yet"); }
