#include "Unit1.h"

#include "Calculate.h"
#include "ShopAddress.h"

#include <string>

TForm1* Form1 = nullptr;

namespace {

using namespace std::placeholders;

// Callers pass a path with its leading slash, since nothing is put between it and kShopAddress.
// Both parts are made std::u16string so that + can join them.
void OpenShopPage(std::u16string_view path) {
    ShellOpen(std::u16string(kShopAddress) + std::u16string(path));
}

} // namespace

TForm1::TForm1() {
    SetName(u"Form1");
    SetCaption(u"Калькулятор щитов");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetPosition(TPosition::poDesktopCenter);
    SetFont(u"Tahoma", 11);
    SetClientSize(318, 311);

    EditWidth = new TLabeledEdit(this);
    EditHeight = new TLabeledEdit(this);
    RGMaterial = new TRadioGroup(this);
    CBCO = new TCheckBox(this);
    EditPrice = new TLabeledEdit(this);
    ButtonOK = new TButton(this);
    Memo = new TMemo(this);
    Label4 = new TLabel(this);
    GroupBox1 = new TGroupBox(this);
    Label3 = new TLabel(GroupBox1);
    RadioButton3 = new TRadioButton(GroupBox1);
    RadioButton2 = new TRadioButton(GroupBox1);
    Label2 = new TLabel(GroupBox1);
    Label1 = new TLabel(GroupBox1);
    RadioButton1 = new TRadioButton(GroupBox1);

    GroupBox1->SetName(u"GroupBox1");
    GroupBox1->SetBounds(8, 8, 150, 65);
    GroupBox1->SetTabOrder(7);

    RadioButton1->SetName(u"RadioButton1");
    RadioButton1->SetBounds(5, 8, 17, 17);
    RadioButton1->SetTabOrder(2);
    RadioButton1->SetChecked(true);
    Label1->SetName(u"Label1");
    Label1->SetBounds(26, 8, 85, 13);
    Label1->SetCaption(u"Схема движения");
    Label1->SetFocusControl(RadioButton1);

    RadioButton2->SetName(u"RadioButton2");
    RadioButton2->SetBounds(5, 25, 17, 17);
    RadioButton2->SetTabOrder(1);
    Label2->SetName(u"Label2");
    Label2->SetBounds(26, 25, 86, 13);
    Label2->SetCaption(u"Паспорт стройки");
    Label2->SetFocusControl(RadioButton2);

    RadioButton3->SetName(u"RadioButton3");
    RadioButton3->SetBounds(5, 44, 17, 17);
    RadioButton3->SetTabOrder(0);
    Label3->SetName(u"Label3");
    Label3->SetBounds(26, 44, 113, 13);
    Label3->SetCaption(u"Информационный щит");
    Label3->SetFocusControl(RadioButton3);

    RGMaterial->SetName(u"RGMaterial");
    RGMaterial->SetBounds(164, 8, 149, 113);
    RGMaterial->SetTabOrder(2);
    RGMaterial->SetItems({u"Пленка (с ламинацией)", u"Банер (с люверсами)", u"Пластик 2мм",
                          u"Пластик 4мм", u"Металл 0,8 мм"});
    RGMaterial->SetItemIndex(0);

    EditWidth->SetName(u"EditWidth");
    EditWidth->EditLabel().SetCaption(u"Ширина (см)");
    EditWidth->EditLabel().SetBounds(0, 0, 62, 13);
    EditWidth->SetBounds(8, 100, 67, 21);
    EditWidth->SetTabOrder(0);
    EditWidth->SetMaxLength(4);
    EditWidth->SetNumeric(true);
    EditWidth->SetText(u"300");

    EditHeight->SetName(u"EditHeight");
    EditHeight->EditLabel().SetCaption(u"Высота (см)");
    EditHeight->EditLabel().SetBounds(0, 0, 59, 13);
    EditHeight->SetBounds(93, 100, 65, 21);
    EditHeight->SetTabOrder(1);
    EditHeight->SetMaxLength(4);
    EditHeight->SetNumeric(true);
    EditHeight->SetText(u"200");

    ButtonOK->SetName(u"ButtonOK");
    ButtonOK->SetBounds(8, 127, 150, 25);
    ButtonOK->SetCaption(u"Рассчитать");
    ButtonOK->SetTabOrder(5);

    CBCO->SetName(u"CBCO");
    CBCO->SetBounds(164, 131, 129, 17);
    CBCO->SetCaption(u"Светоотражающий");
    CBCO->SetTabOrder(3);

    EditPrice->SetName(u"EditPrice");
    EditPrice->EditLabel().SetCaption(u"Цена");
    EditPrice->EditLabel().SetBounds(0, 0, 26, 13);
    EditPrice->SetBounds(8, 175, 67, 21);
    EditPrice->SetTabOrder(4);
    EditPrice->SetReadOnly(true);

    Memo->SetName(u"Memo");
    Memo->SetBounds(8, 202, 305, 87);
    Memo->SetTabOrder(6);
    Memo->SetReadOnly(true);
    Memo->SetWordWrap(true);
    Memo->SetAccessibleName(u"Описание заказа");

    Label4->SetName(u"Label4");
    Label4->SetBounds(8, 295, 125, 13);
    Label4->SetCaption(u"Металлические каркасы");

    // The handlers are bound after the starting values, so that none runs at start-up.
    ButtonOK->OnClick = std::bind(&TForm1::ButtonOKClick, this, _1);
    EditWidth->OnChange = std::bind(&TForm1::EditWidthChange, this, _1);
    EditHeight->OnChange = std::bind(&TForm1::EditHeightChange, this, _1);
    RGMaterial->OnClick = std::bind(&TForm1::RGMaterialClick, this, _1);
    Label1->OnMouseDown = std::bind(&TForm1::Label1MouseDown, this, _1, _2, _3, _4, _5);
    Label2->OnMouseDown = std::bind(&TForm1::Label2MouseDown, this, _1, _2, _3, _4, _5);
    Label3->OnMouseDown = std::bind(&TForm1::Label3MouseDown, this, _1, _2, _3, _4, _5);
    Label4->OnMouseDown = std::bind(&TForm1::Label4MouseDown, this, _1, _2, _3, _4, _5);
    for (TLabel* label : {Label1, Label2, Label3, Label4}) {
        label->OnMouseEnter = std::bind(&TForm1::Label4MouseEnter, this, _1);
        label->OnMouseLeave = std::bind(&TForm1::Label4MouseLeave, this, _1);
    }
}

