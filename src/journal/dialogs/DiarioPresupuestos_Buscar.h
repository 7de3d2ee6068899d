#pragma once
// The journal text search (F2 of the browser): the next quote, order or
// delivery note, in the browser's order and range, whose observations (and,
// on request, notes) contain a text.  The last search is kept while the
// program runs, so that F2 and OK go on from the current document.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace db {
class TApolloTable;
}
namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex {
class TMyButton;

struct TDiarioPresupuestos_Buscar_Parametros {
    int En = 0;   // 0 observations, 1 observations and notes
    QString Buscar;
    bool Continuar = false;   // from the current document on, not from the first

    bool operator==(const TDiarioPresupuestos_Buscar_Parametros&) const = default;
};

class TDiarioPresupuestos_Buscar_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Buscar_Form(Datos::TDatosDiario Diario, QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void EdBuscar_OnChange();

    TDiarioPresupuestos_Buscar_Parametros FParametros;
    Datos::TDatosDiario FDiario;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    db::TApolloTable* FTablaCab_Aux = nullptr;

    QRadioButton* EdEn0 = nullptr;
    QRadioButton* EdEn1 = nullptr;
    QLineEdit* EdBuscar = nullptr;
    QCheckBox* EdContinuar = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_Buscar {

// Runs the dialog and, on OK, the search; True when a document was found
// (the header table is then on it).  Quotes, orders and delivery notes only.
bool Abrir(Datos::TDatosDiario Diario);

// The search kept for the whole run (initialised on first use).
TDiarioPresupuestos_Buscar_Parametros& Parametros();

// Whether a field holds the sought text, both normalised to upper-case
// 7-bit text; BuscadoNormalizado is already normalised.  An empty field
// never matches.
bool Coincide(const QString& BuscadoNormalizado, const QString& Campo);

// Walks Tabla in its order and range, from the record after Desde when
// continuing (else from the first), until a record matches (the notes by
// their plain text, Global::RtfATexto, never by the RTF's words); Procesa is
// called now and then for the user interface.  The record number found, or
// 0 (Tabla then at its end).
int Busca(db::TApolloTable* Tabla, const TDiarioPresupuestos_Buscar_Parametros& Parametros, int Desde,
          const std::function<void()>& Procesa);

} // namespace DiarioPresupuestos_Buscar

} // namespace talvex
