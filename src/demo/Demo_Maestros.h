#pragma once
// The codes of the demo's business masters, for the parts that refer to them
// (catalogue structures with concepts, tests) and for checks of the folder.
#include <QString>

#include <functional>

class TData;

namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex::Demo {

// Edits the one configuration record the first start wrote (a count other
// than one raises): Escribe sets its fields, then the record is posted, or
// cancelled when Escribe raises.
void EditaConfiguracion(TData& data, const std::function<void(GeneralApollo::TApolloTable2&)>& Escribe);

// The configuration record's business fields (company, default VAT type and
// payment term, profit, discount, trim and labour modes and rates, supplier
// conditions); part of LlenaMaestros.  Edits the record the first start wrote.
void LlenaConfiguracion(TData& data);

// Countries (two-letter codes: the tax-id and province rules know Spain as "ES").
inline const QString kPaisEspanya = QStringLiteral("ES");
inline const QString kPaisPortugal = QStringLiteral("PT");

// VAT types besides the general one (Demo.h).
inline const QString kIvaReducido = QStringLiteral("R10");
inline const QString kIvaRecargo = QStringLiteral("REQ");      // 21 % with equivalence surcharge
inline const QString kIvaExento = QStringLiteral("EXE");
inline const QString kIvaRetencion = QStringLiteral("RET1");   // 21 % less 1 % withholding

// Payment terms besides cash (Demo.h).
inline const QString kFormaPago30 = QStringLiteral("R30");
inline const QString kFormaPago3060 = QStringLiteral("R306");
inline const QString kFormaPagoTransferencia = QStringLiteral("TRA");

// Cost regroupings of the concepts.
inline const QString kReagrupaMontaje = QStringLiteral("MONT");
inline const QString kReagrupaPortes = QStringLiteral("PORT");

// Operators; the configuration's labour rates are those of the first-class operator.
inline const QString kOperarioEncargado = QStringLiteral("ENC");
inline const QString kOperarioOficial = QStringLiteral("OF1");

// Concepts (hidden costs of a line or a structure).
inline const QString kConceptoColocacion = QStringLiteral("COLO");
inline const QString kConceptoTransporte = QStringLiteral("TRAN");
inline const QString kConceptoDesmontaje = QStringLiteral("DESM");
inline const QString kConceptoSellado = QStringLiteral("SILI");

// Customers (nine-digit codes, as the customer master numbers them).
inline const QString kClienteVarios = QStringLiteral("000000001");
inline const QString kClienteConstructora = QStringLiteral("000000002");
inline const QString kClienteParticular = QStringLiteral("000000003");
inline const QString kClienteFerreteria = QStringLiteral("000000004");
inline const QString kClienteComunidad = QStringLiteral("000000005");
inline const QString kClientePortugal = QStringLiteral("000000006");

// The company of the configuration record.
inline const QString kEmpresaNombre = QStringLiteral("Carpintería Demo, S.L.");

} // namespace talvex::Demo
