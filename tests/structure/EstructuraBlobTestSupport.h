#pragma once
// Helpers of the structure blob tests: a structure with every kind of content
// and its calculated and costed state filled in by hand, a text dump of every
// stored field, a writer of every stored version 10 to 19 (tests only), and
// the structure each older version reads back as.
#include "structure/Estructura.h"

#include <QString>
#include <QStringList>

namespace talvex::test {

// Options, three modules (box, cover strip, a free slot in the tree), every
// sash kind, every fill kind, profiles, secondary profiles, accessories and
// the four cut lists. With Calc / Presup the calculated and costed state.
// The accessory whose code starts with "JQ" stands for an old bead accessory.
// VersionOpciones: the options that version does not store take the values
// it reads back as.
TEstructura BlobModelo(bool Calc, bool Presup, Datos::TDatosEstructura_Sellado Sellado = Datos::desSilicona,
                       int VersionOpciones = 19);

// Every stored field, one line each (drawing values, descriptions and the
// unstored Sep and CalcInfSeps left out).
QStringList BlobVolcado(const TEstructura& Est);

// The blob of Est as version Version (10 to 19) wrote it.
QByteArray BlobEscribeVersion(const TEstructura& Est, int Version);

// What reading BlobEscribeVersion(BlobModelo(Calc, Presup, Sellado), Version)
// must give: the values that version does not store as it reads them back.
// SelladoInt: the interior sealing the calculation gives to older versions.
TEstructura BlobEsperado(bool Calc, bool Presup, Datos::TDatosEstructura_Sellado Sellado, int Version,
                         double SelladoInt);

// A structure's calculated values zeroed and its cut lists emptied, the
// metres kept (what a blob without CalcOk holds).
void BlobSinCalculos(TEstructura& Est);

} // namespace talvex::test
