#pragma once
// What the glass and the family records share: code, name, texts and stamp,
// loading and saving their binary record through a stream, bytes or a blob
// field (all or nothing), and writing their row.
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>

namespace db {
class TDataSet;
class TField;
}

class TDatos_Vidrio_Registro : public TDatos_Vidrio_TablasTramos {
public:
    virtual ~TDatos_Vidrio_Registro() = default;

    virtual void Clear() = 0;

    TALVEX_VIDRIO_PROPIEDAD(QString, Codigo)
    TALVEX_VIDRIO_PROPIEDAD(QString, Nombre)
    TALVEX_VIDRIO_PROPIEDAD(QString, Observaciones)
    TALVEX_VIDRIO_PROPIEDAD(QString, Notas)
    TALVEX_VIDRIO_PROPIEDAD(QString, UltUsuario)
    TALVEX_VIDRIO_PROPIEDAD(QString, UltCuando)
    // True when the record was read completely from a stored blob.
    bool Ok() const { return FOk; }
    // The fix-up run before writing.
    virtual void AutoCheck() = 0;
    // Whether the record can be written as the reader will read it back.
    virtual bool Almacenable() const = 0;

    // Clears, then reads the stored form from the read position (UTF-8); a
    // bad value or a short record leaves the record cleared.
    void LoadFrom_FileBinary(talvex::TFileBinary* Fichero);
    // Runs AutoCheck and appends the stored form (UTF-8); False, and nothing
    // appended, when Fichero is missing or the record cannot be stored.
    bool SaveTo_FileBinary(talvex::TFileBinary* Fichero);
    void LoadFrom_Bytes(const QByteArray& Bytes);
    bool SaveTo_Bytes(QByteArray& Bytes);
    // Only a blob field of an open dataset is read; any failure clears.
    void LoadFrom_BlobField(db::TField* Field);
    // False, and the field left as it was, when Field is not a blob field of
    // an open dataset or the record cannot be stored.
    bool SaveTo_BlobField(db::TField* Field);

protected:
    // Reads the whole stored form; the silent abort on the first bad value.
    virtual void lee(talvex::TFileBinary& f) = 0;
    virtual void escribe(talvex::TFileBinary& f) const = 0;
    // The longest text the reader accepts (0: what a String can hold).
    virtual int maxLenStr() const = 0;

    // Ok False and the shared texts empty.
    void ClearComunes();
    // Almacenable of both records: the shared texts and Textos of at most
    // MaxLen characters, the thicknesses in a Word, the spacer count in a
    // Smallint, the step tables within their counts and each of their
    // figures one the reader takes back.
    bool Caben(std::initializer_list<const QString*> Textos, int MaxLen, int EspesorTotal, int EspesorVidrio,
               int IntercalarioUds) const;
    // The four closing texts of every version.
    void LeeCierre(talvex::TFileBinary& f);
    void EscribeCierre(talvex::TFileBinary& f) const;
    // Writes the record into a row of Tabla (a new one when Add): CODIGO,
    // NOMBRE, OBSERVAC, ULTUSUARIO, ULTCUANDO, the fields OtrosCampos sets and
    // DATOS, then posts.  A record that cannot be stored raises
    // "No se han podido guardar los datos " + Que + the code; any failure
    // cancels the row.
    void GuardaEnTabla(db::TDataSet* Tabla, bool Add, const QString& NombreTabla, const QString& Que,
                       const std::function<void()>& OtrosCampos);

    bool FOk = false;
    QString FCodigo, FNombre, FObservaciones, FNotas, FUltUsuario, FUltCuando;
};
