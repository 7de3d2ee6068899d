// What is written can be read back whole: every record the program keeps in
// a blob field, filled through its own operations with values at the edges
// of its stored form (more decimals than it keeps, widths that come back
// equal, texts with markup, control characters and characters beyond 8
// bits, long lists), is either refused at the write or read back as it was
// written: written again, it gives the same bytes.  A scan of the sources
// keeps the list whole.
#include "../catalogue/CatalogueTestSupport.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "platform/base/Exceptions.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <type_traits>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Texts that test a stored form's texts.
const QStringList kTextos = {
    QStringLiteral("A&B <c> \"d\" 'e'"), QStringLiteral("línea\r\nsegunda\ttab"), QStringLiteral(" blancos  "),
    QString::fromUtf8("Ñandú €"), QStringLiteral("\U0001F642 fuera de 16 bits"), QString(QChar(1)) + QStringLiteral("control"),
    QString(300, QLatin1Char('x')),
};
// Numbers with more decimals than a form may keep, at its edges, and none a
// reader takes back (not finite, or past every stored bound).
const double kNumeros[] = {0,    2.04, 0.1 + 0.2, 1234.56789, 1e-9, 999.95, 12.25,
                           -1.5, 1e16, -1e16,     qInf(),     -qInf(), qQNaN()};

// Gives the different readers one yes or no. Their return type is taken with decltype, which does
// not run the call, and if constexpr then compiles only the branch that fits, so a void result is
// never used as a value.
template <class T>
bool lee(T& y, db::TField* f)
{
    using R = decltype(y.LoadFrom_BlobField(f));
    // A reader that returns nothing leaves its outcome in the object, so Ok() has to be asked
    // after the load.
    if constexpr (std::is_void_v<R>) {
        y.LoadFrom_BlobField(f);
        return y.Ok();
    } else if constexpr (std::is_same_v<R, TDatos_DistanciasVidrios_Lectura>) {
        // This reader answers with an enumeration; only ddvlLeida counts as read, and every other
        // outcome is a failure here.
        return y.LoadFrom_BlobField(f) == ddvlLeida;
    } else {
        // The remaining readers return something that converts to bool, with true meaning read. A
        // new reader with another meaning needs its own branch above.
        return y.LoadFrom_BlobField(f);
    }
}

// Writes X; when it is written, reads it into a fresh object and writes that
// again: the two writes must be equal.  The number of cases written.
template <class T>
void idaYVuelta(const char* que, const std::function<void(T&)>& llena, int& escritos, int& rehusados)
{
    // The trace adds the case's name to a failure. Many cases share a name, such as "numeros", so
    // the name tells the kind of case and not the value in it.
    SCOPED_TRACE(que);
    T x;
    llena(x);
    // Holds the blob of the first write. It has to outlive the read below, which takes its field
    // from this same record.
    catalogotest::BlobRecord r;
    bool escrito = false;
    try {
        // A writer may refuse by returning false or by throwing the program's own exception, and
        // both end as escrito == false. An exception of another type is not caught here and fails
        // the test.
        escrito = r.Guarda([&](db::TField* f) { return x.SaveTo_BlobField(f); });
    } catch (const talvex::Exception&) {
        escrito = false;   // refused at the write, saying why
    }
    // A refusal is an accepted result and nothing is read after it. That lets the same case list
    // hold infinities and NaN without saying for each format which values it takes.
    if (!escrito) {
        ++rehusados;
        return;
    }
    // Counted before the reading, so a case that is written but not read back fails once, below,
    // and does not also set off the "no case was written" check.
    ++escritos;
    const QByteArray uno = r.Bytes();
    T y;
    // The object read into is fresh, so a member the reader skips keeps its default and shows up
    // as a difference in the second write. The assertion leaves only this function; the next cases
    // still run.
    ASSERT_TRUE(lee(y, r.Blob())) << "written but not read";
    catalogotest::BlobRecord s;
    // Goes to a second record, so nothing of the first write can pass for the result of this one.
    // A refusal is no longer acceptable here: what was read has to be writable.
    ASSERT_TRUE(s.Guarda([&](db::TField* f) { return y.SaveTo_BlobField(f); }));
    // Bytes are compared, not members, so the records need no equality operator. It also means
    // that a figure rounded by the first write passes when its rounded form is read and written
    // again unchanged.
    EXPECT_EQ(s.Bytes(), uno) << "read back otherwise than written";
}

