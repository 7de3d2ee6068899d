#pragma once
// The glass master (VIDRIOS, rights 83-88, shared by the families): its
// browse "Vidrios" with the family filter (the combo on the button bar and
// the dialog of F2), copy (F3), change of code (F4) and bulk changes (F5),
// the status line of user, time and remarks, and a delete that stamps the
// glass record in DATOS before the row goes.
#include "foundation/general/General_Types.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"
#include "masters_common/Fichero.h"

#include <vector>

namespace talvex {

class TMaestro;
struct TMaestro_BotonUsuario;
class TMyButton;
class TMyComboBox;
class TMyDrawGrid;

const TMaestro& Maestro_Vidrios();

class TFichero_Vidrios_Form : public TFichero_Form {
    Q_OBJECT
public:
    TFichero_Vidrios_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Vidrios_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Grid_OnButton(int Boton, bool& DefProc) override;
    // The combo's choice, once the grid has the focus.
    void EdFamilia_OnClick();
    // The grid shows entry N of the family list (nothing when it shows it already).
    void AplicaFamilia(int N);

    TFichero_Vidrios_FamiliaEtos FFamilias;
    int FFamiliaSelected = 0;
    TMyComboBox* EdFamilias = nullptr;
};

// The family filter's dialog "Filtrar solo los vidrios de una familia": the
// list with the current entry selected; OK only on another entry.
class TFichero_Vidrios_ModoFamilia_Form : public TForm {
    Q_OBJECT
public:
    explicit TFichero_Vidrios_ModoFamilia_Form(QWidget* parent = nullptr);
    ~TFichero_Vidrios_ModoFamilia_Form() override;

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    const TFichero_Vidrios_FamiliaEtos* FFamilias = nullptr;
    int FSelected = 0;
    TMyDrawGrid* Grid = nullptr;
    TMyButton* Button_Ok = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace Fichero_Vidrios {
// tem_SelectOne (right 83, silent) and tem_Edit; True when closed with OK.
bool Abrir(General::TTableEditMode Modo);
} // namespace Fichero_Vidrios

namespace Fichero_Vidrios_ModoFamilia {
// False when the glass table is not open; a list without a family aborts
// silently; True with Selected the entry chosen.
bool Abrir(const TFichero_Vidrios_FamiliaEtos& Familias, int& Selected);
} // namespace Fichero_Vidrios_ModoFamilia

namespace Vidrios {
// F3 copy, F4 change of code (right 85) and F5 bulk changes (85 and 86),
// in maintenance only, of the glasses or of the families.
std::vector<TMaestro_BotonUsuario> BotonesCopiaYCambios(bool Familias);
// The glass record in DATOS of the row in edit takes the delete's stamp (a
// record that does not read is left as it is).
void SellaDatos(db::TDataSet* Tabla, const QString& Usuario, const QString& Cuando);
} // namespace Vidrios

} // namespace talvex
