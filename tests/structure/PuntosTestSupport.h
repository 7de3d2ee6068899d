/*
 * Swaps the global Data for a store in a temporary folder while one CatalogoPuntos lives, so code
 * that reads the catalogue through it finds what the test wrote. Construction creates the tables
 * and the profile catalogue, the writers then add entries to them, and destruction closes the
 * store and puts the previous Data back. The free functions build a junction point and turn a
 * raised calculation error into text to compare.
 */
#pragma once
// A small catalogue for the junction, cut-line and size tests, built in code
// through the catalogue model's writers: profiles with their drawing sizes,
// junction points, boxes, slat sets, inner shutters, accessories and glass
// distances, on tables in a temporary folder.
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "demo/Demo_Reglas.h"
#include "store/Data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace talvex::test {

// The message of the calculation error F raises; "(sin error)" when none.
inline QString mensajeError(const std::function<void()>& F)
{
    try {
        F();
    } catch (const Exception& e) {
        // A silent exception gives a fixed marker instead of its message, so a test can tell it
        // from a reported error and from none. Anything not derived from Exception passes through.
        return e.isSilent() ? QStringLiteral("(silencioso)") : e.message();
    }
    return QStringLiteral("(sin error)");
}

inline TDatos_Perfil_Puntos_Item punto(const QString& perfil, Datos::TDatosPerfil_Utilizacion uti,
                                       Datos::TDatosPerfilPunto_Caso caso, double x)
{
    TDatos_Perfil_Puntos_Item p = Demo::PuntoPerfil(perfil, uti, caso, x);
    p.OtrosTodos = true;
    return p;
}

class CatalogoPuntos {
public:
    CatalogoPuntos()
    {
        D = std::make_unique<TData>(Dir.path());
        // Saved before the swap, which itself comes before the tables and Datos_Perfil are
        // created, so whatever they reach through Data is already this store.
        Anterior = Data;
        Data = D.get();
        for (GeneralApollo::TApolloTable2* t : {&D->Cajones, &D->Lamas, &D->Frailero, &D->Accesori}) {
            t->Crea();
            t->Abre();
        }
        Datos_Perfil::Crea();
        // This list is reached through its own global, not through D, so it is emptied here and
        // again on destruction to keep one test's distances out of the next.
        DatosDistanciasVidrios->Items_Clear();
    }
    ~CatalogoPuntos()
    {
        DatosDistanciasVidrios->Items_Clear();
        Datos_Perfil::Libera();
        D->CierraTodas();
        Data = Anterior;
    }
    CatalogoPuntos(const CatalogoPuntos&) = delete;
    CatalogoPuntos& operator=(const CatalogoPuntos&) = delete;

    void perfil(const QString& codigo, double ancho, double alto, const QString& serie = QStringLiteral("S70"),
                Datos::TDatosArticulo_Estado estado = Datos::daeOk)
    {
        TDatos_Perfil_Basicos_Item b;
        b.Perfil = codigo;
        b.Nombre = QStringLiteral("Perfil ") + codigo;
        b.Serie = serie;
        b.Estado = estado;
        b.Ok = true;
        b.Material = Datos::dpmAluminio;
        b.DibAncho = ancho;
        b.DibAlto = alto;
        b.MedidaBarra = 6500;
        b.MedidaDescabezado = -1;
        // On failure ASSERT_TRUE leaves this helper only; the calling test runs on unless it
        // checks for the fatal failure itself.
        ASSERT_TRUE(Datos_Perfil::DatosPerfilesBasicos->UpdateItem(b));
    }
    void punto(const TDatos_Perfil_Puntos_Item& p) { ASSERT_TRUE(Datos_Perfil::DatosPerfilesPuntos->UpdateItem(p)); }
    // X and the turn are part of a point's key: a changed point replaces the old one.
    void cambiaPunto(TDatos_Perfil_Puntos_Item& p, const std::function<void(TDatos_Perfil_Puntos_Item&)>& cambio)
    {
        // The delete must come first, while p still holds the old key. p is changed in place, so
        // the caller can pass it again for a further change.
        ASSERT_TRUE(Datos_Perfil::DatosPerfilesPuntos->DeleteItem(p));
        cambio(p);
        punto(p);
    }

    void cajon(const QString& codigo, double alto, double distHueX)
    {
        alta(D->Cajones, codigo, [&](db::TApolloTable& t) {
            t.FieldByName("ALTO")->SetAsFloat(alto);
            t.FieldByName("DISTHUEX")->SetAsFloat(distHueX);
        });
        D->CajonesAUX.Refresh();
    }
    void lamas(const QString& codigo, const TDatos_Lamas& l, bool abierta = false)
    {
        alta(D->Lamas, codigo, [&](db::TApolloTable& t) {
            t.FieldByName("ABIERTA")->SetAsBoolean(abierta);
            ASSERT_TRUE(l.SaveTo_BlobField(t.FieldByName("PARAMETROS")));
        });
        D->LamasAUX.Refresh();
    }
    void frailero(const QString& codigo, const TDatos_Frailero& f)
    {
        alta(D->Frailero, codigo, [&](db::TApolloTable& t) {
            ASSERT_TRUE(f.SaveTo_BlobField(t.FieldByName("PARAMETROS")));
        });
        D->FraileroAUX.Refresh();
    }
    void accesorio(const QString& codigo, Datos::TDatosAccesorio_Unidad unidad)
    {
        alta(D->Accesori, codigo, [&](db::TApolloTable& t) { t.FieldByName("UNIDAD")->SetAsInteger(int(unidad)); });
        D->AccesoriAUX.Refresh();
    }

    // Declared before D: D needs its path when built, and members are destroyed in reverse, so the
    // store goes before its folder is removed.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;

private:
    template <class F> void alta(db::TApolloTable& t, const QString& codigo, F&& campos)
    {
        t.Append();
        t.FieldByName("CODIGO")->SetAsString(codigo);
        campos(t);
        t.Post();
    }
    // Nested catalogues must be destroyed in reverse order, since each puts back the Data it
    // found.
    TData* Anterior = nullptr;
};

} // namespace talvex::test
