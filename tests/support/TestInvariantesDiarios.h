#pragma once
// What holds in a data folder's four journals whatever was done to them,
// read straight from the files (visible records, no journal played, no index
// used), so that it can look at a folder another workstation left:
//
//   - every line belongs to a stored header;
//   - no key is stored twice (a header's number and version, a line's number,
//     version and line);
//   - the quantity served on each quote and order line is what the lines of
//     the next journal that name it took;
//   - a pending or served quote, order or delivery note is marked as its lines
//     say (quotes and orders served when every line is passed on whole, a
//     delivery note when an invoice line names it);
//   - a calculated quote, order or delivery note, and every invoice, has the
//     totals of its lines (and of its own visible trim and offers);
//   - a document whose lines the caller knows has those and no other
//     (Esperadas: header key -> the lines' descriptions, in line order).
//
//   const talvex_test::TDiarios d = talvex_test::LeeDiarios(folder);
//   EXPECT_EQ(talvex_test::Incoherencias(d).join('\n'), QString());
//
// Header only: a test program that includes it links the table engine.
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <vector>

namespace talvex_test {

struct TLineaLeida {
    QString Numero;
    int Version = 0;
    int Linea = 0;
    int Tipo = 0;
    QString Descripcion;
    QString VieneDeNum;
    int VieneDeVer = 0;
    int VieneDeLin = 0;
    double Cantidad = 0;
    double CantidadSe = 0;
    double TotImp = 0;
    double TotImpCDto = 0;
    QString Acabado;   // the profiles' finish
    quint32 Registro = 0;
};

struct TCabeceraLeida {
    QString Numero;
    int Version = 0;
    bool OkCalc = false;
    int Estado = 0;
    double TotImp = 0, TotImpCDto = 0;
    double Propios = 0, DtoPropios = 0;   // visible trim and offers, their discounts
    double Pagado = 0;
    QString Observaciones;
    quint32 Registro = 0;
};

struct TDiarioLeido {
    std::vector<TCabeceraLeida> Cabeceras;
    std::vector<TLineaLeida> Lineas;
};

// Quotes, orders, delivery notes, invoices.
struct TDiarios {
    TDiarioLeido D[4];
    QStringList Errores;   // files that could not be read
};

inline constexpr const char* kDiarioFicheros[4][2] = {
    {"PRESUPUE.DBF", "PRESUPU1.DBF"},
    {"PEDIDOS.DBF", "PEDIDOS1.DBF"},
    {"ALBARANE.DBF", "ALBARAN1.DBF"},
    {"FACTURAS.DBF", "FACTURA1.DBF"},
};
inline constexpr const char* kDiarioPalabras[4] = {"presupuesto", "pedido", "albarán", "factura"};

// "2026/00001" or, for quotes, "2026/00001.1".
inline QString DiarioClave(int Diario, const QString& Numero, int Version)
{
    return Diario == 0 ? QStringLiteral("%1.%2").arg(Numero).arg(Version) : Numero;
}

namespace detail {

class TFicheroLeido {
public:
    explicit TFicheroLeido(const QString& Ruta)
    {
        FTabla.open(Ruta, {false, true, {}});
    }
    ~TFicheroLeido()
    {
        try {
            FTabla.close();
        } catch (...) {
        }
    }
    quint32 Cuenta() { return FTabla.recCount(); }
    // False for a deleted record.
    bool Lee(quint32 r)
    {
        FRegistro = FTabla.recordBytes(r);
        return !(FRegistro.isEmpty() || FRegistro[0] == '*' || FRegistro[0] == 'D');
    }
    const xbase::FieldInfo* Campo(const char* Nombre) const
    {
        for (const xbase::FieldInfo& f : FTabla.fields())
            if (f.name.compare(QLatin1String(Nombre), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    QString Texto(const char* Nombre)
    {
        const xbase::FieldInfo* f = Campo(Nombre);
        if (!f)
            return {};
        QByteArray v = FRegistro.mid(f->offset, f->width);
        if (xbase::isMemoType(f->type, f->width)) {
            const xbase::SmtPointer p = xbase::SmtPointer::decode(v.constData());
            v = p.state == xbase::SmtPointer::State::NeverSet || p.length == 0 || !FTabla.memo()
                ? QByteArray()
                : FTabla.memo()->read(p);
        }
        return talvex::Cp1252::decode(v).trimmed();
    }
    double Numero(const char* Nombre) { return Texto(Nombre).toDouble(); }
    int Entero(const char* Nombre) { return int(std::lround(Numero(Nombre))); }
    bool Logico(const char* Nombre)
    {
        const QString t = Texto(Nombre);
        return t == QLatin1String("T") || t == QLatin1String("t") || t == QLatin1String("Y") || t == QLatin1String("y");
    }

private:
    xbase::Table FTabla;
    QByteArray FRegistro;
};

inline double Suma(TFicheroLeido& f, std::initializer_list<const char*> Campos)
{
    double s = 0;
    for (const char* c : Campos)
        s += f.Numero(c);
    return s;
}

inline QString Cantidad(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace detail

inline TDiarios LeeDiarios(const QString& Carpeta)
{
    TDiarios r;
    const QDir dir(Carpeta);
    for (int d = 0; d < 4; ++d) {
        try {
            detail::TFicheroLeido cab(dir.filePath(QLatin1String(kDiarioFicheros[d][0])));
            for (quint32 i = 1, n = cab.Cuenta(); i <= n; ++i) {
                if (!cab.Lee(i))
                    continue;
                TCabeceraLeida c;
                c.Numero = cab.Texto("NUMERO");
                c.Version = cab.Entero("VERSION");
                c.OkCalc = cab.Logico("OKCALC");
                c.Estado = cab.Entero("ESTADO");
                c.TotImp = cab.Numero("TOTIMP");
                c.TotImpCDto = cab.Numero("TOTIMPCDTO");
                c.Propios = detail::Suma(cab, {"TOTIMPDPV", "TOTIMPOFV"});
                c.DtoPropios = detail::Suma(cab, {"TOTDTOODPV", "TOTDTOVDPV", "TOTDTOOOFV", "TOTDTOVOFV"});
                c.Pagado = cab.Numero("IMPPAGADO");
                c.Observaciones = cab.Texto("OBSERVAC");
                c.Registro = i;
                r.D[d].Cabeceras.push_back(c);
            }
            detail::TFicheroLeido lin(dir.filePath(QLatin1String(kDiarioFicheros[d][1])));
            for (quint32 i = 1, n = lin.Cuenta(); i <= n; ++i) {
                if (!lin.Lee(i))
                    continue;
                TLineaLeida l;
                l.Numero = lin.Texto("NUMERO");
                l.Version = lin.Entero("VERSION");
                l.Linea = lin.Entero("LINEA");
                l.Tipo = lin.Entero("TIPO");
                l.Descripcion = lin.Texto("DESCRIPCIO");
                l.VieneDeNum = lin.Texto("VIENEDENUM");
                l.VieneDeVer = lin.Entero("VIENEDEVER");
                l.VieneDeLin = lin.Entero("VIENEDELIN");
                l.Cantidad = lin.Numero("CANTIDAD");
                l.CantidadSe = lin.Numero("CANTIDADSE");
                l.TotImp = lin.Numero("TOTIMP");
                l.TotImpCDto = lin.Numero("TOTIMPCDTO");
                l.Acabado = lin.Texto("ACABPER");
                l.Registro = i;
                r.D[d].Lineas.push_back(l);
            }
        } catch (const talvex::Exception& e) {
            r.Errores << QStringLiteral("%1: %2").arg(QLatin1String(kDiarioFicheros[d][0]), e.message());
        }
    }
    return r;
}

// The lines of a document, in line order.
inline std::vector<TLineaLeida> LineasDe(const TDiarios& Diarios, int Diario, const QString& Numero, int Version)
{
    std::map<int, std::vector<TLineaLeida>> porLinea;
    for (const TLineaLeida& l : Diarios.D[Diario].Lineas)
        if (l.Numero == Numero && l.Version == Version)
            porLinea[l.Linea].push_back(l);
    std::vector<TLineaLeida> r;
    for (const auto& [linea, ls] : porLinea)
        r.insert(r.end(), ls.begin(), ls.end());
    return r;
}

inline const TCabeceraLeida* CabeceraDe(const TDiarios& Diarios, int Diario, const QString& Numero, int Version)
{
    for (const TCabeceraLeida& c : Diarios.D[Diario].Cabeceras)
        if (c.Numero == Numero && c.Version == Version)
            return &c;
    return nullptr;
}

// One text per broken rule, naming the document, the line and the figures.
inline QStringList Incoherencias(const TDiarios& Diarios, const std::map<QString, QStringList>& Esperadas = {})
{
    QStringList r = Diarios.Errores;
    const auto claveCab = [](int d, const QString& n, int v) { return DiarioClave(d, n, v); };
    const auto claveLin = [](int d, const QString& n, int v, int l) {
        return DiarioClave(d, n, v) + QStringLiteral(" linea %1").arg(l);
    };
    const auto nombre = [](int d) { return QLatin1String(kDiarioPalabras[d]); };
    for (int d = 0; d < 4; ++d) {
        const TDiarioLeido& j = Diarios.D[d];
        QHash<QString, int> cabeceras, lineas;
        for (const TCabeceraLeida& c : j.Cabeceras)
            ++cabeceras[claveCab(d, c.Numero, c.Version)];
        for (const TLineaLeida& l : j.Lineas)
            ++lineas[claveLin(d, l.Numero, l.Version, l.Linea)];
        for (auto it = cabeceras.cbegin(); it != cabeceras.cend(); ++it)
            if (it.value() > 1)
                r << QStringLiteral("%1 %2: stored %3 times").arg(nombre(d), it.key()).arg(it.value());
        for (auto it = lineas.cbegin(); it != lineas.cend(); ++it)
            if (it.value() > 1)
                r << QStringLiteral("%1 %2: stored %3 times").arg(nombre(d), it.key()).arg(it.value());
        // Lines without their header, and each header's sums.
        struct TSuma {
            double Importe = 0, ConDto = 0;
            int Lineas = 0;
        };
        QHash<QString, TSuma> sumas;
        for (const TLineaLeida& l : j.Lineas) {
            const QString k = claveCab(d, l.Numero, l.Version);
            if (!cabeceras.contains(k))
                r << QStringLiteral("%1 %2 (record %3): no header").arg(nombre(d), claveLin(d, l.Numero, l.Version, l.Linea))
                         .arg(l.Registro);
            TSuma& s = sumas[k];
            s.Importe += l.TotImp;
            s.ConDto += l.TotImpCDto;
            ++s.Lineas;
        }
        for (const TCabeceraLeida& c : j.Cabeceras) {
            if (d < 3 && !c.OkCalc)
                continue;
            const TSuma s = sumas.value(claveCab(d, c.Numero, c.Version));
            const double importe = s.Importe + c.Propios, conDto = s.ConDto + c.Propios - c.DtoPropios;
            const double margen = 0.005 + 0.0005 * (s.Lineas + 4);
            if (std::fabs(c.TotImp - importe) > margen || std::fabs(c.TotImpCDto - conDto) > margen + 0.005)
                r << QStringLiteral("%1 %2: header totals %3 / %4, its %5 lines %6 / %7")
                         .arg(nombre(d), claveCab(d, c.Numero, c.Version), QString::number(c.TotImp, 'f', 3),
                              QString::number(c.TotImpCDto, 'f', 3))
                         .arg(s.Lineas)
                         .arg(QString::number(importe, 'f', 3), QString::number(conDto, 'f', 3));
        }
    }
    // Served quantities and states along the chain.
    for (int d = 0; d < 2; ++d) {
        QHash<QString, double> tomado;
        for (const TLineaLeida& l : Diarios.D[d + 1].Lineas)
            if (!l.VieneDeNum.isEmpty())
                tomado[claveLin(d, l.VieneDeNum, d == 0 ? l.VieneDeVer : 0, l.VieneDeLin)] += l.Cantidad;
        QHash<QString, bool> servido;
        for (const TLineaLeida& l : Diarios.D[d].Lineas) {
            const double t = tomado.value(claveLin(d, l.Numero, l.Version, l.Linea));
            if (std::fabs(t - l.CantidadSe) > 0.005)
                r << QStringLiteral("%1 %2: %3 served, the %4s take %5")
                         .arg(nombre(d), claveLin(d, l.Numero, l.Version, l.Linea), detail::Cantidad(l.CantidadSe),
                              nombre(d + 1), detail::Cantidad(t));
            const QString k = claveCab(d, l.Numero, l.Version);
            servido[k] = servido.value(k, true) && l.CantidadSe >= l.Cantidad;
        }
        for (const TCabeceraLeida& c : Diarios.D[d].Cabeceras) {
            const QString k = claveCab(d, c.Numero, c.Version);
            if ((c.Estado != 2 && c.Estado != 4) || !servido.contains(k))
                continue;
            if ((c.Estado == 4) != servido.value(k))
                r << QStringLiteral("%1 %2: marked %3, its lines say %4")
                         .arg(nombre(d), k, c.Estado == 4 ? QStringLiteral("served") : QStringLiteral("pending"),
                              servido.value(k) ? QStringLiteral("served") : QStringLiteral("pending"));
        }
    }
    {
        QHash<QString, bool> facturado;
        for (const TLineaLeida& l : Diarios.D[3].Lineas)
            if (!l.VieneDeNum.isEmpty())
                facturado[l.VieneDeNum] = true;
        QHash<QString, bool> conLineas;
        for (const TLineaLeida& l : Diarios.D[2].Lineas)
            conLineas[l.Numero] = true;
        for (const TCabeceraLeida& c : Diarios.D[2].Cabeceras)
            if ((c.Estado == 2 || c.Estado == 4) && conLineas.contains(c.Numero) &&
                (c.Estado == 4) != facturado.contains(c.Numero))
                r << QStringLiteral("albarán %1: marked %2, %3")
                         .arg(c.Numero, c.Estado == 4 ? QStringLiteral("served") : QStringLiteral("pending"),
                              facturado.contains(c.Numero) ? QStringLiteral("an invoice names it")
                                                           : QStringLiteral("no invoice names it"));
    }
    // Documents whose lines are known.
    for (const auto& [clave, lineas] : Esperadas) {
        const int d = clave.section(u':', 0, 0).toInt();
        const QString doc = clave.section(u':', 1);
        const QString numero = d == 0 ? doc.section(u'.', 0, 0) : doc;
        const int version = d == 0 ? doc.section(u'.', 1).toInt() : 0;
        QStringList tiene;
        for (const TLineaLeida& l : LineasDe(Diarios, d, numero, version))
            tiene << l.Descripcion;
        if (tiene != lineas)
            r << QStringLiteral("%1 %2: lines [%3], it was given [%4]")
                     .arg(nombre(d), doc, tiene.join(QStringLiteral(" | ")), lineas.join(QStringLiteral(" | ")));
    }
    return r;
}

// The key Esperadas takes: journal (0 quotes .. 3 invoices), ':' and the
// document as DiarioClave writes it.
inline QString EsperadaClave(int Diario, const QString& Numero, int Version)
{
    return QString::number(Diario) + u':' + DiarioClave(Diario, Numero, Version);
}

} // namespace talvex_test
