/*
 * Writes journal headers and lines straight into their tables, one field at a time, and reads back
 * what the code under test did to them. A test lays down a document with its lines, runs an
 * operation, and then asks for the served quantity of a line or the state of a header. All of it
 * works on the tables the base fixture hands out for each journal, so every search or append here
 * moves the current record that later calls on the same table start from.
 */
#pragma once
// Journal documents written field by field for the document chain tests: a
// header with its state and lines with their quantities, quantities passed
// on and source references; reading back counts and states by key.
#include "DocumentoRegistrosTestSupport.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "store/Global_Carpetas.h"

#include <vector>

namespace cadenatest {

using namespace talvex::Datos;

struct TLin {
    TLin(int linea, double cantidad, double servido = 0, const QString& de = QString(), int deVer = 0, int deLin = 0)
        : Linea(linea), Cantidad(cantidad), Servido(servido), De(de), DeVer(deVer), DeLin(deLin)
    {
    }
    int Linea;
    double Cantidad;
    double Servido;
    QString De;   // source number; empty: no source
    int DeVer;
    int DeLin;
};

class Cadena : public documentostest::DiariosTest {
public:
    using DiariosTest::Cabecera;
    using DiariosTest::Lineas;
    void SetUp() override
    {
        DiariosTest::SetUp();
        Data = D.get();
    }

    // The C++ type of the value picks the setter: int, double, and text for everything else. An
    // enumeration therefore has to be cast to int first, as Documento does with the state.
    static void Pon(db::TDataSet* t, const char* campo, const QVariant& v)
    {
        const QString c = QLatin1String(campo) + QLatin1Char('?');
        switch (v.typeId()) {
        case QMetaType::Int: GeneralTable::TablaCampo_SetAsInteger(t, c, v.toInt()); break;
        case QMetaType::Double: GeneralTable::TablaCampo_SetAsFloat(t, c, v.toDouble()); break;
        default: GeneralTable::TablaCampo_SetAsString(t, c, v.toString()); break;
        }
    }

    void Documento(TDatosDiario d, const QString& numero, int version, TDatosDocumentoEstado estado,
                   const std::vector<TLin>& lineas, const QString& cliente = QStringLiteral("1"))
    {
        GeneralApollo::TApolloTable2* cab = Cabecera(d);
        cab->Append();
        Pon(cab, "NUMERO", numero);
        Pon(cab, "VERSION", version);
        Pon(cab, "CLIENTE", cliente);
        // Invoices get no ESTADO, so the estado argument has no effect for them.
        if (d != dd_Facturas)
            Pon(cab, "ESTADO", int(estado));
        Pon(cab, "USUARIO", QStringLiteral("SUPER"));
        cab->Post();
        for (const TLin& l : lineas)
            Linea(d, numero, version, l);
    }

    // Can also be called alone to add a line to a document already written; number and version tie
    // it to its header.
    void Linea(TDatosDiario d, const QString& numero, int version, const TLin& l)
    {
        GeneralApollo::TApolloTable2* lin = Lineas(d);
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

    // The header becomes the current record of its table.
    void Actual(TDatosDiario d, const QString& numero, int version = 0)
    {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(Cabecera(d), QStringLiteral("NUM"),
                                                talvex::Global::Diario_ClaveCabecera(numero, version, d)))
            << numero.toStdString();
    }

    // A missing line gives -99999, so a comparison in the test fails with a telling figure instead
    // of reading another record.
    double Servido(TDatosDiario d, const QString& numero, int version, int linea)
    {
        GeneralApollo::TApolloTable2* lin = Lineas(d);
        if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                         talvex::Global::Diario_ClaveLinea(numero, version, linea, d)))
            return -99999;
        return lin->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat();
    }

    // dedUnknow stands for a header that is not found. When it is found, it stays as the current
    // record.
    TDatosDocumentoEstado Estado(TDatosDiario d, const QString& numero, int version = 0)
    {
        GeneralApollo::TApolloTable2* cab = Cabecera(d);
        if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                         talvex::Global::Diario_ClaveCabecera(numero, version, d)))
            return dedUnknow;
        return DatosDocumentoEstado_DeInteger(cab->FieldByName(QStringLiteral("ESTADO"))->AsInteger());
    }

    // Lines and header of a document removed (what the browser's delete does
    // after taking its quantities back).
    void Quita(TDatosDiario d, const QString& numero, int version = 0)
    {
        // The header's key carries no line number, so it covers all the lines of that version.
        GeneralApollo::Apollo_BorraClave(Lineas(d), QStringLiteral("NUM"),
                                         talvex::Global::Diario_ClaveCabecera(numero, version, d));
        // Delete acts on the current record, so the header has to be found first and must exist.
        Actual(d, numero, version);
        Cabecera(d)->Delete();
    }
};

} // namespace cadenatest
