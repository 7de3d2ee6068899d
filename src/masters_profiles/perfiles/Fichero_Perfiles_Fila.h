#pragma once
// What the row dialogs of the profile form share: combos of an enumeration
// shown at value − 1, code boxes, and the lookup of a code when its field
// is left (a code that is gone opens its master's browse).
#include "masters_profiles/Fichero_Dialogo.h"
#include "store/Global_Lookups.h"

#include <vector>

namespace Datos {
class ComboTarget;
}

namespace talvex {

class TPerfilFila_Form : public TFichero_Dialogo_Form {
    Q_OBJECT
public:
    using TFichero_Dialogo_Form::TFichero_Dialogo_Form;
    using TLlena = void (*)(Datos::ComboTarget*, bool);

protected:
    TMyComboBox* ComboDe(const char* Nombre, const char* Etiqueta, TLlena Llena, int Valor);
    QLineEdit* Codigo(const char* Nombre, const char* Etiqueta, const QString& Valor, int Caracteres);
    // The "Perfil" group a line's dialog opens with: the profile's code and
    // name, the use, the sub-use and its name.  Returns the use's combo.
    TMyComboBox* GrupoPerfil(const QString& Perfil, int Utilizacion, const QString& Subutilizacion);
    // Leaving Edit with a code that is not in its master: the master's
    // browse chooses one (its code replaces the text); cancelled, a writable
    // field keeps the focus.  Then Panel shows the code's name.
    void Busca(QLineEdit* Edit, QLabel* Panel, Global::TFicheroMaestro Fichero, bool (*Existe)(const QString&),
               QString (*Nombre)(const QString&));
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    struct TBusca {
        QLineEdit* Edit;
        QLabel* Panel;
        Global::TFicheroMaestro Fichero;
        bool (*Existe)(const QString&);
        QString (*Nombre)(const QString&);
    };
    void Sale(const TBusca& Busca);
    std::vector<TBusca> FBuscas;
    bool FBuscando = false;
};

namespace PerfilesFila {
// The names of a sub-use and of a finish by code; empty for a blank or unknown one.
QString subutilizacion(const QString& Codigo);
QString nombreAcabado(const QString& Codigo);
// The caption of a mode.
const char* titulo(const char* const (&Titulos)[3], General::TRecordEditMode Modo);
} // namespace PerfilesFila

} // namespace talvex
