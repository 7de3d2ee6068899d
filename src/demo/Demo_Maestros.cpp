// The demo's business masters (the countries come with every new folder): VAT types, payment terms, cost
// regroupings of the concepts, operators, concepts, the three suppliers and a
// handful of customers, then the configuration record's business fields
// (Demo_Configuracion.cpp).  Tax ids are fictitious but pass the program's
// checks: their control characters are computed by the program's own rules.
#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"

#include "foundation/enums/Enums_Documents.h"
#include "store/Data.h"
#include "store/Global_Direcciones.h"
#include "store/PrimerInicio.h"

namespace talvex::Demo {

namespace {

using namespace Datos;

// Rows are stamped with the superuser, who made the folder.
QString maeUsuario()
{
    return PrimerInicio::CodigoSuperusuario();
}

// For literals that may hold accents or other characters outside ASCII, which must be encoded as
// UTF-8. Phones, e-mails and postal codes are plain ASCII and go through fromLatin1 instead.
QString maeTexto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A Spanish personal id: eight digits and their letter.
QString maeNif(const char* numero)
{
    // The letter comes back through the second argument and is appended to the unchanged number.
    // By the official rule 28000417 leaves 10 when divided by 23, which gives the letter X.
    QString letra;
    Global::Nif_Letra(QString::fromLatin1(numero), letra);
    return QString::fromLatin1(numero) + letra;
}

// A Spanish company id: the kind letter, seven digits and their control
// (a letter for the kinds that use one).
QString maeCif(char tipo, const char* digitos)
{
    QString control;
    // The flag asks for a letter as control and is true just for the kinds in the list. The kinds
    // used in this demo, A, B, E and H, are not in it, so their control is a digit. By the
    // official rule A with 4100217 ends in 1.
    Global::Cif_Control(QString::fromLatin1(digitos), QByteArrayView("NPQRSW").contains(tipo), control);
    return QLatin1Char(tipo) + QString::fromLatin1(digitos) + control;
}

// A Portuguese company number: eight digits and the modulus-11 check digit.
QString maeNipc(const char* digitos)
{
    int suma = 0;
    // The weights fall from 9 for the first digit to 2 for the eighth. For 50000906 the sum is 5 x
    // 9 + 9 x 4 + 6 x 2 = 93. Exactly eight ASCII digits are required, as neither length nor
    // content is checked.
    for (int i = 0; i < 8; ++i)
        suma += (digitos[i] - '0') * (9 - i);
    const int resto = suma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. In
    // the example 93 leaves 5, the check digit is 11 - 5 = 6 and the result is PT500009066.
    return QStringLiteral("PT") + QString::fromLatin1(digitos) + QString::number(resto < 2 ? 0 : 11 - resto);
}

// Looks the province up from a Spanish postal code, so that address and province cannot disagree.
// The Portuguese customer does not use it and states its region directly.
QString maeProvincia(const char* codigoPostal)
{
    QString provincia;
    Global::ProvinciaDeCodigoPostal(QString::fromLatin1(codigoPostal), provincia);
    return provincia;
}

// Suppliers and customers refer to these codes in TIPOIVA, so a type must keep its code for their
// rows to stay valid.
void maeIvas(TData& data)
{
    struct TIva {
        const QString& Codigo;
        const char* Nombre;
        // Percentages of the taxable base: VAT, equivalence surcharge and withholding. The
        // surcharge adds to the total and the withholding reduces it. On a base of 100, REQ comes
        // to 100 + 21 + 5.2 = 126.20 and RET1 to 100 + 21 - 1 = 120.
        double Iva, Rec, Ret;
    };
    const TIva ivas[] = {
        {kIvaGeneral, "General 21 %", 21, 0, 0},
        {kIvaReducido, "Reducido 10 % (reformas)", 10, 0, 0},
        {kIvaRecargo, "General 21 % con recargo 5,2 %", 21, 5.2, 0},
        {kIvaExento, "Exento (intracomunitario)", 0, 0, 0},
        {kIvaRetencion, "General 21 % con retención 1 %", 21, 0, 1},
    };
    for (const TIva& i : ivas)
        Alta(data.Ivas, {{"CODIGO", i.Codigo}, {"NOMBRE", maeTexto(i.Nombre)}, {"IVA", i.Iva}, {"REC", i.Rec},
                         {"RET", i.Ret}, {"USUARIO", maeUsuario()}});
}

// The codes are the ones suppliers and customers carry in FORMAPAGO.
void maeFormasPago(TData& data)
{
    const std::pair<const QString&, const char*> formas[] = {
        {kFormaPagoContado, "Contado"},
        {kFormaPago30, "Recibo a 30 días"},
        {kFormaPago3060, "Recibos a 30 y 60 días"},
        {kFormaPagoTransferencia, "Transferencia a 15 días"},
    };
    for (const auto& [codigo, nombre] : formas)
        Alta(data.Formaspa, {{"CODIGO", codigo}, {"NOMBRE", maeTexto(nombre)}, {"USUARIO", maeUsuario()}});
}

// Every concept belongs to one of these two groups through its REAGRUPAMI field: transport to the
// second, the other concepts to the first.
void maeReagrupamientos(TData& data)
{
    Alta(data.Reagrupa, {{"CODIGO", kReagrupaMontaje}, {"NOMBRE", maeTexto("Montaje y colocación en obra")},
                         {"USUARIO", maeUsuario()}});
    Alta(data.Reagrupa,
         {{"CODIGO", kReagrupaPortes}, {"NOMBRE", maeTexto("Portes y transporte")}, {"USUARIO", maeUsuario()}});
}

// Hourly costs of fabrication, installation, inner and outer sealing, wall
// framing and other work.
void maeOperarios(TData& data)
{
    struct TOperario {
        // Held by value, not by reference as in the VAT table, because the last two rows build
        // their codes in place and have no shared constant.
        const QString Codigo;
        const char* Nombre;
        // The order is that of the MANOC fields written below: fabrication, installation, inner
        // sealing, outer sealing, wall framing, other work. The first-class operator thus costs 22
        // an hour in the workshop and 24 on site.
        double Ela, Col, SeI, SeE, Rec, Otr;
    };
    // The configuration's labour rates are meant to equal those of the kOperarioOficial row, so a
    // change to that row has to be carried over to LlenaConfiguracion.
    const TOperario operarios[] = {
        {kOperarioEncargado, "Antonio Jiménez Ruiz (encargado)", 26, 28, 22, 22, 26, 22},
        {kOperarioOficial, "Manuel Romero Díaz (oficial de primera)", 22, 24, 19, 19, 22, 19},
        {QStringLiteral("OF2"), "José Carlos Navarro Gil (oficial de segunda)", 19, 21, 17, 17, 19, 17},
        {QStringLiteral("AYU"), "Lucía Moreno Vega (ayudante)", 15, 16, 14, 14, 15, 14},
    };
    for (const TOperario& o : operarios)
        Alta(data.Operario, {{"CODIGO", o.Codigo}, {"NOMBRE", maeTexto(o.Nombre)}, {"MANOCELA", o.Ela},
                             {"MANOCCOL", o.Col}, {"MANOCSEI", o.SeI}, {"MANOCSEE", o.SeE}, {"MANOCREC", o.Rec},
                             {"MANOCOTR", o.Otr}, {"USUARIO", maeUsuario()}});
}

void maeConceptos(TData& data)
{
    struct TConcepto {
        const QString Codigo;
        const char* Nombre;
        // A reference is enough here because each row names a shared constant, while the code
        // above is a value since one row writes its own.
        const QString& Reagrupa;
        // Cost of one unit of the concept, and what a unit is can be read only in the name: a
        // piece, a metre or a visit. Sealing at 4.5 a metre costs 54 for 12 metres.
        double Coste;
    };
    const TConcepto conceptos[] = {
        {kConceptoColocacion, "Colocación en obra, con tornillería y calzos (por unidad)", kReagrupaMontaje, 35},
        {kConceptoDesmontaje, "Desmontaje y retirada de la carpintería antigua (por unidad)", kReagrupaMontaje,
         30},
        {kConceptoSellado, "Sellado perimetral con silicona neutra (por metro)", kReagrupaMontaje, 4.5},
        {QStringLiteral("MEDI"), "Toma de medidas en obra", kReagrupaMontaje, 20},
        {kConceptoTransporte, "Transporte y descarga en obra", kReagrupaPortes, 40},
    };
    for (const TConcepto& c : conceptos)
        Alta(data.Concepto, {{"CODIGO", c.Codigo}, {"NOMBRE", maeTexto(c.Nombre)}, {"REAGRUPAMI", c.Reagrupa},
                             {"COSTEUNIT", c.Coste}, {"USUARIO", maeUsuario()}});
}

void maeProveedores(TData& data)
{
    struct TProveedor {
        const QString& Codigo;
        // A value and not a pointer, because the id is computed while the table is being built and
        // nothing else keeps it.
        QString CifNif;
        const char *Nombre, *Direccion, *Poblacion, *CodPos, *Telefono, *Email, *Persona;
        const QString& FormaPago;
        double Dto1, Dto2;
        const char* Observac;
    };
    // Only the profile supplier has discounts, 10 and 5; they go to separate fields and are not
    // added together here. The ids are given without their control character, which maeCif
    // appends.
    const TProveedor proveedores[] = {
        {kProveedorPerfiles, maeCif('A', "4100217"), "Perfiles del Sur, S.A.", "Polígono La Red, calle 7, nave 3",
         "Alcalá de Guadaíra", "41500", "954 000 210", "pedidos@perfisur.example", "Carmen Vidal",
         kFormaPago3060, 10, 5, "Perfilería de aluminio y accesorios de serie"},
        {kProveedorVidrios, maeCif('B', "4100389"), "Vidrios Andaluces, S.L.", "Carretera de Carmona, km 4",
         "Sevilla", "41006", "954 000 320", "comercial@vidriosa.example", "Javier Castro",
         kFormaPago30, 0, 0, "Vidrio plano, doble acristalamiento y laminados"},
        {kProveedorHerrajes, maeCif('B', "2900452"), "Herrajes y Persianas Málaga, S.L.",
         "Parque Empresarial Santa Teresa, 21", "Málaga", "29004", "952 000 430", "ventas@herrajes.example",
         "Pilar Serrano", kFormaPagoTransferencia, 0, 0, "Herrajes, cajones de persiana y paneles"},
    };
    // Country and VAT type are the same for all the suppliers, so they are written here and have
    // no column in the table. A supplier from abroad would need both, and a province of its own,
    // as the customers have.
    for (const TProveedor& p : proveedores)
        Alta(data.Proveedo, {{"CODIGO", p.Codigo},
                             {"CIFNIF", p.CifNif},
                             {"NOMBRE", maeTexto(p.Nombre)},
                             {"DIRECC1", maeTexto(p.Direccion)},
                             {"POBLAC", maeTexto(p.Poblacion)},
                             {"PROVIN", maeProvincia(p.CodPos)},
                             {"CODPOS", QString::fromLatin1(p.CodPos)},
                             {"PAIS", kPaisEspanya},
                             {"TFNO1", QString::fromLatin1(p.Telefono)},
                             {"EMAIL", QString::fromLatin1(p.Email)},
                             {"PERSONA", maeTexto(p.Persona)},
                             {"TIPOIVA", kIvaGeneral},
                             {"FORMAPAGO", p.FormaPago},
                             {"PORDTO1", p.Dto1},
                             {"PORDTO2", p.Dto2},
                             {"OBSERVAC", maeTexto(p.Observac)},
                             {"USUARIO", maeUsuario()}});
}

void maeClientes(TData& data)
{
    struct TCliente {
        const QString& Codigo;
        QString CifNif;
        const char *Nombre, *Direccion1, *Direccion2, *Poblacion, *CodPos;
        // Part of the row, not derived in the loop as for suppliers, because one customer is
        // outside Spain and the lookup does not apply to it.
        QString Provincia;
        const QString& Pais;
        const char *Telefono, *Persona, *Email;
        const QString &Iva, &FormaPago;
        // Tells how the discount in Dto is to be taken: none, a single visible one or a single
        // hidden one. Rows without discount keep Dto at 0 so that the two agree.
        TDatosPtjDescuento_QueCab ModoDto;
        double Dto;
        // Marks the catch-all customer for sales without a customer record of their own. Just the
        // first row sets it, and that row has no tax id, phone or e-mail.
        bool Varios;
        const char* Observac;
    };
    // Between them the rows use all five VAT types, all four payment terms and three discount
    // modes, so removing or changing one can leave a case without an example. The Portuguese row
    // leaves CodPos empty and carries its postal code in the second address line.
    const TCliente clientes[] = {
        {kClienteVarios, QString(), "Clientes varios", "", "", "Dos Hermanas", "41703", maeProvincia("41703"),
         kPaisEspanya, "", "", "", kIvaGeneral, kFormaPagoContado, dpdqcSinDescuento, 0, true,
         "Ventas de mostrador y encargos sin ficha"},
        {kClienteConstructora, maeCif('B', "4100513"), "Construcciones Guadaíra, S.L.",
         "Avenida de Andalucía, 85", "", "Alcalá de Guadaíra", "41500", maeProvincia("41500"), kPaisEspanya,
         "955 000 501", "Rafael Ortega (jefe de obra)", "administracion@construcciones-guadaira.example",
         kIvaRetencion, kFormaPago3060, dpdqcUnicoVisible, 10, false, "Obra nueva: 24 viviendas en La Motilla"},
        {kClienteParticular, maeNif("28000417"), "María López García", "Calle Feria, 23, 2.º B", "", "Sevilla",
         "41003", maeProvincia("41003"), kPaisEspanya, "600 000 603", "", "maria.lopez@correo.example",
         kIvaReducido, kFormaPagoContado, dpdqcSinDescuento, 0, false, "Reforma de vivienda habitual"},
        {kClienteFerreteria, maeCif('E', "4100624"), "Ferretería El Puente, C.B.", "Calle Real, 112", "",
         "Utrera", "41710", maeProvincia("41710"), kPaisEspanya, "955 000 704", "Francisco Ramos",
         "ferreteria.elpuente@correo.example", kIvaRecargo, kFormaPago30, dpdqcUnicoOculto, 5, false,
         "Comercio minorista en recargo de equivalencia"},
        {kClienteComunidad, maeCif('H', "4100735"), "Comunidad de Propietarios Edificio Giralda",
         "Avenida de la Constitución, 40", "Administración: Fincas Sur", "Sevilla", "41001",
         maeProvincia("41001"), kPaisEspanya, "954 000 805", "Elena Prieto (administradora)",
         "fincas.sur@correo.example", kIvaGeneral, kFormaPagoTransferencia, dpdqcSinDescuento, 0, false,
         "Cambio de ventanas de la escalera"},
        {kClientePortugal, maeNipc("50000906"), "Caixilharia Lusa, Lda.", "Rua do Comércio, 120",
         "8000-276 Faro", "Faro", "", QStringLiteral("Algarve"), kPaisPortugal, "+351 289000906",
         "Rui Almeida", "geral@caixilharia-lusa.example", kIvaExento, kFormaPagoTransferencia, dpdqcUnicoVisible,
         7.5, false, "Entrega intracomunitaria: exenta de IVA"},
    };
    // The discount mode is stored as its number. The mode for lines is set to no discount for
    // every customer, so only the header discount differs from one to another.
    for (const TCliente& c : clientes)
        Alta(data.Clientes, {{"CODIGO", c.Codigo},
                             {"CIFNIF", c.CifNif},
                             {"NOMBRE", maeTexto(c.Nombre)},
                             {"DIRECC1", maeTexto(c.Direccion1)},
                             {"DIRECC2", maeTexto(c.Direccion2)},
                             {"POBLAC", maeTexto(c.Poblacion)},
                             {"PROVIN", c.Provincia},
                             {"CODPOS", QString::fromLatin1(c.CodPos)},
                             {"PAIS", c.Pais},
                             {"TFNO1", QString::fromLatin1(c.Telefono)},
                             {"PERSONA", maeTexto(c.Persona)},
                             {"EMAILADMIN", QString::fromLatin1(c.Email)},
                             {"TIPOIVA", c.Iva},
                             {"FORMAPAGO", c.FormaPago},
                             {"PTJDTOQUEC", int(c.ModoDto)},
                             {"PTJDTOQUEL", int(dpdqlSinDescuento)},
                             {"PTJDTOUNI1", c.Dto},
                             {"VARIOS", c.Varios},
                             {"OBSERVAC", maeTexto(c.Observac)},
                             {"USUARIO", maeUsuario()}});
}

} // namespace

// The order follows the references: VAT types and payment terms come before the suppliers and
// customers that name them, and the regroupings before the concepts. The configuration goes last
// because its defaults name codes created by the earlier steps. It edits the record written by the
// first start, so that record must already exist.
void LlenaMaestros(TData& data)
{
    maeIvas(data);
    maeFormasPago(data);
    maeReagrupamientos(data);
    maeOperarios(data);
    maeConceptos(data);
    maeProveedores(data);
    maeClientes(data);
    LlenaConfiguracion(data);
}

} // namespace talvex::Demo
