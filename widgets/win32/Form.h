#pragma once

// The form's window (Form.cpp): made in its final frame, size, caption and place; its properties;
// shown and closed.

#include "Native.h"

void CreateFormWindow(const TForm& form, TNative& native);
void ApplyToForm(const TForm& form, TProperty property);
void ShowForm(TForm& form);
void CloseForm(const TForm& form);
