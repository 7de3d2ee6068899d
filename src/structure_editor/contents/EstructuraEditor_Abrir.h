#pragma once
// The entry every content editor shares: its rules decide whether the place
// opens at all; the form (TForma, with FEditMode, FEstructura, FE and, when
// it edits a side or an item of one, FZ, FS and FN) is shown on it; Save
// applies the form's values.
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

namespace talvex {
class TEstructura;
}

namespace talvex::EstructuraEditor {

// A place of the structure: element E; side Z, S of it; item N of the side.
struct TLugar {
    int E = -1, Z = -1, S = -1, N = -1;
};

// False at once unless Admitido; True when the form on Lugar closed with
// Save, after Aplica(form).
template <class TForma, class FAplica>
bool AbreEditor(bool Admitido, General::TRecordEditMode EditMode, TEstructura* Estructura, TLugar Lugar,
                FAplica&& Aplica)
{
    if (!Admitido)
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TForma>(Dlg_Owner());
        form->FEditMode = EditMode;
        form->FEstructura = Estructura;
        form->FE = Lugar.E;
        if constexpr (requires { form->FZ; }) {
            form->FZ = Lugar.Z;
            form->FS = Lugar.S;
        }
        if constexpr (requires { form->FN; })
            form->FN = Lugar.N;
        if (form->ShowModal() != mrOk)
            return false;
        Aplica(static_cast<const TForma&>(*form));
        return true;
    });
}

} // namespace talvex::EstructuraEditor
