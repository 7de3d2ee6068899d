#pragma once
// The conversion steps of the step table (Actualizar_Pasos.cpp), one routine
// per step, each given the driver.
#include <QString>
#include <QStringList>

namespace db {
class TApolloTable;
class TField;
} // namespace db

namespace talvex::Actualizar {

class TActualizar;

// A field of a step's table by name; a missing field raises.
db::TField* Campo(db::TApolloTable& Tabla, const char* Nombre);
// Sets a whole number into a step's numeric field.  A number wider than the
// field sets 0 instead and gives False, for the step to log: one old value
// never stops the upgrade.
bool PonEntero(db::TField* Campo, int Valor);
// The log line of a record whose old values took the default ("        Valores
// fuera de rango, se toman los de por defecto: " + Registro + " (" + Campos + ")").
void AnotaFueraDeRango(TActualizar& A, const QString& Registro, const QStringList& Campos);
// The supplier of the articles of the catalogue delivered with the program.
QString ProveedorCatalogo();

void Reformatear_Configuracion(TActualizar& A);
void Reformatear_Usuarios(TActualizar& A);
void Reformatear_Operarios(TActualizar& A);
void Reformatear_Conceptos(TActualizar& A);
void Reformatear_Proveedores(TActualizar& A);
void Reformatear_Clientes(TActualizar& A);
void Reformatear_MaterialesLibres(TActualizar& A);
void Reformatear_Vidrios(TActualizar& A);
void Reformatear_FamiliasVidrios(TActualizar& A);
void Reformatear_Accesorios(TActualizar& A);
void Reformatear_Previo(TActualizar& A);
void Reformatear_Estructuras(TActualizar& A);
// The journal Diario (1 quotes, 2 orders, 3 delivery notes, 4 invoices):
// its header and lines tables, replaced together.
void Reformatear_Diario(TActualizar& A, int Diario);

// The CANAL16 codes before 2.76 (1, 2, 3) as today's; anything else 2.
int Canal16DeViejo(int Viejo);

} // namespace talvex::Actualizar
