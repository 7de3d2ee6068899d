/*
 * Carries the load and save sequence that glass and family records share, leaving the layout to
 * the virtual lee and escribe. Bytes and blob fields are both wrapped in a TFileBinary and pass
 * through LoadFrom_FileBinary or SaveTo_FileBinary, so clearing, fix-up and checks happen in one
 * place. Writing a row ends with the blob, inside the callback that GuardaFila protects.
 */
#include "catalogue/vidrios/Datos_Vidrio_Registro.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/vidrios/Datos_Vidrio_Filas.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"

using talvex::TFileBinary;

void TDatos_Vidrio_Registro::LoadFrom_FileBinary(TFileBinary* Fichero)
{
    Clear();
    if (!Fichero)
        return;
    // Set before lee, whose first read is already a text.
    Fichero->SetCharFormat(talvex::fcf_UTF8);
    try {
        lee(*Fichero);
        // Reached only when lee has returned normally, so Ok never goes with a half-read record.
        FOk = true;
    } catch (const talvex::EAbort&) {
        Clear();
    }
}

bool TDatos_Vidrio_Registro::SaveTo_FileBinary(TFileBinary* Fichero)
{
    if (!Fichero)
        return false;
    // AutoCheck comes first because it may change the values that Almacenable judges; both precede
    // escribe, so a refusal leaves the stream untouched.
    AutoCheck();
    if (!Almacenable())
        return false;
    Fichero->SetCharFormat(talvex::fcf_UTF8);
    escribe(*Fichero);
    return true;
}

void TDatos_Vidrio_Registro::LoadFrom_Bytes(const QByteArray& Bytes)
{
    TFileBinary f;
    // The text limit is set here and not in LoadFrom_FileBinary: a caller that passes its own
    // stream keeps the limit it gave it.
    f.SetMaxLenStr(maxLenStr());
    f.LoadFrom_Bytes(Bytes, 0);
    LoadFrom_FileBinary(&f);
}

bool TDatos_Vidrio_Registro::SaveTo_Bytes(QByteArray& Bytes)
{
    TFileBinary f;
    if (!SaveTo_FileBinary(&f))
        return false;
    f.SaveTo_Bytes(Bytes);
    return true;
}

void TDatos_Vidrio_Registro::LoadFrom_BlobField(db::TField* Field)
{
    // Done before the field is tested, so a failed load never leaves the previous record in place.
    Clear();
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return;
    // An abort raised by lee is absorbed in LoadFrom_FileBinary and gives no notice here;
    // AvisaIlegible is for exceptions that reach this handler.
    try {
        TFileBinary f;
        f.SetMaxLenStr(maxLenStr());
        f.LoadFrom_BlobField(Field, 0);
        LoadFrom_FileBinary(&f);
    } catch (const talvex::Exception&) {
        Clear();
        talvex::CatalogoBlobs::AvisaIlegible(Field);
    }
}

bool TDatos_Vidrio_Registro::SaveTo_BlobField(db::TField* Field)
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    // The record is built in memory first, so the field is written only once the whole of it is
    // ready.
    TFileBinary f;
    if (!SaveTo_FileBinary(&f))
        return false;
    f.SaveTo_BlobField(Field);
    return true;
}

// Leaves the step tables alone; the Clear of the derived class has to empty them with ClearTramos.
void TDatos_Vidrio_Registro::ClearComunes()
{
    FOk = false;
    for (QString* s : {&FCodigo, &FNombre, &FObservaciones, &FNotas, &FUltUsuario, &FUltCuando})
        s->clear();
}

bool TDatos_Vidrio_Registro::Caben(std::initializer_list<const QString*> Textos, int MaxLen, int EspesorTotal,
                                   int EspesorVidrio, int IntercalarioUds) const
{
    for (const QString* s : {&FCodigo, &FNombre, &FObservaciones, &FNotas, &FUltUsuario, &FUltCuando})
        if (!Datos_Vidrio_Tramos::TextoCabe(*s, MaxLen))
            return false;
    for (const QString* s : Textos)
        if (!Datos_Vidrio_Tramos::TextoCabe(*s, MaxLen))
            return false;
    return Datos_Vidrio_Tramos::CabeEnWord(EspesorTotal) && Datos_Vidrio_Tramos::CabeEnWord(EspesorVidrio) &&
           Datos_Vidrio_Tramos::CabeEnSmallint(IntercalarioUds) && TramosCaben();
}

// Same order as EscribeCierre; the two must change together.
void TDatos_Vidrio_Registro::LeeCierre(TFileBinary& f)
{
    FObservaciones = f.Read_String();
    FNotas = f.Read_String();
    FUltUsuario = f.Read_String();
    FUltCuando = f.Read_String();
}

void TDatos_Vidrio_Registro::EscribeCierre(TFileBinary& f) const
{
    f.Write_String(FObservaciones);
    f.Write_String(FNotas);
    f.Write_String(FUltUsuario);
    f.Write_String(FUltCuando);
}

void TDatos_Vidrio_Registro::GuardaEnTabla(db::TDataSet* Tabla, bool Add, const QString& NombreTabla,
                                           const QString& Que, const std::function<void()>& OtrosCampos)
{
    Datos_Vidrio_Filas::GuardaFila(Tabla, Add, NombreTabla, FCodigo, [&] {
        GeneralTable::TablaCampo_SetAsString(Tabla, QStringLiteral("CODIGO"), FCodigo);
        GeneralTable::TablaCampo_SetAsString(Tabla, QStringLiteral("NOMBRE"), FNombre);
        GeneralTable::TablaCampo_SetAsString(Tabla, QStringLiteral("OBSERVAC"), FObservaciones);
        GeneralTable::TablaCampo_SetAsString(Tabla, QStringLiteral("ULTUSUARIO"), FUltUsuario);
        GeneralTable::TablaCampo_SetAsString(Tabla, QStringLiteral("ULTCUANDO"), FUltCuando);
        if (OtrosCampos)
            OtrosCampos();
        // Raised inside the callback, so GuardaFila cancels the row along with the columns already
        // set. A DATOS field that is not a blob ends here too.
        General::AbortMsgIf(!SaveTo_BlobField(GeneralTable::Tabla_FieldByName(Tabla, QStringLiteral("DATOS"))),
                            QStringLiteral("No se han podido guardar los datos ") + Que + FCodigo);
    });
}
