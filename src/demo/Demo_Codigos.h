#pragma once
// The codes of the demo catalogue that its structures, tests and benchmarks
// name.
#include <QString>

namespace talvex::Demo {

// Casement series: frame, sash, mullion/transom, glazing bead, inverter,
// cover strip and sub-frame.
inline const QString kSeriePracticable = QStringLiteral("PR60");
inline const QString kMarcoPR = QStringLiteral("PR60-M");
inline const QString kHojaPR = QStringLiteral("PR60-H");
inline const QString kTravesanoPR = QStringLiteral("PR60-T");
inline const QString kJunquilloPR = QStringLiteral("PR60-J");
inline const QString kInversoraPR = QStringLiteral("PR60-I");
inline const QString kTapajuntasPR = QStringLiteral("PR60-TJ");
inline const QString kPrecercoPR = QStringLiteral("PR60-PC");
// Sliding series: frame, sash, glazing bead.
inline const QString kSerieCorredera = QStringLiteral("CR70");
inline const QString kMarcoCR = QStringLiteral("CR70-M");
inline const QString kHojaCR = QStringLiteral("CR70-H");
inline const QString kJunquilloCR = QStringLiteral("CR70-J");
// Slats and their support.
inline const QString kLama = QStringLiteral("LM40");
inline const QString kSoporteLamas = QStringLiteral("LM40-S");

inline const QString kTablaJunquillosPR = QStringLiteral("TJ-PR60");
inline const QString kTablaJunquillosCR = QStringLiteral("TJ-CR70");

// Finishes: white, anodised silver, black, wood effect.
inline const QString kAcabadoBlanco = QStringLiteral("BL");
inline const QString kAcabadoPlata = QStringLiteral("PL");
inline const QString kAcabadoNegro = QStringLiteral("NG");
inline const QString kAcabadoMadera = QStringLiteral("MA");

inline const QString kFamiliaCamara = QStringLiteral("CAMARA");
inline const QString kVidrioCamara = QStringLiteral("4-16-4");           // the configuration's default
inline const QString kVidrioBajoEmisivo = QStringLiteral("4-16-4BE");
inline const QString kVidrioLaminar = QStringLiteral("33.1-14-4");
inline const QString kVidrioMate = QStringLiteral("4MATE-16-4");

inline const QString kPanel = QStringLiteral("PAN24");
inline const QString kCajon = QStringLiteral("CAJ180");
inline const QString kLamas = QStringLiteral("LAMAS40");
inline const QString kFrailero = QStringLiteral("FRA-PR60");

} // namespace talvex::Demo
