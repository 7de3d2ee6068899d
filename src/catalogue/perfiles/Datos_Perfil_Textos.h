#pragma once
// Display texts of the profile model's rule lines and points, as pure
// functions of one item: the trees show them and the profile listings print
// them.
#include "foundation/enums/Enums_Profiles.h"

#include <QStringList>

namespace talvex {

struct TDatos_Perfil_Accesorios_Item;
struct TDatos_Perfil_Perfiles_Item;
struct TDatos_Perfil_Puntos_Item;

namespace Datos_Perfil_Textos {

// A use group of a tree: the use's long name, then " (sub-use)" when there is one.
QString Grupo(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion);
// A line's columns joined with " | ", the empty ones too.
QString Une(const QStringList& Columnas);

} // namespace Datos_Perfil_Textos

namespace Datos_Perfil_Accesorios {
constexpr int kColumnas = 15;
// Kind, accessory, quantity, then the conditions that are not indifferent and
// the measure range packed from the fourth column on; always fifteen texts.
QStringList ColumnasTexto(const TDatos_Perfil_Accesorios_Item& Item);
} // namespace Datos_Perfil_Accesorios

// Associated code, its use, the two cuts, then the conditions that are not
// indifferent packed from the fourth text on; always ten texts.
constexpr int kPerfilPerfil_Textos = 10;
QStringList PerfilPerfil_Textos(const TDatos_Perfil_Perfiles_Item& Item);

// Other use, restrictions, coordinates, others, mark; always five texts.
constexpr int kPerfilPunto_Textos = 5;
QStringList PerfilPunto_Textos(const TDatos_Perfil_Puntos_Item& Item);
// The text shown for "every other article".
QString PerfilPunto_TextoTodos();

} // namespace talvex
