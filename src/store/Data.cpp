/*
 * Builds the data module: it lines the table objects up in the order of the schema catalogue,
 * configures each from its declaration, and opens, closes or checks them as a group. The
 * constructor fills FTablas, sets the profiles password, runs DataCreate and then sets the folder;
 * that order matters, since each step uses what the previous ones prepared. Field labels and
 * number formats are applied by AjustaCampos, which runs as a table's opening callback. Changing
 * the folder or the profiles password closes the tables affected and leaves reopening them to the
 * caller.
 */
#include "store/Data.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/TableUndo.h"
#include "store/Global_Carpetas.h"
#include "store/Data_Schema.h"

#include <QFile>
#include <QHash>

TData* Data = nullptr;

namespace {

// Which declaration each table object carries (tables are named after their
// declaration's component).
const DataSchema::TTabla& declaracionDe(const QString& componente)
{
    const DataSchema::TTabla* t = DataSchema::Tabla(componente);
    if (!t)
        throw talvex::EParamError(QStringLiteral("TData"), QStringLiteral("tabla = ") + componente);
    return *t;
}

// Numbers: thousands grouping, empty for zero; line numbers with four digits.
void textoNumero(db::TField* f, QString& text, bool displayText)
{
    if (!displayText || f->IsNull())
        return;
    if (f->FieldName() == QLatin1String("LINEA")) {
        text = General::Int_ToStrZeros(f->AsLargeInt(), 4);
        return;
    }
    if (f->DataType() == db::ftFloat)
        text = General::Float_ToStrFixedBlank(0, f->Decimals(), f->AsFloat());
    else
        text = General::Int_ToStrGroupedBlank(f->AsLargeInt());
}

} // namespace

TData::TData(const QString& CarpetaDatos)
{
    QHash<QString, GeneralApollo::TApolloTable2*> porNombre;
#define TALVEX_DATA_REGISTRA(N) porNombre.insert(QStringLiteral(#N), &N);
    TALVEX_DATA_TABLAS_CON_GEMELA(TALVEX_DATA_REGISTRA)
#undef TALVEX_DATA_REGISTRA
    porNombre.insert(QStringLiteral("KorvaData"), &KorvaData);
    // The catalogue decides the order of FTablas, and so the order of opening and checking. A
    // component added to the schema must also be registered above under the same name: value()
    // gives nullptr for an unknown one, and DataCreate dereferences each entry.
    for (const DataSchema::TTabla& t : DataSchema::Tablas())
        FTablas.push_back(porNombre.value(t.Componente));

    FClavePerfiles = ClavePerfilesDefecto();
    // The log names a journal's record that a dead workstation's unfinished
    // work had changed as the document it belongs to.
    db::Undo::SetRecordNamer(&talvex::Global::Diario_NombreRegistroLeido);
    DataCreate();
    SetCarpetaDatos(CarpetaDatos.isEmpty() ? General::Folder_Exe() : CarpetaDatos);
    // Only the first module becomes the global one; later ones work on their own, and the
    // destructor clears the pointer only if it refers to itself.
    if (!Data)
        Data = this;
}

TData::~TData()
{
    // An exception leaving a destructor would end the program, so a failure while closing is
    // dropped.
    try {
        CierraTodas();
    } catch (...) {
    }
    if (Data == this)
        Data = nullptr;
}