// The cases of one record class. Each case fills a default-built object through a function, so a
// case depends on no other.
template <class T>
struct Formato {
    // Must be spelled exactly as the class in the sources, because the scan at the end of the test
    // looks up the names it finds there among these.
    const char* Nombre;
    std::vector<std::pair<const char*, std::function<void(T&)>>> Casos;
};

// Runs all the cases of one format and notes its class as covered. Call it once the list is
// complete: cases pushed afterwards are not run.
template <class T>
void compruebaFormato(const Formato<T>& f, QSet<QString>& cubiertos)
{
    SCOPED_TRACE(f.Nombre);
    // Noted before the cases run, so a format that fails its cases is not reported a second time
    // by the scan as missing.
    cubiertos.insert(QLatin1String(f.Nombre));
    int escritos = 0, rehusados = 0;
    for (const auto& [que, llena] : f.Casos)
        idaYVuelta<T>(que, llena, escritos, rehusados);
    // As refusals are accepted, a writer that refused everything would otherwise pass without a
    // single comparison.
    EXPECT_GT(escritos, 0) << "no case was written";
}

// Two parts that need this order: the formats run first and fill the set of covered classes, then
// the scan of the sources compares the writers it finds with that set.
TEST(BlobsIdaYVuelta, WhatIsWrittenIsReadBackWholeOrRefusedAtTheWrite)
{
    // A set, so a class checked in two rounds, as TDatos_TablaJunquillos is, counts once.
    QSet<QString> cubiertos;
    compruebaFormato<TDatos_TablaJunquillos>(
        {"TDatos_TablaJunquillos",
         {{"una decimal",
           [](TDatos_TablaJunquillos& t) {
               t.Codigo = "TJ";
               t.EspacioTotal = 30.5;
               t.JuntasInternas_Add(2.1, "JA");
               t.JuntasInternas_Add(2, "JB");
               t.JunquillosReductores_Add(3.5, "R1", "R2");
           }},
          {"dos decimales",
           [](TDatos_TablaJunquillos& t) {
               // At one decimal 2.04 would become 2.0 and fall on the width 2 added next. The
               // table has to refuse such a pair or keep the two apart on reading.
               t.JuntasInternas_Add(2.04, "JA");
               t.JuntasInternas_Add(2, "JB");
           }},
          {"anchos que se leen iguales",
           [](TDatos_TablaJunquillos& t) {
               t.JunquillosRectosDeClipar_Add(5, "R5");
               // As doubles the two widths differ, since neighbouring values near 5 lie about
               // 1e-15 apart, but any form with fewer than twelve decimals makes both of them 5.
               t.JunquillosRectosDeClipar_Add(5 + 1e-12, "R5B");
           }},
          {"espacios", [](TDatos_TablaJunquillos& t) { t.EspacioSilicona = 0.1 + 0.2; }},
          {"textos",
           [](TDatos_TablaJunquillos& t) {
               // Joined without a separator, the texts make one name that holds markup, line
               // breaks, a control character and a character outside 16 bits together.
               t.Nombre = kTextos.join(QString());
               t.JuntasInternas_Add(1, kTextos[3]);
           }}}},
        cubiertos);
    {
        // A second round for the same class, with a list built in a loop: one case for each of the
        // 13 numbers.
        Formato<TDatos_TablaJunquillos> f{"TDatos_TablaJunquillos", {}};
        // The number is captured by value in each case, because the functions run only after the
        // loop has ended. The loops below do the same with their texts.
        for (double v : kNumeros)
            f.Casos.push_back({"numeros", [v](TDatos_TablaJunquillos& t) {
                                   t.Codigo = "TJ";
                                   t.EspacioTotal = v;
                                   t.EspacioSilicona = v;
                                   t.EspacioJuntaExterna = v;
                                   t.EspacioJuntaFija = v;
                                   t.JuntasInternas_Add(v, "JA");
                                   t.JunquillosCurvosDeGrapa_Add(v, "G");
                                   t.JunquillosReductores_Add(v, "R1", "R2");
                               }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_Frailero> f{"TDatos_Frailero", {}};
        for (const QString& texto : kTextos)
            f.Casos.push_back({"codigos", [texto](TDatos_Frailero& x) {
                                   x.Perfil_Fraile_Cod = texto;
                                   x.Accesorios_Add(texto, 2, 1.5, true);
                               }});
        for (double v : kNumeros) {
            f.Casos.push_back({"numeros", [v](TDatos_Frailero& x) {
                                   x.Perfil_Fraile_DifH = v;
                                   x.Accesorios_Add(QStringLiteral("ACC"), 2, v, false);
                               }});
            // 40000 is above 32767, the largest signed 16-bit value; cut to that width it would
            // come back as -25536. The case passes if the quantity is refused or kept whole.
            f.Casos.push_back({"cantidad fuera de 16 bits", [v](TDatos_Frailero& x) {
                                   x.Accesorios_Add(QStringLiteral("ACC"), 40000, v, false);
                               }});
        }
        // The same code is added twice with different data. Whatever the list holds after the
        // second call has to survive the round trip.
        f.Casos.push_back({"mismo codigo", [](TDatos_Frailero& x) {
                               x.Accesorios_Add(QStringLiteral("ACC"), 1, 1, false);
                               x.Accesorios_Add(QStringLiteral("ACC"), 2, 2, true);
                           }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_Lamas> f{"TDatos_Lamas", {}};
        for (const QString& texto : kTextos)
            f.Casos.push_back({"codigos", [texto](TDatos_Lamas& x) {
                                   x.Perfil_Lama_Codigo = texto;
                                   x.Accesorios_Add(texto, 1, 0, 0, 3, 1.25);
                               }});
        for (double v : kNumeros) {
            f.Casos.push_back({"numeros", [v](TDatos_Lamas& x) {
                                   x.Accesorios_Add(QStringLiteral("ACC"), 3, 1, 2, 3, v);
                               }});
            f.Casos.push_back({"valores fuera de sus bits", [v](TDatos_Lamas& x) {
                                   // 70000 does not fit in 16 bits and would be cut to 4464; the
                                   // 300 below does not fit in 8 and would be cut to 44. A silent
                                   // cut on writing is what these two values are meant to bring
                                   // out.
                                   x.LamasDistancia = 70000;
                                   x.Accesorios_Add(QStringLiteral("ACC"), 300, 1, 2, 3, v);
                               }});
        }
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_DistanciasVidrios> f{"TDatos_DistanciasVidrios", {}};
        for (const QString& texto : kTextos)
            f.Casos.push_back({"textos", [texto](TDatos_DistanciasVidrios& x) {
                                   x.Items_Add(texto, 12, 18, QString());
                                   x.Items_Add(QStringLiteral("Grupo"), 6, 8, texto);
                               }});
        // The two filters differ only in blanks, so a reader that trims them would find the same
        // filter twice in group G.
        f.Casos.push_back({"filtros iguales", [](TDatos_DistanciasVidrios& x) {
                               x.Items_Add(QStringLiteral("G"), 6, 8, QStringLiteral("A,B"));
                               x.Items_Add(QStringLiteral("G"), 7, 9, QStringLiteral(" A , B "));
                           }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_CondicionesProveedores> f{"TDatos_CondicionesProveedores", {}};
        for (double v : kNumeros)
            f.Casos.push_back({"numeros", [v](TDatos_CondicionesProveedores& x) {
                                   x.Items_Add(dcptPerfilDescuento, QStringLiteral("1"), QStringLiteral("P1"),
                                               QStringLiteral("S"), QString(), v, v);
                                   x.Items_Add(dcptVidrioImporte, QStringLiteral("1"), QStringLiteral("V1"), QString(),
                                               QString(), v, 0);
                               }});
        for (const QString& texto : kTextos)
            f.Casos.push_back({"textos", [texto](TDatos_CondicionesProveedores& x) {
                                   x.Items_Add(dcptAccesorioImporte, texto, texto, QString(), texto, 1, 0);
                               }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_VidrioVid> f{"TDatos_VidrioVid", {}};
        for (double v : kNumeros)
            f.Casos.push_back({"numeros", [v](TDatos_VidrioVid& x) {
                                   x.SetCodigo(QStringLiteral("V"));
                                   x.SetNombre(QStringLiteral("Vidrio"));
                                   x.SetPeso(v);
                                   x.SetCoste_M2(v);
                                   x.Coste_Tramos_M2_M2_Add(v, v, true);
                                   // A second step right beside the first. For 2.04 the two are
                                   // distinct doubles that a shorter stored form makes equal; for
                                   // 1e16 the sum is already the same double, because 1e-12 is
                                   // lost in it.
                                   x.Coste_Tramos_M2_M2_Add(v + 1e-12, 2, false);
                               }});
        for (const QString& texto : kTextos)
            f.Casos.push_back({"textos", [texto](TDatos_VidrioVid& x) {
                                   x.SetCodigo(QStringLiteral("V"));
                                   x.SetNombre(texto);
                                   x.SetNotas(texto);
                                   x.SetProveedor(texto);
                               }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_VidrioFam> f{"TDatos_VidrioFam", {}};
        for (double v : kNumeros)
            f.Casos.push_back({"numeros", [v](TDatos_VidrioFam& x) {
                                   x.SetCodigo(QStringLiteral("F"));
                                   x.SetNombre(QStringLiteral("Familia"));
                                   x.SetPeso(v);
                                   x.SetPeso_Has(true);
                                   x.Coste_Tramos_M_Pulido_Add(v, v, false);
                               }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_Conceptos> f{"TDatos_Conceptos", {}};
        for (const QString& texto : kTextos)
            for (double v : kNumeros)
                // Each figure alone too: one a writer lets through is not
                // hidden by another it refuses.
                for (int cual = 0; cual < 3; ++cual)
                    f.Casos.push_back({"conceptos", [texto, v, cual](TDatos_Conceptos& x) {
                                           // cual picks where the number goes: 0 puts it in both
                                           // figures, 1 only in the first with 0 in the second, 2
                                           // only in the second with 1 in the first. With 7 texts
                                           // and 13 numbers that makes 273 cases.
                                           x.Items_Add(1, texto, texto, cual != 2 ? v : 1, texto, cual != 1 ? v : 0, true);
                                           // A plain item after the difficult one: if the first
                                           // were read with a wrong length, this one would come
                                           // out shifted. The numbers 1 and 3 also leave a gap.
                                           x.Items_Add(3, QStringLiteral("C"), QString(), 1, QString(), 0, false);
                                       }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_MaterialesExtra> f{"TDatos_MaterialesExtra", {}};
        for (const QString& texto : kTextos)
            for (double v : kNumeros)
                for (int cual = 0; cual < 3; ++cual)
                    f.Casos.push_back({"materiales", [texto, v, cual](TDatos_MaterialesExtra& x) {
                                           x.Items_Add(1, dmetAccesorio, false, texto, dptaNormal, 3, cual != 2 ? v : 1,
                                                       cual != 1 ? v : 1);
                                           // The second item takes the number only when cual is 0,
                                           // so in the other two rounds the first item alone can
                                           // cause a refusal over it.
                                           x.Items_Add(2, dmetPerfil, true, QStringLiteral("P"), dptaInterno, 40000,
                                                       cual == 0 ? v : 1, 0);
                                       }});
        compruebaFormato(f, cubiertos);
    }
    {
        Formato<TDatos_Ofertas> f{"TDatos_Ofertas", {}};
        for (const QString& texto : kTextos)
            for (double v : kNumeros)
                for (int cual = 0; cual < 3; ++cual)
                    f.Casos.push_back({"ofertas", [texto, v, cual](TDatos_Ofertas& x) {
                                           TDatos_Ofertas_Item o;
                                           o.PackCodigo = texto;
                                           o.PackAcabado = QStringLiteral("BL");
                                           o.PackUnidades = 3;
                                           // The pack cost takes the number when cual is 0 or 1
                                           // and the component cost when it is 0 or 2, so each is
                                           // tried alone as well as together.
                                           o.PackCosteUd = cual != 2 ? v : 1;
                                           o.ComponenteCodigo = texto;
                                           o.ComponenteUnidades = 2;
                                           o.ComponenteCosteUd = cual != 1 ? v : 1;
                                           x.Items_Add(o);
                                       }});
        compruebaFormato(f, cubiertos);
    }

    // Every class of the program that writes a blob field is here, or has
    // its own check of the same kind, named below.
    const QSet<QString> propios = {
        QStringLiteral("TFileBinary"), QStringLiteral("TFileIni"), QStringLiteral("TFileXml"),
        QStringLiteral("TFileText"),   // the containers the records above write through
        QStringLiteral("TDatos_Vidrio_Registro"),   // the glass's and the family's base, covered by both
        QStringLiteral("TEstructura"),              // structure blob: tests/structure (read back byte for byte)
        QStringLiteral("TDatos_Configuracion"),     // tests/store: the configuration written and read back
        QStringLiteral("TDatos_Optimizacion"),      // tests/documents: Datos_Optimizacion_test
        QStringLiteral("TDatos_Perfiles_Basicos"), QStringLiteral("TDatos_Perfiles_Acabados"),
        QStringLiteral("TDatos_Perfiles_Utilizaciones"), QStringLiteral("TDatos_Perfiles_Perfiles"),
        QStringLiteral("TDatos_Perfiles_Accesorios"),
        QStringLiteral("TDatos_Perfiles_Puntos"),   // the profile model's sets: tests/catalogue/perfiles
    };
    // Matches a qualified SaveTo_BlobField or SaveToField followed by a parenthesis, and captures
    // the name just before the last "::". For "Datos::TFoo::SaveToField(" that is TFoo.
    static const QRegularExpression escritor(QStringLiteral(R"(\b(\w+)::SaveTo(?:_BlobField|Field)\s*\()"));
    // Only .cpp files are read, at any depth under src, so a writer counts when its body is
    // defined there with its class name in front.
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    int vistos = 0;
    while (it.hasNext()) {
        QFile fichero(it.next());
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(fichero.readAll());
        for (auto m = escritor.globalMatch(texto); m.hasNext();) {
            const QString clase = m.next().captured(1);
            if (!clase.startsWith(u'T'))
                continue;   // a call, not a definition
            ++vistos;
            // A class that gains a blob writer fails here by name until it gets a Formato above
            // or, if it is checked elsewhere, an entry in propios.
            EXPECT_TRUE(cubiertos.contains(clase) || propios.contains(clase)) << clase.toStdString();
        }
    }
    // Keeps the scan from passing empty: with a wrong folder or a pattern that no longer matches,
    // the loop would check nothing. Matches are counted, not classes, so a class with two writers
    // adds two.
    EXPECT_GT(vistos, 15);
}

} // namespace