void TForm1::ButtonOKClick(TObject*) {
    // RadioButton1 is not asked: its kind is the default, kept when neither of the other two is
    // checked.
    TSignKind kind = TSignKind::skTrafficScheme;
    if (RadioButton2->Checked())
        kind = TSignKind::skSitePassport;
    else if (RadioButton3->Checked())
        kind = TSignKind::skInfoBoard;
    const TCalcOutcome outcome = RunCalculate(EditWidth->Text(), EditHeight->Text(),
                                              static_cast<TSignMaterial>(RGMaterial->ItemIndex()),
                                              CBCO->Checked(), kind, DecimalSeparator());
    if (outcome.IsComplaint()) {
        ShowMessage(outcome.Complaints);
        // The last result is cleared too, so that an old price does not stand beside input that
        // was refused.
        EditPrice->SetText(u"");
        Memo->SetText(u"");
    } else {
        EditPrice->SetText(outcome.PriceText);
        Memo->SetText(outcome.Description);
    }
}

// A dimension field holds only what reads as a non-zero number; anything else empties it.
void TForm1::EditWidthChange(TObject*) {
    // A lone 0 is removed at once, so 05 cannot be typed into an empty field, while 50 passes:
    // both 5 and 50 are non-zero.
    if (ReadDimension(EditWidth->Text()) == 0)
        EditWidth->SetText(u"");
}

void TForm1::EditHeightChange(TObject*) {
    if (ReadDimension(EditHeight->Text()) == 0)
        EditHeight->SetText(u"");
}

// A banner has no reflective face.
void TForm1::RGMaterialClick(TObject*) {
    if (RGMaterial->ItemIndex() == static_cast<int>(TSignMaterial::smBanner)) {
        // Unchecked as well as disabled, because ButtonOKClick passes Checked() on without looking
        // at the enabled state. The tick is not remembered: going from a ticked film to the banner
        // and back leaves the box clear.
        CBCO->SetChecked(false);
        CBCO->SetEnabled(false);
    } else {
        CBCO->SetEnabled(true);
    }
}

// The button and the position are ignored, and RadioButton1 is not set here: a press on the
// caption opens a page.
void TForm1::Label1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    OpenShopPage(u"/?ua=25");
}
void TForm1::Label2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    OpenShopPage(u"/?ua=1131");
}
void TForm1::Label3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    OpenShopPage(u"/?ua=1130");
}
void TForm1::Label4MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    OpenShopPage(u"/prices/Ramvik.exe");
}

// Shared by all four link labels: the one under the mouse looks like a hyperlink.
void TForm1::Label4MouseEnter(TObject* Sender) {
    if (auto* label = dynamic_cast<TLabel*>(Sender)) {
        label->Font().SetColor(clBlue);
        // Only the underline bit is added, and Label4MouseLeave masks out only that bit, so other
        // styles such as bold survive a hover.
        label->Font().SetStyle(label->Font().Style() | fsUnderline);
    }
}

void TForm1::Label4MouseLeave(TObject* Sender) {
    if (auto* label = dynamic_cast<TLabel*>(Sender)) {
        // Returns to a fixed black, not to a remembered colour; a label given another colour would
        // lose it after one hover.
        label->Font().SetColor(clBlack);
        label->Font().SetStyle(label->Font().Style() & ~fsUnderline);
    }
}
