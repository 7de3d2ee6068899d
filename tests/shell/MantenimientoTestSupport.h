/*
 * Gives a test its own copy of a prepared folder and points the program's globals at it for as
 * long as the object lives, so the object has to outlast the table calls the test makes. Documents
 * are written through the journals' main tables and read back through the Aux tables, which are
 * refreshed first so that they report what was posted. The permission text built at the end of the
 * file is meant for the session the constructor opens.
 */
#pragma once
// The maintenance utilities' tests: a demo folder with the example journal
// documents, written once and copied for each test, taken as the program's
// running folder (tables open as the start-up opens them, a user logged in);
// and journal documents written field by field.
#include "ShellTestSupport.h"
#include "demo/Demo.h"
#include "demo/Demo_Diarios.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "store/Global_Carpetas.h"

#include <QDate>
#include <QDateTime>

#include <stdexcept>

namespace mantenimientotest {

using namespace talvex;
using namespace talvex::Datos;

// Only Data gets its earlier value back at the end; the running folder, session, started flag and
// settings are reset instead, so two of these objects should not overlap.
class CarpetaDiarios {
public:
    explicit CarpetaDiarios(const QString& permisos = QString(), const QString& usuario = QStringLiteral("SUPER"))
    {
        // Fetched before the globals are changed, because the first call builds the template and
        // moves Data while it does.
        const QString plantilla = Plantilla();
        for (const QString& f : QDir(plantilla).entryList(QDir::Files))
            QFile::copy(QDir(plantilla).filePath(f), QDir(dir.path()).filePath(f));
        General::Folder_SetExe(dir.path());
        Anterior = Data;
        data = std::make_unique<TData>(dir.path());
        Data = data.get();
        Global::AbrirTablas(*data);
        Global::Sesion_Inicia(usuario, QStringLiteral("Usuario ") + usuario, permisos);
        Global::ProgramaIniciado = true;
    }
    ~CarpetaDiarios()
    {
        // The tables are closed and the TData freed while Data still points at it and the folder
        // still exists.
        data->CierraTodas();
        data.reset();
        Data = Anterior;
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
    }
    CarpetaDiarios(const CarpetaDiarios&) = delete;
    CarpetaDiarios& operator=(const CarpetaDiarios&) = delete;

    QString Fichero(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }

    // Chooses the setter by the type held in the variant, so the caller's C++ type matters: 1 is
    // written as an integer, 1.0 as a float and a QString as text.
    static void Pon(db::TDataSet* t, const char* campo, const QVariant& v)
    {
        const QString c = QLatin1String(campo) + QLatin1Char('?');
        switch (v.typeId()) {
        case QMetaType::Int: GeneralTable::TablaCampo_SetAsInteger(t, c, v.toInt()); break;
        case QMetaType::Double: GeneralTable::TablaCampo_SetAsFloat(t, c, v.toDouble()); break;
        case QMetaType::QDate:
            // A date is skipped when the table has no such field; otherwise it is stored at
            // midnight.
            if (t->FindField(QLatin1String(campo)))
                t->FieldByName(QLatin1String(campo))->SetAsDateTime(QDateTime(v.toDate(), QTime()));
            break;
        default: GeneralTable::TablaCampo_SetAsString(t, c, v.toString()); break;
        }
    }

    struct TLin {
        int Linea;
        double Cantidad;
        double Servido = 0;
        QString De = {};
        int DeVer = 0;
        int DeLin = 0;
    };

    // A document with its state and date (invalid: none) and its lines.
    void Documento(TDatosDiario d, const QString& numero, int version, TDatosDocumentoEstado estado,
                   const QDate& fecha, const std::vector<TLin>& lineas)
    {
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(d);
        cab->Append();
        Pon(cab, "NUMERO", numero);
        Pon(cab, "VERSION", version);
        Pon(cab, "CLIENTE", QStringLiteral("1"));
        // For dd_Facturas the estado argument is ignored.
        if (d != dd_Facturas)
            Pon(cab, "ESTADO", int(estado));
        if (fecha.isValid())
            Pon(cab, "FECHA", fecha);
        Pon(cab, "USUARIO", QStringLiteral("SUPER"));
        cab->Post();
        for (const TLin& l : lineas)
            Linea(d, numero, version, l);
    }

    void Linea(TDatosDiario d, const QString& numero, int version, const TLin& l)
    {
        GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(d);
        lin->Append();
        Pon(lin, "NUMERO", numero);
        Pon(lin, "VERSION", version);
        Pon(lin, "LINEA", l.Linea);
        Pon(lin, "CANTIDAD", l.Cantidad);
        Pon(lin, "CANTIDADSE", l.Servido);
        Pon(lin, "VIENEDENUM", l.De);
        Pon(lin, "VIENEDEVER", l.DeVer);
        Pon(lin, "VIENEDELIN", l.DeLin);
        lin->Post();
    }

    // Read through the twins, fresh from the files.
    TDatosDocumentoEstado Estado(TDatosDiario d, const QString& numero, int version = 0) const
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(numero, version, d)))
            return dedUnknow;
        return DatosDocumentoEstado_DeInteger(t->FieldByName(QStringLiteral("ESTADO"))->AsInteger());
    }
    double Servido(TDatosDiario d, const QString& numero, int version, int linea) const
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
        t->Refresh();
        // A line that is not found gives -99999, which cannot be mistaken for a line with 0
        // served.
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveLinea(numero, version, linea, d)))
            return -99999;
        return t->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat();
    }
    // Lines of a document (-1 when its header is missing too and it has none).
    int Lineas(TDatosDiario d, const QString& numero, int version = 0) const
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
        t->Refresh();
        // The header's key is used on the lines' index, where it matches the lines of that number
        // and version; the walk stops at the first row with another key.
        const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
        int n = 0;
        for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
             hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
            ++n;
        return n;
    }

    // Declared before data so that it is destroyed after it, and the folder is removed last.
    QTemporaryDir dir;
    std::unique_ptr<TData> data;
    TData* Anterior = nullptr;

private:
    static QString Plantilla()
    {
        static QTemporaryDir plantilla;
        static bool hecha = false;
        if (!hecha) {
            TData* anterior = Data;
            {
                TData d(plantilla.path());
                Data = &d;
                shelltest::Respuesta clave;
                const bool ok = PrimerInicio::Inicializa(d, clave, [](TData& t) {
                    Demo::Llena(t);
                    t.AbreTodas();
                    Demo::LlenaDiarios(t);
                    t.CierraTodas();
                });
                // Put back before the check, so that a failure does not leave Data pointing at the
                // local d.
                Data = anterior;
                if (!ok)
                    throw std::runtime_error("no se ha podido escribir la carpeta de los diarios");
            }
            // Set only on success: after a throw, the next call tries again.
            hecha = true;
        }
        return plantilla.path();
    }
};

// Permission texts with only the listed permissions granted.
inline QString Permisos(std::initializer_list<int> numeros)
{
    // Position n holds permission n, so the numbers must lie between 0 and 255.
    QString p(256, QLatin1Char('N'));
    for (int n : numeros)
        p[n] = u'S';
    return p;
}

} // namespace mantenimientotest
