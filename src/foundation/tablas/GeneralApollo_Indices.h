#pragma once
// The start-up's look at a table's index file (unit GeneralApollo).
#include <QString>

namespace GeneralApollo {

class TApolloTable2;

// What the start-up check finds of a closed table's index file: missing;
// left by a session that did not end (the table's open repairs it); one the
// open would refuse (damaged, cut, pages past its end); one a failed write
// left without keys of records; or one that is not the table's (tags or
// expressions other than declared, trees that do not hold its records).
// Motivo says why (the engine's message, or the difference).
struct TIndiceRevisado {
    enum TEstado { irBueno, irFalta, irSinCerrar, irDanyado, irSinClaves, irAjeno };
    TEstado Estado = irBueno;
    QString Motivo;
};
TIndiceRevisado Apollo_RevisaIndice(const TApolloTable2* Tabla);

} // namespace GeneralApollo
