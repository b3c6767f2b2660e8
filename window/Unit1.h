/*
 * Declares the calculator window, whose widgets are public plain pointers set in the constructor
 * and whose handlers are bound there to the widgets' events.
 */
#pragma once

#include "Forms.h"

// The calculator's one window.
class TForm1 : public TForm {
public:
    // Created with new in the constructor and not deleted by this class. The handlers use them
    // without a null check, so each must be set before its events can arrive.
    TLabeledEdit* EditWidth;
    TLabeledEdit* EditHeight;
    TRadioGroup* RGMaterial;
    TCheckBox* CBCO;
    TLabeledEdit* EditPrice;
    TButton* ButtonOK;
    TMemo* Memo;
    TLabel* Label4;
    TGroupBox* GroupBox1;
    TLabel* Label3;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton2;
    TLabel* Label2;
    TLabel* Label1;
    TRadioButton* RadioButton1;

    void ButtonOKClick(TObject* Sender);
    void EditWidthChange(TObject* Sender);
    void EditHeightChange(TObject* Sender);
    void RGMaterialClick(TObject* Sender);
    void Label1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Label4MouseEnter(TObject* Sender);
    void Label4MouseLeave(TObject* Sender);

    TForm1();
};

// Null until assigned from outside the class.
extern TForm1* Form1;
