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
    void Reach(TLabeledEdit& edit) {
        (void)edit;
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
#endif
    }
};

void Outside() {
    TOutsideForm form;
    form.Reach(*new TLabeledEdit(&form));
}
