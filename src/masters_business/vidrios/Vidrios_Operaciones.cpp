#include "masters_business/vidrios/Vidrios_Operaciones.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

namespace talvex::VidriosOperaciones {

namespace {

const QString kDatos = QStringLiteral("DATOS");
const QString kFamcod = QStringLiteral("FAMCOD");
const QString kVidrios = QStringLiteral("Vidrios");

QString columna(db::TDataSet* t, const char* campo)
{
    return General::Str_TrimRight(GeneralTable::TablaCampo_GetAsString(t, QLatin1String(campo), QString()));
}

QString usuario()
{
    return General::Str_TrimRight(Global::UsuarioActual);
}

bool esFamilia(const TMaestro& m)
{
    return m.Fichero == Global::fm_VidriosFam;
}

// The record of the row as it will be stored under Codigo with the stamp.
QByteArray registroCon(db::TDataSet* Tabla, bool Familia, const QString& Codigo, const QString& Cuando)
{
    QByteArray datos;
    bool ok = false;
    if (Familia) {
        TDatos_VidrioFam f;
        LeeFamilia(Tabla, f);
        f.SetCodigo(Codigo);
        f.SetUltUsuario(usuario());
        f.SetUltCuando(Cuando);
        ok = f.SaveTo_Bytes(datos);
    } else {
        TDatos_VidrioVid v;
        LeeVidrio(Tabla, v);
        v.SetCodigo(Codigo);
        v.SetUltUsuario(usuario());
        v.SetUltCuando(Cuando);
        ok = v.SaveTo_Bytes(datos);
    }
    General::AbortMsgIf(!ok, QStringLiteral("No se han podido guardar los datos de ") + Codigo);
    return datos;
}

// Writes the glass of record Registro through Cambia (its record, when it
// reads, and the row in edit).
void cambiaVidrio(int Registro, const std::function<void(TDatos_VidrioVid*)>& Cambia)
{
    db::TApolloTable* t = &Data->Vidrios;
    t->Go(Registro);
    TDatos_VidrioVid v;
    v.LoadFrom_BlobField(t->FieldByName(kDatos));
    Datos_Vidrio_Filas::GuardaFila(t, false, kVidrios, columna(t, "CODIGO"), [&] {
        Cambia(v.Ok() ? &v : nullptr);
        if (v.Ok()) {
            GeneralTable::TablaCampo_SetAsInteger(t, QStringLiteral("ESPESOR"), v.EspesorTotal());
            General::AbortMsgIf(!v.SaveTo_BlobField(t->FieldByName(kDatos)),
                                QStringLiteral("No se han podido guardar los datos del vidrio ") + v.Codigo());
        }
    });
}

} // namespace

void LeeVidrio(db::TDataSet* Tabla, TDatos_VidrioVid& Vidrio)
{
    Vidrio.LoadFrom_BlobField(Tabla->FieldByName(kDatos));
    if (Vidrio.Ok())
        return;
    Vidrio.SetCodigo(columna(Tabla, "CODIGO"));
    Vidrio.SetNombre(columna(Tabla, "NOMBRE"));
    Vidrio.SetObservaciones(columna(Tabla, "OBSERVAC"));
    Vidrio.SetFamilia(columna(Tabla, "FAMILIA"));
    Vidrio.SetEspesorTotal(GeneralTable::TablaCampo_GetAsInteger(Tabla, QStringLiteral("ESPESOR"), 0));
}

void LeeFamilia(db::TDataSet* Tabla, TDatos_VidrioFam& Familia)
{
    Familia.LoadFrom_BlobField(Tabla->FieldByName(kDatos));
    if (Familia.Ok())
        return;
    Familia.SetCodigo(columna(Tabla, "CODIGO"));
    Familia.SetNombre(columna(Tabla, "NOMBRE"));
    Familia.SetObservaciones(columna(Tabla, "OBSERVAC"));
}

std::vector<TMaestro_Requisito> RequisitosCopiar(const TMaestro& Maestro)
{
    std::vector<TMaestro_Requisito> r = Maestro_RequisitosCopiar(Maestro);
    if (Maestro.Permiso >= 0)
        r.push_back({Maestro.Derecho(3), true});
    return r;
}

void Copiar(const TMaestro& Maestro, const QString& CodigoDe, const QString& CodigoA)
{
    GeneralApollo::TApolloTable2* tabla = Maestro.TablaPrincipal();
    db::TApolloTable* gemela = Maestro.TablaGemela();
    General::AbortIf(!tabla || !tabla->Active() || !gemela || !gemela->Active());
    const GeneralApollo::TCursorEspera cursor;
    // The new code is checked and the copy stored under the table's turn.
    const GeneralTable::TTurnoClaves turno(tabla, Maestro.Caption);
    Maestro_CompruebaCodigoLibre(Maestro, CodigoA);
    General::AbortMsgIf(!GeneralApollo::Apollo_Busca(gemela, MaestroFormas::kCod, Maestro.Clave(CodigoDe)),
                        QStringLiteral("No se encuentra el registro ") + General::Str_Trim(CodigoDe));
    const QString ahora = Global::SelloAhora();
    const QByteArray datos = registroCon(gemela, esFamilia(Maestro), CodigoA, ahora);
    GeneralTable::TUndoScope todo;
    Datos_Vidrio_Filas::GuardaFila(tabla, true, Maestro.Caption, CodigoA, [&] {
        GeneralTable::TablaRegistro_Copia(gemela, tabla, {kDatos}, {});
        GeneralTable::TablaCampo_SetAsString(tabla, MaestroFormas::kCodigo, CodigoA);
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTUSUARIO"), usuario());
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTCUANDO"), ahora);
        tabla->FieldByName(kDatos)->SetAsBytes(datos);
    });
    todo.Commit();
}

void Renombrar(const TMaestro& Maestro, const QString& CodigoA)
{
    GeneralApollo::TApolloTable2* tabla = Maestro.TablaPrincipal();
    General::AbortIf(!tabla || !tabla->Active());
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(tabla);
    const GeneralApollo::TCursorEspera cursor;
    const QString codigoDe = columna(tabla, "CODIGO");
    // The new code is checked and stored under the table's turn.
    const GeneralTable::TTurnoClaves turno(tabla, Maestro.Caption);
    Maestro_CompruebaCodigoLibre(Maestro, CodigoA);
    const QString ahora = Global::SelloAhora();
    const QByteArray datos = registroCon(tabla, esFamilia(Maestro), CodigoA, ahora);
    // The record and, for a family, its glasses: together or not at all.
    GeneralTable::TUndoScope todo;
    Datos_Vidrio_Filas::GuardaFila(tabla, false, Maestro.Caption, codigoDe, [&] {
        GeneralTable::TablaCampo_SetAsString(tabla, MaestroFormas::kCodigo, CodigoA);
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTUSUARIO"), usuario());
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTCUANDO"), ahora);
        tabla->FieldByName(kDatos)->SetAsBytes(datos);
    });
    if (esFamilia(Maestro)) {
        const GeneralTable::TTableSaved vidrios(&Data->Vidrios, GeneralTable::tso_SetFull);
        for (int registro : VidriosDeFamilia(codigoDe))
            cambiaVidrio(registro, [&](TDatos_VidrioVid* v) {
                GeneralTable::TablaCampo_SetAsString(&Data->Vidrios, QStringLiteral("FAMILIA"), CodigoA);
                if (v)
                    v->SetFamilia(CodigoA);
            });
    }
    todo.Commit();
}

std::vector<int> VidriosDeFamilia(const QString& Familia)
{
    std::vector<int> registros;
    db::TApolloTable* t = Data ? &Data->Vidrios : nullptr;
    if (!t || !t->Active() || General::Str_IsBlank(Familia))
        return registros;
    const GeneralTable::TTableSaved guardada(t, GeneralTable::tso_SetFull);
    const QString clave = Global::ClaveCodigo(Familia, 13);
    for (GeneralApollo::Apollo_Busca(t, kFamcod, clave); !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
        registros.push_back(t->RecNo());
    return registros;
}

void PasaAVidrios(const QString& Familia, const TDatos_VidrioFam& Datos)
{
    const GeneralTable::TTableSaved vidrios(&Data->Vidrios, GeneralTable::tso_SetFull);
    db::TApolloTable* t = &Data->Vidrios;
    for (int registro : VidriosDeFamilia(Familia)) {
        t->Go(registro);
        TDatos_VidrioVid v;
        v.LoadFrom_BlobField(t->FieldByName(kDatos));
        if (!v.Ok())
            continue;
        // A glass the family leaves as it is is not written.
        const QByteArray antes = t->FieldByName(kDatos)->AsBytes();
        const int espesor = GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("ESPESOR"), 0);
        v.UpdateFromFamilia(&Datos);
        QByteArray despues;
        General::AbortMsgIf(!v.SaveTo_Bytes(despues),
                            QStringLiteral("No se han podido guardar los datos del vidrio ") + v.Codigo());
        if (despues == antes && espesor == v.EspesorTotal())
            continue;
        cambiaVidrio(registro, [&](TDatos_VidrioVid* g) {
            if (g)
                g->UpdateFromFamilia(&Datos);
        });
    }
}

void GuardaFamilia(TDatos_VidrioFam& Datos, bool Add)
{
    GeneralTable::TUndoScope todo;
    Datos.SaveToDatabase(Add);
    PasaAVidrios(Datos.Codigo(), Datos);
    todo.Commit();
}

bool BorrarFamilia()
{
    const TMaestro& m = Maestro_VidriosFam();
    GeneralApollo::TApolloTable2* tabla = m.TablaPrincipal();
    General::AbortIf(!tabla || !tabla->Active());
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(tabla);
    // The family taken first: its stamp and data as the file holds them (its
    // glasses take them), and nobody changes it while the user answers.
    const GeneralTable::TRegistroTomado tomado(tabla, m.Caption, columna(tabla, "CODIGO"));
    Maestro_CompruebaRequisitos(Maestro_RequisitosBorrar(m), tabla);
    const QString codigo = columna(tabla, "CODIGO");
    if (!VidriosDeFamilia(codigo).empty() &&
        !General::Msg_Confirm(QStringLiteral("ESTA FAMILIA SE USA EN ALGÚN VIDRIO. ¿ Está seguro de eliminarla ?")))
        return false;
    if (!General::Msg_Confirm(QStringLiteral("¿ Está seguro de borrar el registro ?")))
        return false;
    // Its glasses as the file holds them once answered: one another
    // workstation put in the family meanwhile leaves it too.
    const std::vector<int> vidrios = VidriosDeFamilia(codigo);
    const GeneralApollo::TCursorEspera cursor;
    TDatos_VidrioFam familia;
    familia.LoadFrom_BlobField(tabla->FieldByName(kDatos));
    const QString ahora = Global::SelloAhora();
    // The family, stamped, goes; its glasses keep what it gave them and leave
    // it: all or nothing.
    GeneralTable::TUndoScope todo;
    Datos_Vidrio_Filas::GuardaFila(tabla, false, m.Caption, codigo, [&] {
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTUSUARIO"), usuario());
        GeneralTable::TablaCampo_SetAsString(tabla, QStringLiteral("ULTCUANDO"), ahora);
        if (familia.Ok()) {
            familia.SetUltUsuario(usuario());
            familia.SetUltCuando(ahora);
            General::AbortMsgIf(!familia.SaveTo_BlobField(tabla->FieldByName(kDatos)),
                                QStringLiteral("No se han podido guardar los datos de la familia ") + codigo);
        }
    });
    GeneralTable::Tabla_BorraReintentando(tabla, m.Caption, codigo);
    const GeneralTable::TTableSaved guardada(&Data->Vidrios, GeneralTable::tso_SetFull);
    for (int registro : vidrios)
        cambiaVidrio(registro, [&](TDatos_VidrioVid* v) {
            GeneralTable::TablaCampo_SetAsString(&Data->Vidrios, QStringLiteral("FAMILIA"), QString());
            if (v) {
                v->UpdateFromFamilia(&familia);
                v->SetFamilia(QString());
            }
        });
    todo.Commit();
    return true;
}

} // namespace talvex::VidriosOperaciones
