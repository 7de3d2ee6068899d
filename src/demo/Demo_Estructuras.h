#pragma once
// The demo's catalogue structures: how each is drawn, and the calculation
// and costing they are stored with.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace talvex {
class TEstructura;
}

namespace talvex::Demo {

struct TEstructuraDemo {
    QString Codigo;
    QString Descripcion;
    QString Serie;
    double HorasFabricacion = 0;
    double HorasColocacion = 0;
    std::function<void(TEstructura&)> Dibuja;   // draws it on a new structure
};

// In the order they are stored.
const std::vector<TEstructuraDemo>& EstructurasDemo();

// Calculates the cut list and costs it in white; the calculation's and the
// costing's warnings and the article reports go to Avisos.
void CalculaEstructuraDemo(TEstructura& Est, QStringList& Avisos);

} // namespace talvex::Demo
