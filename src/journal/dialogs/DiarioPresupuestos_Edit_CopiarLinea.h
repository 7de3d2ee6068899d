#pragma once
// Copy line (F3 of the document editor's lines): the current line of a quote,
// order or delivery note copied under a new line number of the same
// document. The copy starts with nothing passed on (CANTIDADSE 0); its
// origin references stay, so the editor's snapshot counts it on closing.
#include "controls/runtime/FormRuntime.h"
#include "documents/Documento_Numeracion.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace talvex {
class TMyButton;

struct TDiarioPresupuestos_Edit_CopiarLinea_Parametros {
    QString Numero;
    int Version = 0;
    int DeLinea = 0;
    int ALinea = 0;
    // The proposal: left as proposed, ALinea is taken afresh when another
    // line took it meanwhile.
    int ALineaPropuesta = 0;
};

class TDiarioPresupuestos_Edit_CopiarLinea_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_CopiarLinea_Form(Datos::TDatosDiario Diario, QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;

    Datos::TDatosDiario FDiario;
    TDiarioPresupuestos_Edit_CopiarLinea_Parametros FParametros;

    QLineEdit* EdDeLinea = nullptr;
    QLineEdit* EdALinea = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_Edit_CopiarLinea {

constexpr int kLineaMaxima = Documento::kLineaMaxima;

// Journals 1 to 3 while the line table is browsing on a line of the current
// header; True when the dialog was confirmed (a missing source copies
// nothing).
bool Abrir(Datos::TDatosDiario Diario);

// The proposal: the document's last line + 1, or 1 without lines; after line
// kLineaMaxima, the highest free number below it; none when every number
// from 1 to kLineaMaxima is taken.
std::optional<int> LineaPropuesta(Datos::TDatosDiario Diario, const QString& Numero, int Version);
// Whether the document has a line with that number.
bool LineaExiste(Datos::TDatosDiario Diario, const QString& Numero, int Version, int Linea);
// Appends the copy of line DeLinea as ALinea (every field, the blobs byte for
// byte, CANTIDADSE 0); False when the source line was not found. ALinea is
// checked and the copy stored under the line table's turn: a number taken
// meanwhile is refused ("Ya existe otra linea con este número") when it was
// typed, and replaced by the proposal made afresh when it was left as
// proposed.
// Returns the number the copy got in *Linea when given.
bool Copia(Datos::TDatosDiario Diario, const TDiarioPresupuestos_Edit_CopiarLinea_Parametros& P,
           int* Linea = nullptr);

} // namespace DiarioPresupuestos_Edit_CopiarLinea

} // namespace talvex
