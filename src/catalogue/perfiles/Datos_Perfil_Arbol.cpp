/*
 * Turns key presses into the tree's editing commands, keeps its show-mode flag and colour, and
 * finds a starting use for a new item. Tecla calls virtual operations that the derived trees carry
 * out, and its result tells the widget whether the key was used.
 */
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"

#include "catalogue/perfiles/Datos_Perfil.h"

namespace talvex {

bool PrimeraUtilizacionDelPerfil(Datos::TDatosPerfil_Utilizacion& Utilizacion, QString& Subutilizacion)
{
    const auto* usos = Datos_Perfil::DatosPerfilUtilizaciones;
    const auto* primera = usos ? usos->Items(0) : nullptr;
    // An uncreated instance or a profile without uses leaves both outputs as the caller set them,
    // so its defaults stand.
    if (!primera)
        return false;
    Utilizacion = primera->Utilizacion;
    Subutilizacion = primera->Subutilizacion;
    return true;
}

void TArbolPerfilModelo::SetTreeViewReadOnly(bool Value)
{
    FReadOnly = Value;
    emit ColorCambiado(Color());
}

QColor TArbolPerfilModelo::Color() const
{
    // The platform's button face and window colours.
    return FReadOnly ? QColor(240, 240, 240) : QColor(Qt::white);
}

bool TArbolPerfilModelo::Tecla(int Key, Qt::KeyboardModifiers Modificadores)
{
    // "*" is a character most keyboards give with Shift.
    const Qt::KeyboardModifiers ajenos = Key == Qt::Key_Asterisk
        ? Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
        : Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The keypad modifier is not tested, so Enter on the keypad still edits, while Ctrl+Delete is
    // returned as not consumed.
    if (Modificadores & ajenos)
        return false;
    switch (Key) {
    case Qt::Key_Escape:
        emit CierrePedido();
        return true;
    case Qt::Key_Insert:
        DoOperationAdd();
        return true;
    case Qt::Key_Delete:
        DoOperationDelete();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DoOperationEdit();
        return true;
    case Qt::Key_Space:
        DoOperationShow();
        return true;
    case Qt::Key_Asterisk:
        if (!Marca())
            return false;
        DoOperationMark();
        return true;
    default:
        return false;
    }
}

} // namespace talvex
