/*
 * Shows one line of a profile's lists in a modal dialog: a use, a finish, an associated accessory
 * or an associated profile. Each Abrir checks its arguments and calls abre, which creates the
 * form, sets its mode, hands it the data through Pon and shows it. Form_OnShow then builds the
 * controls from the form's own copy of the line and ends with Presenta. Uses and finishes arrive
 * as a line number and are read from the view on showing, while accessories and associated
 * profiles arrive as a complete item. Mode and data must be in place before ShowModal, since
 * titles and starting values depend on them.
 */
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Fila.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace talvex {

namespace {

using MaestroFormas::Utf8;
using TLlena = TPerfilFila_Form::TLlena;
using PerfilesFila::subutilizacion;
using PerfilesFila::titulo;
using PerfilesFila::nombreAcabado;

// Common path of the four dialogs. Forma has to offer FEditMode, FSoloMuestra and a Pon that
// accepts the remaining arguments, which are forwarded just as the caller gave them.
template <class Forma, class... A> bool abre(General::TRecordEditMode Modo, A&&... Args)
{
    return Dlg_Run([&] {
        auto form = Form_Create<Forma>(Dlg_Owner());
        form->FEditMode = Modo;
        // Shown only, in every mode: Exit is the way out, nothing goes back.
        form->FSoloMuestra = true;
        form->Pon(std::forward<A>(Args)...);
        // True needs both an accepted form and a mode other than show, so in rem_Show the answer
        // is false even if the form ends with mrOk.
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

// ---- One use ----

class TFichero_Perfiles_Edit_EditUtilizacion_Form : public TPerfilFila_Form {
public:
    explicit TFichero_Perfiles_Edit_EditUtilizacion_Form(QWidget* parent)
        : TPerfilFila_Form(QStringLiteral("Fichero_Perfiles_Edit_EditUtilizacion_Form"),
                           QStringLiteral("Utilización de perfil"), parent)
    {
    }
    // Only the pointer and the line number are kept; the line itself is read in Form_OnShow, so
    // the view must stay alive and unchanged in order until then.
    void Pon(TDatos_Perfil_Utilizaciones* Datos, int Item)
    {
        FDatos = Datos;
        FItemActual = Item;
    }
    void Form_OnShow() override
    {
        // Starting values for a line being added: the profile comes from the view and each
        // enumeration takes its value 1, so that every combo has a defined value to show. For an
        // existing line the whole item is replaced below.
        TDatos_Perfil_Utilizaciones_Item p;
        p.Perfil = FDatos->Perfil();
        p.Utilizacion = Datos::TDatosPerfil_Utilizacion(1);
        p.Giro = Datos::TDatosPerfil_Giro(1);
        p.TipoAcabado = Datos::TDatosPerfil_TipoAcabado(1);
        p.SiApertura = Datos::TDatosPerfil_Utilizacion_SiApertura(1);
        p.SiLado = Datos::TDatosPerfil_Utilizacion_SiLado(1);
        p.Cortes = Datos::TDatosPerfil_Utilizacion_Cortes(1);
        // In the other modes the stored line replaces the defaults as a whole. Should the view
        // have no such line, the defaults stay, and no null pointer is followed.
        if (FEditMode != General::rem_Add)
            if (const TDatos_Perfil_Utilizaciones_Item* i = FDatos->Items(FItemActual))
                p = *i;
        FParametros = p;
        // The code goes in a field of 13 characters with the profile's name in the panel beside
        // it, the pattern used for the other codes too.
        QLineEdit* perfil = Codigo("EdPerfil", "Perfil", p.Perfil, 13);
        Panel(perfil, "PanPerfil")->setText(Dialogo_NombrePerfil(p.Perfil));
        EdUtilizacion = ComboDe("EdUtilizacion", "Utilización", &Datos::DatosPerfil_Utilizacion_LlenaCombo, p.Utilizacion);
        EdSubutilizacion = Codigo("EdSubutilizacion", "Subutilización", p.Subutilizacion, 4);
        QLabel* pan = Panel(EdSubutilizacion, "PanSubutilizacion");
        pan->setText(subutilizacion(p.Subutilizacion));
        // Ties the code to its panel, to the master it is searched in, to the existence test and
        // to the naming function. That function is the same one that filled the panel above, so a
        // name reads alike however it got there.
        Busca(EdSubutilizacion, pan, Global::fm_Subutilizaciones, &Global::Subutili_Existe, &subutilizacion);
        EdGiro = ComboDe("EdGiro", "Giro", &Datos::DatosPerfil_Giro_LlenaCombo, p.Giro);
        MaestroFormas::Hint(EdGiro,
                            QStringLiteral("Puede indicar un giro que tiene el dibujo con respecto al de la ficha"));
        ComboDe("EdTipoAcabado", "Tipo acabado", &Datos::DatosPerfil_TipoAcabado_LlenaCombo, p.TipoAcabado);
        TMyComboBox* apertura =
            ComboDe("EdSiApertura", "Si apertura", &Datos::DatosPerfil_Utilizacion_SiApertura_LlenaCombo, p.SiApertura);
        MaestroFormas::Hint(apertura,
                            QStringLiteral("Puede indicar una apertura para limitar que solo se pueda usar en ese caso"));
        ComboDe("EdSiLado", "Si lado", &Datos::DatosPerfil_Utilizacion_SiLado_LlenaCombo, p.SiLado);
        ComboDe("EdCortes", "Corte", &Datos::DatosPerfil_Utilizacion_Cortes_LlenaCombo, p.Cortes);
        // The titles stand in the order show, modify, add, and titulo picks one by the mode; a new
        // set must keep that order.
        static const char* const kTitulos[] = {"Mostrando utilización de perfil", "Modificando utilización de perfil",
                                               "Añadiendo utilización de perfil"};
        // Comes last because Presenta scales the form, and a control added afterwards would miss
        // that scaling.
        Presenta(Utf8(titulo(kTitulos, FEditMode)), std::vector<QWidget*>{EdUtilizacion, EdGiro, Button_Exit});
    }

    TDatos_Perfil_Utilizaciones* FDatos = nullptr;
    // Line number within the view; -1 until Pon sets it. It is not used to read a line when
    // adding.
    int FItemActual = -1;
    // The form's copy of the line, either the stored one or the starting values.
    TDatos_Perfil_Utilizaciones_Item FParametros;
    TMyComboBox* EdUtilizacion = nullptr;
    QLineEdit* EdSubutilizacion = nullptr;
    TMyComboBox* EdGiro = nullptr;
};

// ---- One finish ----

class TFichero_Perfiles_Edit_EditAcabado_Form : public TPerfilFila_Form {
public:
    explicit TFichero_Perfiles_Edit_EditAcabado_Form(QWidget* parent)
        : TPerfilFila_Form(QStringLiteral("Fichero_Perfiles_Edit_EditAcabado_Form"), QStringLiteral("Acabado de perfil"),
                           parent)
    {
    }
    // Works as in the form for a use: the line is looked up on showing and not here.
    void Pon(TDatos_Perfil_Acabados* Datos, int Item)
    {
        FDatos = Datos;
        FItemActual = Item;
    }
    void Form_OnShow() override
    {
        // A new finish starts with only the profile's code filled in; the rest is whatever the
        // item's own defaults are.
        TDatos_Perfil_Acabados_Item p;
        p.Perfil = FDatos->Perfil();
        if (FEditMode != General::rem_Add)
            if (const TDatos_Perfil_Acabados_Item* i = FDatos->Items(FItemActual))
                p = *i;
        FParametros = p;
        QLineEdit* perfil = Codigo("EdPerfil", "Perfil", p.Perfil, 13);
        Panel(perfil, "PanPerfil")->setText(Dialogo_NombrePerfil(p.Perfil));
        EdAcabado = Codigo("EdAcabado", "Acabado", p.Acabado, 4);
        QLabel* pan = Panel(EdAcabado, "PanAcabado");
        pan->setText(nombreAcabado(p.Acabado));
        // Same arrangement as for the secondary use, here against the finishes master.
        Busca(EdAcabado, pan, Global::fm_Acabados, &Global::Acabados_Existe, &nombreAcabado);
        EdCoste = Edit("EdCoste", QStringLiteral("Coste"), QString(), 10);
        EdCoste->setAlignment(Qt::AlignRight);
        General::ControlDeValor_Double(EdCoste, 3, p.Coste, 0);
        // The cost is seen only with the right to see costs, as in every other master.
        const bool costes = Global::Permiso(MaestroFormas::kPermisoCostes);
        // Field and label are hidden together, as a label left alone would still tell that there
        // is a cost.
        EdCoste->setVisible(costes);
        if (QWidget* l = findChild<QWidget*>(QStringLiteral("LabEdCoste")))
            l->setVisible(costes);
        // Hiding a field does not remove its text, so the figure is taken out of it as well.
        if (!costes)
            EdCoste->clear();
        static const char* const kTitulos[] = {"Mostrando acabado de perfil", "Modificando acabado de perfil",
                                               "Añadiendo acabado de perfil"};
        Presenta(Utf8(titulo(kTitulos, FEditMode)), std::vector<QWidget*>{EdAcabado, EdCoste, Button_Exit});
    }

    TDatos_Perfil_Acabados* FDatos = nullptr;
    int FItemActual = -1;
    // Filled in Form_OnShow from the view, or from the starting values when adding.
    TDatos_Perfil_Acabados_Item FParametros;
    QLineEdit* EdAcabado = nullptr;
    QLineEdit* EdCoste = nullptr;
};

// ---- One accessory line ----

class TFichero_Perfiles_Edit_EditAccesorio_Form : public TPerfilFila_Form {
public:
    explicit TFichero_Perfiles_Edit_EditAccesorio_Form(QWidget* parent)
        : TPerfilFila_Form(QStringLiteral("Fichero_Perfiles_Edit_EditAccesorio_Form"),
                           QStringLiteral("Accesorio asociado a perfil"), parent)
    {
    }
    // Takes the whole item by copy, so unlike the two forms above this one never reads a line from
    // the view, and the caller decides what a new line starts with.
    void Pon(TDatos_Perfil_Accesorios* Datos, const TDatos_Perfil_Accesorios_Item& Params)
    {
        FDatos = Datos;
        FParams = Params;
    }
    void Form_OnShow() override
    {
        using namespace Datos;
        const TDatos_Perfil_Accesorios_Item& p = FParams;
        EdUtilizacion = GrupoPerfil(p.Perfil, p.Utilizacion, p.Subutilizacion);

        Grupo("PanelAccesorio", QStringLiteral("Accesorio asociado"), 0);
        // The stored type is a single value, while the form shows it as two combos. It is split
        // into the group and the position inside that group, with "unknown" and -1 as the values
        // to start from.
        TDatosPerfilAccesorio_TipoMaestro maestro = dpatmUnknow;
        int indice = -1;
        DatosPerfilAccesorio_Tipo_AMaestro(p.Tipo, maestro, indice);
        FMaestro = maestro;
        EdTipoMaestro = ComboDe("EdTipoMaestro", "Tipo", &DatosPerfilAccesorio_TipoMaestro_LlenaCombo, maestro);
        EdTipo = Combo("EdTipo", QString());
        // The second combo lists only the types of this group, so it must be filled before the
        // index is set. An index of 2 means the third type of the group, not the third of all
        // types.
        DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(EdTipo, false, maestro);
        EdTipo->SetItemIndex(indice);
        EdTipoExtendido = Edit("EdTipoExtendido", QString(), QString(), 30);
        EdTipoExtendido->setText(p.TipoExtendido);
        // Which of the two, the type combo or the free description, is visible depends on the
        // group alone. The rule is kept in VisiblesAccesorio and the form only applies it.
        const Perfiles::TVisiblesAccesorio v = Perfiles::VisiblesAccesorio(maestro);
        // The label is found by the field's name after "Lab" and goes with its field, so that no
        // caption is left without its control.
        for (QWidget* w : {static_cast<QWidget*>(EdTipo), findChild<QWidget*>(QStringLiteral("LabEdTipo"))})
            w->setVisible(v.Tipo);
        for (QWidget* w :
             {static_cast<QWidget*>(EdTipoExtendido), findChild<QWidget*>(QStringLiteral("LabEdTipoExtendido"))})
            w->setVisible(v.Descripcion);
        // The field is needed only to place the name panel beside it, so no member keeps it.
        QLineEdit* acc = Codigo("EdAccesorio", "Accesorio", p.Accesorio, 13);
        Panel(acc, "PanAccesorio")->setText(Dialogo_NombreAccesorio(p.Accesorio));
        EdUnidades = Edit("EdUnidades", QStringLiteral("Unidades"), QString(), 5);
        General::ControlDeValor_Integer(EdUnidades, p.Unidades, 0, true);
        EdFactor = Edit("EdFactor", QStringLiteral("Factor"), QString(), 10);
        General::ControlDeValor_Double(EdFactor, 4, p.Factor, 0);
        QLineEdit* minimas = Edit("EdUnidadesMinimas", QStringLiteral("Unidades min."), QString(), 5);
        General::ControlDeValor_Integer(minimas, p.UnidadesMinimas, 0, true);

        Grupo("PanelAsociarSi", QStringLiteral("Asociar si"), 1);
        // One row for each condition on the accessory: object name, caption, function that fills
        // the combo, and value. The values are held as int so that fields of different enumeration
        // types fit in one table.
        struct TCondicion {
            const char* Nombre;
            const char* Etiqueta;
            TLlena Llena;
            int Valor;
        };
        // The rows are built in this order, so moving one moves its combo on the form. A new
        // condition of this kind needs just one more row.
        const TCondicion condiciones[] = {
            {"EdSiEmparejado", "Emparejado", &DatosPerfilAccesorio_SiEmparejado_LlenaCombo, p.SiEmparejado},
            {"EdSiMecanismo", "Mecanismo", &DatosPerfilAccesorio_SiMecanismo_LlenaCombo, p.SiMecanismo},
            {"EdSiCanal16", "Canal 16", &DatosPerfilAccesorio_SiCanal16_LlenaCombo, p.SiCanal16},
            {"EdSiApertura", "Apertura", &DatosPerfilAccesorio_SiApertura_LlenaCombo, p.SiApertura},
            {"EdSiLado", "Lado", &DatosPerfilAccesorio_SiLado_LlenaCombo, p.SiLado},
            {"EdSiXUnidades", "X unidades", &DatosPerfilAccesorio_SiXUnidades_LlenaCombo, p.SiXUnidades},
            {"EdSiTipoCierre", "Tipo cierre", &DatosPerfilAccesorio_SiTipoCierre_LlenaCombo, p.SiTipoCierre},
            {"EdSiSellado", "Sellado", &DatosPerfilAccesorio_SiSellado_LlenaCombo, p.SiSellado},
            {"EdSiJuntaCentral", "Ángulo junta c.", &DatosPerfilAccesorio_SiJuntaCentral_LlenaCombo, p.SiJuntaCentral},
            {"EdSiCalidad", "Calidad", &DatosPerfilAccesorio_SiCalidad_LlenaCombo, p.SiCalidad},
            {"EdSiMicroventilacion", "Microventilac.", &DatosPerfilAccesorio_SiMicroventilacion_LlenaCombo,
             p.SiMicroventilacion},
        };
        // The returned combos are not kept, because nothing reads them after they are filled.
        for (const TCondicion& c : condiciones)
            ComboDe(c.Nombre, c.Etiqueta, c.Llena, c.Valor);
        // The two ends of the size condition are plain numbers and not choices, which is why they
        // stand outside the table.
        QLineEdit* de = Edit("EdSiMedidaDe", QStringLiteral("Medida de"), QString(), 5);
        General::ControlDeValor_Integer(de, p.SiMedidaDe, 0, true);
        QLineEdit* a = Edit("EdSiMedidaA", QStringLiteral("a"), QString(), 5);
        General::ControlDeValor_Integer(a, p.SiMedidaA, 0, true);
        // Numbers are aligned to the right. The minimum units and the two sizes are local
        // pointers, so this has to be done here, while they are still at hand.
        for (QLineEdit* e : {EdUnidades, EdFactor, minimas, de, a})
            e->setAlignment(Qt::AlignRight);
        static const char* const kTitulos[] = {"Mostrando accesorio asociado a perfil",
                                               "Modificando accesorio asociado a perfil",
                                               "Añadiendo accesorio asociado a perfil"};
        Presenta(Utf8(titulo(kTitulos, FEditMode)), std::vector<QWidget*>{EdUtilizacion, EdTipoMaestro, Button_Exit});
    }

    TDatos_Perfil_Accesorios* FDatos = nullptr;
    // The copy handed over by Pon, from which all the controls are filled.
    TDatos_Perfil_Accesorios_Item FParams;
    // The group found for the item's type; unknown until Form_OnShow has split that type.
    Datos::TDatosPerfilAccesorio_TipoMaestro FMaestro = Datos::dpatmUnknow;
    TMyComboBox* EdUtilizacion = nullptr;
    TMyComboBox* EdTipoMaestro = nullptr;
    TMyComboBox* EdTipo = nullptr;
    QLineEdit* EdTipoExtendido = nullptr;
    QLineEdit* EdUnidades = nullptr;
    QLineEdit* EdFactor = nullptr;
};

// ---- One related-profile line ----

class TFichero_Perfiles_Edit_EditPerfil_Form : public TPerfilFila_Form {
public:
    explicit TFichero_Perfiles_Edit_EditPerfil_Form(QWidget* parent)
        : TPerfilFila_Form(QStringLiteral("Fichero_Perfiles_Edit_EditPerfil_Form"),
                           QStringLiteral("Perfil asociado a perfil"), parent)
    {
    }
    // Copies the item as the accessory form does; the caller's own item is left alone.
    void Pon(TDatos_Perfil_Perfiles* Datos, const TDatos_Perfil_Perfiles_Item& Params)
    {
        FDatos = Datos;
        FParams = Params;
    }
    void Form_OnShow() override
    {
        using namespace Datos;
        const TDatos_Perfil_Perfiles_Item& p = FParams;
        // The first group describes the profile that owns the line; the one below describes the
        // profile associated with it, so the codes of the two are not to be mixed up.
        EdUtilizacion = GrupoPerfil(p.Perfil, p.Utilizacion, p.Subutilizacion);

        Grupo("PanelPerfilAsociado", QStringLiteral("Perfil asociado"), 0);
        EdPerfilAsociadoCod = Codigo("EdPerfilAsociadoCod", "Perfil", p.PerfilAsociadoCod, 13);
        Panel(EdPerfilAsociadoCod, "PanPerfilAsociadoCod")->setText(Dialogo_NombrePerfil(p.PerfilAsociadoCod));
        // The use and secondary use here are those of the associated profile, each read from its
        // own PerfilAsociado field and not from the owner's Utilizacion and Subutilizacion.
        ComboDe("EdPerfilAsociadoUti", "Utilización", &DatosPerfil_Utilizacion_LlenaCombo, p.PerfilAsociadoUti);
        QLineEdit* asub = Codigo("EdPerfilAsociadoSub", "Subutilización", p.PerfilAsociadoSub, 4);
        Panel(asub, "PanPerfilAsociadoSub")->setText(subutilizacion(p.PerfilAsociadoSub));
        // Left and right cut share one filling function, so both offer the same choices, but each
        // has its own value in the item.
        ComboDe("EdCorteIzq", "Corte izquierdo", &DatosPerfilPerfil_CopiarCorte_LlenaCombo, p.CorteIzq);
        ComboDe("EdCorteDer", "Corte derecho", &DatosPerfilPerfil_CopiarCorte_LlenaCombo, p.CorteDer);

        Grupo("PanelAsociarSi", QStringLiteral("Asociar si"), 1);
        // Here the conditions are written out one by one. Each combo has its own filling function,
        // which must match the field passed beside it, as the value is only meaningful within that
        // list.
        ComboDe("EdSiEmparejado", "Emparejado", &DatosPerfilPerfil_SiEmparejado_LlenaCombo, p.SiEmparejado);
        ComboDe("EdSiMecanismo", "Mecanismo", &DatosPerfilPerfil_SiMecanismo_LlenaCombo, p.SiMecanismo);
        ComboDe("EdSiApertura", "Apertura", &DatosPerfilPerfil_SiApertura_LlenaCombo, p.SiApertura);
        ComboDe("EdSiLado", "Lado", &DatosPerfilPerfil_SiLado_LlenaCombo, p.SiLado);
        ComboDe("EdSiTipoCierre", "Tipo cierre", &DatosPerfilPerfil_SiTipoCierre_LlenaCombo, p.SiTipoCierre);
        ComboDe("EdSiCalidad", "Calidad", &DatosPerfilPerfil_SiCalidad_LlenaCombo, p.SiCalidad);
        ComboDe("EdSiCorte", "Corte", &DatosPerfilPerfil_SiCorte_LlenaCombo, p.SiCorte);
        static const char* const kTitulos[] = {"Mostrando perfil asociado a perfil",
                                               "Modificando perfil asociado a perfil",
                                               "Añadiendo perfil asociado a perfil"};
        Presenta(Utf8(titulo(kTitulos, FEditMode)),
                 std::vector<QWidget*>{EdUtilizacion, EdPerfilAsociadoCod, Button_Exit});
    }

    TDatos_Perfil_Perfiles* FDatos = nullptr;
    // Held by value, so it stays valid whatever happens to the caller's item while the dialog is
    // open.
    TDatos_Perfil_Perfiles_Item FParams;
    TMyComboBox* EdUtilizacion = nullptr;
    QLineEdit* EdPerfilAsociadoCod = nullptr;
};

} // namespace

namespace Fichero_Perfiles_Edit_EditUtilizacion {
// Item is a reference but is passed on as a plain number and never changed here.
bool Abrir(TDatos_Perfil_Utilizaciones* Datos, General::TRecordEditMode Modo, int& Item)
{
    // The null test comes first, so Items is only asked of a real view. When adding there is no
    // line yet and the number is not looked at: Item = -1 goes through with rem_Add, while in the
    // other modes a number for which Items gives null ends here with false.
    if (!Datos || (Modo != General::rem_Add && !Datos->Items(Item)))
        return false;
    return abre<TFichero_Perfiles_Edit_EditUtilizacion_Form>(Modo, Datos, Item);
}
} // namespace Fichero_Perfiles_Edit_EditUtilizacion

namespace Fichero_Perfiles_Edit_EditAcabado {
bool Abrir(TDatos_Perfil_Acabados* Datos, General::TRecordEditMode Modo, int& Item)
{
    // The same rule as for uses: a view is always needed, an existing line only when not adding.
    if (!Datos || (Modo != General::rem_Add && !Datos->Items(Item)))
        return false;
    return abre<TFichero_Perfiles_Edit_EditAcabado_Form>(Modo, Datos, Item);
}
} // namespace Fichero_Perfiles_Edit_EditAcabado

namespace Fichero_Perfiles_Edit_EditAccesorio {
bool Abrir(TDatos_Perfil_Accesorios* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Accesorios_Item& Params)
{
    // Only the view is tested, as the line comes complete in Params and there is no number that
    // could be out of range.
    if (!Datos)
        return false;
    // Params reaches Pon by reference and is copied there, so its contents are the same after the
    // dialog as before.
    return abre<TFichero_Perfiles_Edit_EditAccesorio_Form>(Modo, Datos, Params);
}
} // namespace Fichero_Perfiles_Edit_EditAccesorio

namespace Fichero_Perfiles_Edit_EditPerfil {
bool Abrir(TDatos_Perfil_Perfiles* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Perfiles_Item& Params)
{
    // As for accessories, a missing view is the one thing that keeps the dialog from opening; the
    // contents of Params are not examined.
    if (!Datos)
        return false;
    return abre<TFichero_Perfiles_Edit_EditPerfil_Form>(Modo, Datos, Params);
}
} // namespace Fichero_Perfiles_Edit_EditPerfil

} // namespace talvex