void TData::DataCreate()
{
    GeneralApollo::Apollo_Env().SetDeleted(true);
    for (GeneralApollo::TApolloTable2* tabla : FTablas) {
        const DataSchema::TTabla& decl = declaracionDe(tabla->Name());
        tabla->SetDatabaseName(QStringLiteral("TALVEX"));
        tabla->SetDatabase(&Database);
        tabla->SetTableName(decl.Fichero);
        tabla->SetTableType(db::ttSXNSX);
        tabla->SetSequenced(false);
        tabla->SetOEMTranslate(false);
        tabla->SetAutoCalcFields(decl.AutoCalcFields);
        // A declared size above 0 makes a text field of that length; size 0 makes a floating-point
        // one, which AjustaCampos later gives the number format.
        for (const DataSchema::TCalculado& c : decl.Calculados)
            tabla->AddCalculatedField(c.Nombre, c.Tamanyo > 0 ? db::ftString : db::ftFloat, c.Tamanyo);
        tabla->SetOnAbierta([](GeneralApollo::TApolloTable2* t) { AjustaCampos(t); });
        tabla->SetDefsCampos(DataSchema::DefsCampos(decl));
    }
    for (GeneralApollo::TApolloTable2* tabla : FTablas)
        tabla->SetDefsTags(DataSchema::DefsTags(declaracionDe(tabla->Name())));

#define TALVEX_DATA_GEMELA(N)                                                                               \
    N.SetTablaAux(&N##AUX);                                                                                 \
    N##DS.SetAutoEdit(false);                                                                               \
    N##DSA.SetAutoEdit(false);
    // Twins are attached after the loops above, because they take over the settings their table
    // has at that moment.
    TALVEX_DATA_TABLAS_CON_GEMELA(TALVEX_DATA_GEMELA)
#undef TALVEX_DATA_GEMELA
    KorvaData.SetUsar2(false);
    Perfiles.SetPassword(FClavePerfiles);
    // The macro already attached this twin, but before the password was set; attaching it again
    // passes the password on.
    Perfiles.SetTablaAux(&PerfilesAUX);
}

// Tables are closed before the path changes, so none stays open on the old folder. Those with a
// twin attach it again; KorvaData has none and is skipped.
void TData::SetCarpetaDatos(const QString& carpeta)
{
    CierraTodas();
    Database.SetDataPath(carpeta);
    for (GeneralApollo::TApolloTable2* t : FTablas)
        if (t->TablaAux())
            t->SetTablaAux(t->TablaAux());   // the twin follows the table's settings
}

// Closes the profiles table whatever its open count, since the new password is meant for the next
// opening, then renews the twin so that both use the same one.
void TData::SetClavePerfiles(const QByteArray& clave)
{
    FClavePerfiles = clave;
    Perfiles.CierraSiempre();
    Perfiles.SetPassword(clave);
    Perfiles.SetTablaAux(&PerfilesAUX);
}

// Ignores case and returns nullptr for an unknown name, unlike Declaracion, which raises an error.
GeneralApollo::TApolloTable2* TData::Tabla(const QString& componente) const
{
    for (GeneralApollo::TApolloTable2* t : FTablas)
        if (t->Name().compare(componente, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

const DataSchema::TTabla& TData::Declaracion(const GeneralApollo::TApolloTable2* tabla)
{
    if (!tabla)
        throw talvex::EParamError(QStringLiteral("Declaracion"), QStringLiteral("tabla = <nil>"));
    return declaracionDe(tabla->Name());
}

void TData::AjustaCampos(GeneralApollo::TApolloTable2* tabla)
{
    const DataSchema::TTabla& decl = declaracionDe(tabla->Name());
    for (const DataSchema::TCampo& c : decl.Campos) {
        db::TField* f = tabla->FindField(c.Nombre);
        // A declared field that the opened table lacks is skipped, not treated as an error.
        if (!f)
            continue;
        if (!c.Titulo.isEmpty())
            f->SetDisplayLabel(c.Titulo);
        // A text handler already set on the field is kept.
        if (c.Tipo == 'N' && !f->OnGetText())
            f->SetOnGetText(textoNumero);
    }
    for (const DataSchema::TCalculado& c : decl.Calculados)
        if (db::TField* f = tabla->FindField(c.Nombre)) {
            f->SetDisplayLabel(c.Titulo.isEmpty() ? QStringLiteral(" ") : c.Titulo);
            if (c.Tamanyo == 0 && !f->OnGetText())
                f->SetOnGetText(textoNumero);
        }
}

void TData::AbreTodas()
{
    std::vector<GeneralApollo::TApolloTable2*> abiertas;
    try {
        for (GeneralApollo::TApolloTable2* t : FTablas) {
            t->Abre();
            abiertas.push_back(t);
        }
    } catch (...) {
        // Undoes just the opens made by this call, with Cierra and not CierraSiempre, so a table
        // that was already open before keeps its earlier opens. The table whose opening failed is
        // not in the list.
        for (GeneralApollo::TApolloTable2* t : abiertas)
            t->Cierra();
        throw;
    }
}

void TData::CierraTodas()
{
    for (GeneralApollo::TApolloTable2* t : FTablas)
        t->CierraSiempre();
}

QString TData::FicheroQueFalta() const
{
    for (GeneralApollo::TApolloTable2* t : FTablas) {
        const QString dbf = GeneralApollo::Apollo_NombreFichero(t);
        if (!QFile::exists(dbf))
            return dbf;
        // The memo file is required only for tables whose declaration asks for it, and is looked
        // at after the data file of the same table.
        if (declaracionDe(t->Name()).ComprobarMemo) {
            const QString smt = GeneralApollo::Apollo_NombreFicheroSMT(t);
            if (!QFile::exists(smt))
                return smt;
        }
    }
    return {};
}

void TData::ComprobarFicheros() const
{
    const QString falta = FicheroQueFalta();
    if (!falta.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("No existe el fichero:\n") + falta);
}
