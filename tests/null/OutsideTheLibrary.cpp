// Code outside the form library, as the window is: it includes Forms.h alone, and may not reach
// the controls' peer machinery. Each reach below (OUTSIDE_REACH names one) must fail to compile;
// with none, the file compiles, so that each failure is the reach's own.
#include "Forms.h"

#if OUTSIDE_REACH == 1 // the library's own header
#include "Peer.h"
#endif

// A window's form, as TForm1 is.
class TOutsideForm : public TForm {
public:
    void Reach(TLabeledEdit& edit, TCheckBox& box, TRadioGroup& group) {
        (void)edit, (void)box, (void)group;
#if OUTSIDE_REACH == 2
        Native();
#elif OUTSIDE_REACH == 3
        (void)HasNative();
#elif OUTSIDE_REACH == 4
        Changed(0);
#elif OUTSIDE_REACH == 5
        (void)Kind();
#elif OUTSIDE_REACH == 6
        edit.Native();
#elif OUTSIDE_REACH == 7
        (void)edit.Kind();
#elif OUTSIDE_REACH == 8
        (void)TLibraryAccess::HasNative(edit);
#elif OUTSIDE_REACH == 9 // the rules the library offers its backends
        (void)TextOf(edit);
#elif OUTSIDE_REACH == 10
        (void)CheckedOf(box);
#elif OUTSIDE_REACH == 11
        (void)ItemIndexOf(group);
#elif OUTSIDE_REACH == 12
        Relayout(*this);
#elif OUTSIDE_REACH == 13
        DeliverEvent(edit, *static_cast<const struct TPeerEvent*>(nullptr));
#endif
    }
};

void Outside() {
    TOutsideForm form;
    form.Reach(*new TLabeledEdit(&form), *new TCheckBox(&form), *new TRadioGroup(&form));
}
