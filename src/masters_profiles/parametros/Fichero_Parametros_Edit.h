#pragma once
// What the record forms of slat sets and inner shutters share: the master's
// code and name and its notes from the pattern, and a page "Parámetros" with
// the set's profile rows (code, name, finish, cuts and sizes), the
// accessory grid (Show only) and the picture (its buttons off).  The set is
// read from the blob PARAMETROS into the form's own copy; nothing is written.
#include "masters_common/Fichero_Edit.h"

#include <deque>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;

namespace talvex {

class TMyComboBox;
class TMyDrawGrid;
class TMyImage;

class TFichero_Parametros_Edit_Form : public TFichero_Edit_Form {
    Q_OBJECT
public:
    TFichero_Parametros_Edit_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Parametros_Edit_Form() override;

    void Form_OnShow() override;
    // The pattern's read-only states, then each profile row shown only with
    // its code; the values read-only; the picture's buttons off.
    void ActualizaControles() override;

    QWidget* PaginaParametros = nullptr;
    TMyDrawGrid* GridAccesorios = nullptr;
    QToolButton* Grid_Button_Add = nullptr;
    QToolButton* Grid_Button_Delete = nullptr;
    QToolButton* Grid_Button_Edit = nullptr;
    QToolButton* Grid_Button_Show = nullptr;
    QLabel* Grid_ControlState = nullptr;
    TMyImage* EdImagen = nullptr;
    QToolButton* Imagen_Button_Add = nullptr;
    QToolButton* Imagen_Button_Delete = nullptr;

protected:
    // One numeric value of a profile row: its edit's name, label and hint.
    struct TNumero {
        const char* Nombre;
        const char* Etiqueta;
        const char* Hint = "";
    };
    // A profile row at line Fila of G: label, code and name panel, "Acab."
    // and "Cortes" combos and the numbers after them.  Without a code only
    // the label and the code show.
    struct TFilaPerfil {
        QLineEdit* Codigo = nullptr;
        QLabel* Panel = nullptr;
        TMyComboBox* Acabado = nullptr;
        TMyComboBox* Corte = nullptr;
        std::vector<QLineEdit*> Numeros;
        QList<QWidget*> ConCodigo;     // shown only with a code
    };
    TFilaPerfil& FilaPerfil(QGridLayout* G, int Fila, const QString& Etiqueta, const char* Codigo, const char* Panel,
                            const char* Acabado, const char* Corte, const std::vector<TNumero>& Numeros,
                            const char* HintCodigo = "", const char* HintNumeros = "");
    // A value edit of the page (read-only, numbers right-aligned).
    QLineEdit* Valor(QWidget* Parent, const char* Nombre, const char* Hint, bool Numero = true);

    // The grid of the page above the accessories, where each master's own
    // constructor places its parameter controls.
    QGridLayout* LayoutParametros() const { return FParametros; }

    // What each master adds: the set read from the blob, its values shown,
    // the accessory grid's columns, lines and cells, and its row dialog.
    virtual void LeeDatos(db::TField* Parametros) = 0;
    virtual void MuestraValores() = 0;
    virtual void ColumnasAccesorios() = 0;
    virtual int CuantosAccesorios() const = 0;
    virtual QString CeldaAccesorio(int Linea, int Columna) const = 0;
    virtual void MuestraAccesorio(int Linea) = 0;

    std::deque<TFilaPerfil> FFilas;      // references to a row stay valid
    QList<QWidget*> FValores;            // every value control, read-only

private:
    void ConstruyePagina();
    QFrame* FMarco = nullptr;
    QGridLayout* FParametros = nullptr;
};

} // namespace talvex
