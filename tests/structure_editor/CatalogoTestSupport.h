/*
 * Builds in one object the global state that a catalogue test runs on, and takes it down again.
 * The constructor opens the tables, loads the catalogue models, swaps in a fresh configuration,
 * starts a session and then installs the content editors, the plans and the structures' browse.
 * Since these live in globals, the destructor clears them or gives back the value kept in a
 * member. An Entorno therefore has to outlive the code under test, and two alive at once would
 * overwrite each other's state.
 */
#pragma once
// A demo folder for the catalogue browse, the line's dialogs and the cut-list
// views: every table open, the catalogue models loaded, a user logged in with
// chosen rights, the catalogue's browse installed as its chooser.
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_common/Maestros.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Permisos.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace catalogotest {

using namespace talvex;

// The permissions text of a user holding exactly these rights.
inline QString Permisos(std::initializer_list<int> Numeros)
{
    QString t(256, QLatin1Char('N'));
    // Each number is an index into the text, so it must lie in 0 to 255: Permisos({3}) gives S at
    // index 3 and N elsewhere.
    for (int n : Numeros)
        t[n] = QLatin1Char('S');
    return t;
}

class Entorno {
public:
    // A null Permisos: the superuser.
    explicit Entorno(const QString& Permisos = QString())
    {
        TData& d = *Carpeta.D;
        d.AbreTodas();
        EXPECT_TRUE(Datos_Perfil::Inicia());
        EXPECT_TRUE(DatosTablasJunquillos->Load().isEmpty());
        d.Configur.First();
        // The reader answers with an error text, empty when the distances were read; it needs
        // Configur already on its record.
        EXPECT_EQ(DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), QString());
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        Entra(Permisos);
        Global::ProgramaIniciado = true;
        Global::Glo_VariosUsuarios = true;
        // Read before InstalaEditores replaces them, or the destructor would restore the wrong
        // set.
        EditoresAnteriores = EstructuraCtrl::EditoresContenido();
        EstructuraEditor::InstalaEditores();
        Maestros::InstalaPlanos();
        Fichero_Estructuras::Instala();
    }
    ~Entorno()
    {
        for (int i = 0; i < Global::fm_Cuantos; ++i)
            Global::SetAbrirFichero(Global::TFicheroMaestro(i), {});
        EstructuraCtrl::SetEditoresContenido(EditoresAnteriores);
        Global::ProgramaIniciado = false;
        Global::Glo_VariosUsuarios = false;
        Global::Sesion_Cierra();
        Global::ResetAjustes(true);
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
    }
    void Entra(const QString& Permisos)
    {
        // Only a null text means SUPER; Permisos({}) is 256 N's, not null, so it logs in ANA
        // without rights.
        Global::Sesion_Inicia(Permisos.isNull() ? QStringLiteral("SUPER") : QStringLiteral("ANA"),
                              QStringLiteral("Ana"), Permisos);
    }
    TData& D() { return *Carpeta.D; }
    bool EnEstructura(const QString& Codigo)
    {
        // The search key is padded to 15 characters: an 8-letter code gets 7 blanks.
        return GeneralApollo::Apollo_Busca(&D().Estructu, QStringLiteral("COD"), Codigo.leftJustified(15));
    }

    demotest::CarpetaDemo Carpeta;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;
    EstructuraCtrl::TEditoresContenido EditoresAnteriores;
};

} // namespace catalogotest
