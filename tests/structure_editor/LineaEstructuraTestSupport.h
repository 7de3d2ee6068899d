#pragma once
// The structure line editor's tests on the demo folder: the environment the
// editor needs and the small helpers to reach its controls.
#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/inputs/MyButton.h"
#include "demo/Demo_Diarios.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Permisos.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lineatest {

using namespace talvex;
using namespace talvex::Datos;

// A demo folder with its journals, every table open, the catalogue models
// loaded, the program started with a user logged in and the configured
// picture sizes (400 × 300).
class Entorno {
public:
    explicit Entorno(const QString& Permisos = QString())
    {
        TData& d = *Carpeta.D;
        d.AbreTodas();
        Demo::LlenaDiarios(d);
        EXPECT_TRUE(Datos_Perfil::Inicia());
        EXPECT_TRUE(DatosTablasJunquillos->Load().isEmpty());
        d.Configur.First();
        EXPECT_EQ(DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), QString());
        ConfigAnterior = std::exchange(
            Datos_Configuracion::Configuracion, std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        Global::Sesion_Inicia(
            Permisos.isNull() ? QStringLiteral("SUPER") : QStringLiteral("ANA"), QStringLiteral("Ana"), Permisos);
        Global::ProgramaIniciado = true;
        EditoresAnteriores = EstructuraCtrl::EditoresContenido();
        EstructuraEditor::InstalaEditores();
    }
    ~Entorno()
    {
        EstructuraCtrl::SetEditoresContenido(EditoresAnteriores);
        Global::ProgramaIniciado = false;
        Global::Sesion_Cierra();
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
    }
    TData& D() { return *Carpeta.D; }
    // The catalogue table on a code.
    bool EnEstructura(const QString& Codigo)
    {
        return GeneralApollo::Apollo_Busca(&D().Estructu, QStringLiteral("COD"), Codigo.leftJustified(15));
    }

    demotest::CarpetaDemo Carpeta;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
    EstructuraCtrl::TEditoresContenido EditoresAnteriores;
};

template <class T>
inline T* hijo(QWidget& f, const char* nombre)
{
    T* w = f.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

inline void pulsa(QWidget& f, const char* boton)
{
    TMyButton* b = hijo<TMyButton>(f, boton);
    ASSERT_TRUE(b->isEnabled()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace lineatest
