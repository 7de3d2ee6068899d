#pragma once
// The program configuration record (table CONFIGUR, one record): the values
// read at start-up and after the program options, used as defaults by the
// document editor, the pricing and the printouts (unit Global).
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <array>

class TData;

namespace talvex::Global {

// Profit percentages by key of DataSchema::ClavesBeneficio(): UNI, the
// categories, DPT, OFE (fields PTJBEN<key>1 and PTJBEN<key>2).
constexpr int kClavesBeneficio = 21;

struct TConfiguracionPrograma {
    bool UsuActModi = false;
    Datos::TDatosPtjDescuento_Detalle PtjDtoDeta = Datos::dpddUnknow;
    Datos::TDatosPtjDescuento_QueCab PtjDtoQueC{};
    QString FormaPago;
    QString TipoIva;
    Datos::TDatosPtjBeneficio_Detalle PtjBenDeta = Datos::dpbdUnknow;
    Datos::TDatosPtjBeneficio_Que PtjBenQue = Datos::dpbqUnknow;
    std::array<double, kClavesBeneficio> PtjBen1{};
    std::array<double, kClavesBeneficio> PtjBen2{};
    Datos::TDatosDptPerfiles_Que DptPerTip = Datos::ddpqUnknow;
    bool DptPerPro = false;
    Datos::TDatosDptOfertas_Que DptOfeTip = Datos::ddoqUnknow;
    bool DptOfePro = false;
    bool DptProImp = false;
    double DptPtjMed = 0;
    double DptOptExc = 0;
    double DptOptExTo = 0;
    int DptOptNiv = 0;
    bool DptOptSep = false;
    int DptMedBar = 0;
    int DptMedSie = 0;
    int DptMedDes = 0;
    Datos::TDatosManoObra_Detalle ManoDeta = Datos::dmodtUnknow;
    Datos::TDatosManoObra_Donde ManoQue = Datos::dmodUnknow;
    Datos::TDatosManoObra_Como ManoQSeI = Datos::dmocUnknow;
    Datos::TDatosManoObra_Como ManoQSeE = Datos::dmocUnknow;
    Datos::TDatosManoObra_Como ManoQRec = Datos::dmocUnknow;
    QString ManoCOpe;
    double ManoCEla = 0, ManoCCol = 0, ManoCSeI = 0, ManoCSeE = 0, ManoCRec = 0, ManoCOtr = 0;
    QString Vidrio;
    Datos::TDatosEstructura_Junquillos Junquillos{};
    Datos::TDatosEstructura_Sellado Sellado = Datos::desUnknow;
    Datos::TDatosEstructura_JuntaCentral AnguJuntaC = Datos::dejcUnknow;
    Datos::TDatosEstructura_Cerradura PuertaCerr = Datos::dece_Unknow;
    Datos::TDatosEstructura_Canal16 Canal16{};
    Datos::TDatosEstructura_Calidad Calidad = Datos::deca_Unknow;
    bool MicroVenti = false;
    QString EmpNombre;
    Datos::TDatosEmpresaLogo_Tamanyo EmpLogoTam = Datos::deltUnknow;
};

// The values of the last reading.
extern TConfiguracionPrograma Configuracion_Programa;

// The version a new configuration record gets.
QString VersionConfiguracionNueva();

// Reads the record into Configuracion_Programa, the defaults of new
// structures (ValoresDefectoEstructura) and its blobs into the configuration
// and distances objects; an empty table first gets a record
// with the new version.  An error is reported and ends the reading (what was
// read keeps its new value, the rest its old one); it never raises.
void LeerConfiguracion(TData& data);

} // namespace talvex::Global
