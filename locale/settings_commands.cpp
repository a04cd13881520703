// TEMPORARY: replaced by the Config and Help commands; only lets the window link meanwhile.
#include "app/main_form.h"
#include <stdexcept>
void TMainForm::ImageEditorClick() { throw std::runtime_error("TEMPORARY: not built yet"); }
void TMainForm::LanguageSetClick() { throw std::runtime_error("TEMPORARY: not built yet"); }
void TMainForm::AboutClick() { throw std::runtime_error("TEMPORARY: not built yet"); }
