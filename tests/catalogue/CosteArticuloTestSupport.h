#pragma once
// A small catalogue for the article-cost tests: the master tables in a
// temporary data folder, registered as the program's data module, and the
// profile model's instances. Rows are added with Alta; the twin is refreshed
// so lookups see them at once.
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace costetest {

using Campos = std::initializer_list<std::pair<const char*, QVariant>>;

class Catalogo {
public:
    Catalogo()
    {
        D = std::make_unique<TData>(Dir.path());
        Anterior = Data;
        Data = D.get();
        for (GeneralApollo::TApolloTable2* t : Tablas()) {
            t->Crea();
            t->Abre();
        }
        talvex::Datos_Perfil::Crea();
    }
    ~Catalogo()
    {
        talvex::Datos_Perfil::Libera();
        D->CierraTodas();
        Data = Anterior;
    }
    Catalogo(const Catalogo&) = delete;
    Catalogo& operator=(const Catalogo&) = delete;

    std::vector<GeneralApollo::TApolloTable2*> Tablas()
    {
        return {&D->Proveedo, &D->Accesori, &D->Accesor2, &D->Vidrios,  &D->Paneles, &D->Paneles2,
                &D->Cajones,  &D->Barrotil, &D->Barroti2, &D->MateLibr, &D->MateLib2};
    }

    static void Alta(GeneralApollo::TApolloTable2& t, Campos campos)
    {
        t.Append();
        for (const auto& [nombre, valor] : campos)
            t.FieldByName(QLatin1String(nombre))->SetAsVariant(valor);
        t.Post();
        if (t.TablaAux())
            t.TablaAux()->Refresh();
    }

    // Stores a glass record as a new row of VIDRIOS.
    void AltaVidrio(TDatos_VidrioVid& v)
    {
        v.SaveToDatabase(true);
        D->Vidrios.TablaAux()->Refresh();
    }

    // A row of VIDRIOS whose DATOS holds the given bytes.
    void AltaVidrioBytes(const QString& codigo, const QByteArray& bytes)
    {
        D->Vidrios.Append();
        D->Vidrios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
        D->Vidrios.FieldByName(QStringLiteral("DATOS"))->SetAsBytes(bytes);
        D->Vidrios.Post();
        D->Vidrios.TablaAux()->Refresh();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
};

} // namespace costetest
