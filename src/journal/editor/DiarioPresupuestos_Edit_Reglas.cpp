#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"

#include "journal/browser/DiarioPresupuestos_Reglas.h"

namespace talvex::DiarioPresupuestos_Edit_Reglas {

using namespace Datos;
using General::TRecordEditMode;

namespace {

struct TTextos {
    const char* Etiqueta;
    const char* Palabra;
    const char* Servido;   // empty for invoices
};

const TTextos kTextos[4] = {
    {"Presupuesto", "presupuesto", "No debería modificar un presupuesto que se ha pedido ya."},
    {"Pedido", "pedido", "No debería modificar un pedido que se ha servido ya."},
    {"Albarán", "albarán", "No debería modificar un albarán que se ha facturado ya"},
    {"Factura", "factura", ""},
};

const TTextos* textos(TDatosDiario d)
{
    return d >= dd_Presupuestos && d <= dd_Facturas ? &kTextos[d - 1] : nullptr;
}

} // namespace

int PermisoModo(TDatosDiario Diario, TRecordEditMode Modo)
{
    const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
    if (!k)
        return 0;
    switch (Modo) {
    case General::rem_Add: return Diario == dd_Facturas ? 0 : k->PermisoAnyadir;
    case General::rem_Edit: return k->PermisoModificar;
    case General::rem_Show: return k->PermisoMostrar;
    }
    return 0;
}

int PermisoAjeno(TDatosDiario Diario)
{
    const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
    return k ? k->PermisoAjeno : 0;
}

bool PermiteEntrar(TDatosDiario Diario, TRecordEditMode Modo, bool Ajeno, const std::function<bool(int)>& Permiso)
{
    const int p = PermisoModo(Diario, Modo);
    if (p == 0 || !Permiso(p))
        return false;
    return Modo != General::rem_Edit || !Ajeno || Permiso(PermisoAjeno(Diario));
}

QStringList PreguntasServido(TDatosDiario Diario, TDatosDocumentoEstado Estado)
{
    const TTextos* t = textos(Diario);
    if (!t || Diario == dd_Facturas || Estado != dedServido)
        return {};
    const QString frase = QString::fromUtf8(t->Servido);
    return {frase + QStringLiteral("\n¿ Está seguro de hacerlo ?"),
            frase + QStringLiteral("\n¿ Está realmente seguro de hacerlo ?")};
}

QString Titulo(TDatosDiario Diario, TRecordEditMode Modo)
{
    const TTextos* t = textos(Diario);
    const char* modo = Modo == General::rem_Add ? "Añadiendo " : Modo == General::rem_Edit ? "Modificando " : "Mostrando ";
    return QString::fromUtf8(modo) + u' ' + (t ? QString::fromUtf8(t->Palabra) : QString());
}

QString EtiquetaNumero(TDatosDiario Diario)
{
    const TTextos* t = textos(Diario);
    return t ? QString::fromUtf8(t->Etiqueta) : QString();
}

QString Palabra(TDatosDiario Diario)
{
    const TTextos* t = textos(Diario);
    return t ? QString::fromUtf8(t->Palabra) : QString();
}

QString HintNumero(TDatosDiario Diario)
{
    return QStringLiteral("Es el número de ") + Palabra(Diario) + QStringLiteral(" (en el formato \"aaaa/nnnnn\")");
}

QString MensajeDuplicado(TDatosDiario Diario)
{
    return QStringLiteral("Ya existe otro ") + Palabra(Diario) + QStringLiteral(" con esta numeración");
}

} // namespace talvex::DiarioPresupuestos_Edit_Reglas
